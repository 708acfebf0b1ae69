#pragma once
// Makes every built screen buildable by the scene manager, and every dialog that opens by name
// buildable by the dialog factory. A screen type or dialog name that already has a builder (a
// test's stand-in, a tool's own screen) keeps it.

void registerGameScreens();
void registerGameDialogs();
