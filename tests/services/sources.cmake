# The game services through the real screens: the leaderboard flow with the in-process stand-in
# and the desktop's leaderboard overlay (app/) over the running scene.
corvanta_test_suite(tests_services unit
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/LeaderboardOverlayTest.cpp
)
target_link_libraries(tests_services PRIVATE corvanta_app)

# The overlay in a real window: CTest runs it under an X server of its own (scripts/with-xvfb.sh).
add_executable(tests_services_window ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/LeaderboardWindowTest.cpp)
target_link_libraries(tests_services_window PRIVATE test_support corvanta_app GTest::gtest_main)
corvanta_warnings(tests_services_window)
if(TARGET generated_assets)
  add_dependencies(tests_services_window generated_assets)
endif()
find_program(XVFB_SERVER Xvfb)
if(XVFB_SERVER)
  add_test(NAME tests_services_window
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:tests_services_window>)
else()
  add_test(NAME tests_services_window COMMAND tests_services_window)
endif()
set_tests_properties(tests_services_window PROPERTIES LABELS integration TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
