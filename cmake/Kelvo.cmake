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

# The project links some three hundred programs and libraries, most of them
# test programs: lld links them several times faster than the default linker.
option(KELVO_LLD "Link with lld when the compiler can use it" ON)
if(KELVO_LLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld KELVO_HAVE_LLD)
  if(KELVO_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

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

# Test code builds with little optimisation in the optimised configurations:
# it runs briefly, while optimising it cost most of a clean build's compile
# time. A target is test code when every source of it lies in a folder named
# tests (the test programs, their fixtures and helper programs).
set(KELVO_TEST_OPTIMIZATION "-O1" CACHE STRING
    "Optimisation flag for test code in optimised builds (empty: as the product)")

# True in `out` when every source of the target lies in a tests folder.
function(_kelvo_is_test_code target out)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  set(_test FALSE)
  foreach(_source IN LISTS _sources)
    if(_source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _source BASE_DIRECTORY ${_dir} NORMALIZE)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${_source} _generated)
    if(_generated)
      continue()
    endif()
    file(RELATIVE_PATH _relative ${PROJECT_SOURCE_DIR} ${_source})
    if(NOT _relative MATCHES "(^|/)tests/")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
    set(_test TRUE)
  endforeach()
  set(${out} ${_test} PARENT_SCOPE)
endfunction()

function(_kelvo_test_optimization target)
  if(KELVO_TEST_OPTIMIZATION)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${KELVO_TEST_OPTIMIZATION}>)
  endif()
endfunction()

# Every target of a folder and of the folders below it.
function(_kelvo_targets_below dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_children DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_child IN LISTS _children)
    _kelvo_targets_below(${_child} _more)
    list(APPEND _targets ${_more})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# Test programs of several sources compile them in batches, one compiler run
# per batch (a unity build): most of a test source's compile time goes into
# reading the headers it shares with the others of its program.
option(KELVO_TEST_UNITY "Compile the sources of each test program together in batches" ON)

# The program's own libraries and programs compile in batches too: most of
# their compile time goes into reading Qt's headers, once per source without
# batches. A batch holds sources of one target only.
option(KELVO_UNITY "Compile the sources of each product library and program together in batches" ON)
set(KELVO_UNITY_BATCH_SIZE 8 CACHE STRING "Most sources in one batch of a product target")

# Once every target is defined, test code gets its optimisation and its
# batches, and the product its batches.
function(_kelvo_apply_test_optimization)
  _kelvo_targets_below(${PROJECT_SOURCE_DIR} _targets)
  foreach(_target IN LISTS _targets)
    get_target_property(_type ${_target} TYPE)
    if(_type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      _kelvo_is_test_code(${_target} _test)
      if(_test)
        _kelvo_test_optimization(${_target})
        if(KELVO_TEST_UNITY)
          set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
          # Included into a batch, a source counts as a header to GCC, which
          # then warns about every test whose fixture lies in an anonymous
          # namespace.
          target_compile_options(${_target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
        endif()
      elseif(KELVO_UNITY AND NOT _target MATCHES "^kelvo_pch_")
        set_target_properties(${_target} PROPERTIES
          UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KELVO_UNITY_BATCH_SIZE})
        target_compile_options(${_target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _kelvo_apply_test_optimization)

# Precompiled headers. The standard library, Qt and GoogleTest headers are
# parsed once per kind of target, in a small owner target, and every target of
# that kind reuses the owner's header (REUSE_FROM). A kind groups the targets
# whose compile flags match where a precompiled header cares: position
# independent code (-fPIC for libraries and for programs that link Qt, -fPIE
# for other programs), the set of headers (Qt Gui, Qt Widgets, GoogleTest) and
# the optimisation (test code or not).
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
  if(kind MATCHES "_test$")
    _kelvo_test_optimization(${_owner})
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
  _kelvo_is_test_code(${target} _test)
  if(_test AND KELVO_TEST_OPTIMIZATION)
    string(APPEND _kind "_test")  # its own optimisation, which the header must share
  endif()
  _kelvo_pch_owner(${_kind} _owner)
  target_precompile_headers(${target} REUSE_FROM ${_owner})
  _kelvo_pch_ccache(${target})
  # The file that gathers a target's moc output is empty for most targets,
  # where loading the precompiled header would be its whole cost.
  get_target_property(_binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${_binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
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

# kelvo_stands_alone(library): a program that links every object of the
# library with only the libraries the library itself names. A call from the
# library into a layer above it (a view, the main window) is then an undefined
# symbol, and the build fails. The program is never run.
function(kelvo_stands_alone library)
  add_executable(${library}_stands_alone ${PROJECT_SOURCE_DIR}/cmake/StandsAlone.cpp)
  set_target_properties(${library}_stands_alone PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/checks)
  target_link_libraries(${library}_stands_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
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
  _kelvo_link_closure(${target} _linked)
  if(forbidden IN_LIST _linked)
    message(FATAL_ERROR "${target} must not link ${forbidden}; it links: ${_linked}")
  endif()
endfunction()
