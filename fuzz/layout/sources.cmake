corvanta_fuzz(fuzz_layout ${MODULE_DIR}/LayoutFuzz.cpp)
corvanta_fuzz(fuzz_particle ${MODULE_DIR}/ParticleFuzz.cpp)
corvanta_fuzz(fuzz_armature ${MODULE_DIR}/ArmatureFuzz.cpp)
