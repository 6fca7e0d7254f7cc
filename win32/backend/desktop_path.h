#pragma once
// A handheld path as the desktop takes it. The handheld has no drives and no current folder:
// every path is absolute from its one root "\", and one without a leading backslash means the
// same from the root. On the desktop "\..." is the root of the current drive; paths with a
// drive ("C:\...") or a network share pass unchanged, and a path without a backslash in front
// gets one.
//
// Stream devices ("COM3:", "PWB1:": three letters, a digit, a colon) are not files: the
// desktop's serial ports open as its ports ("\\.\COM3"); the handheld's other devices do not
// exist on a desktop (see files_service.h).
#include <cstddef>

namespace win32 {

class DesktopPath {
public:
    enum class Kind { File, SerialPort, MissingDevice, TooLong, Null };

    explicit DesktopPath(const char16_t* path);
    DesktopPath(const DesktopPath&) = delete;
    DesktopPath& operator=(const DesktopPath&) = delete;

    Kind kind() const { return kind_; }
    // The path to give the desktop's calls (File and SerialPort only).
    const wchar_t* get() const { return text_; }

    static bool isStreamDevice(const char16_t* path);

private:
    static constexpr std::size_t kCapacity = 1024;
    bool append(const char16_t* text);

    Kind kind_ = Kind::Null;
    wchar_t text_[kCapacity] = {};
    std::size_t length_ = 0;
};

}  // namespace win32
