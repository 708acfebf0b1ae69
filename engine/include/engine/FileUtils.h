#pragma once
// Asset and data files: search paths below an asset root, the writable data directory, and the
// decode hook applied to files of chosen extensions as they are read.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    // Called with the file name, the bytes (decoded in place) and the key given for its extension.
    // It may shorten the buffer by changing `length`.
    using DecodeHook =
        std::function<void(const std::string& fileName, unsigned char* bytes, size_t& length, uint32_t key)>;

    static FileUtils& get();

    // Directories that hold the assets; relative names are looked up below each, in order.
    void setAssetRoots(const std::vector<std::string>& roots);
    const std::vector<std::string>& getAssetRoots() const { return roots_; }
    // Sub-folders of every root searched after the root itself ("plist" at launch).
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable_; }

    // Absolute path of an existing file, or "" when it is nowhere. Absolute names are checked as they are.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
    // Whole file, decoded when its extension is enabled; empty when missing or unreadable.
    std::vector<unsigned char> getData(const std::string& name) const;
    std::string getString(const std::string& name) const;
    // Raw bytes of a path, no search, no decoding.
    static bool readRaw(const std::string& path, std::vector<unsigned char>& out);

    void setDecodeHook(DecodeHook hook) { decode_ = std::move(hook); }
    // Turns decoding on for an extension (without the dot, lower case) with its key.
    void enableDecode(const std::string& extension, uint32_t key);
    void disableAllDecoding() { decodeKeys_.clear(); }
    bool isDecodeEnabled(const std::string& extension) const { return decodeKeys_.count(extension) != 0; }
    // Applies the hook to bytes already read, as getData does.
    void decodeInPlace(const std::string& name, std::vector<unsigned char>& bytes) const;

    void reset();

private:
    FileUtils() = default;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    DecodeHook decode_;
    std::map<std::string, uint32_t> decodeKeys_;
};

// Lower-case extension without the dot ("png" for "a/b.PNG"), "" when there is none.
std::string fileExtension(const std::string& name);

}  // namespace eng
