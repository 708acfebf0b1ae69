#pragma once
// The look of a season. The screens know six looks (1 Christmas, 2 summer sun, 3 Valentine,
// 4 flower garden, 5 tulips, 6 lilies); the season list runs one season per quarter, so a season's
// look follows its quarter: winter (October to December) is Christmas, January to March Valentine,
// spring alternates the flower garden and the tulips by year, summer the lilies and the sun.
// Season 1 is January to March 2025 (docs/ACTIVITY.md); every screen that themes itself by the
// season (the preview, the level map) asks here.

namespace ActivityTheme {

constexpr int kFirstTheme = 1;
constexpr int kLastTheme = 6;

// The look (1..6) of a season id, 0 for an id below 1 (no season).
int themeOf(int activityId);

}  // namespace ActivityTheme
