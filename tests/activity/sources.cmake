corvanta_test_suite(tests_activity unit
  ${MODULE_DIR}/ActivityConfigTest.cpp
  ${MODULE_DIR}/ActivityFormatsTest.cpp
  ${MODULE_DIR}/ActivityBoardTest.cpp
  ${MODULE_DIR}/ActivityTrayTest.cpp
  ${MODULE_DIR}/ActivityAutoplayTest.cpp
  ${MODULE_DIR}/ProgressNodeTest.cpp
)
target_link_libraries(tests_activity PRIVATE corvanta_app)
target_sources(tests_activity PRIVATE ${MODULE_DIR}/ActivityAppTest.cpp)
add_dependencies(tests_activity corvanta)
