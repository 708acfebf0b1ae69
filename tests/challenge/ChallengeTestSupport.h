#pragma once
// Fixture records for the daily challenge tests: 208-byte records laid out as the data file has them.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace challenge_test {

struct Rec {
    int year, month, day;
    int16_t target;
    int colour = 0;  // every square of the record's first row gets this colour, level 1
};

inline void appendRecord(std::vector<unsigned char>& out, const Rec& r) {
    unsigned char b[208] = {};
    const uint32_t mn = static_cast<uint32_t>(r.year * 100 + r.month);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>((mn >> (8 * i)) & 0xFF);
    b[4] = static_cast<unsigned char>(r.day);
    for (int c = 0; c < 10 && r.colour; ++c) {
        b[5 + c] = static_cast<unsigned char>(r.colour);
        b[105 + c] = static_cast<unsigned char>(1 + c % 3);
    }
    b[205] = 0xEE;  // reserved, not read
    const uint16_t t = static_cast<uint16_t>(r.target);
    b[206] = static_cast<unsigned char>(t & 0xFF);
    b[207] = static_cast<unsigned char>(t >> 8);
    out.insert(out.end(), b, b + 208);
}

inline std::vector<unsigned char> records(const std::vector<Rec>& recs) {
    std::vector<unsigned char> out;
    for (const Rec& r : recs) appendRecord(out, r);
    return out;
}

inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream o(path, std::ios::binary);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace challenge_test
