# SPDX-License-Identifier: GPL-3.0-or-later
#
# Each library publishes the headers of its own folder and nothing else, so
# that the build refuses an include that runs against the layers
# (platform -> midi -> fretboard -> app): a header is found only through a
# library that the including code links.
#
# The headers stay where they are and keep their include paths
# ("midi/MIDI_CMD.h"): the library's include directory is a folder in the build
# tree holding links to them under that prefix.

# Publishes the headers directly in <source_dir> as "<prefix>/<name>.h" on the
# include path of <target> and of everything that links it.
function(fretlark_publish_headers target prefix source_dir)
  set(stage "${PROJECT_BINARY_DIR}/include/${target}")
  file(MAKE_DIRECTORY "${stage}/${prefix}")
  file(GLOB headers CONFIGURE_DEPENDS "${source_dir}/*.h")
  foreach(header IN LISTS headers)
    get_filename_component(name "${header}" NAME)
    file(CREATE_LINK "${header}" "${stage}/${prefix}/${name}" SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${stage}")
  else()
    target_include_directories(${target} PUBLIC "${stage}")
  endif()
endfunction()
