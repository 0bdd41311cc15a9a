// A small record type for the store's own tests: a 10-byte name, a 16-bit number, a
// double and an array of three 16-bit numbers (26 bytes).
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/store.h"

namespace ludrix::store::test {

// Converts a small value to and from the 26 bytes a table stores, and sets up the layout and
// indexes to go with it. bytesOf and itemOf spell out the offsets that itemLayout declares, so the
// three must change together. itemOf doesn't read the tags, so comparing Items says nothing about
// them.
struct Item {
    std::string name;  // without trailing blanks
    int num = 0;
    double score = 0;
    bool operator==(const Item&) const = default;
};

inline Layout itemLayout(const std::string& table = "Item") {
    return {table,
            26,
            {{"Name", 0, FieldType::Text, 1, 10},
             {"Num", 10, FieldType::Int16},
             {"Score", 12, FieldType::Double},
             {"Tags", 20, FieldType::Int16, 3}}};
}

inline std::vector<uint8_t> bytesOf(const Item& item) {
    std::vector<uint8_t> b(26, 0);
    std::memset(b.data(), ' ', 10);
    // A name over 10 bytes is cut; a shorter one keeps the blanks set above, which itemOf strips
    // again.
    std::memcpy(b.data(), item.name.data(), std::min<size_t>(item.name.size(), 10));
    auto put16 = [&](int at, int v) {
        auto u = static_cast<uint16_t>(v);
        // Low byte first: 300 is 0x012C and is stored as 2C 01.
        b[at] = static_cast<uint8_t>(u & 0xFF);
        b[at + 1] = static_cast<uint8_t>(u >> 8);
    };
    put16(10, item.num);
    auto u = std::bit_cast<uint64_t>(item.score);
    for (int i = 0; i < 8; ++i) b[12 + i] = static_cast<uint8_t>(u >> (8 * i));
    // The tags follow from the number: 5 gives 5, -5, 7.
    put16(20, item.num);
    put16(22, -item.num);
    put16(24, 7);
    return b;
}

inline Item itemOf(const std::vector<uint8_t>& b) {
    Item item;
    size_t n = 10;
    while (n > 0 && b[n - 1] == ' ') --n;
    item.name.assign(reinterpret_cast<const char*>(b.data()), n);
    // The cast brings back the sign: bytes FF FF make 65535, which becomes -1.
    item.num = static_cast<int16_t>(b[10] | (b[11] << 8));
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(b[12 + i]) << (8 * i);
    item.score = std::bit_cast<double>(u);
    return item;
}

inline void createItemIndexes(Table& t) {
    t.createIndex("NameIdx", true, {"Name"});
    t.createIndex("NumName", false, {"Num", "Name"});
    t.createIndex("ScoreIdx", false, {"Score"});
}

inline Item current(Table& t) {
    std::vector<uint8_t> b(26);
    t.retrieve(b);
    return itemOf(b);
}

}  // namespace ludrix::store::test
