list(APPEND GAME_SOURCES
  ${MODULE_DIR}/BoardBits.cpp
  ${MODULE_DIR}/Cell.cpp
  ${MODULE_DIR}/CellShapes.cpp
  ${MODULE_DIR}/GameBoard.cpp
  ${MODULE_DIR}/GameBoardEffects.cpp
  ${MODULE_DIR}/GameBoardMagnet.cpp
  ${MODULE_DIR}/GameBoardTutorial.cpp
  ${MODULE_DIR}/GameCache.cpp
  ${MODULE_DIR}/Grid.cpp
  ${MODULE_DIR}/MagnetButton.cpp
  ${MODULE_DIR}/PieceTray.cpp
  ${MODULE_DIR}/RotateButton.cpp
  ${MODULE_DIR}/TouchBoard.cpp
  ${MODULE_DIR}/TouchBoardTutorial.cpp
  ${MODULE_DIR}/TutorialSteps.cpp
)
