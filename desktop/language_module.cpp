/*
 * Builds the language module's file name by treating the whole command line as the language code.
 * Length and characters are checked before anything is pasted, so a refused code leaves the name
 * empty.
 */
#include "desktop/language_module.h"

#include <string_view>

namespace desktop {

namespace {

constexpr std::u16string_view kPrefix = u"OSString";
constexpr std::u16string_view kSuffix = u".dll";
constexpr std::u16string_view kDefaultCode = u"ENU";

bool plainCharacter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

}  // namespace

bool buildLanguageModuleName(const char16_t* commandLine, ModuleName& name) {
    name[0] = u'\0';
    std::u16string_view code = commandLine != nullptr ? commandLine : u"";
    if (code.empty()) {
        code = kDefaultCode;
    }
    if (code.size() > kMaxLanguageCodeLength) {
        return false;
    }
    for (char16_t c : code) {
        if (!plainCharacter(c)) {
            return false;
        }
    }
    std::size_t at = 0;
    for (std::u16string_view piece : {kPrefix, code, kSuffix}) {
        piece.copy(name + at, piece.size());
        at += piece.size();
    }
    // The copies write no terminator. "DEU" ends at 8 + 3 + 4 = 15; the longest code ends at 20,
    // well within the capacity.
    name[at] = u'\0';
    return true;
}

}  // namespace desktop
