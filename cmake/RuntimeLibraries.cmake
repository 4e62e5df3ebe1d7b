# SPDX-License-Identifier: GPL-3.0-or-later
# The libraries the program loads when first needed instead of linking them
# (src/midi/RuntimeLibrary.h) are loaded by their run-time names, read here
# from the development links pkg-config points at.

# fretlark_runtime_name(<variable> <library> <search folders...>): sets the
# variable to the run-time name of lib<library>.so, e.g. libfluidsynth.so.3.
function(fretlark_runtime_name variable library)
  find_library(_dev_link NAMES ${library} HINTS ${ARGN} NO_CACHE REQUIRED)
  set(_file "${_dev_link}")
  set(_name "")
  # Follow the links to the first name of the form lib<library>.so.N.
  while(IS_SYMLINK "${_file}" AND NOT _name)
    file(READ_SYMLINK "${_file}" _target)
    get_filename_component(_target_name "${_target}" NAME)
    if(_target_name MATCHES "^(lib${library}\\.so\\.[0-9]+)")
      set(_name "${CMAKE_MATCH_1}")
    endif()
    if(NOT IS_ABSOLUTE "${_target}")
      get_filename_component(_dir "${_file}" DIRECTORY)
      set(_target "${_dir}/${_target}")
    endif()
    set(_file "${_target}")
  endwhile()
  if(NOT _name)
    message(FATAL_ERROR "Cannot tell the run-time name of ${_dev_link}")
  endif()
  message(STATUS "lib${library} is loaded at run time as ${_name}")
  set(${variable} "${_name}" PARENT_SCOPE)
endfunction()

# The Debian package of a library by its run-time name: libfoo.so.3 is in
# libfoo3.
function(fretlark_debian_package variable runtime_name)
  string(REGEX REPLACE "^(lib.*)\\.so\\.([0-9]+)$" "\\1\\2" _package "${runtime_name}")
  set(${variable} "${_package}" PARENT_SCOPE)
endfunction()
