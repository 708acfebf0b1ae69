corvanta_test_suite(tests_engine_storage unit
  ${MODULE_DIR}/KeyValueStoreTest.cpp
  ${MODULE_DIR}/KeyValueStoreRecoveryTest.cpp
  ${MODULE_DIR}/KeyValueStoreCrashTest.cpp
  ${MODULE_DIR}/KeyValueStoreSalvageTest.cpp
)
