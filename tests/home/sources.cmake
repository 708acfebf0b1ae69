# The home screen through its buttons, and the rating prompt and its data: the daily count, the due
# rules, the three views and what each sends and stores.
corvanta_test_suite(tests_home unit
  ${MODULE_DIR}/RateDataTest.cpp
  ${MODULE_DIR}/RatePromptTest.cpp
  ${MODULE_DIR}/HomeScreenTest.cpp
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
)
target_include_directories(tests_home PRIVATE ${MODULE_DIR}/../game_screen)
target_link_libraries(tests_home PRIVATE corvanta_app)
