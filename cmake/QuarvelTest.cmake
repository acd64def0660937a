# quarvel_add_test(<name> [GUI] SOURCES <files...> [LIBS <targets...>] [LOCKS <resources...>]
#                  [TIMEOUT <s>] [LOCALE <name>])
#
# One Qt Test executable registered with CTest. Every test runs under the offscreen platform with a
# private runtime directory, so widget tests need no display. LOCKS names shared resources
# ("score_file" for the fixed checker score file, "process_state" for the current directory, signal
# handlers and timers) so that CTest never runs two holders of one resource at once. GUI marks tests
# that start a QApplication: they carry the sanitizer settings that Qt's offscreen platform needs.
# LOCALE runs the test under that locale (LC_ALL), for tests whose outcome depends on it, such as the
# collation order of Chinese text; tools/install-deps makes the locales named here.
function(quarvel_add_test name)
  cmake_parse_arguments(QT "GUI" "TIMEOUT;LOCALE" "SOURCES;LIBS;LOCKS" ${ARGN})
  if(QT_GUI)
    list(APPEND QT_SOURCES ${PROJECT_SOURCE_DIR}/tests/support/guisanitizer.cpp)
  endif()
  add_executable(${name} ${QT_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${QT_LIBS})
  target_compile_definitions(${name} PRIVATE
      QUARVEL_FILTER_DIR="${QUARVEL_FILTER_DIR}"
      QUARVEL_PROGRAM_DIR="${QUARVEL_PROGRAM_DIR}"
      QUARVEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT QT_TIMEOUT)
    set(QT_TIMEOUT 300)
  endif()
  set(environment QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/tests/xdg-runtime)
  if(QT_LOCALE)
    list(APPEND environment LC_ALL=${QT_LOCALE})
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${QT_TIMEOUT} ENVIRONMENT "${environment}")
  if(QT_LOCKS)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${QT_LOCKS}")
  endif()
endfunction()

file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/tests/xdg-runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/tests/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
