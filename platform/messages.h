#pragma once
// Window messages, command identifiers and notification codes, with the platform's numbers.
//
// A command (kWmCommand) carries the control's id in the low word of its first argument and the
// notification code in the high word, and the control's window in the second argument. A
// notification (kWmNotify) carries a pointer to an NmHdr (or a larger record that starts with
// one); its codes are negative numbers.
#include <cstdint>

namespace platform {

// --- Messages ---
inline constexpr std::uint32_t kWmNull = 0x0000;
inline constexpr std::uint32_t kWmCreate = 0x0001;
inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmMove = 0x0003;
inline constexpr std::uint32_t kWmSize = 0x0005;
inline constexpr std::uint32_t kWmActivate = 0x0006;
inline constexpr std::uint32_t kWmSetFocus = 0x0007;
inline constexpr std::uint32_t kWmKillFocus = 0x0008;
inline constexpr std::uint32_t kWmEnable = 0x000A;
inline constexpr std::uint32_t kWmSetText = 0x000C;
inline constexpr std::uint32_t kWmGetText = 0x000D;
inline constexpr std::uint32_t kWmGetTextLength = 0x000E;
inline constexpr std::uint32_t kWmPaint = 0x000F;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;
inline constexpr std::uint32_t kWmEraseBkgnd = 0x0014;
inline constexpr std::uint32_t kWmShowWindow = 0x0018;
inline constexpr std::uint32_t kWmSettingChange = 0x001A;
inline constexpr std::uint32_t kWmIconEraseBkgnd = 0x0027;
inline constexpr std::uint32_t kWmNextDlgCtl = 0x0028;
inline constexpr std::uint32_t kWmSetFont = 0x0030;
inline constexpr std::uint32_t kWmGetFont = 0x0031;
inline constexpr std::uint32_t kWmQueryDragIcon = 0x0037;
inline constexpr std::uint32_t kWmWindowPosChanging = 0x0046;
inline constexpr std::uint32_t kWmWindowPosChanged = 0x0047;
inline constexpr std::uint32_t kWmNotify = 0x004E;
inline constexpr std::uint32_t kWmGetIcon = 0x007F;
inline constexpr std::uint32_t kWmSetIcon = 0x0080;
inline constexpr std::uint32_t kWmNcCreate = 0x0081;
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;
inline constexpr std::uint32_t kWmGetDlgCode = 0x0087;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmChar = 0x0102;
inline constexpr std::uint32_t kWmInitDialog = 0x0110;
inline constexpr std::uint32_t kWmCommand = 0x0111;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmTimer = 0x0113;
inline constexpr std::uint32_t kWmHScroll = 0x0114;
inline constexpr std::uint32_t kWmVScroll = 0x0115;
// The handheld's gesture message.
inline constexpr std::uint32_t kWmGesture = 0x0119;
inline constexpr std::uint32_t kWmCtlColorMsgBox = 0x0132;
inline constexpr std::uint32_t kWmCtlColorEdit = 0x0133;
inline constexpr std::uint32_t kWmCtlColorListBox = 0x0134;
inline constexpr std::uint32_t kWmCtlColorBtn = 0x0135;
inline constexpr std::uint32_t kWmCtlColorDlg = 0x0136;
inline constexpr std::uint32_t kWmCtlColorScrollBar = 0x0137;
inline constexpr std::uint32_t kWmCtlColorStatic = 0x0138;
inline constexpr std::uint32_t kWmMouseMove = 0x0200;
inline constexpr std::uint32_t kWmLButtonDown = 0x0201;
inline constexpr std::uint32_t kWmLButtonUp = 0x0202;
// The first message number a window class may use for its own messages.
inline constexpr std::uint32_t kWmUser = 0x0400;
// The first message number an application may use between its own windows.
inline constexpr std::uint32_t kWmApp = 0x8000;

// --- Arguments of some messages ---

// kWmActivate, low word of the first argument.
inline constexpr std::uint32_t kWaInactive = 0;
inline constexpr std::uint32_t kWaActive = 1;
inline constexpr std::uint32_t kWaClickActive = 2;

// kWmSize, first argument.
inline constexpr std::uint32_t kSizeRestored = 0;
inline constexpr std::uint32_t kSizeMinimized = 1;
inline constexpr std::uint32_t kSizeMaximized = 2;

// kWmSettingChange, first argument: the notice that follows a screen rotation or a change of
// resolution.
inline constexpr std::uint32_t kSettingChangeReset = 0x3002;
// The work area changed.
inline constexpr std::uint32_t kSpiSetWorkArea = 0x002F;

// kWmVScroll and kWmHScroll, low word of the first argument.
inline constexpr std::uint32_t kSbThumbPosition = 4;
inline constexpr std::uint32_t kSbEndScroll = 8;

// kWmKeyDown: virtual-key codes the dialog keyboard interface reacts to.
inline constexpr std::uint32_t kVkBack = 0x08;
inline constexpr std::uint32_t kVkTab = 0x09;
inline constexpr std::uint32_t kVkReturn = 0x0D;
inline constexpr std::uint32_t kVkEscape = 0x1B;
inline constexpr std::uint32_t kVkSpace = 0x20;

// --- Command identifiers of the standard buttons and message box answers ---
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// --- Notifications through kWmCommand (high word) ---
inline constexpr std::uint16_t kBnClicked = 0;
inline constexpr std::uint16_t kBnSetFocus = 6;
inline constexpr std::uint16_t kBnKillFocus = 7;
inline constexpr std::uint16_t kStnClicked = 0;
inline constexpr std::uint16_t kEnSetFocus = 0x0100;
inline constexpr std::uint16_t kEnKillFocus = 0x0200;
inline constexpr std::uint16_t kEnChange = 0x0300;
inline constexpr std::uint16_t kEnUpdate = 0x0400;
inline constexpr std::uint16_t kCbnSelChange = 1;
inline constexpr std::uint16_t kCbnSetFocus = 3;
inline constexpr std::uint16_t kCbnKillFocus = 4;
inline constexpr std::uint16_t kCbnDropDown = 7;
inline constexpr std::uint16_t kCbnCloseUp = 8;
inline constexpr std::uint16_t kCbnSelEndOk = 9;
inline constexpr std::uint16_t kCbnSelEndCancel = 10;

// --- Notifications through kWmNotify ---
inline constexpr std::int32_t kNmClick = -2;
inline constexpr std::int32_t kTcnSelChange = -551;
inline constexpr std::int32_t kTcnSelChanging = -552;
inline constexpr std::int32_t kUdnDeltaPos = -722;

}  // namespace platform
