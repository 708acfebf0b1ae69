corvanta_test_suite(tests_engine_render unit
  ${MODULE_DIR}/BatchingTest.cpp
  ${MODULE_DIR}/FillTest.cpp
  ${MODULE_DIR}/LabelTest.cpp
  ${MODULE_DIR}/RenderFixture.cpp
  ${MODULE_DIR}/RenderThreadTest.cpp
  ${MODULE_DIR}/SceneRenderTest.cpp
  ${MODULE_DIR}/ShapeTest.cpp
  ${MODULE_DIR}/SheetTest.cpp
  ${MODULE_DIR}/TextureCacheTest.cpp
  ${MODULE_DIR}/TextureSheetTest.cpp
)
