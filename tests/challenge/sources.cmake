corvanta_test_suite(tests_challenge unit
  ${MODULE_DIR}/ChallengeDataTest.cpp
  ${MODULE_DIR}/ChallengeStoreTest.cpp
  ${MODULE_DIR}/ChallengePackTest.cpp
  ${MODULE_DIR}/ChallengeTrayTest.cpp
  ${MODULE_DIR}/../board/BoardTestSupport.cpp
  ${MODULE_DIR}/../board_tray/TrayTestSupport.cpp
)
target_include_directories(tests_challenge PRIVATE ${MODULE_DIR}/../board_tray)
target_sources(tests_challenge PRIVATE ${MODULE_DIR}/ChallengeAppTest.cpp ${MODULE_DIR}/ChallengeRunTest.cpp)
target_sources(tests_challenge PRIVATE ${MODULE_DIR}/FullRewardRunTest.cpp)
add_dependencies(tests_challenge corvanta)
