/*
 * Pins down the packed format of the record types byte by byte. The expected offsets and bytes are
 * spelled out here, not taken from the field tables, so a change to a table shows up as a failure.
 * Further tests send random bytes through unpack and pack, refuse short buffers and check that a
 * field subset touches nothing else. The tests share no state, and the random ones use fixed
 * seeds, so a failure can be repeated.
 */
#include "database/records.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>
#include <vector>

namespace ludrix::db {
namespace {

using store::FieldType;

// One expected field: count is the number of array elements, textLength the bytes of a text field
// and 0 for numbers.
struct Expected {
    const char* name;
    int offset;
    FieldType type;
    int count;
    int textLength;
};

constexpr FieldType T = FieldType::Text, I = FieldType::Int16, D = FieldType::Double;

void expectLayout(const store::Layout& layout, const char* table, int length,
                  const std::vector<Expected>& fields) {
    // The table and field names go into each failure message, since the same checks run for every
    // type.
    SCOPED_TRACE(table);
    EXPECT_EQ(layout.table, table);
    EXPECT_EQ(layout.length, length);
    // The loop indexes both lists up to fields.size(), so a shorter layout must stop here. ASSERT
    // leaves only this function; the layouts of the other types are still checked.
    ASSERT_EQ(layout.fields.size(), fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& f = layout.fields[i];
        const auto& e = fields[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(f.name, e.name);
        EXPECT_EQ(f.offset, e.offset);
        EXPECT_EQ(f.type, e.type);
        EXPECT_EQ(f.count, e.count);
        EXPECT_EQ(f.textLength, e.textLength);
    }
}

TEST(RecordsTest, LayoutsHaveTheDocumentedOffsets) {
    expectLayout(
        layoutOf<PlayerRecord>(), "Player", 357,
        {{"RcdType", 0, T, 1, 1},    {"ID", 1, I, 1, 0},         {"Name", 3, T, 1, 30},
         {"Address1", 33, T, 1, 30}, {"Address2", 63, T, 1, 30}, {"City", 93, T, 1, 20},
         {"State", 113, T, 1, 2},    {"ZipCode", 115, T, 1, 10}, {"Phone", 125, T, 1, 16},
         {"Handicap", 141, D, 1, 0}, {"OldHcap", 149, I, 1, 0},  {"Eagle", 151, I, 3, 0},
         {"Birdie", 157, I, 3, 0},   {"Par", 163, I, 3, 0},      {"Bogie", 169, I, 3, 0},
         {"DblBogie", 175, I, 3, 0}, {"Other", 181, I, 3, 0},    {"OldGross", 187, D, 1, 0},
         {"history", 195, D, 20, 0}, {"Team", 355, I, 1, 0}});
    expectLayout(layoutOf<CourseRecord>(), "Course", 59,
                 {{"RcdType", 0, T, 1, 1},
                  {"ID", 1, I, 1, 0},
                  {"Name", 3, T, 1, 20},
                  {"Handicap", 23, I, 9, 0},
                  {"Par", 41, I, 9, 0}});
    expectLayout(layoutOf<TeamRecord>(), "Team", 57,
                 {{"RcdType", 0, T, 1, 1},
                  {"ID", 1, I, 1, 0},
                  {"Name", 3, T, 1, 30},
                  {"Player1", 33, I, 1, 0},
                  {"Player2", 35, I, 1, 0},
                  {"Opponent", 37, I, 1, 0},
                  {"Net", 39, I, 1, 0},
                  {"TotalPoints", 41, D, 1, 0},
                  {"WeekPoints", 49, D, 1, 0}});
    expectLayout(layoutOf<RoundRecord>(), "Round", 27,
                 {{"RcdType", 0, T, 1, 1},
                  {"Courseid", 1, I, 1, 0},
                  {"Playerid", 3, I, 1, 0},
                  {"Teamid", 5, I, 1, 0},
                  {"Opponentid", 7, I, 1, 0},
                  {"Hole", 9, I, 9, 0}});
    expectLayout(layoutOf<ConfigRecord>(), "Config", 67,
                 {{"RcdType", 0, T, 1, 1},
                  {"Title", 1, T, 1, 40},
                  {"HolePoints", 41, I, 1, 0},
                  {"TeamPoints", 43, I, 1, 0},
                  {"Bufiles", 45, I, 1, 0},
                  {"hcapnumber", 47, I, 1, 0},
                  {"hcappercent", 49, I, 1, 0},
                  {"HighDrop", 51, I, 1, 0},
                  {"LowDrop", 53, I, 1, 0},
                  {"HandicapCap", 55, I, 1, 0},
                  {"LabelLines", 57, I, 1, 0},
                  {"LabelColumns", 59, I, 1, 0},
                  {"LabelLength", 61, I, 1, 0},
                  {"Lines", 63, I, 1, 0},
                  {"NoshowPenalty", 65, I, 1, 0}});
}

// Turns the bytes into a string so they compare directly with literals. The range offset to offset
// + n must lie inside b.
std::string bytesAt(const std::vector<uint8_t>& b, int offset, int n) {
    return std::string(b.begin() + offset, b.begin() + offset + n);
}
// Low byte first, by shifts, so the result doesn't depend on the machine's byte order: 300 is
// 0x012C and gives 2C 01, and -2 wraps to 0xFFFE and gives FE FF.
std::string le16(int v) {
    auto u = static_cast<uint16_t>(v);
    return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
// Takes the double's 64 bits unchanged and appends them from the lowest byte up; the cast keeps
// just the low 8 bits of each shift.
std::string le64(double d) {
    auto u = std::bit_cast<uint64_t>(d);
    std::string s;
    for (int i = 0; i < 8; ++i) s += static_cast<char>(u >> (8 * i));
    return s;
}

TEST(RecordsTest, PackWritesLittleEndianFieldsAtTheirOffsets) {
    PlayerRecord p;
    // Two different bytes, so a swapped order would show.
    p.ID = 0x1234;
    p.Name = "Smith, John";
    p.Handicap = -999;
    p.Eagle = {1, -2, 300};
    p.history[0] = 12.5;
    p.history[19] = -0.25;
    p.Team = -1;
    std::vector<uint8_t> b(PlayerRecord::kLength);
    pack(p, b);
    EXPECT_EQ(bytesAt(b, 0, 1), "P");
    // A comparison with a literal ends at its first zero byte. 0x1234 and -1 contain none; numbers
    // that do, such as 1, are compared through le16 or le64.
    EXPECT_EQ(bytesAt(b, 1, 2), "\x34\x12");
    EXPECT_EQ(bytesAt(b, 3, 30), "Smith, John                   ");
    EXPECT_EQ(bytesAt(b, 141, 8), le64(-999));
    EXPECT_EQ(bytesAt(b, 151, 6), le16(1) + le16(-2) + le16(300));
    EXPECT_EQ(bytesAt(b, 195, 8), le64(12.5));
    // The last history entry starts at 195 + 152 = 347 and ends at 355, right where Team begins.
    EXPECT_EQ(bytesAt(b, 195 + 19 * 8, 8), le64(-0.25));
    EXPECT_EQ(bytesAt(b, 355, 2), "\xFF\xFF");

    RoundRecord r;
    r.Playerid = 7;
    r.Hole = {1, 2, 3, 4, 5, 6, 7, 8, -9};
    std::vector<uint8_t> rb(RoundRecord::kLength);
    pack(r, rb);
    EXPECT_EQ(bytesAt(rb, 0, 1), "R");
    EXPECT_EQ(bytesAt(rb, 3, 2), le16(7));
    EXPECT_EQ(bytesAt(rb, 9, 2), le16(1));
    // Hole[8] lies at 9 + 8 * 2 = 25, the last two bytes of the 27.
    EXPECT_EQ(bytesAt(rb, 25, 2), le16(-9));

    ConfigRecord c;
    std::vector<uint8_t> cb(ConfigRecord::kLength);
    pack(c, cb);
    // The type letter and the 40 bytes of the title, blanks included.
    EXPECT_EQ(bytesAt(cb, 0, 41), "XMarlowby Golf League                    ");
    EXPECT_EQ(bytesAt(cb, 45, 2), le16(10));
    // Lines and NoshowPenalty are neighbours, so one 4-byte slice covers both.
    EXPECT_EQ(bytesAt(cb, 63, 4), le16(60) + le16(0));
}

// Compares bytes, not records: random bits in a double may form a NaN, which is unequal even to
// itself, so operator== could fail on a perfect copy.
template <class R>
void expectByteRoundTrip(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> in(R::kLength), out(R::kLength);
    for (int k = 0; k < 50; ++k) {
        for (auto& b : in) b = static_cast<uint8_t>(rng());
        R r;
        unpack(in, r);
        // out is reused between rounds; a byte that pack failed to write would keep its old value
        // and almost surely differ from in.
        pack(r, out);
        ASSERT_EQ(in, out) << R::kLength;
        R again;
        unpack(out, again);
        std::vector<uint8_t> twice(R::kLength);
        pack(again, twice);
        ASSERT_EQ(twice, in);
    }
}

TEST(RecordsTest, AnyBytesSurviveUnpackAndPack) {
    expectByteRoundTrip<PlayerRecord>(1);
    expectByteRoundTrip<CourseRecord>(2);
    expectByteRoundTrip<TeamRecord>(3);
    expectByteRoundTrip<RoundRecord>(4);
    expectByteRoundTrip<ConfigRecord>(5);
}

TEST(RecordsTest, RecordsSurvivePackAndUnpack) {
    TeamRecord t;
    t.ID = 100;
    // Longer than 30 characters, so it is cut on assignment, before pack; that is why the record
    // read back can equal t.
    t.Name = "The Longest Team Name That Is Cut Here";
    t.TotalPoints = 12.5;
    t.WeekPoints = -3;
    t.Net = -32768;
    std::vector<uint8_t> b(TeamRecord::kLength);
    pack(t, b);
    TeamRecord back;
    unpack(b, back);
    EXPECT_EQ(back, t);
    // The 30th character is the blank after "Is", which str() keeps and trimmed() would drop.
    EXPECT_EQ(back.Name.str(), "The Longest Team Name That Is ");
}

TEST(RecordsTest, AShortBufferIsRefused) {
    // One byte too few, the closest size that must fail in both directions.
    std::vector<uint8_t> b(PlayerRecord::kLength - 1);
    PlayerRecord p;
    EXPECT_THROW(pack(p, b), std::length_error);
    EXPECT_THROW(unpack(b, p), std::length_error);
}

// A subset unpacks its fields and leaves every other field of the record as it was.
TEST(FieldSubset, UnpacksOnlyItsFields) {
    RoundRecord source;
    source.Courseid = 3;
    source.Playerid = 41;
    source.Teamid = 7;
    source.Opponentid = 42;
    source.Hole = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::vector<uint8_t> bytes(RoundRecord::kLength);
    pack(source, bytes);
    struct Case {
        std::vector<std::string> names;
        RoundRecord expected;
    };
    RoundRecord untouched;  // every field 0 but RcdType
    RoundRecord player = untouched, holesAndTeam = untouched;
    player.Playerid = 41;
    holesAndTeam.Hole = source.Hole;
    holesAndTeam.Teamid = 7;
    // The cases cover no names at all, a name in other case, an array element standing for its
    // whole array out of record order, and every field.
    const Case cases[] = {
        {{}, untouched},
        {{"playerid"}, player},
        {{"Hole_4", "TEAMID"}, holesAndTeam},
        {{"RcdType", "Courseid", "Playerid", "Teamid", "Opponentid", "Hole"}, source},
    };
    for (const Case& c : cases) {
        // Starts from defaults each time. Apart from RcdType the source's fields are all non-zero,
        // so one unpacked by mistake would break the comparison.
        RoundRecord r;
        FieldSubset<RoundRecord>(c.names).unpack(bytes, r);
        EXPECT_EQ(r, c.expected) << (c.names.empty() ? "" : c.names[0]);
    }
    // "Hole_" has nothing after the underscore, and "Holes" has no underscore there, so neither
    // names a field.
    EXPECT_THROW(FieldSubset<RoundRecord>({"Hole_"}), std::invalid_argument);
    EXPECT_THROW(FieldSubset<RoundRecord>({"Holes"}), std::invalid_argument);
}

}  // namespace
}  // namespace ludrix::db
