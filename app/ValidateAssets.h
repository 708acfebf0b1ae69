#pragma once
// `corvanta --validate-assets`: loads every sheet, layout, particle description and armature of
// the asset folder and checks every asset path the code names. Prints one line per fault.

#include <string>
#include <vector>

struct AssetCheckResult {
    int checked = 0;
    std::vector<std::string> faults;
    bool ok() const { return faults.empty(); }
};

// The folder must already be the FileUtils asset root.
AssetCheckResult checkAssets(const std::string& assetRoot);
// Runs the check and prints its result; the process exit code (0 when all is well).
int validateAssets(const std::string& assetRoot);
