#include <cstdio>

#include "AppOptions.h"
#include "AppRunner.h"
#include "AppView.h"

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
    // Problems the run would meet only at its end, or never say, are told before it starts.
    if (!checkOutputPaths(options, error)) {
        std::fprintf(stderr, "corvanta: %s\n", error.c_str());
        return 2;
    }
    if (!AppView::canOpenWindow(options, error)) {
        std::fprintf(stderr, "corvanta: %s\n", error.c_str());
        return 1;
    }
    return runApp(options);
}
