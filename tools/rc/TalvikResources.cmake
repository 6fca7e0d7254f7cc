# talvik_add_resources(TARGET RCFILE SYMBOL qualified::name
#                      [INCLUDE_DIRS dir...] [DEPENDS file...])
#
# Compiles a resource script with LLVM's resource compiler and adds the generated resource
# tables (a platform::ResourceTable named SYMBOL) to TARGET's sources. The script's own folder,
# INCLUDE_DIRS and tools/rc/include (talvik_rc.h: style and control constants) are searched for
# included headers and for the bitmap and icon files the script names. The script, the headers,
# scripts and pictures beside it and DEPENDS rebuild the tables when they change. A script or
# .res file that cannot be read stops the build with the file and the reason.

find_program(TALVIK_LLVM_RC NAMES llvm-rc llvm-rc-16 llvm-rc-15 llvm-rc-14 REQUIRED)

set(TALVIK_RC_DIR ${CMAKE_CURRENT_LIST_DIR})
set(TALVIK_RC_INCLUDE_DIR ${TALVIK_RC_DIR}/include)

function(talvik_add_resources target rcfile)
  cmake_parse_arguments(R "" "SYMBOL" "INCLUDE_DIRS;DEPENDS" ${ARGN})
  if(NOT R_SYMBOL)
    message(FATAL_ERROR "talvik_add_resources(${target} ${rcfile}): SYMBOL is required")
  endif()
  get_filename_component(script ${rcfile} ABSOLUTE)
  get_filename_component(script_dir ${script} DIRECTORY)
  get_filename_component(stem ${script} NAME_WE)
  set(res ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}.res)
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_resources.cpp)

  set(includes ${script_dir} ${TALVIK_RC_INCLUDE_DIR} ${R_INCLUDE_DIRS})
  file(GLOB beside CONFIGURE_DEPENDS
       ${script_dir}/*.h ${script_dir}/*.rc ${script_dir}/*.bmp ${script_dir}/*.ico ${script_dir}/*.bin)

  # Folders travel as one argument, separated by "|" (a ";" would split the command).
  string(REPLACE ";" "|" include_arg "${includes}")
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -DRC=${TALVIK_LLVM_RC} -DSCRIPT=${script} -DOUTPUT=${res}
            -DINCLUDES=${include_arg} -P ${TALVIK_RC_DIR}/run_llvm_rc.cmake
    DEPENDS ${script} ${beside} ${TALVIK_RC_DIR}/include/talvik_rc.h ${R_DEPENDS}
    COMMENT "Compiling resource script ${rcfile}"
    VERBATIM)
  add_custom_command(
    OUTPUT ${cpp}
    COMMAND talvik_res_to_cpp ${res} ${cpp} ${R_SYMBOL}
    DEPENDS ${res} talvik_res_to_cpp
    COMMENT "Generating resource tables from ${stem}.res"
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
  # The compiled .res files of a target, for tests that read or damage them.
  set_property(TARGET ${target} APPEND PROPERTY TALVIK_RES_FILES ${res})
endfunction()
