/*
 * Sorts a handheld path into a kind and builds the matching desktop path in a fixed buffer, all in
 * the constructor. Device names are tested first, since they would otherwise pass as file names.
 */
#include "win32/backend/desktop_path.h"

namespace win32 {

namespace {

bool isLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

}  // namespace

bool DesktopPath::isStreamDevice(const char16_t* path) {
    // The tests run in order and stop at the first mismatch, so a shorter string is not read past
    // its terminator.
    return path != nullptr && isLetter(path[0]) && isLetter(path[1]) && isLetter(path[2]) &&
           path[3] >= u'0' && path[3] <= u'9' && path[4] == u':' && path[5] == u'\0';
}

DesktopPath::DesktopPath(const char16_t* path) {
    if (path == nullptr) {
        return;
    }
    if (isStreamDevice(path)) {
        if (upper(path[0]) == u'C' && upper(path[1]) == u'O' && upper(path[2]) == u'M') {
            // Rebuilt in capitals and without the colon: "com3:" becomes "\\.\COM3".
            const char16_t port[] = {u'\\', u'\\', u'.', u'\\', u'C', u'O', u'M', path[3], u'\0'};
            append(port);
            kind_ = Kind::SerialPort;
        } else {
            kind_ = Kind::MissingDevice;
        }
        return;
    }
    const bool hasDrive = isLetter(path[0]) && path[1] == u':';
    // "docs\a.txt" becomes "\docs\a.txt".
    if (!hasDrive && !isSeparator(path[0]) && !append(u"\\")) {
        kind_ = Kind::TooLong;
        return;
    }
    kind_ = append(path) ? Kind::File : Kind::TooLong;
}

bool DesktopPath::append(const char16_t* text) {
    for (; *text != u'\0'; ++text) {
        // One unit stays reserved for the terminator, so at most 1023 fit.
        if (length_ + 1 >= kCapacity) {
            return false;
        }
        text_[length_++] = static_cast<wchar_t>(*text);
    }
    text_[length_] = L'\0';
    return true;
}

}  // namespace win32
