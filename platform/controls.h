#pragma once
// The built-in control classes: their names, styles, messages and the records some messages
// carry, with the platform's numbers. Every control reports to its parent window: commands
// (kWmCommand) for buttons, statics, edits and combo boxes, notifications (kWmNotify) for tab
// and up-down controls; see platform/messages.h for the codes.
#include <cstdint>

#include "platform/windows.h"

namespace platform {

// --- Class names ---
inline constexpr char16_t kButtonClass[] = u"Button";
inline constexpr char16_t kStaticClass[] = u"Static";
inline constexpr char16_t kEditClass[] = u"Edit";
inline constexpr char16_t kComboBoxClass[] = u"ComboBox";
inline constexpr char16_t kUpDownClass[] = u"msctls_updown32";
inline constexpr char16_t kTabControlClass[] = u"SysTabControl32";
inline constexpr char16_t kProgressClass[] = u"msctls_progress32";

// --- Buttons ---
inline constexpr std::uint32_t kBsPushButton = 0x0000;
inline constexpr std::uint32_t kBsDefPushButton = 0x0001;
inline constexpr std::uint32_t kBsCheckBox = 0x0002;
inline constexpr std::uint32_t kBsAutoCheckBox = 0x0003;
inline constexpr std::uint32_t kBsRadioButton = 0x0004;
inline constexpr std::uint32_t kBsGroupBox = 0x0007;
inline constexpr std::uint32_t kBsAutoRadioButton = 0x0009;
inline constexpr std::uint32_t kBsTypeMask = 0x000F;
inline constexpr std::uint32_t kBsCenter = 0x0300;
inline constexpr std::uint32_t kBsMultiLine = 0x2000;
inline constexpr std::uint32_t kBsNotify = 0x4000;

inline constexpr std::uint32_t kBmGetCheck = 0x00F0;
inline constexpr std::uint32_t kBmSetCheck = 0x00F1;
inline constexpr std::uint32_t kBmGetState = 0x00F2;
inline constexpr std::uint32_t kBmSetState = 0x00F3;
inline constexpr std::uint32_t kBmSetStyle = 0x00F4;
inline constexpr std::uint32_t kBmClick = 0x00F5;

inline constexpr std::uint32_t kBstUnchecked = 0;
inline constexpr std::uint32_t kBstChecked = 1;
inline constexpr std::uint32_t kBstPushed = 0x0004;
inline constexpr std::uint32_t kBstFocus = 0x0008;

// --- Statics ---
inline constexpr std::uint32_t kSsLeft = 0x0000;
inline constexpr std::uint32_t kSsCenter = 0x0001;
inline constexpr std::uint32_t kSsRight = 0x0002;
inline constexpr std::uint32_t kSsIcon = 0x0003;
inline constexpr std::uint32_t kSsBitmap = 0x000E;
inline constexpr std::uint32_t kSsTypeMask = 0x001F;
inline constexpr std::uint32_t kSsNotify = 0x0100;
inline constexpr std::uint32_t kSsCenterImage = 0x0200;

inline constexpr std::uint32_t kStmSetIcon = 0x0170;
inline constexpr std::uint32_t kStmGetIcon = 0x0171;
inline constexpr std::uint32_t kStmSetImage = 0x0172;
inline constexpr std::uint32_t kStmGetImage = 0x0173;
// The image type of kStmSetImage and kStmGetImage.
inline constexpr std::uint32_t kImageBitmap = 0;
inline constexpr std::uint32_t kImageIcon = 1;

// --- Edits ---
inline constexpr std::uint32_t kEsLeft = 0x0000;
inline constexpr std::uint32_t kEsCenter = 0x0001;
inline constexpr std::uint32_t kEsRight = 0x0002;
inline constexpr std::uint32_t kEsMultiLine = 0x0004;
inline constexpr std::uint32_t kEsAutoVScroll = 0x0040;
inline constexpr std::uint32_t kEsAutoHScroll = 0x0080;
inline constexpr std::uint32_t kEsReadOnly = 0x0800;

inline constexpr std::uint32_t kEmGetSel = 0x00B0;
inline constexpr std::uint32_t kEmSetSel = 0x00B1;
inline constexpr std::uint32_t kEmScrollCaret = 0x00B7;
inline constexpr std::uint32_t kEmGetLineCount = 0x00BA;
inline constexpr std::uint32_t kEmReplaceSel = 0x00C2;
inline constexpr std::uint32_t kEmLimitText = 0x00C5;
inline constexpr std::uint32_t kEmSetReadOnly = 0x00CF;

// --- Combo boxes ---
inline constexpr std::uint32_t kCbsSimple = 0x0001;
inline constexpr std::uint32_t kCbsDropDown = 0x0002;
inline constexpr std::uint32_t kCbsDropDownList = 0x0003;
inline constexpr std::uint32_t kCbsSort = 0x0100;

inline constexpr std::uint32_t kCbAddString = 0x0143;
inline constexpr std::uint32_t kCbDeleteString = 0x0144;
inline constexpr std::uint32_t kCbGetCount = 0x0146;
inline constexpr std::uint32_t kCbGetCurSel = 0x0147;
inline constexpr std::uint32_t kCbGetLbText = 0x0148;
inline constexpr std::uint32_t kCbGetLbTextLen = 0x0149;
inline constexpr std::uint32_t kCbInsertString = 0x014A;
inline constexpr std::uint32_t kCbResetContent = 0x014B;
inline constexpr std::uint32_t kCbSetCurSel = 0x014E;
inline constexpr std::uint32_t kCbGetItemData = 0x0150;
inline constexpr std::uint32_t kCbSetItemData = 0x0151;
inline constexpr std::uint32_t kCbGetDroppedState = 0x0157;
inline constexpr std::uint32_t kCbFindStringExact = 0x0158;
// The failure result of the combo box messages, and "no selection".
inline constexpr std::intptr_t kCbErr = -1;

// --- Up-down controls ---
inline constexpr std::uint32_t kUdsWrap = 0x0001;
inline constexpr std::uint32_t kUdsSetBuddyInt = 0x0002;
inline constexpr std::uint32_t kUdsAlignRight = 0x0004;
inline constexpr std::uint32_t kUdsAlignLeft = 0x0008;
inline constexpr std::uint32_t kUdsAutoBuddy = 0x0010;
inline constexpr std::uint32_t kUdsArrowKeys = 0x0020;
inline constexpr std::uint32_t kUdsHorz = 0x0040;

// Ranges pack the upper limit in the low word and the lower limit in the high word.
inline constexpr std::uint32_t kUdmSetRange = 0x0465;
inline constexpr std::uint32_t kUdmGetRange = 0x0466;
inline constexpr std::uint32_t kUdmSetPos = 0x0467;
inline constexpr std::uint32_t kUdmGetPos = 0x0468;
inline constexpr std::uint32_t kUdmSetBuddy = 0x0469;
inline constexpr std::uint32_t kUdmGetBuddy = 0x046A;
inline constexpr std::uint32_t kUdmSetRange32 = 0x046F;
inline constexpr std::uint32_t kUdmGetRange32 = 0x0470;
inline constexpr std::uint32_t kUdmSetPos32 = 0x0471;
inline constexpr std::uint32_t kUdmGetPos32 = 0x0472;

// The record of kUdnDeltaPos: the position now and the change an arrow proposes. The parent
// returns nonzero to refuse the change.
struct NmUpDown {
    NmHdr hdr;
    int iPos = 0;
    int iDelta = 0;
};

// --- Tab controls ---
inline constexpr std::uint32_t kTcsMultiLine = 0x0200;
inline constexpr std::uint32_t kTcsFixedWidth = 0x0400;

inline constexpr std::uint32_t kTcmGetItemCount = 0x1304;
inline constexpr std::uint32_t kTcmDeleteItem = 0x1308;
inline constexpr std::uint32_t kTcmDeleteAllItems = 0x1309;
inline constexpr std::uint32_t kTcmGetItemRect = 0x130A;
inline constexpr std::uint32_t kTcmGetCurSel = 0x130B;
inline constexpr std::uint32_t kTcmSetCurSel = 0x130C;
inline constexpr std::uint32_t kTcmAdjustRect = 0x1328;
inline constexpr std::uint32_t kTcmSetItemSize = 0x1329;
inline constexpr std::uint32_t kTcmSetPadding = 0x132B;
inline constexpr std::uint32_t kTcmSetMinTabWidth = 0x1331;
inline constexpr std::uint32_t kTcmGetItem = 0x133C;
inline constexpr std::uint32_t kTcmSetItem = 0x133D;
inline constexpr std::uint32_t kTcmInsertItem = 0x133E;

// What a TcItem carries.
inline constexpr std::uint32_t kTcifText = 0x0001;
inline constexpr std::uint32_t kTcifImage = 0x0002;
inline constexpr std::uint32_t kTcifParam = 0x0008;

struct TcItem {
    std::uint32_t mask = 0;
    std::uint32_t dwState = 0;
    std::uint32_t dwStateMask = 0;
    // The text to set, or the buffer of cchTextMax characters that kTcmGetItem fills.
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LParam lParam = 0;
};

// --- Progress bars ---
inline constexpr std::uint32_t kPbsSmooth = 0x0001;
inline constexpr std::uint32_t kPbsVertical = 0x0004;

// kPbmSetRange packs the lower limit in the low word and the upper in the high word (16 bits
// each); kPbmSetRange32 takes them as the two arguments. Both return the former range packed
// like kPbmSetRange.
inline constexpr std::uint32_t kPbmSetRange = 0x0401;
inline constexpr std::uint32_t kPbmSetPos = 0x0402;
inline constexpr std::uint32_t kPbmDeltaPos = 0x0403;
inline constexpr std::uint32_t kPbmSetStep = 0x0404;
inline constexpr std::uint32_t kPbmStepIt = 0x0405;
inline constexpr std::uint32_t kPbmSetRange32 = 0x0406;
inline constexpr std::uint32_t kPbmGetRange = 0x0407;
inline constexpr std::uint32_t kPbmGetPos = 0x0408;

}  // namespace platform
