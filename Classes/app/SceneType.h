#pragma once
// The screens the scene manager switches between. The values are fixed: the loading view picks its
// asset lists by them.

enum eSceneType {
    SCENE_NONE = 0,
    SCENE_SPLASH = 1,
    SCENE_HOME = 2,
    SCENE_GAME = 3,
    SCENE_CHALLENGE_GAME = 4,  // never built; the loading view's list for a daily-challenge game
    SCENE_CHALLENGE = 5,
    SCENE_GAME_OVER = 6,
    SCENE_CUP_DISPLAY = 7,
    SCENE_LEVEL_HOME = 8,
    SCENE_ACTIVITY_GAME = 9,
};
