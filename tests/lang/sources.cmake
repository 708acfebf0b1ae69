set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
corvanta_test_suite(tests_lang unit
  ${MODULE_DIR}/LangTestSupport.cpp
  ${MODULE_DIR}/LanguageDataTest.cpp
  ${MODULE_DIR}/LanguageManagerTest.cpp
  ${MODULE_DIR}/LocalisedAppTest.cpp
  ${MODULE_DIR}/SplashLanguageTest.cpp
  ${MODULE_DIR}/../game_screen/GameScreenTestSupport.cpp
  ${MODULE_DIR}/PercentTest.cpp
  ${MODULE_DIR}/TextShapingTest.cpp
  ${MODULE_DIR}/WidgetKitTest.cpp
)
target_compile_definitions(tests_lang PRIVATE CORVANTA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
unset(CORVANTA_TEST_EXTRA_LIBS)
target_include_directories(tests_lang PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)

# The Java stand-in's locale, against the hosted VM (one per process).
if(TARGET corvanta_platform_jar)
  set(CORVANTA_TEST_EXTRA_LIBS corvanta_app)
  corvanta_test_suite(tests_lang_jvm integration
    ${MODULE_DIR}/LocaleJvmTest.cpp
  )
  add_dependencies(tests_lang_jvm corvanta_platform_jar)
  unset(CORVANTA_TEST_EXTRA_LIBS)
endif()
