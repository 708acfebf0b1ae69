list(APPEND GAME_SOURCES
  ${MODULE_DIR}/HomeView.cpp
)
