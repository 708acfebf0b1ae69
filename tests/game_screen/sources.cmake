corvanta_test_suite(tests_game_screen unit
  ${MODULE_DIR}/GameScreenTestSupport.cpp
  ${MODULE_DIR}/GameScreenTest.cpp
  ${MODULE_DIR}/AutoplayTest.cpp
  ${MODULE_DIR}/StarFlightTest.cpp
  ${MODULE_DIR}/GameLifecycleTest.cpp
  ${MODULE_DIR}/MagnetScreenTest.cpp
  ${MODULE_DIR}/GameOverScreenTest.cpp
  ${MODULE_DIR}/ChallengeScreenTest.cpp
  ${MODULE_DIR}/ReviveScreenTest.cpp
  ${MODULE_DIR}/FullRewardScreenTest.cpp
  ${MODULE_DIR}/TutorialTest.cpp
)
target_link_libraries(tests_game_screen PRIVATE corvanta_app)
