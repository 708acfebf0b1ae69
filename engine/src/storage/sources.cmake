list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/KeyValueStore.cpp
  ${MODULE_DIR}/StoreSalvage.cpp
)
list(APPEND ENGINE_LIBS SQLite::SQLite3)
