# Kills the real app mid-game again and again and checks the saved game each time; about half a
# minute, so it runs with the slow tests.
corvanta_test_suite(tests_game_screen_crash slow
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/SavedGameCrashTest.cpp
)
target_include_directories(tests_game_screen_crash PRIVATE ${MODULE_DIR}/../game_screen)
add_dependencies(tests_game_screen_crash corvanta)
if(TARGET authored_assets)
  add_dependencies(tests_game_screen_crash authored_assets)
endif()
