#pragma once
// The ids of the texts the installer shows, all taken from the language module except the
// window title, which is the program's own string. The module supplies the wording.
#include <cstdint>

#include "desktop/failure_texts.h"

namespace desktop {

// The program's own resources.
inline constexpr std::uint16_t kDialogTemplateId = 102;
inline constexpr std::uint16_t kIconId = 135;
inline constexpr std::uint32_t kTitleText = 130;

// The language module's button captions.
inline constexpr std::uint32_t kCancelCaption = 216;
inline constexpr std::uint32_t kOkCaption = 217;
inline constexpr std::uint32_t kInstallCaption = 218;

// The language module's status texts.
inline constexpr std::uint32_t kTextWelcome = 3000;
inline constexpr std::uint32_t kTextQuerying = 3001;
inline constexpr std::uint32_t kTextNoCardOldBoot = 3002;
inline constexpr std::uint32_t kTextNoCard = 3003;
inline constexpr std::uint32_t kTextNoSpace = 3004;
inline constexpr std::uint32_t kTextReadOnly = 3005;
inline constexpr std::uint32_t kTextLargeCardOldBoot = 3006;
inline constexpr std::uint32_t kTextConfirm = 3007;
inline constexpr std::uint32_t kTextInstalling = 3008;
inline constexpr std::uint32_t kTextStaged = 3009;
inline constexpr std::uint32_t kTextStagedFiles = 3010;
// 3011 to 3013: failure_texts.h.
// The update files beside the program could not be read; the installer cannot start. A module
// without this text shows kTextDeviceFailed instead.
inline constexpr std::uint32_t kTextFilesMissing = 3014;

// The language module's background picture.
inline constexpr std::uint16_t kBackgroundBitmap = 129;

// The dialog's controls.
inline constexpr int kStatusTextId = 1000;
inline constexpr int kInstallButtonId = 1001;
inline constexpr int kProgressBarId = 1002;

// Every text is loaded into one buffer of this many wide characters, terminator included.
inline constexpr std::size_t kTextCapacity = 512;

}  // namespace desktop
