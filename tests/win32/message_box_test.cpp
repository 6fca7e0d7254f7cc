// The differential check of the message boxes: every box the kit's programs raise (only
// Codewick raises any), with its text, caption and type, shown by the desktop's own message box
// call (Wine's, on the handheld machine's screen and resolution) and by the simulation's, and
// compared: caption, text, buttons, icon, font and size. Each difference is a fault of the
// simulation to mend, or one of the documented differences between the two systems' boxes.
#include <iostream>

#include "platform/windows.h"
#include "tests/win32/support/message_box_layout.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

class MessageBoxTest : public WineTest {};

constexpr std::uint32_t kStartUpBox = platform::kMbOk | platform::kMbSetForeground;

struct RaisedBox {
    const char* where;
    const char* text;
    std::uint32_t type;
};

// Codewick's boxes, as its start-up, its setup sheet and its Profiles page raise them (a
// profile's name stands for each of its kind; the longest where the text varies).
constexpr RaisedBox kRaisedBoxes[] = {
    {"start-up, no pod", "No barcode pod found", kStartUpBox},
    {"start-up, port", "ERROR: could not open COM port to barcode pod", kStartUpBox},
    {"start-up, port settings", "ERROR configuring COM Port.", kStartUpBox},
    {"start-up, engine asleep",
     "The Barcode module is not responding.  Please reboot and try again.  If this continues, "
     "call your service center.",
     kStartUpBox},
    {"start-up, settings file", "ERROR reading file \\Program Files\\Codewick\\LastUser.cfg",
     kStartUpBox},
    {"start-up, engine link", "ERROR communicating with barcode", kStartUpBox},
    {"setup sheet in landscape", "Barcode Setup must be veiwed in Portrait mode.  Rotate Screen?",
     platform::kMbOkCancel},
    {"profile saved over", "Factory Defaults already exists. Overwrite?",
     platform::kMbYesNo | platform::kMbSetForeground},
    {"profile not saved", "Error saving Factory Defaults", kStartUpBox},
    {"profile missing", "Factory Defaults profile does not exist", kStartUpBox},
    {"numbered profile missing", "Profile 4 does not exist", kStartUpBox},
};

TEST_F(MessageBoxTest, TheProgramsMessageBoxesAreShownAsTheDesktopShowsThem) {
    for (const RaisedBox& raised : kRaisedBoxes) {
        SCOPED_TRACE(raised.where);
        const auto shown =
            inspector().call({"message-box", raised.text, "", std::to_string(raised.type)});
        ASSERT_EQ(shown.code, 0);
        const nlohmann::json simulated = simulatedMessageBox(raised.text, "", raised.type);
        ASSERT_TRUE(simulated.is_object());
        const LayoutDifferences differences =
            compareMessageBoxes(messageBoxLayoutOf(shown.json), messageBoxLayoutOf(simulated));
        for (const std::string& line : differences.documented) {
            std::cout << raised.where << ": documented: " << line << "\n";
        }
        for (const std::string& line : differences.unexpected) {
            std::cout << raised.where << ": DIFFERENT: " << line << "\n";
        }
        EXPECT_TRUE(differences.unexpected.empty());
    }
}

}  // namespace
}  // namespace talvik::wine
