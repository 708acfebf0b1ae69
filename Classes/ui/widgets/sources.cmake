list(APPEND GAME_SOURCES
  ${MODULE_DIR}/Audio.cpp
  ${MODULE_DIR}/CircleBy.cpp
  ${MODULE_DIR}/MySprite.cpp
  ${MODULE_DIR}/ScreenFit.cpp
  ${MODULE_DIR}/SelectSwitcher.cpp
  ${MODULE_DIR}/ShakeAction.cpp
  ${MODULE_DIR}/UiHelpers.cpp
  ${MODULE_DIR}/vokUIProgressBar.cpp
)
