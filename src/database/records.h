// The five record types of the league database with their packed byte layouts (the
// layouts are also the format of backup sets). Array fields are 0-based here: hole 1 is
// Hole[0], history entry 1 is history[0], the par-3 counter is Eagle[0].
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "database/text.h"
#include "platform/store.h"

namespace ludrix::db {

inline constexpr double kNoValue = -999;  // no handicap established / empty history entry

// Whether a number read from a 16-bit field may stand for another stored value: a number too
// large for its field (an edit from outside) is read as the nearest one that fits, and a
// seek for it finds only a record that holds it exactly.
constexpr bool mayStandForAnother(int number) {
    return number == INT16_MAX || number == INT16_MIN;
}

struct PlayerRecord {
    Text<1> RcdType{"P"};
    int16_t ID = 0;
    Text<30> Name;
    Text<30> Address1;
    Text<30> Address2;
    Text<20> City;
    Text<2> State;
    Text<10> ZipCode;
    Text<16> Phone;
    double Handicap = 0;
    int16_t OldHcap = 0;
    std::array<int16_t, 3> Eagle{};
    std::array<int16_t, 3> Birdie{};
    std::array<int16_t, 3> Par{};
    std::array<int16_t, 3> Bogie{};
    std::array<int16_t, 3> DblBogie{};
    std::array<int16_t, 3> Other{};
    double OldGross = 0;
    std::array<double, 20> history{};
    int16_t Team = 0;
    static constexpr int kLength = 357;
    bool operator==(const PlayerRecord&) const = default;
};

struct CourseRecord {
    Text<1> RcdType{"C"};
    int16_t ID = 0;
    Text<20> Name;
    std::array<int16_t, 9> Handicap{};  // rank (stroke index) of holes 1 to 9
    std::array<int16_t, 9> Par{};
    static constexpr int kLength = 59;
    bool operator==(const CourseRecord&) const = default;
};

struct TeamRecord {
    Text<1> RcdType{"T"};
    int16_t ID = 0;
    Text<30> Name;
    int16_t Player1 = 0;
    int16_t Player2 = 0;
    int16_t Opponent = 0;
    int16_t Net = 0;
    double TotalPoints = 0;
    double WeekPoints = 0;
    static constexpr int kLength = 57;
    bool operator==(const TeamRecord&) const = default;
};

struct RoundRecord {
    Text<1> RcdType{"R"};
    int16_t Courseid = 0;
    int16_t Playerid = 0;
    int16_t Teamid = 0;
    int16_t Opponentid = 0;
    std::array<int16_t, 9> Hole{};
    static constexpr int kLength = 27;
    bool operator==(const RoundRecord&) const = default;
};

struct ConfigRecord {
    Text<1> RcdType{"X"};
    Text<40> Title{"Marlowby Golf League"};
    int16_t HolePoints = 2;
    int16_t TeamPoints = 4;
    int16_t Bufiles = 10;
    int16_t hcapnumber = 5;
    int16_t hcappercent = 80;
    int16_t HighDrop = 0;
    int16_t LowDrop = 0;
    int16_t HandicapCap = 99;
    int16_t LabelLines = 6;
    int16_t LabelColumns = 1;
    int16_t LabelLength = 40;
    int16_t Lines = 60;
    int16_t NoshowPenalty = 0;
    static constexpr int kLength = 67;
    bool operator==(const ConfigRecord&) const = default;
};

// The field table of each type: drives packing, the SQL columns and the index keys.
// layoutOf<R>() gives the store's layout; pack/unpack convert byte-exactly both ways
// (little-endian integers and doubles, text as its bytes).
template <class R>
const store::Layout& layoutOf();
template <>
const store::Layout& layoutOf<PlayerRecord>();
template <>
const store::Layout& layoutOf<CourseRecord>();
template <>
const store::Layout& layoutOf<TeamRecord>();
template <>
const store::Layout& layoutOf<RoundRecord>();
template <>
const store::Layout& layoutOf<ConfigRecord>();
void pack(const PlayerRecord& r, std::span<uint8_t> out);
void pack(const CourseRecord& r, std::span<uint8_t> out);
void pack(const TeamRecord& r, std::span<uint8_t> out);
void pack(const RoundRecord& r, std::span<uint8_t> out);
void pack(const ConfigRecord& r, std::span<uint8_t> out);
void unpack(std::span<const uint8_t> in, PlayerRecord& r);
void unpack(std::span<const uint8_t> in, CourseRecord& r);
void unpack(std::span<const uint8_t> in, TeamRecord& r);
void unpack(std::span<const uint8_t> in, RoundRecord& r);
void unpack(std::span<const uint8_t> in, ConfigRecord& r);

// A few fields of a record type, chosen once by their names (matched without regard to
// case; an array element's column name, "Hole_3", stands for its whole array), unpacked
// on their own: for walks that read a few fields of many records. An unknown name throws
// std::invalid_argument.
template <class R>
class FieldSubset {
public:
    explicit FieldSubset(const std::vector<std::string>& names);
    void unpack(std::span<const uint8_t> in, R& r) const;

private:
    std::vector<std::size_t> fields_;  // positions in the field table
};

}  // namespace ludrix::db
