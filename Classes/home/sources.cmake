list(APPEND GAME_SOURCES
  ${MODULE_DIR}/HomeView.cpp
  ${MODULE_DIR}/RateDataMgr.cpp
  ${MODULE_DIR}/RateLayer_Intercept.cpp
)
