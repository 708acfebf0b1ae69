/*
 * Reads and writes whole files through C stdio in binary mode. Reads come down to the two-argument
 * readFile, which can tell a failure from an empty file; the forms that return a value lose that
 * difference. Writes and appends go through put, which makes the parent folders first and reports
 * success once the file has closed.
 */
#include "support/kit/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace kit {

bool readFile(const std::string& path, std::string& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread gives 0 at the end of the file and on an error alike, so ferror decides which it was.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

std::string readFile(const std::string& path) {
    std::string out;
    readFile(path, out);
    return out;
}

std::vector<unsigned char> readBytes(const std::string& path) {
    const std::string bytes = readFile(path);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    const std::string text = readFile(path);
    size_t start = 0;
    // A final newline adds no empty line: "a\n\nb\n" gives "a", "" and "b", as start then equals
    // the size.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool makeDirs(const std::string& path) {
    if (path.empty())
        return false;
    // Starts at 1 so a leading slash is not made as a folder: "/a/b" makes "/a", then "/a/b".
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    // mkdir also reports EEXIST for a plain file, so the end result must be checked to be a
    // folder.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

bool put(const std::string& path, const void* data, size_t size, const char* mode) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeDirs(path.substr(0, slash)))
        return false;
    FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return false;
    const bool wrote = size == 0 || std::fwrite(data, 1, size, f) == size;
    // fclose flushes buffered bytes, so a full disk may show up here first. It is called before
    // `wrote` is looked at, so the file closes after a failed write too.
    return std::fclose(f) == 0 && wrote;
}

}  // namespace

bool writeFile(const std::string& path, const void* data, size_t size) {
    return put(path, data, size, "wb");
}

bool writeFile(const std::string& path, const std::string& bytes) {
    return put(path, bytes.data(), bytes.size(), "wb");
}

bool appendFile(const std::string& path, const std::string& bytes) {
    return put(path, bytes.data(), bytes.size(), "ab");
}

bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace kit
