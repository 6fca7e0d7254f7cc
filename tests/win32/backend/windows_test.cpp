// The backend's windows and dialogs on the desktop's window manager: procedures get their
// context and the platform's records, default processing gets the desktop's, dialogs come from
// templates through the dialog manager, both by name and from a template record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/sim/ui/sample/resource.h"
#include "tests/win32/backend/test_system.h"

namespace win32 {
namespace {

// These tests drive the backend through its public window interface and let callbacks write what
// they receive into a record owned by the test. The record's address travels as the context
// pointer, so the callbacks need no globals beyond the one System reached here. Window tests share
// a fixture that registers a class before the body and unregisters it afterwards, so a body
// destroys its window before it ends. Dialog tests need no class and make their own record.
platform::Windows& windows() {
    return testing::testSystem().windows();
}

// What a window procedure saw.
struct Seen {
    std::vector<std::uint32_t> messages;
    // A copy of the creation record. The name and class pointers inside it are good only during
    // the message, so their text is kept in the two strings that follow.
    platform::CreateStruct create;
    std::u16string createName;
    std::u16string createClass;
    // Each position change overwrites this, so it holds the latest one.
    platform::WindowPos changed;
    bool passCreateOn = true;
};

// Notes every message before handling it, then passes it to default processing, without which the
// window would get neither its title nor its ordinary behaviour.
platform::LResult recordingProc(void* context, platform::Hwnd window, std::uint32_t message,
                                platform::WParam wParam, platform::LParam lParam) {
    auto& seen = *static_cast<Seen*>(context);
    seen.messages.push_back(message);
    if (message == platform::kWmNcCreate) {
        seen.create = *reinterpret_cast<const platform::CreateStruct*>(lParam);
        // A null name is recorded as empty, because a string cannot be assigned from a null
        // pointer.
        seen.createName = seen.create.name != nullptr ? seen.create.name : u"";
        seen.createClass = seen.create.className != nullptr ? seen.create.className : u"";
        if (!seen.passCreateOn) {
            return 1;
        }
    }
    if (message == platform::kWmWindowPosChanged) {
        seen.changed = *reinterpret_cast<const platform::WindowPos*>(lParam);
    }
    return windows().defWindowProc(window, message, wParam, lParam);
}

class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::WindowClass windowClass;
        windowClass.procedure = &recordingProc;
        // The class keeps the address of this fixture's record. GoogleTest builds a new fixture
        // for each test, so the class has to be registered anew each time.
        windowClass.context = &seen;
        windowClass.className = u"TalvikTestWindow";
        windowClass.background = testing::testSystem().gdi().getStockBrush(platform::kWhiteBrush);
        ASSERT_NE(windows().registerClass(windowClass), 0);
    }
    void TearDown() override {
        // Windows refuses to unregister a class that still has windows, so this also fails when a
        // test leaves one behind.
        EXPECT_TRUE(windows().unregisterClass(u"TalvikTestWindow", platform::kOwnModule));
    }

    Seen seen;
};

TEST_F(WindowsTest, AClassProcedureGetsItsContextAndTheCreationRecordAsThePlatformsOwn) {
    int parameter = 0;
    const platform::Hwnd window = windows().createWindowEx(
        platform::kWsExTopmost, u"TalvikTestWindow", u"A title", platform::kWsPopup, 10, 20, 200,
        100, platform::kNullHwnd, 0, platform::kOwnModule, &parameter);
    ASSERT_TRUE(window.valid());
    // The address itself is compared; the integer's value plays no part.
    EXPECT_EQ(seen.create.createParams, &parameter);
    EXPECT_EQ(seen.create.x, 10);
    EXPECT_EQ(seen.create.y, 20);
    EXPECT_EQ(seen.create.cx, 200);
    EXPECT_EQ(seen.create.cy, 100);
    // Only the requested bit is tested, here and for the extended style, so other bits in the
    // record do not matter.
    EXPECT_EQ(seen.create.style & platform::kWsPopup, platform::kWsPopup);
    EXPECT_EQ(seen.create.exStyle & platform::kWsExTopmost, platform::kWsExTopmost);
    EXPECT_EQ(seen.create.instance, platform::kOwnModule);
    EXPECT_EQ(seen.createName, u"A title");
    EXPECT_EQ(seen.createClass, u"TalvikTestWindow");
    // The default processing of the creation got the desktop's record: the title is set.
    char16_t title[32];
    // The count leaves out the terminator: "A title" is 7 characters.
    EXPECT_EQ(windows().getWindowText(window, title, 32), 7);
    EXPECT_EQ(std::u16string(title), u"A title");

    // Moves reach the procedure as platform position records.
    ASSERT_TRUE(windows().moveWindow(window, 30, 40, 120, 60, false));
    EXPECT_EQ(seen.changed.hwnd, window);
    EXPECT_EQ(seen.changed.x, 30);
    EXPECT_EQ(seen.changed.cy, 60);
    platform::Rect rect;
    ASSERT_TRUE(windows().getWindowRect(window, &rect));
    // Position and size become edges: 30 + 120 = 150 on the right, 40 + 60 = 100 at the bottom.
    EXPECT_EQ(rect, (platform::Rect{30, 40, 150, 100}));
    EXPECT_TRUE(windows().destroyWindow(window));
    EXPECT_FALSE(windows().isWindow(window));
}

TEST_F(WindowsTest, QueuedMessagesCarryThePlatformsWindowValue) {
    const platform::Hwnd window =
        windows().createWindowEx(0, u"TalvikTestWindow", u"", platform::kWsPopup, 0, 0, 10, 10,
                                 platform::kNullHwnd, 0, platform::kOwnModule, nullptr);
    ASSERT_TRUE(window.valid());
    // The negative value shows that the sign survives the queue.
    ASSERT_TRUE(windows().postMessage(window, platform::kWmApp + 7, 1234, -5));
    platform::Msg msg;
    // Equal lower and upper bounds pick out just this message and leave others queued. Peeking
    // does not wait, but the post has already succeeded.
    ASSERT_TRUE(windows().peekMessage(&msg, window, platform::kWmApp + 7, platform::kWmApp + 7,
                                      platform::kPmRemove));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 1234u);
    EXPECT_EQ(msg.lParam, -5);
    // Creation has already recorded messages; clearing them lets the size check prove that
    // dispatching made exactly one call.
    seen.messages.clear();
    windows().dispatchMessage(&msg);
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0], platform::kWmApp + 7);
    windows().destroyWindow(window);
}

// A dialog procedure that remembers what it got and ends the dialog once it is up.
struct DialogSeen {
    platform::LParam initParam = 0;
    platform::Hwnd dialog;
    std::vector<int> controlIds;
    std::vector<platform::Rect> controlRects;
    platform::LParam user = 0;
};

// Does all its work in the initialisation message and returns 0 for others, leaving them to the
// dialog manager.
std::intptr_t closingProc(void* context, platform::Hwnd dialog, std::uint32_t message,
                          platform::WParam, platform::LParam lParam) {
    auto& seen = *static_cast<DialogSeen*>(context);
    if (message != platform::kWmInitDialog) {
        return 0;
    }
    seen.initParam = lParam;
    seen.dialog = dialog;
    // Walks the children in sibling order until no valid window follows. This must happen now,
    // since the controls are gone once the modal call returns.
    for (platform::Hwnd c = windows().getWindow(dialog, platform::kGwChild); c.valid();
         c = windows().getWindow(c, platform::kGwHwndNext)) {
        seen.controlIds.push_back(windows().getDlgCtrlId(c));
        platform::Rect r;
        windows().getWindowRect(c, &r);
        seen.controlRects.push_back(r);
    }
    windows().setWindowLong(dialog, platform::kDwlUser, 0x5A5A5A5A);
    seen.user = windows().getWindowLong(dialog, platform::kDwlUser);
    // This only marks the dialog as finished. The procedure still runs to its return, and 77 then
    // becomes the result of the modal call.
    windows().endDialog(dialog, 77);
    return 1;
}

TEST(DialogsTest, AModalDialogFromATemplateGetsItsContextAndInitialisationValue) {
    DialogSeen seen;
    const std::intptr_t result = windows().dialogBoxParam(
        platform::kOwnModule, IDD_SAMPLE, platform::kNullHwnd, &closingProc, &seen, 0x1234);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(seen.initParam, 0x1234);
    EXPECT_EQ(seen.user, 0x5A5A5A5A);
    EXPECT_EQ(seen.controlIds.size(), 16u);
    EXPECT_FALSE(windows().isWindow(seen.dialog));
}

TEST(DialogsTest, ADialogFromATemplateRecordIsTheDialogOfTheResource) {
    DialogSeen byName;
    windows().dialogBoxParam(platform::kOwnModule, IDD_SAMPLE, platform::kNullHwnd, &closingProc,
                             &byName, 0);
    const platform::DialogTemplate* record =
        testing::testSystem().resources().findDialog(platform::kOwnModule, IDD_SAMPLE);
    // Fatal, because the record is dereferenced below.
    ASSERT_NE(record, nullptr);
    DialogSeen byRecord;
    EXPECT_EQ(windows().dialogBoxIndirectParam(platform::kOwnModule, *record, platform::kNullHwnd,
                                               &closingProc, &byRecord, 9),
              77);
    EXPECT_EQ(byRecord.initParam, 9);
    EXPECT_EQ(byRecord.controlIds, byName.controlIds);
    // These are screen rectangles, so both dialogs must also have opened at the same place.
    EXPECT_EQ(byRecord.controlRects, byName.controlRects);
}

TEST(DialogsTest, AModelessDialogLivesUntilItIsDestroyed) {
    DialogSeen seen;
    // The modeless dialog is not ended by endDialog of a modal loop: it stays until destroyed.
    const platform::Hwnd dialog = windows().createDialogParam(
        platform::kOwnModule, IDD_PICTURE, platform::kNullHwnd,
        [](void* context, platform::Hwnd d, std::uint32_t message, platform::WParam,
           platform::LParam lParam) -> std::intptr_t {
            if (message == platform::kWmInitDialog) {
                static_cast<DialogSeen*>(context)->initParam = lParam;
                static_cast<DialogSeen*>(context)->dialog = d;
                return 1;
            }
            return 0;
        },
        &seen, 42);
    ASSERT_TRUE(dialog.valid());
    // The handle seen during initialisation must be the one the creating call returns.
    EXPECT_EQ(seen.dialog, dialog);
    EXPECT_EQ(seen.initParam, 42);
    EXPECT_TRUE(windows().getDlgItem(dialog, IDC_PICTURE).valid());
    EXPECT_TRUE(windows().destroyWindow(dialog));
    EXPECT_FALSE(windows().isWindow(dialog));
    // A template that is not there makes no dialog.
    EXPECT_FALSE(windows()
                     .createDialogParam(
                         platform::kOwnModule, 4242, platform::kNullHwnd,
                         [](void*, platform::Hwnd, std::uint32_t, platform::WParam,
                            platform::LParam) -> std::intptr_t { return 0; },
                         nullptr, 0)
                     .valid());
}

TEST(DialogsTest, FontsGoToTheDesktopAsThePlatformDescribesThem) {
    platform::LogFont font;
    // A negative height asks for character height, not cell height.
    font.lfHeight = -27;
    font.lfWeight = 650;
    const char16_t face[] = u"MS Sans Serif";
    // The end of the array lies past its terminator, so 14 units are copied: 13 characters and the
    // closing zero.
    std::copy(std::begin(face), std::end(face), font.lfFaceName);
    const platform::Hfont made = windows().createFontIndirect(font);
    ASSERT_TRUE(made.valid());
    platform::LogFont read;
    ASSERT_TRUE(windows().getFontInfo(made, &read));
    EXPECT_EQ(read.lfHeight, -27);
    EXPECT_EQ(read.lfWeight, 650);
    EXPECT_EQ(std::u16string(read.lfFaceName), u"MS Sans Serif");
    EXPECT_TRUE(windows().deleteFont(made));
}

}  // namespace
}  // namespace win32
