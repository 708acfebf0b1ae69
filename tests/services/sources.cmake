# The game services through the real screens: the leaderboard flow with the in-process stand-in
# and the desktop's leaderboard overlay (app/) over the running scene.
corvanta_test_suite(tests_services unit
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/LeaderboardOverlayTest.cpp
)
target_link_libraries(tests_services PRIVATE corvanta_app)
