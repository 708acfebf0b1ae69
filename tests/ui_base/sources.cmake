set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_ui_base unit
  ${MODULE_DIR}/BasicLayerTest.cpp
  ${MODULE_DIR}/DialogMgrTest.cpp
  ${MODULE_DIR}/SampleDialogRenderTest.cpp
  ${MODULE_DIR}/SampleDialogTest.cpp
  ${MODULE_DIR}/ValidateAssetsTest.cpp
)
unset(CORVANTA_TEST_EXTRA_LIBS)
