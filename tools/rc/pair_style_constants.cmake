# cmake -DRC_HEADER=talvik_rc.h -DPLATFORM_DIR=platform -DOUTPUT=pairs.h -P pair_style_constants.cmake
#
# The resource scripts take their style numbers from talvik_rc.h, the programs from the platform
# headers. This writes a table pairing every constant the two share (BS_AUTOCHECKBOX with
# kBsAutoCheckBox: the same letters, case and underscores aside) so a test can check they agree.
file(STRINGS ${RC_HEADER} rc_lines REGEX "^#define [A-Z][A-Z0-9_]* ")
set(rc_names "")
foreach(line IN LISTS rc_lines)
  string(REGEX REPLACE "^#define ([A-Z][A-Z0-9_]*) .*" "\\1" name "${line}")
  # Only numbers: the class names are texts, and IDC_STATIC has no platform twin.
  if(name MATCHES "^(WS|DS|BS|SS|ES|CBS|LBS|SBS|UDS|TCS|PBS)_|^ID[A-Z]+$")
    string(REPLACE "_" "" folded "${name}")
    string(TOLOWER "${folded}" folded)
    set(rc_${folded} ${name})
    list(APPEND rc_names ${folded})
  endif()
endforeach()

file(GLOB headers ${PLATFORM_DIR}/*.h)
set(rows "")
foreach(header IN LISTS headers)
  file(STRINGS ${header} lines REGEX "constexpr [A-Za-z0-9_:]+ k[A-Z][A-Za-z0-9]* =")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*constexpr [A-Za-z0-9_:]+ k([A-Z][A-Za-z0-9]*) =.*" "\\1" name "${line}")
    string(TOLOWER "${name}" folded)
    if(DEFINED rc_${folded})
      set(define ${rc_${folded}})
      string(APPEND rows "    {\"${define}\", static_cast<std::int64_t>(${define}), static_cast<std::int64_t>(platform::k${name})},\n")
    endif()
  endforeach()
endforeach()

file(WRITE ${OUTPUT}.new "// Written by tools/rc/pair_style_constants.cmake.\n#pragma once\n#include <cstdint>\n\nstruct StylePair {\n    const char* name;\n    std::int64_t script;\n    std::int64_t platform;\n};\n\ninline constexpr StylePair kStylePairs[] = {\n${rows}};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
