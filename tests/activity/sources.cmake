corvanta_test_suite(tests_activity unit
  ${MODULE_DIR}/ActivityConfigTest.cpp
  ${MODULE_DIR}/ActivityFormatsTest.cpp
  ${MODULE_DIR}/ActivityBoardTest.cpp
  ${MODULE_DIR}/ActivityTrayTest.cpp
  ${MODULE_DIR}/ActivityAutoplayTest.cpp
  ${MODULE_DIR}/ProgressNodeTest.cpp
  ${MODULE_DIR}/LevelTopBarTest.cpp
  ${MODULE_DIR}/ActivityScreenTest.cpp
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
)
target_link_libraries(tests_activity PRIVATE corvanta_app)
target_sources(tests_activity PRIVATE ${MODULE_DIR}/ActivityAppTest.cpp ${MODULE_DIR}/ActivityRunTest.cpp)
# The level map on the real screens, and through the real binary.
target_sources(tests_activity PRIVATE ${MODULE_DIR}/LevelMapTest.cpp ${MODULE_DIR}/LevelMapRunTest.cpp)
# The level top bars through the real binary.
target_sources(tests_activity PRIVATE ${MODULE_DIR}/LevelTopBarRunTest.cpp)
add_dependencies(tests_activity corvanta)
target_include_directories(tests_activity PRIVATE ${MODULE_DIR}/../game_screen)

# The activity's dialogs over the real app: the result, the rules, the season preview and the
# collection room.
corvanta_test_suite(tests_activity_dialogs unit
  ${MODULE_DIR}/ActivityDialogsSupport.cpp
  ${MODULE_DIR}/ActivityDialogsTest.cpp
  ${MODULE_DIR}/ActivityEntryTest.cpp
  ${MODULE_DIR}/ActivityCollectionTest.cpp
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
)
target_link_libraries(tests_activity_dialogs PRIVATE corvanta_app)
target_sources(tests_activity_dialogs PRIVATE ${MODULE_DIR}/ActivityEntryAppTest.cpp)
add_dependencies(tests_activity_dialogs corvanta)
