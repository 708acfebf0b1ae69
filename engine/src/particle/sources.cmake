list(APPEND ENGINE_SOURCES
  ${MODULE_DIR}/ParticleCache.cpp
  ${MODULE_DIR}/ParticleSystem.cpp
)
