#include <cstdio>

#include "AppOptions.h"
#include "AppRunner.h"

int main(int argc, char** argv) {
    AppOptions options;
    std::string error;
    if (!parseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "corvanta: %s\n%s", error.c_str(), appUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(appUsage(), stdout);
        return 0;
    }
    return runApp(options);
}
