corvanta_test_suite(tests_engine_ui unit
  ${MODULE_DIR}/ArmatureParticleTest.cpp
  ${MODULE_DIR}/LayoutLoaderTest.cpp
  ${MODULE_DIR}/TimelinePlayerTest.cpp
  ${MODULE_DIR}/WidgetTest.cpp
)
