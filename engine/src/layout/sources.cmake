list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/JsonRead.cpp
  ${MODULE_DIR}/LayoutLoader.cpp
)
