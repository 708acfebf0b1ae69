list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/Timeline.cpp
  ${MODULE_DIR}/TimelinePlayer.cpp
)
