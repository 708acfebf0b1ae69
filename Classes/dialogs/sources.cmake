list(APPEND GAME_SOURCES
  ${MODULE_DIR}/CollectDialog.cpp
  ${MODULE_DIR}/ConfirmationLayout.cpp
  ${MODULE_DIR}/DialogTexts.cpp
  ${MODULE_DIR}/MagnetAdsDialog.cpp
  ${MODULE_DIR}/QuitGameDialog.cpp
  ${MODULE_DIR}/RestartDialog.cpp
  ${MODULE_DIR}/RewardArt.cpp
  ${MODULE_DIR}/RewardDialog.cpp
  ${MODULE_DIR}/RotateAdsDialog.cpp
  ${MODULE_DIR}/ProgressTouchDialog.cpp
  ${MODULE_DIR}/ReviveDialog.cpp
  ${MODULE_DIR}/TipsDialog.cpp
)
