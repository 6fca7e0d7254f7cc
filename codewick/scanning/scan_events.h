#pragma once
// The named events of scanning. Each side creates an event by name as an automatically
// resetting event, not signalled at creation, which opens it when it already exists; so
// whichever side comes first creates it.
namespace codewick::scanning {

// In, from Pressling: the scan button was pressed.
inline constexpr char16_t kPresslingEventName[] = u"PresslingEvent";
// Internal: the shut-down ends the scan thread.
inline constexpr char16_t kKillScanThreadName[] = u"KillScanThread";
// Out, for other applications: a scan starts; a scan ended, with 1 (good read) or 2 (failed) as
// the event's data value.
inline constexpr char16_t kBeginScanEventName[] = u"BarcodeBeginScan";
inline constexpr char16_t kEndScanEventName[] = u"BarcodeEndScan";

inline constexpr unsigned kEndScanGood = 1;
inline constexpr unsigned kEndScanFailed = 2;

}  // namespace codewick::scanning
