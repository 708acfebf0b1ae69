list(APPEND GAME_SOURCES
  ${MODULE_DIR}/GDPRChecker.cpp
  ${MODULE_DIR}/TermsAcceptDialog.cpp
)
