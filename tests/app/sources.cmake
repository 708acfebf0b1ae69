corvanta_test_suite(tests_app unit
  ${MODULE_DIR}/SceneManagerTest.cpp
  ${MODULE_DIR}/LoadingViewTest.cpp
  ${MODULE_DIR}/AppDelegateTest.cpp
)
