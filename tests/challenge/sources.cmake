corvanta_test_suite(tests_challenge unit
  ${MODULE_DIR}/ChallengeDataTest.cpp
  ${MODULE_DIR}/ChallengeStoreTest.cpp
  ${MODULE_DIR}/ChallengePackTest.cpp
)
target_sources(tests_challenge PRIVATE ${MODULE_DIR}/ChallengeAppTest.cpp)
add_dependencies(tests_challenge corvanta)
