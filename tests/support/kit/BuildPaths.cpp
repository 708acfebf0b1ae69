/*
 * Returns paths that the build passes in as macros, fixed at compile time.
 */
#include "support/kit/BuildPaths.h"

namespace kit {

std::string builtAssetsDir() {
    return CORVANTA_KIT_BUILT_ASSETS;
}

std::string sourceDir() {
    return CORVANTA_KIT_SOURCE_DIR;
}

std::string appBinary() {
    return CORVANTA_KIT_APP_BINARY;
}

}  // namespace kit
