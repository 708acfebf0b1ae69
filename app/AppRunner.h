#pragma once
// Starts the game through its delegate and runs the loop, headless or in a window.

#include "AppOptions.h"

// Returns the process exit code.
int runApp(const AppOptions& options);
