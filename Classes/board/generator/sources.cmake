list(APPEND GAME_SOURCES
  ${MODULE_DIR}/ActivityCellTypeMgr.cpp
  ${MODULE_DIR}/BaseCellTypeMgr.cpp
  ${MODULE_DIR}/CellTypeMgr.cpp
  ${MODULE_DIR}/ChallengeCellTypeMgr.cpp
)
