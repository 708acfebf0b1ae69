list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/ActionsComposite.cpp
  ${MODULE_DIR}/ActionsEase.cpp
  ${MODULE_DIR}/ActionsInstant.cpp
  ${MODULE_DIR}/ActionsInterval.cpp
)
