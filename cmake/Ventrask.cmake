# Helpers shared by every subsystem's and test folder's CMakeLists.
include_guard(GLOBAL)

set(VENTRASK_TEST_SUPPORT "${CMAKE_CURRENT_LIST_DIR}/../tests/support")

# How the sanitizer builds' programs run: stop at the first report, with a stack, and leave out
# the leaks of the libraries underneath (tests/support/lsan.supp) but not ours.
# intercept_tls_get_addr=0: clang 14's runtime takes a thread-local block that happens to start 16
# bytes into a page for one of glibc 2.19 and reads a length from before it; the leak check at
# exit then dies in its tracer ("Tracer caught signal 11") once in a few dozen runs, leak or not.
set(VENTRASK_ASAN_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${VENTRASK_TEST_SUPPORT}/lsan.supp:print_suppressions=0")

# ventrask_add_gtest(<target> SOURCES ... [LIBS ...] [ENV mode] [ARGS ...] [THREAD] [NO_ASAN]
#                    [QT_MAIN] [TIMEOUT s])
#
# A GoogleTest program registered as one ctest entry of the tree that builds it, run through
# tests/support/isolated.sh so that it gets a throwaway HOME, its own D-Bus session and no display
# of the developer's.
#   ENV plain    (default) offscreen Qt, own D-Bus session
#   ENV keyring  as plain, plus an unlocked gnome-keyring answering as the Secret Service
#   ENV xvfb     as plain, plus a real X server (Xvfb) and a window manager
#   ENV wayland  as plain, but Qt on a headless Wayland compositor (weston) and no X server
#   ENV xwayland as plain, but a Wayland session with XWayland (weston) and Qt on X11 through it
# THREAD: the program is also built and run in the thread tree, under ThreadSanitizer.
# Every program is also built and run in the asan tree (AddressSanitizer and UBSan), unless it
# says NO_ASAN (it replaces the allocator itself). A folder that declares a program for some
# trees only lets the asan tree in as well. The fuzz tree runs no GoogleTest program.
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
      target_link_libraries(ventrask_qt_main_lib PUBLIC GTest::gtest
                            PRIVATE ventrask_desktop ventrask_base)
      target_compile_definitions(ventrask_qt_main_lib
                                 PRIVATE "VENTRASK_TEST_MODULE_DIR=\"${VENTRASK_MODULE_BUILD_DIR}\"")
    endif()
    target_link_libraries(${target} PRIVATE ventrask_qt_main_lib)
  else()
    if(NOT TARGET ventrask_gtest_main_lib)
      add_library(ventrask_gtest_main_lib STATIC "${VENTRASK_TEST_SUPPORT}/gtest_main.cpp")
      target_link_libraries(ventrask_gtest_main_lib PUBLIC GTest::gtest)
    endif()
    target_link_libraries(${target} PRIVATE ventrask_gtest_main_lib)
  endif()

  add_test(NAME ${target}
           COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env ${T_ENV} --
                   $<TARGET_FILE:${target}> ${T_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(VENTRASK_VARIANT STREQUAL "thread")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_THREAD_TARGETS ${target})
    set_tests_properties(${target} PROPERTIES LABELS "tsan;${T_ENV}"
                         ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
  elseif(VENTRASK_VARIANT STREQUAL "asan")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_ASAN_TARGETS ${target})
    set_tests_properties(${target} PROPERTIES LABELS "asan;${T_ENV}"
                         ENVIRONMENT "${VENTRASK_ASAN_ENVIRONMENT}")
  else()
    set_tests_properties(${target} PROPERTIES LABELS "${T_ENV}")
  endif()
endfunction()

# ventrask_add_fuzzer(<target> SOURCES ... [LIBS ...] [RUNS n] [ARGS ...])
#
# A libFuzzer target, built only in the fuzz tree, whose ctest runs it for RUNS inputs from a
# fixed seed (-seed=1), so that a run finds the same inputs every time.
function(ventrask_add_fuzzer target)
  cmake_parse_arguments(F "" "RUNS" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT VENTRASK_VARIANT STREQUAL "fuzz")
    return()
  endif()
  if(NOT F_RUNS)
    set(F_RUNS 200000)
  endif()
  add_executable(${target} ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY VENTRASK_FUZZ_TARGETS ${target})
  add_test(NAME ${target}
           COMMAND "${VENTRASK_TEST_SUPPORT}/isolated.sh" --env plain --
                   $<TARGET_FILE:${target}> -runs=${F_RUNS} -seed=1 ${F_ARGS})
  set_tests_properties(${target} PROPERTIES TIMEOUT 600 LABELS "fuzz")
endfunction()

# Aggregate targets so the scripts can build a variant's programs without knowing their names.
function(ventrask_finish_variant_targets)
  get_property(_thread GLOBAL PROPERTY VENTRASK_THREAD_TARGETS)
  get_property(_fuzz GLOBAL PROPERTY VENTRASK_FUZZ_TARGETS)
  get_property(_asan GLOBAL PROPERTY VENTRASK_ASAN_TARGETS)
  get_property(_modules GLOBAL PROPERTY VENTRASK_MODULES)
  # The programs load the modules at run time, so no link line builds them.
  add_custom_target(variant_programs)
  if(_modules)
    add_dependencies(variant_programs ${_modules})
  endif()
  if(VENTRASK_VARIANT STREQUAL "thread" AND _thread)
    add_dependencies(variant_programs ${_thread})
  elseif(VENTRASK_VARIANT STREQUAL "fuzz" AND _fuzz)
    add_dependencies(variant_programs ${_fuzz})
  elseif(VENTRASK_VARIANT STREQUAL "asan" AND _asan)
    add_dependencies(variant_programs ${_asan})
  endif()
endfunction()

# ventrask_add_module(<target> OUTPUT <file name> SOURCES ... [LIBS ...]
#                     BUILD_ID <header> <constant> [NO_INSTALL])
#
# One of the program's modules (platform/base/Module.h): a shared object loaded on first use,
# built beside the program, and installed beside it (a copy of its own) or into the package's
# private library folder. It needs no run path of its own (it links only system libraries), and
# only what it marks for export is seen from outside. BUILD_ID writes the header
# `<build tree>/include/<header>` with `inline constexpr const char* <constant>`, the module's
# GNU build id, each time the module is linked anew: the code that loads the module includes it,
# so that it accepts that very build and no other. NO_INSTALL keeps a test's module out of the
# installation.
function(ventrask_add_module target)
  cmake_parse_arguments(M "NO_INSTALL" "OUTPUT" "SOURCES;LIBS;BUILD_ID" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_link_libraries(${target} PRIVATE ${M_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME "${M_OUTPUT}"
                        LIBRARY_OUTPUT_DIRECTORY "${VENTRASK_MODULE_BUILD_DIR}"
                        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        SKIP_BUILD_RPATH ON)
  # Every shared object of a Debian package names libc, even one that calls nothing of it;
  # Debian's compiler links --as-needed, which would drop it. (A --push-state/--pop-state pair
  # around -lc does not keep it.) A module names only libraries it uses anyway. The build id is
  # asked for by name: the loader compares it, and stripping keeps it.
  target_link_options(${target} PRIVATE -Wl,--no-as-needed -lc -Wl,--build-id=sha1)
  # A name left unresolved fails the build, not the first load. Sanitizer builds leave their
  # runtime's names to the program, which carries it.
  if(VENTRASK_VARIANT STREQUAL "default")
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  list(LENGTH M_BUILD_ID _count)
  if(NOT _count EQUAL 2)
    message(FATAL_ERROR "ventrask_add_module(${target}): BUILD_ID <header> <constant> is required")
  endif()
  list(GET M_BUILD_ID 0 _header)
  list(GET M_BUILD_ID 1 _constant)
  set(_out "${PROJECT_BINARY_DIR}/include/${_header}")
  add_custom_command(OUTPUT "${_out}"
                     COMMAND "${CMAKE_COMMAND}" -DMODULE=$<TARGET_FILE:${target}>
                             -DREADELF=${CMAKE_READELF} -DOUT=${_out} -DCONSTANT=${_constant}
                             -P "${PROJECT_SOURCE_DIR}/cmake/ModuleBuildId.cmake"
                     DEPENDS ${target} "${PROJECT_SOURCE_DIR}/cmake/ModuleBuildId.cmake"
                     COMMENT "Build id of ${M_OUTPUT}" VERBATIM)
  add_custom_target(${target}_build_id DEPENDS "${_out}")
  if(NOT M_NO_INSTALL)
    install(TARGETS ${target} LIBRARY DESTINATION "${VENTRASK_MODULE_INSTALL_DIR}")
    set_property(GLOBAL APPEND PROPERTY VENTRASK_INSTALLED_MODULES ${target})
  endif()
  set_property(GLOBAL APPEND PROPERTY VENTRASK_MODULES ${target})
endfunction()

# ventrask_rfc2822_date(<out> <yyyy-mm-dd>)
#
# The day in the form of Debian changelogs (RFC 2822), at noon UTC: 2026-12-22 gives
# "Tue, 22 Dec 2026 12:00:00 +0000". The weekday by Sakamoto's method.
function(ventrask_rfc2822_date out date)
  if(NOT date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "not a date of the form yyyy-mm-dd: '${date}'")
  endif()
  set(year "${CMAKE_MATCH_1}")
  set(dd "${CMAKE_MATCH_3}")
  # Without leading zeros, which math(EXPR) would read as octal.
  string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "^0" "" day "${dd}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday_name)
  list(GET months ${index} month_name)
  set(${out} "${weekday_name}, ${dd} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()
