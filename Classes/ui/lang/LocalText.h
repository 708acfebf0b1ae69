#pragma once
// Texts from the string table are data, never formats: they go to labels and the platform as they
// are. The few texts that carry a number ("share_google") have it filled here, by replacing each
// "%d" with the value; every other '%' stays as written.

#include <string>

std::string fillLocalNumber(const std::string& text, long long value);
