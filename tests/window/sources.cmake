# A real window needs an X display: CTest runs this suite under xvfb-run (it skips without DISPLAY).
add_executable(tests_window ${MODULE_DIR}/WindowTest.cpp)
target_link_libraries(tests_window PRIVATE test_support engine_sdl GTest::gtest_main)
corvanta_warnings(tests_window)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME tests_window COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:tests_window>)
else()
  add_test(NAME tests_window COMMAND tests_window)
endif()
set_tests_properties(tests_window PROPERTIES LABELS integration TIMEOUT 120
                     WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
