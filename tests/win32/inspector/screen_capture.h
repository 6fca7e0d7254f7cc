#pragma once
// The whole screen as a 24-bit BMP file, for a person to look at what a test saw.
#include <string>

namespace inspector {

bool captureScreen(const std::wstring& path);

}  // namespace inspector
