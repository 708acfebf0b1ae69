corvanta_test_suite(tests_platform unit
  ${MODULE_DIR}/AdsTest.cpp
  ${MODULE_DIR}/GameCenterPlatformTest.cpp
  ${MODULE_DIR}/JavaHelperTest.cpp
  ${MODULE_DIR}/PlatformDelegateTest.cpp
  ${MODULE_DIR}/RankBoardTest.cpp
  ${MODULE_DIR}/ShutDownTest.cpp
  ${MODULE_DIR}/StandInTest.cpp
  ${MODULE_DIR}/StandInPagesTest.cpp
)
target_compile_definitions(tests_platform PRIVATE CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Against the hosted VM and the Java stand-in (one VM per process, started with -Xcheck:jni).
if(TARGET corvanta_platform_jar)
  corvanta_test_suite(tests_platform_jvm integration
    ${MODULE_DIR}/JvmBridgeTest.cpp
  )
  add_dependencies(tests_platform_jvm corvanta_platform_jar)
endif()

# The game as the phone's native library, driven from the Java side: the VM loads libcorvanta.so
# with System.loadLibrary, and the driver starts the game, steps frames and sends reports
# (-Xcheck:jni checks every call across; any warning fails the test).
if(TARGET corvanta_platform_tests_jar AND TARGET corvanta_native)
  add_test(NAME native_library_jvm
           COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Xmx128m
                   -Djava.library.path=$<TARGET_FILE_DIR:corvanta_native>
                   -cp ${CORVANTA_PLATFORM_JAR}:${CORVANTA_PLATFORM_TESTS_JAR}
                   org.tarnix.cpp.NativeLibraryDriver ${CMAKE_BINARY_DIR}/assets)
  set_tests_properties(native_library_jvm PROPERTIES LABELS integration TIMEOUT 300
                       FAIL_REGULAR_EXPRESSION "WARNING|FAILED|FATAL ERROR"
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endif()
