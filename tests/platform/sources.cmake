corvanta_test_suite(tests_platform unit
  ${MODULE_DIR}/JavaHelperTest.cpp
  ${MODULE_DIR}/PlatformDelegateTest.cpp
  ${MODULE_DIR}/ShutDownTest.cpp
  ${MODULE_DIR}/StandInTest.cpp
)
target_compile_definitions(tests_platform PRIVATE CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Against the hosted VM and the Java stand-in (one VM per process, started with -Xcheck:jni).
if(TARGET corvanta_platform_jar)
  corvanta_test_suite(tests_platform_jvm integration
    ${MODULE_DIR}/JvmBridgeTest.cpp
  )
  add_dependencies(tests_platform_jvm corvanta_platform_jar)
endif()
