corvanta_test_suite(tests_game unit
  ${CMAKE_SOURCE_DIR}/tests/board/BoardTestSupport.cpp
  ${MODULE_DIR}/GameLayerDataTest.cpp
  ${MODULE_DIR}/GameInfoTextTest.cpp
)
