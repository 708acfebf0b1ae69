// scramble: applies the game's asset trailer encoding to chosen files of the pack.
//   scramble --key K --root DIR --plain DIR --list FILE
// Each path of the list (one a line, '#' starts a comment) is read from the root, its plain bytes
// are kept under the plain folder (so checks can compare) and the root file is replaced by the
// scrambled form. A file that already carries the trailer is left alone, so a second run never
// scrambles twice.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ui/Base/DataDecode.h"

namespace {
using Bytes = std::vector<unsigned char>;

bool readFile(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamsize size = in.tellg();
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return in.read(reinterpret_cast<char*>(out.data()), size) || size == 0;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/' && ::mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    std::ofstream o(path, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(o);
}

bool hasTrailer(const Bytes& b) {
    return b.size() >= kScrambleTrailerLength && std::memcmp(b.data() + b.size() - kScrambleTrailerLength,
                                                             kScrambleTrailer, kScrambleTrailerLength) == 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string root, plain, list;
    long key = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--key")
            key = std::strtol(argv[i + 1], nullptr, 0);
        else if (a == "--root")
            root = argv[i + 1];
        else if (a == "--plain")
            plain = argv[i + 1];
        else if (a == "--list")
            list = argv[i + 1];
    }
    if (root.empty() || plain.empty() || list.empty() || key < 0) {
        std::fprintf(stderr, "usage: scramble --key K --root DIR --plain DIR --list FILE\n");
        return 2;
    }
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "scramble: cannot read the list %s\n", list.c_str());
        return 1;
    }
    int failures = 0, done = 0;
    std::string line;
    while (std::getline(in, line)) {
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\t'))
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        line = line.substr(first);
        Bytes bytes;
        if (!readFile(root + "/" + line, bytes) || bytes.empty()) {
            std::fprintf(stderr, "scramble: %s is missing from the pack\n", line.c_str());
            ++failures;
            continue;
        }
        if (hasTrailer(bytes)) {
            std::fprintf(stderr, "scramble: %s is scrambled already; left as it is\n", line.c_str());
            continue;
        }
        if (!writeFile(plain + "/" + line, bytes) ||
            !writeFile(root + "/" + line, vok_DataEncode(bytes, static_cast<uint32_t>(key)))) {
            std::fprintf(stderr, "scramble: cannot write %s\n", line.c_str());
            ++failures;
            continue;
        }
        ++done;
    }
    std::printf("scramble: %d files scrambled\n", done);
    return failures == 0 ? 0 : 1;
}
