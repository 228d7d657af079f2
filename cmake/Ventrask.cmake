# Helpers shared by every subsystem's and test folder's CMakeLists.
include_guard(GLOBAL)

set(VENTRASK_TEST_SUPPORT "${CMAKE_CURRENT_LIST_DIR}/../tests/support")

# ventrask_add_gtest(<target> SOURCES ... [LIBS ...] [ENV mode] [ARGS ...] [THREAD] [TIMEOUT s])
#
# A GoogleTest program registered as one ctest entry, run through tests/support/isolated.sh so
# that it gets a throwaway HOME, its own D-Bus session and no display of the developer's.
#   ENV plain    (default) offscreen Qt, own D-Bus session
#   ENV keyring  as plain, plus an unlocked gnome-keyring answering as the Secret Service
#   ENV xvfb     as plain, plus a real X server (Xvfb) and a window manager
# THREAD: the program is also built in the thread variant and the default build runs that build's
# binary as "<target>.tsan".
function(ventrask_add_gtest target)
  cmake_parse_arguments(T "THREAD" "ENV;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT T_ENV)
    set(T_ENV plain)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(VENTRASK_VARIANT STREQUAL "fuzz")
    return()
  endif()
  if(VENTRASK_VARIANT STREQUAL "thread" AND NOT T_THREAD)
    return()
  endif()

  find_package(GTest REQUIRED)
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${target} PRIVATE "${VENTRASK_TEST_SUPPORT}")
  if(NOT TARGET ventrask_gtest_main_lib)
    add_library(ventrask_gtest_main_lib STATIC "${VENTRASK_TEST_SUPPORT}/gtest_main.cpp")
    target_link_libraries(ventrask_gtest_main_lib PUBLIC GTest::gtest)
  endif()
  # A test with its own main() (widget tests create a QApplication) lists ventrask_gtest_main_lib
  # out: GoogleTest's main only when the sources define none.
  get_target_property(_srcs ${target} SOURCES)
  set(_own_main FALSE)
  foreach(s IN LISTS _srcs)
    if(s MATCHES "main\\.cpp$")
      set(_own_main TRUE)
    endif()
  endforeach()
  if(NOT _own_main)
    target_link_libraries(${target} PRIVATE ventrask_gtest_main_lib)
  endif()

  if(VENTRASK_VARIANT STREQUAL "thread")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_THREAD_TARGETS ${target})
    return()
  endif()

  add_test(NAME ${target}
           COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env ${T_ENV} --
                   $<TARGET_FILE:${target}> ${T_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_ENV}")
  if(T_THREAD AND VENTRASK_THREAD_DIR)
    file(RELATIVE_PATH _rel "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    add_test(NAME ${target}.tsan
             COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env ${T_ENV} --
                     "${VENTRASK_THREAD_DIR}/${_rel}/${target}" ${T_ARGS})
    set_tests_properties(${target}.tsan PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "tsan;${T_ENV}"
                         ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
  endif()
endfunction()

# ventrask_add_fuzzer(<target> SOURCES ... [LIBS ...] [RUNS n] [ARGS ...])
#
# A libFuzzer target, built only in the fuzz variant; the default build runs it for RUNS inputs.
function(ventrask_add_fuzzer target)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 200000)
  endif()
  if(VENTRASK_VARIANT STREQUAL "fuzz")
    add_executable(${target} ${F_SOURCES})
    target_link_libraries(${target} PRIVATE ${F_LIBS})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    set_property(GLOBAL APPEND PROPERTY VENTRASK_FUZZ_TARGETS ${target})
  elseif(VENTRASK_VARIANT STREQUAL "default" AND VENTRASK_FUZZ_DIR)
    file(RELATIVE_PATH _rel "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
    add_test(NAME ${target}
             COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env plain --
                     "${VENTRASK_FUZZ_DIR}/${_rel}/${target}" -runs=${F_RUNS} -seed=1 ${F_ARGS})
    set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS "fuzz")
  endif()
endfunction()

# Aggregate targets so the scripts can build a variant's programs without knowing their names.
function(ventrask_finish_variant_targets)
  get_property(_thread GLOBAL PROPERTY VENTRASK_THREAD_TARGETS)
  get_property(_fuzz GLOBAL PROPERTY VENTRASK_FUZZ_TARGETS)
  add_custom_target(variant_programs)
  if(VENTRASK_VARIANT STREQUAL "thread" AND _thread)
    add_dependencies(variant_programs ${_thread})
  elseif(VENTRASK_VARIANT STREQUAL "fuzz" AND _fuzz)
    add_dependencies(variant_programs ${_fuzz})
  endif()
endfunction()
