#pragma once
// Small helpers for reading our JSON asset files with RapidJSON: parse with the error offset,
// and typed field reads that record the first fault with its place.

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "engine/Timeline.h"

namespace eng::json {

// Parses bytes; on failure `error` holds "offset N: message".
bool parse(const std::vector<unsigned char>& bytes, rapidjson::Document& doc, std::string& error);

// Collects the first fault of a read: "<place>: <what>".
class Reader {
public:
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& place, const std::string& what);

    // Optional fields: absent keeps `out`; present with the wrong type is a fault.
    void num(const rapidjson::Value& obj, const char* key, float& out, const std::string& place);
    void integer(const rapidjson::Value& obj, const char* key, int& out, const std::string& place);
    void boolean(const rapidjson::Value& obj, const char* key, bool& out, const std::string& place);
    void text(const rapidjson::Value& obj, const char* key, std::string& out, const std::string& place);
    // An array of exactly `n` numbers.
    void vec(const rapidjson::Value& obj, const char* key, float* out, size_t n, const std::string& place);
    // Present means "the array of `n` numbers was there".
    bool has(const rapidjson::Value& obj, const char* key) const;

private:
    std::string error_;
};

// Reads a timeline object ({fps, duration, animations, events, tracks}); faults go to `r`.
void readTimeline(const rapidjson::Value& obj, Timeline& out, Reader& r, const std::string& place);

}  // namespace eng::json
