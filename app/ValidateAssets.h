#pragma once
// `corvanta --validate-assets`: checks the whole asset folder — every picture decodes, every sheet
// loads and its picture exists, every layout, particle description, armature and bitmap font
// parses and names only pictures and frames that exist, every sound is readable, every data file
// under db/ parses (piece configurations with the shape the generator needs) — and every path of
// the asset catalogue (app/AssetCatalogue) is there as its kind, armatures with the motions the
// code plays. Prints one line per fault, each naming its file.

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
