/*
 * Accepts a version text only when its layout matches exactly. The terminator required at index 5
 * turns "1.1.12" into 0, while "1.2.3" gives 23.
 */
#include "desktop/pic_version.h"

namespace desktop {

namespace {

bool digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::uint32_t parsePicVersion(const char16_t (&text)[kPicVersionChars]) {
    if (text[1] == u'.' && digit(text[2]) && text[3] == u'.' && digit(text[4]) &&
        text[5] == u'\0') {
        return 10u * static_cast<std::uint32_t>(text[2] - u'0') +
               static_cast<std::uint32_t>(text[4] - u'0');
    }
    return 0;
}

}  // namespace desktop
