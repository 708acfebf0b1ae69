list(APPEND GAME_SOURCES
  ${MODULE_DIR}/AppDelegate.cpp
  ${MODULE_DIR}/AssetCatalogue.cpp
  ${MODULE_DIR}/GameNotify.cpp
  ${MODULE_DIR}/IntBox.cpp
  ${MODULE_DIR}/MainScene.cpp
  ${MODULE_DIR}/SceneManager.cpp
  ${MODULE_DIR}/Screens.cpp
)
