# Warnings are switched on per target so third-party headers stay quiet. Every target of ours calls
# corvanta_warnings; corvanta_check_warnings (called once at the end of the top-level CMakeLists)
# refuses a configuration in which one does not.
set(CORVANTA_WARNING_FLAGS
    -Wall -Wextra -Wshadow -Wno-unused-parameter
    -Wnon-virtual-dtor        # a class with virtual functions deleted through a base pointer
    -Woverloaded-virtual      # a derived function that hides the base's instead of overriding it
    -Wsuggest-override        # every override says so, so a changed base signature fails the build
    -Wimplicit-fallthrough    # a case that runs into the next without [[fallthrough]]
    -Wold-style-cast          # casts say which kind they are
    -Wnull-dereference)       # paths the optimiser proves dereference null

function(corvanta_warnings target)
  target_compile_options(${target} PRIVATE ${CORVANTA_WARNING_FLAGS})
  if(CORVANTA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  set_property(TARGET ${target} PROPERTY CORVANTA_WARNINGS ON)
endfunction()

# Walks every folder's targets: each one that compiles code must have called corvanta_warnings.
function(corvanta_check_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      get_target_property(on ${target} CORVANTA_WARNINGS)
      if(NOT on)
        message(FATAL_ERROR "target ${target} (${dir}) is built without corvanta_warnings()")
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    corvanta_check_warnings(${sub})
  endforeach()
endfunction()
