/*
 * Finds asset files under an ordered set of roots, reads them whole and, for registered
 * extensions, passes the bytes through a decode callback. getString() builds on getData(), which
 * resolves the name, reads the file and decodes it in place. Failure shows as an empty result,
 * which looks the same as an empty file.
 */
#include "engine/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace eng {

namespace {
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty())
        return name;
    if (dir.back() == '/')
        return dir + name;
    return dir + "/" + name;
}
}  // namespace

// The last dot counts only after the last slash: "img/Hero.PNG" gives "png", while "a.b/c" gives
// an empty string. The unsigned char parameter matters, since std::tolower is undefined for
// negative values.
std::string fileExtension(const std::string& name) {
    size_t slash = name.find_last_of('/');
    size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

FileUtils& FileUtils::get() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoots(const std::vector<std::string>& roots) {
    roots_ = roots;
}

void FileUtils::addSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end())
        searchPaths_.push_back(path);
}

void FileUtils::setWritablePath(const std::string& dir) {
    writable_ = dir;
}

// An absolute path is checked as it stands and never searched for. Otherwise a root is exhausted
// before the next is tried: with roots A and B and search path "ui", the order is A/x, A/ui/x,
// B/x, B/ui/x. Directories don't match.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty())
        return "";
    if (name[0] == '/')
        return isRegularFile(name) ? name : "";
    for (const std::string& root : roots_) {
        std::string direct = joinPath(root, name);
        if (isRegularFile(direct))
            return direct;
        for (const std::string& sub : searchPaths_) {
            std::string p = joinPath(joinPath(root, sub), name);
            if (isRegularFile(p))
                return p;
        }
    }
    return "";
}

// After a read error the result is false, but out still holds the bytes read so far; getData()
// discards them.
bool FileUtils::readRaw(const std::string& path, std::vector<unsigned char>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::vector<unsigned char> FileUtils::getData(const std::string& name) const {
    std::vector<unsigned char> bytes;
    std::string path = fullPathForFilename(name);
    if (path.empty() || !readRaw(path, bytes))
        return {};
    decodeInPlace(name, bytes);
    return bytes;
}

std::string FileUtils::getString(const std::string& name) const {
    std::vector<unsigned char> bytes = getData(name);
    return std::string(bytes.begin(), bytes.end());
}

// The key is looked up with the result of fileExtension(), so an extension must be given in lower
// case and without its dot, as "png".
void FileUtils::enableDecode(const std::string& extension, uint32_t key) {
    decodeKeys_[extension] = key;
}

void FileUtils::decodeInPlace(const std::string& name, std::vector<unsigned char>& bytes) const {
    if (!decode_ || bytes.empty())
        return;
    auto it = decodeKeys_.find(fileExtension(name));
    if (it == decodeKeys_.end())
        return;
    size_t length = bytes.size();
    decode_(name, bytes.data(), length, it->second);
    // The callback may shorten the data through length; a larger value is ignored, since the
    // buffer was not grown.
    if (length < bytes.size())
        bytes.resize(length);
}

void FileUtils::reset() {
    roots_.clear();
    searchPaths_.clear();
    writable_.clear();
    decode_ = nullptr;
    decodeKeys_.clear();
}

}  // namespace eng
