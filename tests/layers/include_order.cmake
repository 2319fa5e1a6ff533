# Fails when a file of src/ includes a folder that comes later in the
# layer order: each folder may include only itself and the folders before it.
#   cmake -DSOURCE_DIR=<src> -P include_order.cmake
set(LAYERS base platform text editor console state options tools menu check)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "include_order.cmake: set SOURCE_DIR to the src folder")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(violations "")
foreach(source IN LISTS sources)
  get_filename_component(folder "${source}" DIRECTORY)
  if(folder STREQUAL "")
    continue()  # main.cpp sits on top of every layer
  endif()
  list(FIND LAYERS "${folder}" own_rank)
  if(own_rank EQUAL -1)
    string(APPEND violations "  ${source}: folder ${folder} is not in the layer order\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z0-9_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z0-9_]+)/.*$" "\\1" target "${line}")
    list(FIND LAYERS "${target}" target_rank)
    if(target_rank EQUAL -1 OR target_rank GREATER own_rank)
      string(STRIP "${line}" line)
      string(APPEND violations "  ${source} (${folder}): ${line}\n")
    endif()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "includes that point up the layer order "
                      "(${LAYERS}):\n${violations}")
endif()
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "include_order.cmake: no sources under ${SOURCE_DIR}")
endif()
message(STATUS "include order holds in ${count} files")
