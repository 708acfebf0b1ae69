#pragma once
// Temporary folders for tests, benchmarks and fuzz targets: a fresh empty folder under $TMPDIR
// (else /tmp), removed with everything in it when the owner goes.

#include <string>

namespace kit {

// A new empty directory "<base>/<prefix>-XXXXXX", the base being $TMPDIR (else /tmp) unless one is
// given; empty when none could be made.
std::string makeTempDir(const std::string& prefix = "corvanta", const std::string& base = "");
// Removes a file or a whole tree without following links; "" and "/" are refused.
void removeTree(const std::string& path);

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "corvanta", const std::string& base = "")
        : path_(makeTempDir(prefix, base)) {}
    ~TempDir() {
        if (!keep_)
            removeTree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // "<path>/<name>".
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool ok() const { return !path_.empty(); }
    // Leaves the folder behind (to look at after a failure).
    void keep() { keep_ = true; }

private:
    std::string path_;
    bool keep_ = false;
};

}  // namespace kit
