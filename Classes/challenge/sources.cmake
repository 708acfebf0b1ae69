list(APPEND GAME_SOURCES
  ${MODULE_DIR}/DailyChallengeMgr.cpp
  ${MODULE_DIR}/ChallengeSource.cpp
  ${MODULE_DIR}/MonthItem.cpp
  ${MODULE_DIR}/MonthPageView.cpp
  ${MODULE_DIR}/ChallengeView.cpp
  ${MODULE_DIR}/OverChallengeView.cpp
  ${MODULE_DIR}/CupDisplayDialog.cpp
)
