# The layer rule over the #include lines: every source file of SRC includes only headers of
# its own folder and of the folders its folder's library links, directly or through others;
# a test (*_test.cpp) also those of testing/ and what that links. LINKS is the table the
# configure step writes (layer_links.cmake): LUDRIX_KNOWN, the folders and subfolders;
# owner_<folder>, the folder whose library a folder's code is part of; links_<folder>, what
# that library may include; test_links, what a test may include besides.
#
#     cmake -DSRC=<src folder> -DLINKS=<layer_links.cmake> -P includes.cmake
cmake_minimum_required(VERSION 3.25)
include(${LINKS})

# The folder whose library holds a file (a source file or an included header): that of its
# nearest enclosing folder that is known, or, for a folder's own header beside it
# ("platform/ui.h"), that folder's; "" for none.
function(owner_of file out)
  string(REGEX REPLACE "\\.h$" "" dir "${file}")
  if(NOT dir IN_LIST LUDRIX_KNOWN)
    get_filename_component(dir "${file}" DIRECTORY)
  endif()
  while(dir AND NOT dir IN_LIST LUDRIX_KNOWN)
    get_filename_component(dir ${dir} DIRECTORY)
  endwhile()
  if(dir)
    set(${out} ${owner_${dir}} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(faults 0)
foreach(file IN LISTS files)
  if(file STREQUAL "main.cpp")
    continue()  # the program, above every layer
  endif()
  owner_of(${file} own)
  if(NOT own)
    message("src/${file} lies in no folder of the layers")
    math(EXPR faults "${faults} + 1")
    continue()
  endif()
  set(allowed ${links_${own}})
  if(file MATCHES "_test\\.cpp$")
    list(APPEND allowed ${test_links})
  endif()
  file(STRINGS ${SRC}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    owner_of(${header} target)
    if(target AND NOT target IN_LIST allowed)
      message("src/${file} includes ${header}: ${own} links no ${target}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults} fault(s) against the layers (LUDRIX_LAYERS in CMakeLists.txt)")
endif()
