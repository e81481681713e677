# velmora_add_library(<name> [LIBS ...]): a static library of every source below the calling
# directory (new files join on the next build); nothing is made while the directory is empty.
function(velmora_add_library name)
  cmake_parse_arguments(L "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.hpp)
  foreach(pattern IN LISTS L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${VELMORA_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES LINKER_LANGUAGE CXX)
  if(L_LIBS)
    target_link_libraries(${name} PUBLIC ${L_LIBS})
  endif()
endfunction()

# velmora_add_plugin_filters(<Plugin> LIBS ...): the Qt-free filters of a plug-in, every source
# below its Filters/ folder, as the static library <Plugin>Filters that the plug-in module and the
# tests link.
function(velmora_add_plugin_filters plugin)
  cmake_parse_arguments(P "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Filters/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/Filters/*.h ${CMAKE_CURRENT_SOURCE_DIR}/Filters/*.hpp)
  if(NOT sources)
    return()
  endif()
  add_library(${plugin}Filters STATIC ${sources})
  target_include_directories(${plugin}Filters PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${plugin}Filters PUBLIC ${P_LIBS})
endfunction()

# velmora_add_plugin(<Plugin> [OUTPUT_DIRECTORY DIR]): the Qt plug-in module lib<Plugin>.so from
# the plug-in object (<Plugin>.h/.cpp), every source below Widgets/, the .qrc files of the folder
# (help pages; stored uncompressed in resource format 1) and the <Plugin>Filters library. Built
# into the plug-in folder the host reads unless another folder is given; nothing is made until
# the plug-in object and its filters exist.
function(velmora_add_plugin plugin)
  cmake_parse_arguments(P "" "OUTPUT_DIRECTORY" "" ${ARGN})
  if(NOT P_OUTPUT_DIRECTORY)
    set(P_OUTPUT_DIRECTORY ${VELMORA_PLUGIN_OUTPUT_DIRECTORY})
  endif()
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${plugin}.cpp OR NOT TARGET ${plugin}Filters)
    return()
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Widgets/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/Widgets/*.h)
  file(GLOB resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${plugin} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/${plugin}.cpp
              ${CMAKE_CURRENT_SOURCE_DIR}/${plugin}.h ${sources} ${resources})
  set_target_properties(${plugin} PROPERTIES
    AUTOMOC ON
    AUTORCC ON
    AUTORCC_OPTIONS "--no-compress;--format-version;1"
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIRECTORY})
  target_include_directories(${plugin} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${plugin} PRIVATE ${plugin}Filters PluginGlue Corvane
                        Qt${QT_VERSION_MAJOR}::Widgets)
endfunction()
