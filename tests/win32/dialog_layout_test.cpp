// The differential check of the dialogs: every dialog template of Codewick made by the desktop's
// dialog manager (Wine's, on the handheld machine's screen and resolution) and by the
// simulation's, compared control by control. Each difference is a fault of the simulation to
// mend, or one of the documented differences between the handheld's shell and a desktop.
#include <iostream>

#include "codewick/resources/codewick_resources.h"
#include "tests/win32/support/dialog_layout.h"
#include "tests/win32/support/wine_test.h"

namespace talvik::wine {
namespace {

class DialogLayoutTest : public WineTest {};

TEST_F(DialogLayoutTest, CodewicksDialogsAreLaidOutAsTheDesktopLaysThemOut) {
    for (const platform::DialogTemplate& dialog : codewick::kCodewickResources.dialogs) {
        ASSERT_TRUE(dialog.id.isOrdinal);
        const std::uint16_t id = dialog.id.ordinal;
        SCOPED_TRACE(id);
        const auto shown = inspector().call(
            {"show-dialog", "C:\\Program Files\\Codewick\\Codewick.exe", std::to_string(id)});
        ASSERT_EQ(shown.code, 0);
        const nlohmann::json simulated = simulatedDialog(codewick::kCodewickResources, id, false);
        ASSERT_TRUE(simulated.is_object());
        const LayoutDifferences differences =
            compareLayouts(layoutOf(shown.json), layoutOf(simulated), dialog, kHandheldDpi);
        for (const std::string& line : differences.documented) {
            std::cout << "dialog " << id << ": documented: " << line << "\n";
        }
        for (const std::string& line : differences.unexpected) {
            std::cout << "dialog " << id << ": DIFFERENT: " << line << "\n";
        }
        EXPECT_TRUE(differences.unexpected.empty());
    }
}

}  // namespace
}  // namespace talvik::wine
