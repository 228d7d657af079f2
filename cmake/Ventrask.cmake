# Helpers shared by every subsystem's and test folder's CMakeLists.
include_guard(GLOBAL)

set(VENTRASK_TEST_SUPPORT "${CMAKE_CURRENT_LIST_DIR}/../tests/support")

# How the sanitizer builds' programs run: stop at the first report, with a stack, and leave out
# the leaks of the libraries underneath (tests/support/lsan.supp) but not ours.
set(VENTRASK_ASAN_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${VENTRASK_TEST_SUPPORT}/lsan.supp:print_suppressions=0")

# ventrask_add_gtest(<target> SOURCES ... [LIBS ...] [ENV mode] [ARGS ...] [THREAD] [NO_ASAN]
#                    [QT_MAIN] [TIMEOUT s])
#
# A GoogleTest program registered as one ctest entry, run through tests/support/isolated.sh so
# that it gets a throwaway HOME, its own D-Bus session and no display of the developer's.
#   ENV plain    (default) offscreen Qt, own D-Bus session
#   ENV keyring  as plain, plus an unlocked gnome-keyring answering as the Secret Service
#   ENV xvfb     as plain, plus a real X server (Xvfb) and a window manager
#   ENV wayland  as plain, but Qt on a headless Wayland compositor (weston) and no X server
# THREAD: the program is also built in the thread variant and the default build runs that build's
# binary as "<target>.tsan".
# Every program is also built in the asan variant (AddressSanitizer and UBSan) and run by the
# default build as "<target>.asan", unless it says NO_ASAN (it replaces the allocator itself). A
# folder that declares a program for some variants only lets the asan variant in as well.
# QT_MAIN: a widget test; its main() creates the program's application object
# (tests/support/qt_main.cpp) instead of GoogleTest's plain one.
function(ventrask_add_gtest target)
  cmake_parse_arguments(T "THREAD;NO_ASAN;QT_MAIN" "ENV;TIMEOUT" "SOURCES;LIBS;ARGS" ${ARGN})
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
  if(VENTRASK_VARIANT STREQUAL "asan" AND T_NO_ASAN)
    return()
  endif()

  find_package(GTest REQUIRED)
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT_MAIN)
    if(NOT TARGET ventrask_qt_main_lib)
      add_library(ventrask_qt_main_lib STATIC "${VENTRASK_TEST_SUPPORT}/qt_main.cpp")
      target_link_libraries(ventrask_qt_main_lib PUBLIC GTest::gtest PRIVATE ventrask_desktop)
    endif()
    target_link_libraries(${target} PRIVATE ventrask_qt_main_lib)
  else()
    if(NOT TARGET ventrask_gtest_main_lib)
      add_library(ventrask_gtest_main_lib STATIC "${VENTRASK_TEST_SUPPORT}/gtest_main.cpp")
      target_link_libraries(ventrask_gtest_main_lib PUBLIC GTest::gtest)
    endif()
    target_link_libraries(${target} PRIVATE ventrask_gtest_main_lib)
  endif()

  if(VENTRASK_VARIANT STREQUAL "thread")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_THREAD_TARGETS ${target})
    return()
  endif()
  if(VENTRASK_VARIANT STREQUAL "asan")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_ASAN_TARGETS ${target})
    return()
  endif()

  add_test(NAME ${target}
           COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env ${T_ENV} --
                   $<TARGET_FILE:${target}> ${T_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_ENV}")
  if(T_THREAD AND VENTRASK_THREAD_DIR)
    _ventrask_add_variant_test(${target} tsan "${VENTRASK_THREAD_DIR}"
                               "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
  endif()
  if(NOT T_NO_ASAN AND VENTRASK_ASAN_DIR)
    _ventrask_add_variant_test(${target} asan "${VENTRASK_ASAN_DIR}"
                               "${VENTRASK_ASAN_ENVIRONMENT}")
  endif()
endfunction()

# The same test program as built in another variant's tree, run as "<target>.<suffix>" with the
# caller's T_ENV, T_ARGS and T_TIMEOUT.
macro(_ventrask_add_variant_test target suffix tree environment)
  file(RELATIVE_PATH _rel "${CMAKE_BINARY_DIR}" "${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${target}.${suffix}
           COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env ${T_ENV} --
                   "${tree}/${_rel}/${target}" ${T_ARGS})
  set_tests_properties(${target}.${suffix} PROPERTIES TIMEOUT ${T_TIMEOUT}
                       LABELS "${suffix};${T_ENV}" ENVIRONMENT "${environment}")
endmacro()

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
  get_property(_asan GLOBAL PROPERTY VENTRASK_ASAN_TARGETS)
  add_custom_target(variant_programs)
  if(VENTRASK_VARIANT STREQUAL "thread" AND _thread)
    add_dependencies(variant_programs ${_thread})
  elseif(VENTRASK_VARIANT STREQUAL "fuzz" AND _fuzz)
    add_dependencies(variant_programs ${_fuzz})
  elseif(VENTRASK_VARIANT STREQUAL "asan" AND _asan)
    add_dependencies(variant_programs ${_asan})
  endif()
endfunction()
