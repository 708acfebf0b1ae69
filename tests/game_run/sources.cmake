# The real corvanta binary: the power-ups, the back key, the quit and restart questions, the desktop ads
# and a game to its result driven by input scripts, and the start in a wide window. One file a line,
# so parallel additions merge cleanly.
corvanta_test_suite(tests_game_run integration
  ${MODULE_DIR}/StarFlightRunTest.cpp
  ${MODULE_DIR}/MagnetRunTest.cpp
  ${MODULE_DIR}/RewardRunTest.cpp
  ${MODULE_DIR}/WindowStartRunTest.cpp
  ${MODULE_DIR}/BackKeyRunTest.cpp
  ${MODULE_DIR}/LeaderboardRunTest.cpp
  ${MODULE_DIR}/QuitRunTest.cpp
  ${MODULE_DIR}/RestartRunTest.cpp
  ${MODULE_DIR}/AdsRunTest.cpp
  ${MODULE_DIR}/GameOverRunTest.cpp
  ${MODULE_DIR}/ReviveRunTest.cpp
  ${MODULE_DIR}/HomeRunTest.cpp
  ${MODULE_DIR}/TutorialRunTest.cpp
)
target_compile_definitions(tests_game_run PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_game_run corvanta)
