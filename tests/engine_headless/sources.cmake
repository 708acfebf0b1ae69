# The headless engine stays apart from the desktop backend: what it calls of SDL is only what
# decodes pictures and rasterises text (cmake/CheckHeadlessEngine.cmake).
add_test(NAME engine_links_no_sdl_backend
         COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:engine>
                 -P ${CMAKE_SOURCE_DIR}/cmake/CheckHeadlessEngine.cmake)
set_tests_properties(engine_links_no_sdl_backend PROPERTIES LABELS unit)
# And a program on it alone runs: pictures, text, actions and the draw list.
add_executable(engine_headless_program ${MODULE_DIR}/HeadlessEngineMain.cpp)
target_link_libraries(engine_headless_program PRIVATE engine testkit)
corvanta_warnings(engine_headless_program)
add_test(NAME engine_headless_program COMMAND engine_headless_program)
set_tests_properties(engine_headless_program PROPERTIES LABELS unit)
# The phone's native library is the game on that engine alone.
if(TARGET corvanta_native)
  add_test(NAME native_library_links_no_sdl_backend
           COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DARCHIVE=$<TARGET_FILE:corvanta_native>
                   -P ${CMAKE_SOURCE_DIR}/cmake/CheckHeadlessEngine.cmake)
  set_tests_properties(native_library_links_no_sdl_backend PROPERTIES LABELS unit)
endif()
