/*
 * Converts the five record structs to and from packed byte buffers, driven by one static field
 * table per record type. Each entry pairs a store::Field with a function that finds the member's
 * bytes, so packing, unpacking, the store's layout and the lookup of fields by name work from the
 * same description. makeLayout checks that a table tiles its record from byte 0 to kLength; that
 * happens when layoutOf builds a type's layout, while pack and unpack use the table without this
 * check. Tables and layouts are function-local statics, built on first use and constant
 * afterwards.
 */
#include "database/records.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace ludrix::db {

namespace {

using store::FieldType;

// One entry of a record type's field table: the field as the store and the backup sets
// see it, and where the member lives in the record.
template <class R>
struct FieldDef {
    store::Field field;
    // Takes a non-const record because one accessor serves both directions.
    void* (*data)(R&);
};

// Maps a member's C++ type to what its table entry needs. The primary template has no definition,
// so a member of a type not specialised below fails to compile in def.
template <class M>
struct MemberInfo;
// Text counts as one element, with N in textLength: Text<30> gives count 1 and textLength 30. The
// count of 1 also keeps columnOf from accepting a suffix such as Name_2.
template <std::size_t N>
struct MemberInfo<Text<N>> {
    static constexpr FieldType type = FieldType::Text;
    static constexpr int count = 1, textLength = static_cast<int>(N);
    static void* data(Text<N>& t) { return t.data(); }
};
template <>
struct MemberInfo<int16_t> {
    static constexpr FieldType type = FieldType::Int16;
    static constexpr int count = 1, textLength = 0;
    static void* data(int16_t& v) { return &v; }
};
template <>
struct MemberInfo<double> {
    static constexpr FieldType type = FieldType::Double;
    static constexpr int count = 1, textLength = 0;
    static void* data(double& v) { return &v; }
};
// An array takes its element's type and gives N as count: std::array<int16_t, 3> becomes Int16
// with count 3, 6 bytes in the record. textLength is 0, so this fits numeric elements only.
template <class T, std::size_t N>
struct MemberInfo<std::array<T, N>> {
    static constexpr FieldType type = MemberInfo<T>::type;
    static constexpr int count = static_cast<int>(N), textLength = 0;
    static void* data(std::array<T, N>& a) { return a.data(); }
};

// Splits a pointer to member into record type and member type, so def needs no type from its
// caller that could disagree with the struct.
template <auto Member>
struct MemberOf;
template <class R, class M, M R::*Member>
struct MemberOf<Member> {
    using Record = R;
    using Type = M;
};

// The entry of one member: type, element count and text length follow from its C++ type.
template <auto Member>
FieldDef<typename MemberOf<Member>::Record> def(const char* name, int offset) {
    using R = typename MemberOf<Member>::Record;
    using Info = MemberInfo<typename MemberOf<Member>::Type>;
    // The lambda captures nothing, Member being a template argument, and so converts to the plain
    // function pointer in FieldDef.
    return {store::Field{name, offset, Info::type, Info::count, Info::textLength},
            [](R& r) -> void* { return Info::data(r.*Member); }};
}

// The member's spelling becomes the field name, so renaming a struct member also changes the
// layout's field name and the name FieldSubset looks up.
#define LUDRIX_FIELD(R, member, offset) def<&R::member>(#member, offset)

template <class R>
const std::vector<FieldDef<R>>& fieldsOf();

template <>
const std::vector<FieldDef<PlayerRecord>>& fieldsOf() {
    using P = PlayerRecord;
    // Each offset is the previous one plus that field's size. Eagle at 151 holds three 2-byte
    // values, so Birdie starts at 157; history at 195 holds 20 doubles, 160 bytes, so Team starts
    // at 355 and the record ends at 357.
    static const std::vector<FieldDef<P>> fields = {
        LUDRIX_FIELD(P, RcdType, 0),   LUDRIX_FIELD(P, ID, 1),
        LUDRIX_FIELD(P, Name, 3),      LUDRIX_FIELD(P, Address1, 33),
        LUDRIX_FIELD(P, Address2, 63), LUDRIX_FIELD(P, City, 93),
        LUDRIX_FIELD(P, State, 113),   LUDRIX_FIELD(P, ZipCode, 115),
        LUDRIX_FIELD(P, Phone, 125),   LUDRIX_FIELD(P, Handicap, 141),
        LUDRIX_FIELD(P, OldHcap, 149), LUDRIX_FIELD(P, Eagle, 151),
        LUDRIX_FIELD(P, Birdie, 157),  LUDRIX_FIELD(P, Par, 163),
        LUDRIX_FIELD(P, Bogie, 169),   LUDRIX_FIELD(P, DblBogie, 175),
        LUDRIX_FIELD(P, Other, 181),   LUDRIX_FIELD(P, OldGross, 187),
        LUDRIX_FIELD(P, history, 195), LUDRIX_FIELD(P, Team, 355),
    };
    return fields;
}

template <>
const std::vector<FieldDef<CourseRecord>>& fieldsOf() {
    using C = CourseRecord;
    static const std::vector<FieldDef<C>> fields = {
        LUDRIX_FIELD(C, RcdType, 0),   LUDRIX_FIELD(C, ID, 1),   LUDRIX_FIELD(C, Name, 3),
        LUDRIX_FIELD(C, Handicap, 23), LUDRIX_FIELD(C, Par, 41),
    };
    return fields;
}

template <>
const std::vector<FieldDef<TeamRecord>>& fieldsOf() {
    using T = TeamRecord;
    static const std::vector<FieldDef<T>> fields = {
        LUDRIX_FIELD(T, RcdType, 0),     LUDRIX_FIELD(T, ID, 1),
        LUDRIX_FIELD(T, Name, 3),        LUDRIX_FIELD(T, Player1, 33),
        LUDRIX_FIELD(T, Player2, 35),    LUDRIX_FIELD(T, Opponent, 37),
        LUDRIX_FIELD(T, Net, 39),        LUDRIX_FIELD(T, TotalPoints, 41),
        LUDRIX_FIELD(T, WeekPoints, 49),
    };
    return fields;
}

template <>
const std::vector<FieldDef<RoundRecord>>& fieldsOf() {
    using R = RoundRecord;
    static const std::vector<FieldDef<R>> fields = {
        LUDRIX_FIELD(R, RcdType, 0), LUDRIX_FIELD(R, Courseid, 1),   LUDRIX_FIELD(R, Playerid, 3),
        LUDRIX_FIELD(R, Teamid, 5),  LUDRIX_FIELD(R, Opponentid, 7), LUDRIX_FIELD(R, Hole, 9),
    };
    return fields;
}

template <>
const std::vector<FieldDef<ConfigRecord>>& fieldsOf() {
    using X = ConfigRecord;
    // Title fills bytes 1 to 40; the 16-bit settings follow in steps of 2 from 41, and the last
    // one ends at 67.
    static const std::vector<FieldDef<X>> fields = {
        LUDRIX_FIELD(X, RcdType, 0),        LUDRIX_FIELD(X, Title, 1),
        LUDRIX_FIELD(X, HolePoints, 41),    LUDRIX_FIELD(X, TeamPoints, 43),
        LUDRIX_FIELD(X, Bufiles, 45),       LUDRIX_FIELD(X, hcapnumber, 47),
        LUDRIX_FIELD(X, hcappercent, 49),   LUDRIX_FIELD(X, HighDrop, 51),
        LUDRIX_FIELD(X, LowDrop, 53),       LUDRIX_FIELD(X, HandicapCap, 55),
        LUDRIX_FIELD(X, LabelLines, 57),    LUDRIX_FIELD(X, LabelColumns, 59),
        LUDRIX_FIELD(X, LabelLength, 61),   LUDRIX_FIELD(X, Lines, 63),
        LUDRIX_FIELD(X, NoshowPenalty, 65),
    };
    return fields;
}

#undef LUDRIX_FIELD

// Copies the field descriptions in table order and verifies the offsets on the way, so a wrong
// table throws before its layout can be used.
template <class R>
store::Layout makeLayout(const char* table) {
    store::Layout layout{table, R::kLength, {}};
    // Where the next field has to start.
    int end = 0;
    for (const auto& f : fieldsOf<R>()) {
        // The fields tile the record: a gap or an overlap would corrupt backup sets.
        if (f.field.offset != end) throw std::logic_error(std::string("bad layout of ") + table);
        end += f.field.size();
        layout.fields.push_back(f.field);
    }
    // Catches fields missing at the end, which the loop can't notice: a player table without Team
    // would stop at 355, not 357.
    if (end != R::kLength) throw std::logic_error(std::string("bad length of ") + table);
    return layout;
}

// Runs before anything is copied, so a refused call changes neither record nor buffer. A longer
// buffer passes, and its bytes beyond length are left alone.
void checkSize(size_t size, int length) {
    if (size < static_cast<size_t>(length)) {
        throw std::length_error("a record buffer of " + std::to_string(size) +
                                " bytes is shorter than " + std::to_string(length));
    }
}

// Little-endian records on a little-endian machine: each field is copied as it stands
// (16-bit and 64-bit values, arrays contiguous).
static_assert(std::endian::native == std::endian::little);

template <class R>
void packFields(const R& record, std::span<uint8_t> out) {
    checkSize(out.size(), R::kLength);
    R& r = const_cast<R&>(record);  // the accessors are shared with unpack; nothing is changed
    for (const auto& f : fieldsOf<R>()) {
        // The packed offsets ignore alignment (ID starts at byte 1), so values are copied bytewise
        // and not accessed through a typed pointer.
        std::memcpy(out.data() + f.field.offset, f.data(r), f.field.size());
    }
}

// Overwrites every field in the table, RcdType included, and takes the bytes as they stand: no
// value is checked or converted.
template <class R>
void unpackFields(std::span<const uint8_t> in, R& r) {
    checkSize(in.size(), R::kLength);
    for (const auto& f : fieldsOf<R>()) {
        std::memcpy(f.data(r), in.data() + f.field.offset, f.field.size());
    }
}

}  // namespace

template <>
const store::Layout& layoutOf<PlayerRecord>() {
    // If makeLayout throws, the static stays uninitialised and the next call tries again.
    static const store::Layout layout = makeLayout<PlayerRecord>("Player");
    return layout;
}
template <>
const store::Layout& layoutOf<CourseRecord>() {
    static const store::Layout layout = makeLayout<CourseRecord>("Course");
    return layout;
}
template <>
const store::Layout& layoutOf<TeamRecord>() {
    static const store::Layout layout = makeLayout<TeamRecord>("Team");
    return layout;
}
template <>
const store::Layout& layoutOf<RoundRecord>() {
    static const store::Layout layout = makeLayout<RoundRecord>("Round");
    return layout;
}
template <>
const store::Layout& layoutOf<ConfigRecord>() {
    static const store::Layout layout = makeLayout<ConfigRecord>("Config");
    return layout;
}

void pack(const PlayerRecord& r, std::span<uint8_t> out) {
    packFields(r, out);
}
void pack(const CourseRecord& r, std::span<uint8_t> out) {
    packFields(r, out);
}
void pack(const TeamRecord& r, std::span<uint8_t> out) {
    packFields(r, out);
}
void pack(const RoundRecord& r, std::span<uint8_t> out) {
    packFields(r, out);
}
void pack(const ConfigRecord& r, std::span<uint8_t> out) {
    packFields(r, out);
}
void unpack(std::span<const uint8_t> in, PlayerRecord& r) {
    unpackFields(in, r);
}
void unpack(std::span<const uint8_t> in, CourseRecord& r) {
    unpackFields(in, r);
}
void unpack(std::span<const uint8_t> in, TeamRecord& r) {
    unpackFields(in, r);
}
void unpack(std::span<const uint8_t> in, RoundRecord& r) {
    unpackFields(in, r);
}
void unpack(std::span<const uint8_t> in, ConfigRecord& r) {
    unpackFields(in, r);
}

namespace {

// The size test has to come first, since std::equal reads b as far as a reaches. tolower is
// undefined for negative values other than EOF, hence the casts to unsigned char.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The field a column belongs to: its own name, or <name>_<n> for an array element.
bool columnOf(const store::Field& f, std::string_view column) {
    if (sameName(f.name, column)) return true;
    // The + 1 demands something after the underscore: for Hole, "Hole_" has 5 characters, not more
    // than 4 + 1, and is refused, while "Hole_3" has 6 and matches.
    return f.count > 1 && column.size() > f.name.size() + 1 &&
           sameName(column.substr(0, f.name.size()), f.name) && column[f.name.size()] == '_';
}

}  // namespace

// Resolves the names once, in the order given, so that unpack does no string work per record. Two
// elements of one array add its position twice, which only repeats the same copy.
template <class R>
FieldSubset<R>::FieldSubset(const std::vector<std::string>& names) {
    const auto& all = fieldsOf<R>();
    for (const auto& name : names) {
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](const FieldDef<R>& f) { return columnOf(f.field, name); });
        if (it == all.end()) throw std::invalid_argument("no field " + name);
        // For RoundRecord, "Hole_3" gives position 5, as Hole is the sixth entry.
        fields_.push_back(static_cast<std::size_t>(it - all.begin()));
    }
}

template <class R>
void FieldSubset<R>::unpack(std::span<const uint8_t> in, R& r) const {
    // The whole record must be there even if the chosen fields lie near its start, since their
    // offsets count from its first byte.
    checkSize(in.size(), R::kLength);
    const auto& all = fieldsOf<R>();
    for (std::size_t i : fields_) {
        const auto& f = all[i];
        std::memcpy(f.data(r), in.data() + f.field.offset, f.field.size());
    }
}

// The member functions are defined here on top of tables private to this file, so each record type
// used with FieldSubset needs its instantiation here; without it, users elsewhere would fail to
// link.
template class FieldSubset<PlayerRecord>;
template class FieldSubset<CourseRecord>;
template class FieldSubset<TeamRecord>;
template class FieldSubset<RoundRecord>;
template class FieldSubset<ConfigRecord>;

}  // namespace ludrix::db
