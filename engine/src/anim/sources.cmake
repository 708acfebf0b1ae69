list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/Armature.cpp
  ${MODULE_DIR}/ArmatureCache.cpp
  ${MODULE_DIR}/Timeline.cpp
  ${MODULE_DIR}/TimelinePlayer.cpp
)
