list(APPEND GAME_SOURCES
  ${MODULE_DIR}/DailyChallengeMgr.cpp
)
