#pragma once
// Where this build put its products, for tests, benchmarks and fuzz targets.

#include <string>

namespace kit {

// The asset pack this build generates (build/assets).
std::string builtAssetsDir();
// The source tree.
std::string sourceDir();
// The desktop game executable (build/app/corvanta); run it with kit::run.
std::string appBinary();

}  // namespace kit
