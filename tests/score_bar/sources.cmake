# The score bar on the real game screen: score roll, milestones, the pause menu, restart and home
# with the interstitial pacing and the loading cover, the daily challenge's end.
corvanta_test_suite(tests_score_bar unit
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/ScoreBarTest.cpp
)
target_link_libraries(tests_score_bar PRIVATE corvanta_app)
