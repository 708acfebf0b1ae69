list(APPEND GAME_SOURCES
  ${MODULE_DIR}/GameConfig.cpp
  ${MODULE_DIR}/GameData.cpp
  ${MODULE_DIR}/NumberText.cpp
  ${MODULE_DIR}/split.cpp
)
