list(APPEND GAME_SOURCES
  ${MODULE_DIR}/ConfirmationLayout.cpp
  ${MODULE_DIR}/DialogTexts.cpp
  ${MODULE_DIR}/QuitGameDialog.cpp
  ${MODULE_DIR}/RestartDialog.cpp
  ${MODULE_DIR}/ProgressTouchDialog.cpp
  ${MODULE_DIR}/ReviveDialog.cpp
  ${MODULE_DIR}/TipsDialog.cpp
)
