/*
 * Makes uniquely named temporary folders and removes whole trees.
 */
#include "support/kit/TempDir.h"

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace kit {

std::string makeTempDir(const std::string& prefix, const std::string& base) {
    const char* tmp = std::getenv("TMPDIR");
    const std::string root = !base.empty() ? base : tmp && *tmp ? tmp : "/tmp";
    std::string tmpl = root + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the chosen letters over the X's, so it needs a writable copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        return "";
    return buf.data();
}

void removeTree(const std::string& path) {
    if (path.empty() || path == "/")
        return;
    // FTW_DEPTH visits contents before their folder, which can be removed only when empty.
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

}  // namespace kit
