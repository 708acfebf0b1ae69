corvanta_test_suite(tests_activity unit
  ${MODULE_DIR}/ActivityConfigTest.cpp
  ${MODULE_DIR}/ActivityFormatsTest.cpp
  ${MODULE_DIR}/ActivityBoardTest.cpp
  ${MODULE_DIR}/ActivityTrayTest.cpp
  ${MODULE_DIR}/ActivityAutoplayTest.cpp
)
target_link_libraries(tests_activity PRIVATE corvanta_app)
target_sources(tests_activity PRIVATE ${MODULE_DIR}/ActivityAppTest.cpp)
# The level map on the real screens, and through the real binary.
target_sources(tests_activity PRIVATE ${MODULE_DIR}/LevelMapTest.cpp ${MODULE_DIR}/LevelMapRunTest.cpp
                                      ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp)
target_include_directories(tests_activity PRIVATE ${MODULE_DIR}/../game_screen)
add_dependencies(tests_activity corvanta)
