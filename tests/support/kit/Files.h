#pragma once
// Whole-file reads and writes for tests, benchmarks and fuzz targets (bytes as they are, no text
// conversion).

#include <cstddef>
#include <string>
#include <vector>

namespace kit {

// The file's bytes; false (and `out` empty) when it cannot be read.
bool readFile(const std::string& path, std::string& out);
// The file's bytes, or "" when it cannot be read.
std::string readFile(const std::string& path);
std::vector<unsigned char> readBytes(const std::string& path);
// Its lines without the line ends ("\n" or "\r\n"); none when it cannot be read.
std::vector<std::string> readLines(const std::string& path);

// Replaces the file with these bytes, making missing parent folders.
bool writeFile(const std::string& path, const std::string& bytes);
bool writeFile(const std::string& path, const void* data, size_t size);
bool appendFile(const std::string& path, const std::string& bytes);

// Makes the folder and its missing parents.
bool makeDirs(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace kit
