# A real window needs an X display: CTest runs this suite under an X server of its own
# (scripts/with-xvfb.sh; it skips without DISPLAY).
add_executable(tests_window ${MODULE_DIR}/WindowTest.cpp)
target_link_libraries(tests_window PRIVATE test_support engine_sdl GTest::gtest_main)
corvanta_warnings(tests_window)
find_program(XVFB_SERVER Xvfb)
if(XVFB_SERVER)
  add_test(NAME tests_window COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:tests_window>)
else()
  add_test(NAME tests_window COMMAND tests_window)
endif()
set_tests_properties(tests_window PROPERTIES LABELS integration TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
