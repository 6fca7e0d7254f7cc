// Windows as the programs find and arrange them: finding a running instance by class and title,
// bringing back the window it owns, minimising and restoring, styles, parents and rectangles.
#include "tests/sim/ui/ui_fixture.h"

namespace sim::ui::testing {
namespace {

class WindowTest : public UiFixture {};

TEST_F(WindowTest, ASecondInstanceFindsTheFirstAndBringsBackTheWindowItOwns) {
    Recorder wedge;
    platform::Hwnd first, main, found, missing, childFound;
    start([&](platform::System& system) {
        wedge.system = &system;
        auto& w = system.windows();
        platform::WindowClass wc;
        wc.procedure = platform::onContext<&Recorder::windowProc>;
        wc.context = &wedge;
        wc.className = u"CODEWICK";
        w.registerClass(wc);
        // Hidden, as the wedge window is.
        first = w.createWindowEx(0, u"CODEWICK", u"Codewick", 0, platform::kCwUseDefault, 0,
                                 platform::kCwUseDefault, 0, {}, 0, {}, nullptr);
        main = w.createWindowEx(0, platform::kStaticClass, u"main", platform::kWsVisible, 0, 40,
                                480, 548, first, 0, {}, nullptr);
        w.createWindowEx(0, platform::kStaticClass, u"Codewick", platform::kWsChild, 0, 0, 10, 10,
                         main, 7, {}, nullptr);
        w.showWindow(main, platform::kSwMinimize);
        return static_cast<std::uint32_t>(pump(w));
    });
    settle();
    EXPECT_TRUE(inspect().state(main)->minimised);
    EXPECT_FALSE(inspect().state(main)->onScreen);
    start([&](platform::System& system) {
        auto& w = system.windows();
        found = w.findWindow(u"codewick", u"CODEWICK");
        missing = w.findWindow(u"CODEWICK", u"Other");
        childFound = w.findWindow(platform::kStaticClass, u"Codewick");
        // The platform's way to ask for the most recently active window the window owns.
        w.setForegroundWindow(platform::Hwnd{found.value | 1u});
        return 0u;
    });
    settle();
    EXPECT_EQ(found, first);
    EXPECT_FALSE(missing.valid());
    EXPECT_FALSE(childFound.valid());  // children are not found, only top-level windows
    EXPECT_EQ(inspect().foreground(), main);
    // The handheld's shell brings a minimised window back when it comes to the front.
    EXPECT_FALSE(inspect().state(main)->minimised);
    EXPECT_TRUE(inspect().state(main)->onScreen);
}

TEST_F(WindowTest, StylesRectanglesAndRelationsReadBackAsSet) {
    struct Read {
        platform::LParam styleBefore = 0, styleAfter = 0;
        platform::Rect window, client, childInScreen;
        platform::Hwnd parentOfChild, parentOfPopup, owner;
        char16_t className[20] = {};
    } r;
    start([&](platform::System& system) {
        auto& w = system.windows();
        const platform::Hwnd top = w.createWindowEx(0, platform::kStaticClass, u"",
                                                    platform::kWsPopup | platform::kWsCaption, 10,
                                                    50, 300, 200, {}, 0, {}, nullptr);
        const platform::Hwnd child =
            w.createWindowEx(0, platform::kEditClass, u"", platform::kWsChild, 4, 47, 100, 20, top,
                             1102, {}, nullptr);
        const platform::Hwnd popup = w.createWindowEx(
            0, platform::kStaticClass, u"", platform::kWsPopup, 0, 0, 5, 5, child, 0, {}, nullptr);
        r.styleBefore = w.getWindowLong(top, platform::kGwlStyle);
        w.setWindowLong(top, platform::kGwlStyle, r.styleBefore & ~platform::kWsCaption);
        r.styleAfter = w.getWindowLong(top, platform::kGwlStyle);
        w.getWindowRect(top, &r.window);
        w.getClientRect(top, &r.client);
        w.getWindowRect(child, &r.childInScreen);
        r.parentOfChild = w.getParent(child);
        r.parentOfPopup = w.getParent(popup);
        r.owner = w.getWindow(popup, platform::kGwOwner);
        w.getClassName(child, r.className, 20);
        return r.parentOfPopup == top ? 0u : 1u;
    });
    sim.runUntilIdle(kernel::seconds(1));
    EXPECT_EQ(static_cast<std::uint32_t>(r.styleBefore), platform::kWsPopup | platform::kWsCaption);
    EXPECT_EQ(static_cast<std::uint32_t>(r.styleAfter), platform::kWsPopup);
    // Taking the caption away keeps the window's place and size and gives it all to the client.
    EXPECT_EQ(r.window, (platform::Rect{10, 50, 310, 250}));
    EXPECT_EQ(r.client, (platform::Rect{0, 0, 300, 200}));
    EXPECT_EQ(r.childInScreen, (platform::Rect{14, 97, 114, 117}));
    EXPECT_EQ(r.parentOfChild.value, r.owner.value);  // a pop-up is owned by the top-level window
    EXPECT_EQ(std::u16string(r.className), u"Edit");
}

}  // namespace
}  // namespace sim::ui::testing
