/*
 * Maps a season id to a look number by its place in a repeating cycle of eight ids.
 */
#include "activity/ActivityTheme.h"

namespace ActivityTheme {

int themeOf(int activityId) {
    if (activityId < 1)
        return 0;
    // Id 7 gives quarter 2 and evenYear false, so look 2.
    const int quarter = (activityId - 1) % 4;  // season 1 is January to March 2025
    const bool evenYear = ((activityId - 1) / 4) % 2 == 0;
    switch (quarter) {
        case 0:
            return 3;
        case 1:
            return evenYear ? 4 : 5;
        case 2:
            return evenYear ? 6 : 2;
        default:
            return 1;
    }
}

}  // namespace ActivityTheme
