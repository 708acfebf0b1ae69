corvanta_test_suite(tests_engine unit
  ${MODULE_DIR}/NodeTest.cpp
  ${MODULE_DIR}/SchedulerTest.cpp
  ${MODULE_DIR}/LogTest.cpp
  ${MODULE_DIR}/EventBusTest.cpp
  ${MODULE_DIR}/InputDispatcherTest.cpp
  ${MODULE_DIR}/DirectorTest.cpp
)
