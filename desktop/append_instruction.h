#pragma once
// Extending the update instruction file in the program folder with one line of this run. The
// lines stay in the file: every staging run appends its lines again.
#include <string_view>

#include "platform/system.h"

namespace desktop {

// Appends `line`'s bytes (no terminator) at the end of "QXUpdate.txt" in the program folder.
// True when the move to the end succeeded and the whole line was written. The file must exist: its
// base content comes with the program, and a file made of the appended lines alone is no
// instruction file to stage.
bool appendInstruction(platform::System& system, const char16_t* programFolder,
                       std::string_view line);

}  // namespace desktop
