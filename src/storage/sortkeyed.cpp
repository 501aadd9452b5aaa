// Introsort over raw elements: median-of-three quicksort, heapsort when the
// partitions degrade, insertion sort for short ranges. The listing entries
// (64 bytes) get a variant with the size known at compile time.
#include "storage/sortkeyed.h"

#include <vector>

namespace {

// Must be at least 3: sort() takes three distinct elements besides the first from any longer
// range.
constexpr size_t kShortRange = 16;

// Elements of E bytes (E = 0: size given at run time).
template <int E> struct Elements {
    uint8_t* base;
    size_t runSize;

    // With E above 0 this is a constant, so the copies and address steps are compiled for a fixed
    // size and runSize is not consulted.
    size_t size() const { return E > 0 ? size_t(E) : runSize; }
    uint8_t* at(size_t i) const { return base + i * size(); }

    // i and j must differ, since memcpy does not allow overlapping areas; the callers below pass
    // distinct positions.
    void swap(size_t i, size_t j) const {
        uint8_t* a = at(i);
        uint8_t* b = at(j);
        if constexpr (E > 0) {
            uint8_t t[E];
            std::memcpy(t, a, E);
            std::memcpy(a, b, E);
            std::memcpy(b, t, E);
        } else {
            // Whole eight-byte words first, then the rest: 20 bytes take two words and four single
            // bytes.
            size_t n = runSize, k = 0;
            for (; k + 8 <= n; k += 8) {
                uint64_t x, y;
                std::memcpy(&x, a + k, 8);
                std::memcpy(&y, b + k, 8);
                std::memcpy(a + k, &y, 8);
                std::memcpy(b + k, &x, 8);
            }
            for (; k < n; ++k) {
                uint8_t t = a[k];
                a[k] = b[k];
                b[k] = t;
            }
        }
    }
};

template <int K> struct Order {
    SortKey keys[kMaxSortKeys];
    bool less(const uint8_t* a, const uint8_t* b) const {
        for (int k = 0; k < K; ++k) {
            // Every key but the last breaks folded ties by exact bytes. "apple" and "APPLE" thus
            // differ on an earlier key and the next one is not consulted; on the last key they
            // tie.
            int c =
                compareKeyText(a + keys[k].offset, b + keys[k].offset, keys[k].length, k + 1 < K);
            if (c != 0) return c < 0;
        }
        return false;
    }
};

template <int E, int K> struct Sorter {
    Elements<E> el;
    Order<K> ord;
    uint8_t* spare; // room for one element

    bool less(size_t i, size_t j) const { return ord.less(el.at(i), el.at(j)); }

    // Grows a sorted stretch from lo. With 2 4 6 sorted and 3 next, j stops at the 4, one memmove
    // shifts 4 and 6 up, and 3 takes the gap. An element already in place is not copied at all.
    void insertion(size_t lo, size_t hi) {
        const size_t sz = el.size();
        for (size_t i = lo + 1; i < hi; ++i) {
            if (!less(i, i - 1)) continue;
            std::memcpy(spare, el.at(i), sz);
            size_t j = i - 1;
            while (j > lo && ord.less(spare, el.at(j - 1))) --j;
            std::memmove(el.at(j + 1), el.at(j), (i - j) * sz);
            std::memcpy(el.at(j), spare, sz);
        }
    }

    // Positions count from lo, with the children of root at 2 * root + 1 and + 2. The larger child
    // moves up until the element is not less than either, which keeps the largest at the top.
    void siftDown(size_t lo, size_t root, size_t n) {
        for (;;) {
            size_t child = 2 * root + 1;
            if (child >= n) return;
            if (child + 1 < n && less(lo + child, lo + child + 1)) ++child;
            if (!less(lo + root, lo + child)) return;
            el.swap(lo + root, lo + child);
            root = child;
        }
    }

    void heapsort(size_t lo, size_t hi) {
        size_t n = hi - lo;
        // Elements from n / 2 on have no children, so building starts just before them: at index 4
        // for n = 10.
        for (size_t i = n / 2; i-- > 0;) siftDown(lo, i, n);
        // Moves the largest remaining element behind the shrinking heap, then repairs the heap
        // without it.
        for (size_t end = n; end-- > 1;) {
            el.swap(lo, lo + end);
            siftDown(lo, 0, end);
        }
    }

    // Swaps the median of a, b and c into result. Of the other two, one is not less than it and
    // one not greater, and these stop the first scans of partition().
    void medianToFirst(size_t result, size_t a, size_t b, size_t c) {
        if (less(a, b)) {
            if (less(b, c))
                el.swap(result, b);
            else if (less(a, c))
                el.swap(result, c);
            else
                el.swap(result, a);
        } else if (less(a, c)) {
            el.swap(result, a);
        } else if (less(b, c)) {
            el.swap(result, c);
        } else {
            el.swap(result, b);
        }
    }

    // Partitions first..last-1 around the element at pivot (which stays put);
    // the median of three guarantees both scans stop inside the range.
    size_t partition(size_t first, size_t last, size_t pivot) {
        const uint8_t* p = el.at(pivot);
        for (;;) {
            while (ord.less(el.at(first), p)) ++first;
            --last;
            while (ord.less(p, el.at(last))) --last;
            // Elements before first are now not greater than the pivot, those from first on not
            // less. Both scans also stop on equal elements, so a range of identical keys is cut
            // near its middle and not at one end.
            if (first >= last) return first;
            el.swap(first, last);
            ++first;
        }
    }

    void sort(size_t lo, size_t hi, int depth) {
        while (hi - lo > kShortRange) {
            // Each cut uses up one level, so bad pivots end in heapsort instead of quadratic time
            // and deep recursion.
            if (depth-- == 0) {
                heapsort(lo, hi);
                return;
            }
            medianToFirst(lo, lo + 1, lo + (hi - lo) / 2, hi - 1);
            size_t cut = partition(lo + 1, hi, lo);
            // The upper part is sorted by recursion and the loop goes on with the lower, which
            // still holds the pivot at lo.
            sort(cut, hi, depth);
            hi = cut;
        }
        insertion(lo, hi);
    }
};

template <int E, int K>
void run(uint8_t* base, size_t size, size_t n, const SortKey* keys, uint8_t* spare) {
    Sorter<E, K> s{{base, size}, {}, spare};
    for (int k = 0; k < K; ++k) s.ord.keys[k] = keys[k];
    // Twice the whole part of log2(n): 1000 elements allow 18 levels.
    int depth = 0;
    for (size_t m = n; m > 1; m >>= 1) depth += 2;
    s.sort(0, n, depth);
}

template <int E>
void runKeys(uint8_t* base, size_t size, size_t n, const SortKey* keys, int keyCount,
             uint8_t* spare) {
    switch (keyCount) {
    case 1:
        run<E, 1>(base, size, n, keys, spare);
        break;
    case 2:
        run<E, 2>(base, size, n, keys, spare);
        break;
    // Relies on sortKeyed having limited keyCount to kMaxSortKeys; a higher limit needs its own
    // case here.
    default:
        run<E, 3>(base, size, n, keys, spare);
        break;
    }
}

} // namespace

bool sortKeyed(void* elements, int elementSize, int32_t count, const SortKey* keys, int keyCount) {
    // Comes before the argument checks, so an empty list succeeds even with a null pointer.
    if (count <= 1) return true;
    if (!elements || elementSize <= 0 || !keys || keyCount < 1 || keyCount > kMaxSortKeys)
        return false;
    for (int k = 0; k < keyCount; ++k)
        if (keys[k].offset < 0 || keys[k].length < 1 ||
            keys[k].offset + keys[k].length > elementSize)
            return false;
    auto* base = static_cast<uint8_t*>(elements);
    size_t n = size_t(count), size = size_t(elementSize);
    if (elementSize == 64) {
        uint8_t spare[64];
        runKeys<64>(base, size, n, keys, keyCount, spare);
    } else {
        std::vector<uint8_t> spare(size);
        runKeys<0>(base, size, n, keys, keyCount, spare.data());
    }
    return true;
}
