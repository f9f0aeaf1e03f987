# Shared helpers for the project's targets.

# Adds a sub-folder only once it holds its CMakeLists.txt, so that the
# skeleton configures while later pieces are still being written.
function(kelvo_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# The sanitizer build: every C and C++ object and every link of the project
# (programs, libraries, helpers and tests alike) carries AddressSanitizer and
# UndefinedBehaviorSanitizer, so a report from any process fails its test.
# Undefined behaviour stops the process instead of printing and going on.
macro(kelvo_enable_sanitizers)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endmacro()

# C++20 and the warning set every target of the project builds with.
function(kelvo_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    # Designated initializers leave the fields they do not name at their
    # defaults on purpose (request structs), which GCC 12 would warn about.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
    if(NOT target MATCHES "^kelvo_pch_")
      kelvo_precompiled_headers(${target})
    endif()
  endif()
endfunction()

# Precompiled headers. The standard library, Qt and GoogleTest headers are
# parsed once per kind of target, in a small owner target, and every target of
# that kind reuses the owner's header (REUSE_FROM). A kind groups the targets
# whose compile flags match where a precompiled header cares: position
# independent code (-fPIC for libraries and for programs that link Qt, -fPIE
# for other programs) and the set of headers (Qt Gui, Qt Widgets, GoogleTest).
# The kind of a target follows from what it links, so the decision waits
# until every target of the project is defined.
option(KELVO_PCH "Use precompiled headers for the standard library, Qt and GoogleTest" ON)

set(_KELVO_PCH_STD
  <algorithm> <chrono> <cstdint> <cstdlib> <filesystem> <functional> <map> <memory>
  <optional> <set> <string> <string_view> <utility> <vector>)
set(_KELVO_PCH_QTGUI
  <QObject> <QString> <QTimer> <QPointer> <QColor> <QPoint> <QRect> <QImage> <QPainter>
  <QMouseEvent> <QGuiApplication>)
set(_KELVO_PCH_QTWIDGETS
  <QApplication> <QWidget> <QLabel> <QMenu> <QAction> <QPushButton> <QToolButton>
  <QVBoxLayout> <QHBoxLayout>)
set(_KELVO_PCH_GTEST <gtest/gtest.h>)

# Marks a target of the project for a precompiled header (chosen later).
function(kelvo_precompiled_headers target)
  if(NOT KELVO_PCH)
    return()
  endif()
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _kelvo_apply_pch [[${target}]])")
endfunction()

# The targets a target links, directly or through what it links.
function(_kelvo_link_closure target out)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
    if(_lib IN_LIST _seen OR NOT TARGET ${_lib})
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_aliased ${_lib} ALIASED_TARGET)
    if(_aliased)
      list(APPEND _seen ${_aliased})
      list(APPEND _todo ${_aliased})
    endif()
    foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_deps ${_lib} ${_property})
      if(_deps)
        list(APPEND _todo ${_deps})
      endif()
    endforeach()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# The owner of one kind of precompiled header, made on first use.
function(_kelvo_pch_owner kind out)
  set(_owner kelvo_pch_${kind})
  set(${out} ${_owner} PARENT_SCOPE)
  if(TARGET ${_owner})
    return()
  endif()
  set(_source ${PROJECT_BINARY_DIR}/kelvo_pch/${kind}.cpp)
  file(WRITE ${_source} "// Builds the precompiled header that other targets reuse.\n")
  add_library(${_owner} OBJECT ${_source})
  kelvo_defaults(${_owner})
  set(_headers ${_KELVO_PCH_STD})
  if(kind MATCHES "pie")
    # Programs without Qt build position independent executables.
    set_target_properties(${_owner} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${_owner} PRIVATE -fPIE)
  endif()
  if(kind MATCHES "widgets")
    target_link_libraries(${_owner} PRIVATE Qt6::Widgets)
    list(APPEND _headers ${_KELVO_PCH_QTGUI} ${_KELVO_PCH_QTWIDGETS})
  elseif(kind MATCHES "qtgui")
    target_link_libraries(${_owner} PRIVATE Qt6::Gui)
    list(APPEND _headers ${_KELVO_PCH_QTGUI})
  endif()
  if(kind MATCHES "gtest")
    target_link_libraries(${_owner} PRIVATE GTest::gtest)
    list(APPEND _headers ${_KELVO_PCH_GTEST})
  endif()
  target_precompile_headers(${_owner} PRIVATE ${_headers})
  _kelvo_pch_ccache(${_owner})
endfunction()

# ccache caches a compilation that reads a precompiled header only when the
# preprocessed text names the header (and with the sloppiness pch_defines,
# time_macros); the option changes nothing else.
function(_kelvo_pch_ccache target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
endfunction()

function(_kelvo_apply_pch target)
  get_target_property(_type ${target} TYPE)
  get_target_property(_sources ${target} SOURCES)
  if(_type STREQUAL "INTERFACE_LIBRARY" OR _type STREQUAL "UTILITY")
    return()
  endif()
  foreach(_source IN LISTS _sources)
    if(_source MATCHES "\\.c$")
      return()  # C sources: the headers are C++ only
    endif()
  endforeach()
  _kelvo_link_closure(${target} _links)
  set(_kind "")
  if(_type STREQUAL "EXECUTABLE" AND NOT "Qt6::Core" IN_LIST _links)
    set(_kind "pie_")
  else()
    set(_kind "pic_")  # Qt's targets ask for -fPIC, programs too
  endif()
  if("Qt6::Widgets" IN_LIST _links)
    string(APPEND _kind "widgets")
  elseif("Qt6::Gui" IN_LIST _links)
    string(APPEND _kind "qtgui")
  else()  # Qt Core alone: its flags do not touch the standard headers
    string(APPEND _kind "std")
  endif()
  if("GTest::gtest" IN_LIST _links OR "GTest::GTest" IN_LIST _links)
    string(APPEND _kind "_gtest")
  endif()
  _kelvo_pch_owner(${_kind} _owner)
  target_precompile_headers(${target} REUSE_FROM ${_owner})
  _kelvo_pch_ccache(${target})
endfunction()

# kelvo_library(name [QT] SOURCES ... [LIBS ...])
# A static library of the project; QT turns on moc/rcc for it.
function(kelvo_library name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} ${ARG_LIBS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  kelvo_defaults(${name})
endfunction()

# kelvo_test(name [QT] SOURCES ... [LIBS ...])
# One GoogleTest executable per area; each test case becomes a CTest test so
# that `ctest -j` runs them side by side. QT gives the shared main that
# creates a QApplication on the offscreen platform.
function(kelvo_test name)
  if(NOT KELVO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_link_libraries(${name} PRIVATE kelvo_test_main_qt)
  else()
    target_link_libraries(${name} PRIVATE kelvo_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  kelvo_defaults(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  if(KELVO_SANITIZE)
    # The sanitizers make the code several times slower, and ctest's
    # --timeout does not reach tests that carry their own TIMEOUT, so the
    # sanitizer build gives every test four times its time.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KELVO_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()

# kelvo_benchmark(name [QT] SOURCES ... [LIBS ...])
function(kelvo_benchmark name)
  if(NOT KELVO_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "QT" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  if(ARG_QT)
    # QT: AUTOMOC and the shared main with an offscreen application (bench/support).
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    target_link_libraries(${name} PRIVATE kelvo_bench_main_qt)
  endif()
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
  kelvo_defaults(${name})
endfunction()

# Adds every immediate sub-folder of the current folder that has a
# CMakeLists.txt (layers, views and benchmark areas are added as they land).
function(kelvo_add_all_subdirectories)
  file(GLOB _children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()

# kelvo_forbid_link(target forbidden)
# Fails the configure step when the target links the forbidden library,
# directly or through any library it links (the store never links Qt
# Widgets). The check runs once every target of the project is defined.
function(kelvo_forbid_link target forbidden)
  # The deferred call reads its arguments when it runs, so they are written in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _kelvo_check_forbidden_link [[${target}]] [[${forbidden}]])")
endfunction()

function(_kelvo_check_forbidden_link target forbidden)
  set(_seen "")
  set(_todo ${target})
  while(_todo)
    list(POP_FRONT _todo _lib)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" _lib "${_lib}")
    if(_lib IN_LIST _seen OR NOT TARGET ${_lib})
      continue()
    endif()
    list(APPEND _seen ${_lib})
    get_target_property(_aliased ${_lib} ALIASED_TARGET)
    if(_lib STREQUAL forbidden OR _aliased STREQUAL forbidden)
      message(FATAL_ERROR "${target} must not link ${forbidden}; it came in through: ${_seen}")
    endif()
    if(_aliased)
      list(APPEND _todo ${_aliased})
    endif()
    foreach(_property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(_deps ${_lib} ${_property})
      if(_deps)
        list(APPEND _todo ${_deps})
      endif()
    endforeach()
  endwhile()
endfunction()
