list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/Button.cpp
  ${MODULE_DIR}/ImageView.cpp
  ${MODULE_DIR}/ListView.cpp
  ${MODULE_DIR}/LoadingBar.cpp
  ${MODULE_DIR}/PageView.cpp
  ${MODULE_DIR}/Panel.cpp
  ${MODULE_DIR}/Text.cpp
  ${MODULE_DIR}/Widget.cpp
)
