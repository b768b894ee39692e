# The include half of the layer check: every `#include "..."` of a file in a
# layered folder must name a header of a layer that its own may include (the
# tables are in layers.cmake). Included by layers.cmake for the check at
# configure time, and run as a script by the build and by its test:
#
#   cmake -DMN_SOURCE_DIR=DIR [-DMN_STAMP=FILE] -P include_check.cmake
#
# checks the tree under DIR, names every upward include and fails when there
# is one; when there is none it touches FILE, the build's stamp.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# The layer of `path` (relative to the tree): that of the longest folder of
# mn_folder_layers holding it; empty when none does.
function(mn_path_layer path out)
  set(best "")
  set(best_length 0)
  foreach(entry ${mn_folder_layers})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 folder)
    list(GET pair 1 layer)
    string(LENGTH "${folder}" length)
    string(FIND "${path}/" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best ${layer})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The folder of services/ holding `path` (relative to the tree), as
# services/NAME; empty for a path outside them.
function(mn_services_folder path out)
  if(path MATCHES "^services/([^/]+)/")
    set(${out} "services/${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The C++ files of the tree under `root` that a layer holds.
function(mn_layered_files root out)
  set(patterns "")
  foreach(entry ${mn_folder_layers})
    string(REPLACE "=" ";" pair ${entry})
    list(GET pair 0 folder)
    list(GET pair 1 layer)
    if(DEFINED mn_layer_may_include_${layer})
      list(APPEND patterns ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    endif()
  endforeach()
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${patterns})
  set(layered "")
  foreach(file ${files})
    file(RELATIVE_PATH path ${root} ${file})
    mn_path_layer(${path} layer)
    if(DEFINED mn_layer_may_include_${layer})
      list(APPEND layered ${file})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES layered)
  list(SORT layered)
  set(${out} "${layered}" PARENT_SCOPE)
endfunction()

# Fails, naming each one, when a file of the tree under `root` includes a
# header above its layer, or one of a folder of services/ above its own.
function(mn_check_includes root)
  mn_layered_files(${root} files)
  set(faults "")
  foreach(file ${files})
    file(RELATIVE_PATH from ${root} ${file})
    mn_path_layer(${from} layer)
    mn_services_folder(${from} from_folder)
    string(REPLACE "services/" "" from_name "${from_folder}")
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX MATCH "\"([^\"]+)\"" quoted "${line}")
      set(included ${CMAKE_MATCH_1})
      # Found as the compiler finds it: beside the including file first, then
      # from the top of the tree.
      if(EXISTS ${dir}/${included})
        get_filename_component(header ${dir}/${included} ABSOLUTE)
      else()
        get_filename_component(header ${root}/${included} ABSOLUTE)
      endif()
      file(RELATIVE_PATH to ${root} ${header})
      if(NOT DEFINED layer_of_${to})
        mn_path_layer(${to} layer_of_${to})
      endif()
      set(included_layer ${layer_of_${to}})
      if(included_layer AND NOT included_layer IN_LIST mn_layer_may_include_${layer})
        string(APPEND faults "\n  ${from} (${layer}) includes ${to} (${included_layer})")
      elseif(from_folder)
        mn_services_folder(${to} to_folder)
        string(REPLACE "services/" "" to_name "${to_folder}")
        if(to_folder AND NOT to_folder STREQUAL from_folder
           AND NOT to_name IN_LIST mn_services_may_include_${from_name})
          string(APPEND faults "\n  ${from} (${from_folder}) includes ${to} (${to_folder})")
        endif()
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "A lower layer includes a higher one:${faults}")
  endif()
endfunction()

# Checks the includes again whenever the build finds a layered file changed.
function(mn_check_includes_when_built)
  mn_layered_files(${PROJECT_SOURCE_DIR} files)
  set(stamp ${CMAKE_BINARY_DIR}/include_check.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DMN_SOURCE_DIR=${PROJECT_SOURCE_DIR} -DMN_STAMP=${stamp}
            -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
    DEPENDS ${files} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/layers.cmake
    COMMENT "Checking the includes against the layers"
    VERBATIM)
  add_custom_target(include_check ALL DEPENDS ${stamp})
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
  if(NOT MN_SOURCE_DIR)
    message(FATAL_ERROR "include_check.cmake: set MN_SOURCE_DIR to the tree to check")
  endif()
  mn_check_includes(${MN_SOURCE_DIR})
  if(MN_STAMP)
    file(TOUCH ${MN_STAMP})
  endif()
endif()
