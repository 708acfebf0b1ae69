#pragma once
// Makes every built screen buildable by the scene manager. A screen type that already has a builder
// (a test's stand-in, a tool's own screen) keeps it.

void registerGameScreens();
