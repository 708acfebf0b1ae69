list(APPEND GAME_SOURCES
  ${MODULE_DIR}/CStrinCfg.cpp
  ${MODULE_DIR}/DeviceLocale.cpp
  ${MODULE_DIR}/LanguageList.cpp
  ${MODULE_DIR}/LocalText.cpp
  ${MODULE_DIR}/MultiLangLabelTTF.cpp
  ${MODULE_DIR}/MultiLanguageManager.cpp
)
pkg_check_modules(CORVANTA_LANG_DEPS REQUIRED IMPORTED_TARGET tinyxml2)
list(APPEND GAME_LIBS PkgConfig::CORVANTA_LANG_DEPS)
