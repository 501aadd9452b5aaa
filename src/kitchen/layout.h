// The kitchen layer: every data file's record as a value with named fields,
// the costing as pure functions over those values, and the scans that find
// where an item is used. It lies between storage/ (record files, bytes) and
// forms/, and includes nothing but console's text and platform code and
// storage/: the screens and the commands cost with the same functions.
//
// This header is how a record's bytes are laid out: one table per file, a
// row per field (its name as the record layout names it, byte offset,
// width, type and, for a number, the rule that says when it can be used).
// Encoding and decoding walk the table; code that needs one field of the
// stored bytes (a listing fill, a scan, a report laid out straight from a
// record) asks for it by member - stored<&Ingredient::unitCost>(rec) - and
// the offset is looked up in the table at compile time, so no other place
// counts bytes.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "kitchen/usable.h"
#include "storage/bytes.h"

// ---- Fields ------------------------------------------------------------------

// The stored form of a value type: text is fixed-width and blank-padded,
// numbers little-endian (IEEE single and double for float and double).
template <class T> constexpr int storedWidthOf() {
    if constexpr (std::is_same_v<T, int16_t>) return 2;
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, float>) return 4;
    else return 8; // double
}

template <class T> struct IsLineArray : std::false_type {
    using Element = T;
    static constexpr int count = 1;
};
template <class T, size_t N> struct IsLineArray<std::array<T, N>> : std::true_type {
    using Element = T;
    static constexpr int count = int(N);
};

// One row of a layout table: member is where the value lives in the
// decoded record; a line array (the 30 lines of a recipe) is `count`
// values of `width` bytes each, one after the other.
template <class Rec, class Member> struct LayoutField {
    std::string_view name;
    int at = 0;
    int width = 0;
    Member Rec::*member = nullptr;
    bool hasRule = false;
    StoredNumber rule{};

    static constexpr bool isLines = IsLineArray<Member>::value;
    using Value = typename IsLineArray<Member>::Element;
    static constexpr bool isText = std::is_same_v<Value, std::string>;
    static constexpr int count = IsLineArray<Member>::count;
    constexpr int bytes() const { return width * count; }
};

template <class Rec>
constexpr LayoutField<Rec, std::string> textField(std::string_view name, int at, int width,
                                                  std::string Rec::*m) {
    return {name, at, width, m};
}
// A number, or a line array of numbers, with the rule for its values.
template <class Rec, class T>
constexpr LayoutField<Rec, T> numberField(std::string_view name, int at, T Rec::*m, StoredNumber rule) {
    using Value = typename LayoutField<Rec, T>::Value;
    return {name, at, storedWidthOf<Value>(), m, true, rule};
}
// A number no rule judges (an own number, a record number, a date).
template <class Rec, class T>
constexpr LayoutField<Rec, T> numberField(std::string_view name, int at, T Rec::*m) {
    using Value = typename LayoutField<Rec, T>::Value;
    return {name, at, storedWidthOf<Value>(), m};
}

// ---- Layouts -----------------------------------------------------------------

// Specialised once per record type, beside the record:
//   static constexpr int length;      the record's bytes
//   static constexpr auto fields;     a std::tuple of LayoutFields
template <class Rec> struct RecordLayout;

template <class Rec> using RecordBytes = std::array<uint8_t, size_t(RecordLayout<Rec>::length)>;

namespace layout_detail {

template <class T> void putValue(uint8_t* p, int width, const T& v) {
    if constexpr (std::is_same_v<T, std::string>) putText(p, width, v);
    else if constexpr (std::is_same_v<T, int16_t>) putI16(p, v);
    else if constexpr (std::is_same_v<T, int32_t>) putI32(p, v);
    else if constexpr (std::is_same_v<T, float>) putF32(p, v);
    else putF64(p, v);
}

template <class T> void getValue(const uint8_t* p, int width, T& v) {
    if constexpr (std::is_same_v<T, std::string>) v.assign(reinterpret_cast<const char*>(p), size_t(width));
    else if constexpr (std::is_same_v<T, int16_t>) v = getI16(p);
    else if constexpr (std::is_same_v<T, int32_t>) v = getI32(p);
    else if constexpr (std::is_same_v<T, float>) v = getF32(p);
    else v = getF64(p);
}

template <class F> constexpr bool wellFormed(const F& f) {
    if (f.at < 0 || f.width <= 0) return false;
    if constexpr (!F::isText) return f.width == storedWidthOf<typename F::Value>();
    return true;
}

// The fields lie one after the other from byte 0 and fill the record exactly.
template <class Rec> constexpr bool tiles() {
    int next = 0;
    bool ok = true;
    std::apply([&](const auto&... f) { ((ok = ok && wellFormed(f) && f.at == next, next += f.bytes()), ...); },
               RecordLayout<Rec>::fields);
    return ok && next == RecordLayout<Rec>::length;
}

template <class> struct MemberOf;
template <class C, class T> struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

template <auto M, class P> constexpr bool isMember(P p) {
    if constexpr (std::is_same_v<P, decltype(M)>) return p == M;
    else return false;
}

template <auto M, class Tuple, size_t... I> constexpr size_t indexOf(const Tuple& t, std::index_sequence<I...>) {
    size_t found = sizeof...(I);
    ((isMember<M>(std::get<I>(t).member) ? void(found = I) : void()), ...);
    return found;
}

template <auto M> constexpr const auto& fieldFor() {
    using Rec = typename MemberOf<decltype(M)>::Class;
    constexpr auto& fields = RecordLayout<Rec>::fields;
    constexpr size_t n = std::tuple_size_v<std::remove_cvref_t<decltype(fields)>>;
    constexpr size_t i = indexOf<M>(fields, std::make_index_sequence<n>{});
    static_assert(i < n, "the member is no field of its record's layout");
    return std::get<i>(fields);
}

} // namespace layout_detail

// The layout row of a member: kField<&Recipe::qty>.at, .width, .name.
template <auto M> inline constexpr const auto& kField = layout_detail::fieldFor<M>();

template <class Rec> constexpr bool layoutTiles() { return layout_detail::tiles<Rec>(); }

// ---- Whole records -----------------------------------------------------------

namespace layout_detail {

// Every stored value of a record: visit(at, width, value) for each single
// field and for each line of a line array, in table order.
template <class Rec, class R, class Visit> void eachValue(R& r, Visit&& visit) {
    std::apply(
        [&](const auto&... f) {
            auto one = [&](const auto& field) {
                auto& v = r.*(field.member);
                if constexpr (std::remove_cvref_t<decltype(field)>::isLines) {
                    for (int i = 0; i < field.count; ++i) visit(field.at + i * field.width, field.width, v[size_t(i)]);
                } else {
                    visit(field.at, field.width, v);
                }
            };
            (one(f), ...);
        },
        RecordLayout<Rec>::fields);
}

} // namespace layout_detail

// Texts are cut or blank-padded to their width; numbers stored bit for bit.
template <class Rec> void encodeRecordInto(const Rec& r, uint8_t* out) {
    layout_detail::eachValue<Rec>(r, [&](int at, int width, const auto& v) { layout_detail::putValue(out + at, width, v); });
}

template <class Rec> RecordBytes<Rec> encodeRecord(const Rec& r) {
    RecordBytes<Rec> b{};
    encodeRecordInto(r, b.data());
    return b;
}

// Into r, reusing its texts' room (a pass decodes every record). Texts come
// back at their stored width, padding and all; numbers bit for bit.
template <class Rec> void decodeRecord(const uint8_t* p, Rec& r) {
    layout_detail::eachValue<Rec>(r, [&](int at, int width, auto& v) { layout_detail::getValue(p + at, width, v); });
}

template <class Rec> Rec decodeRecord(const uint8_t* p) {
    Rec r;
    decodeRecord(p, r);
    return r;
}

template <class Rec> Rec decodeRecord(const RecordBytes<Rec>& b) { return decodeRecord<Rec>(b.data()); }

// A free slot: texts blank, numbers 0.
template <class Rec> RecordBytes<Rec> freeRecord() { return encodeRecord(Rec{}); }

// ---- One field of stored bytes -------------------------------------------------
// For passes that read a field or two of many records: straight from the
// bytes, at the offset the table gives.

// A single field's value; text as its stored bytes (padding kept).
template <auto M> auto stored(const uint8_t* rec) {
    constexpr const auto& f = kField<M>;
    using F = std::remove_cvref_t<decltype(f)>;
    static_assert(!F::isLines, "a line array needs a slot");
    if constexpr (F::isText) {
        return std::string_view(reinterpret_cast<const char*>(rec + f.at), size_t(f.width));
    } else {
        typename F::Value v{};
        layout_detail::getValue(rec + f.at, f.width, v);
        return v;
    }
}

// Slot 0..count-1 of a line array.
template <auto M> auto stored(const uint8_t* rec, int slot) {
    constexpr const auto& f = kField<M>;
    using F = std::remove_cvref_t<decltype(f)>;
    static_assert(F::isLines && !F::isText);
    typename F::Value v{};
    layout_detail::getValue(rec + f.at + slot * f.width, f.width, v);
    return v;
}

template <auto M, class V> void store(uint8_t* rec, const V& value) {
    constexpr const auto& f = kField<M>;
    using F = std::remove_cvref_t<decltype(f)>;
    static_assert(!F::isLines, "a line array needs a slot");
    if constexpr (F::isText) putText(rec + f.at, f.width, value);
    else layout_detail::putValue(rec + f.at, f.width, typename F::Value(value));
}

template <auto M, class V> void store(uint8_t* rec, int slot, const V& value) {
    constexpr const auto& f = kField<M>;
    using F = std::remove_cvref_t<decltype(f)>;
    static_assert(F::isLines && !F::isText);
    layout_detail::putValue(rec + f.at + slot * f.width, f.width, typename F::Value(value));
}

// A field's stored bytes, for copying them as they are (a listing entry
// keeps a record's texts and numbers for its sort).
template <auto M> std::span<const uint8_t> storedBytes(const uint8_t* rec) {
    constexpr const auto& f = kField<M>;
    return {rec + f.at, size_t(f.bytes())};
}

// The same into to, which has room for the field.
template <auto M> void copyStored(uint8_t* to, const uint8_t* rec) {
    const std::span<const uint8_t> b = storedBytes<M>(rec);
    std::copy(b.begin(), b.end(), to);
}

// A text field without its trailing padding (blanks and characters 0).
template <auto M> std::string_view storedTrimmed(const uint8_t* rec) { return trimmedRight(stored<M>(rec)); }

// Visits every row of a record's layout: visit(field) with each LayoutField.
template <class Rec, class Visit> void forEachField(Visit&& visit) {
    std::apply([&](const auto&... f) { (visit(f), ...); }, RecordLayout<Rec>::fields);
}
