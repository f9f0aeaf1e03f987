# The program's modules: parts with large libraries of their own (the web
# engine, media players, video decoders), built as Qt plug-ins into
# bin/modules and loaded the first time they are needed.
include_guard(GLOBAL)

# kelvo_module(name SOURCES ... [LIBS ...])
# A module: a shared library loaded at run time, built from the sources and
# the libraries it links. Symbols it uses from the program are resolved
# against the program loading it (see kelvo_module_host).
function(kelvo_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX "" AUTOMOC ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin/modules)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  kelvo_defaults(${name})
endfunction()

# kelvo_module_host(target module...)
# A program that loads the modules: it offers its exported classes (those
# marked Q_DECL_EXPORT) to them, and the modules are built with it.
function(kelvo_module_host target)
  if(NOT TARGET ${target})
    return()
  endif()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  if(ARGN)
    add_dependencies(${target} ${ARGN})
  endif()
endfunction()
