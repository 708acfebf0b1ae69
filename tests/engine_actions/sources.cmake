corvanta_test_suite(tests_engine_actions unit
  ${MODULE_DIR}/CatalogueTest.cpp
  ${MODULE_DIR}/TimingTest.cpp
  ${MODULE_DIR}/EaseTest.cpp
  ${MODULE_DIR}/ManagerTest.cpp
)
