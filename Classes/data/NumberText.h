#pragma once
// The one place the code writes numbers into its own names: picture and node names, store keys,
// analytics events ("reward_%d.png", "activity_level_success_%d"). The format is always the code's
// own literal, never a stored or translated text (those go through fillLocalNumber).

#include <string>

std::string numberText(const char* format, int a);
std::string numberText(const char* format, int a, int b);
