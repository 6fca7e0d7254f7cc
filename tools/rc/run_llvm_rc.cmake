# cmake -DRC=llvm-rc -DSCRIPT=x.rc -DOUTPUT=x.res "-DINCLUDES=dir|dir" -P run_llvm_rc.cmake
#
# Runs the resource compiler so that a failure names the script and gives the compiler's reason,
# and never leaves a partial .res behind (the compiler writes one when it stops half-way).
file(REMOVE ${OUTPUT})
set(args /C 65001)
string(REPLACE "|" ";" folders "${INCLUDES}")
foreach(dir IN LISTS folders)
  list(APPEND args /I ${dir})
endforeach()
# The compiler takes Windows-style switches, so a script path such as "/check/x.rc" would read as
# the switch /c; "--" ends the switches.
execute_process(
  COMMAND ${RC} ${args} /FO ${OUTPUT} -- ${SCRIPT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  string(REGEX REPLACE "[\r\n]+" " " reason "${out}${err}")
  string(STRIP "${reason}" reason)
  # One unwrapped line, as compilers report: the file, then the reason.
  message(NOTICE "${SCRIPT}: error: the resource script does not compile: ${reason}")
  message(FATAL_ERROR "resource compiler failed")
endif()
