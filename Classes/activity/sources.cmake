list(APPEND GAME_SOURCES
  ${MODULE_DIR}/ActivityConfigMgr.cpp
)
