/*
 * Packs record texts into byte pieces and unpacks them again one block at a time. add writes each
 * record against the description kept in last_, and find replays a block from its first record, so
 * the two must agree on the byte format and on what a free slot leaves unchanged. Room is reserved
 * once for a whole block, which is why the writes after that check no bounds.
 */
#include "kitchen/linetexts.h"

#include <algorithm>
#include <cstring>

#include "console/text/trim.h"
#include "kitchen/records.h"

namespace {

// The most one record takes: its mark, what its description shares and the
// rest, and two texts stored in place.
constexpr size_t kRecordMost = 2 + LineText::kMax + 2 * (3 + LineText::kMax);

std::string_view kept(std::string_view t) {
    t = trimmedRight(t);
    return t.substr(0, std::min(t.size(), LineText::kMax));
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
uint8_t* putNumber(uint8_t* p, uint32_t v) {
    for (; v >= 0x80; v >>= 7) *p++ = uint8_t(v | 0x80);
    *p++ = uint8_t(v);
    return p;
}

uint32_t takeNumber(const uint8_t*& p) {
    uint32_t v = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        v |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return v;
    }
}

} // namespace

// The bytes are only reserved: used_ moves on when a record is written.
uint8_t* LineTextPool::room(size_t bytes) {
    constexpr size_t kPiece = size_t(1) << kPieceBits;
    if (pieces_.empty() || used_ + bytes > kPiece) {
        pieces_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kPiece));
        used_ = 0;
    }
    return pieces_.back().get() + used_;
}

void LineTextPool::putWord(std::string_view w) {
    uint8_t* start = pieces_.back().get() + used_;
    uint8_t* p = start;
    auto known = wordNumber_.find(std::string(w));
    if (known == wordNumber_.end() && words_.size() < kMaxWords) {
        known = wordNumber_.emplace(std::string(w), uint32_t(words_.size())).first;
        words_.emplace_back(w);
    }
    // Numbers are stored one up, since a 0 byte announces a text stored in place, as its length
    // and bytes.
    if (known != wordNumber_.end()) {
        p = putNumber(p, known->second + 1);
    } else {
        *p++ = 0;
        *p++ = uint8_t(w.size());
        std::memcpy(p, w.data(), w.size());
        p += w.size();
    }
    used_ += size_t(p - start);
}

void LineTextPool::add(int32_t num, bool inUse, std::string_view descr, std::string_view dept,
                       std::string_view usedBy) {
    while (count_ + 1 < num) add(count_ + 1, false, {}, {}, {});
    // A number already added is ignored.
    if (num != count_ + 1) return;
    if (count_ % kBlock == 0) {
        // A block never spans two pieces.
        room(size_t(kBlock) * kRecordMost);
        // Piece and offset in one value: piece 2, offset 5 is 2 * 1048576 + 5 = 2097157.
        blockAt_.push_back(((pieces_.size() - 1) << kPieceBits) | used_);
        // The first description of a block shares nothing, so find can start there.
        last_.clear();
    }
    ++count_;
    uint8_t* start = pieces_.back().get() + used_;
    uint8_t* p = start;
    // A free slot is a single 0 byte and leaves last_ alone. Records in use have a mark of 1 or
    // more: "Beef, ground" after "Beef, chuck" shares 6, giving mark 7, length 6 and "ground".
    if (!inUse) {
        *p = 0;
        ++used_;
        return;
    }
    descr = kept(descr);
    size_t shared = 0;
    while (shared < descr.size() && shared < last_.size() && descr[shared] == last_[shared]) ++shared;
    *p++ = uint8_t(1 + shared);
    *p++ = uint8_t(descr.size() - shared);
    std::memcpy(p, descr.data() + shared, descr.size() - shared);
    p += descr.size() - shared;
    // Must come before putWord, which writes at used_.
    used_ += size_t(p - start);
    last_.assign(descr);
    putWord(kept(dept));
    putWord(kept(usedBy));
}

LineText LineTextPool::find(int32_t num) const {
    LineText t;
    // The loop below has no other end than reaching num, so num must have been added.
    if (num < 1 || num > count_) return t;
    const size_t b = size_t(num - 1) / kBlock, at = blockAt_[b];
    const uint8_t* p = pieces_[at >> kPieceBits].get() + (at & ((size_t(1) << kPieceBits) - 1));
    auto word = [&]() -> std::string_view {
        const uint32_t n = takeNumber(p);
        if (n > 0) return words_[n - 1];
        const size_t len = *p++;
        const char* w = reinterpret_cast<const char*>(p);
        p += len;
        return {w, len};
    };
    for (int32_t r = int32_t(b) * kBlock + 1;; ++r) {
        const uint8_t mark = *p++;
        if (mark == 0) {
            // The description may still hold an earlier record's text here; found tells.
            if (r == num) return t;
            continue;
        }
        const size_t shared = size_t(mark - 1), rest = *p++;
        // The shared start is still in descrBytes from the record before.
        std::memcpy(t.descrBytes + shared, p, rest);
        p += rest;
        t.descrLen = uint8_t(shared + rest);
        // Read for passed-over records too, to bring p to the next mark.
        const std::string_view dept = word(), usedBy = word();
        if (r == num) {
            t.found = true;
            t.dept = dept;
            t.usedBy = usedBy;
            return t;
        }
    }
}

size_t LineTextPool::bytes() const {
    size_t words = 0;
    // Twice, for the list and the map's key.
    for (const std::string& w : words_) words += 2 * (sizeof w + w.capacity() + 2 * sizeof(void*));
    const size_t texts = pieces_.empty() ? 0 : ((pieces_.size() - 1) << kPieceBits) + used_;
    return texts + blockAt_.capacity() * sizeof(size_t) + words + last_.capacity();
}

// An own number of 0 marks a free slot. The pool copies the texts, so rec may be reused
// afterwards.
void addIngredientTexts(LineTextPool& pool, int32_t num, const uint8_t* rec) {
    pool.add(num, ownNumberOf<Ingredient>(rec) != 0, stored<&Ingredient::descr>(rec), stored<&Ingredient::dept>(rec),
             stored<&Ingredient::usedBy>(rec));
}

void addRecipeTexts(LineTextPool& pool, int32_t num, const uint8_t* rec) {
    pool.add(num, ownNumberOf<Recipe>(rec) != 0, stored<&Recipe::descrip>(rec), stored<&Recipe::dept>(rec),
             stored<&Recipe::usedBy>(rec));
}
