# Shared helpers for the project's targets.

# Adds a sub-folder only once it holds its CMakeLists.txt, so that the
# skeleton configures while later pieces are still being written.
function(kelvo_optional_subdirectory dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  endif()
endfunction()

# C++20 and the warning set every target of the project builds with.
function(kelvo_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} PRIVATE -Wall -Wextra)
  endif()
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
