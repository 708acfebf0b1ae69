# Consent and the start-up: the country rule, the terms notice, and the splash's way from its data
# steps through consent to the first screen, on the real screens; then the same through the binary.
corvanta_test_suite(tests_consent unit
  ${MODULE_DIR}/ConsentTest.cpp
  ${MODULE_DIR}/SplashStartTest.cpp
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
)
target_include_directories(tests_consent PRIVATE ${MODULE_DIR}/../game_screen)
target_link_libraries(tests_consent PRIVATE corvanta_app)
corvanta_test_suite(tests_consent_run integration
  ${MODULE_DIR}/ConsentRunTest.cpp
)
target_compile_definitions(tests_consent_run PRIVATE CORVANTA_EXE="$<TARGET_FILE:corvanta>")
add_dependencies(tests_consent_run corvanta)
