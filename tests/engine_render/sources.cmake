corvanta_test_suite(tests_engine_render unit
  ${MODULE_DIR}/RenderFixture.cpp
  ${MODULE_DIR}/SceneRenderTest.cpp
)
