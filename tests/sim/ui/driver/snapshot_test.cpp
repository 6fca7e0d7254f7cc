// Screen snapshots: every window and control with its state as JSON, the same for the same
// screen, with surfaces as PNG that decode to the pixels on screen; the whole screen as PNG.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>


#include "sim/ui/driver/base64.h"
#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/driver/screen_image.h"
#include "sim/ui/driver/screen_snapshot.h"
#include "tests/sim/ui/driver/operator_rig.h"
#include "tests/support/temp_folder.h"

namespace sim::ui::testing {
namespace {

// Each test brings a program's window up through the rig, takes a snapshot with `op` or
// ScreenSnapshot, and checks the JSON against the live window, the operator's own reading or fixed
// values. Images are checked by decoding their PNG back into a surface and comparing pixels.
// Programs run during settle(), so a test settles after an action and before it reads the screen.
class SnapshotTest : public OperatorRig {
protected:

    std::string file(const std::string& name) {
        return (folder_ / name).string();
    }
    // Opened as binary so the bytes reach the JSON parser unchanged. A file that does not open
    // gives an empty string here, not an error.
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Searches depth first, a control before its own children. The result points into `window`, so
    // the snapshot must outlive it. Each control visited needs a "controls" array, even an empty
    // one, because reading an absent key of a const JSON value is not allowed.
    static const SnapshotJson* controlById(const SnapshotJson& window, std::uint32_t id) {
        for (const SnapshotJson& c : window["controls"]) {
            if (c["id"] == id) {
                return &c;
            }
            if (const SnapshotJson* deeper = controlById(c, id)) {
                return deeper;
            }
        }
        return nullptr;
    }
    // Uses EXPECT rather than ASSERT because ASSERT can only return from a void function. After a
    // failed decode the caller gets a default Surface, so the test goes on with the failure
    // already recorded.
    static gdi::Surface decodeEmbedded(const SnapshotJson& image) {
        std::vector<std::uint8_t> png;
        EXPECT_TRUE(Base64::decode(image["png"].get<std::string>(), png));
        auto surface = gdi::PngCodec::decode(png);
        EXPECT_TRUE(surface) << surface.error();
        return surface ? *std::move(surface) : gdi::Surface();
    }
    // Sizes are compared first: std::equal takes no end for `b` and would read past it if `b` had
    // fewer pixels. Equal counts would not be enough either, since 2 by 3 and 3 by 2 both hold six
    // pixels.
    static bool samePixels(const gdi::Surface& a, const gdi::Surface& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
    }

private:
    talvik::testing::TempFolder folder_{"snapshot"};
};

TEST_F(SnapshotTest, HoldsEveryControlOfTheDrivenDialogWithItsState) {
    const platform::Hwnd dialog = openSample();
    ASSERT_TRUE(op.click(IDC_CHECK).ok());
    ASSERT_TRUE(op.choose(IDC_LIST, 1).ok());
    ASSERT_TRUE(op.tab(IDC_TABS, 2).ok());
    // Apply asks a question in a message box. The first settle() lets the box come up so that
    // there is something to answer, and the second lets the program act on the answer before the
    // snapshot is taken.
    ASSERT_TRUE(op.click(IDC_APPLY).ok());
    settle();
    ASSERT_TRUE(op.answer("yes").ok());
    settle();

    const SnapshotJson snap = op.snapshot();
    EXPECT_EQ(snap["machine"], sim.handheld().name());
    EXPECT_EQ(snap["screen"]["width"], 480);
    EXPECT_EQ(snap["screen"]["height"], 640);
    EXPECT_EQ(snap["foreground"], dialog.value);
    // The dialog is expected first in the window list. "foreground" has two forms: a window handle
    // at the top of the snapshot, a bool inside each window checked here.
    const SnapshotJson& top = snap["windows"][0];
    EXPECT_EQ(top["handle"], dialog.value);
    EXPECT_EQ(top["kind"], "dialog");
    EXPECT_EQ(top["text"], "Barcode Setup");
    EXPECT_EQ(top["topmost"], true);
    EXPECT_EQ(top["foreground"], true);
    EXPECT_EQ(top["titleButton"], "done");
    EXPECT_EQ(top["font"]["face"], "MS Sans Serif");

    struct Expect {
        std::uint32_t id;
        const char* kind;
        const char* text;
    };
    // Controls without a caption are expected with an empty text, not without the key. The line
    // break in the two-line button stays a plain \n.
    const Expect every[] = {
        {IDC_APPLY, "button", "Apply"},
        {IDC_TWO_LINES, "button", "Power Down Barcode\nand Exit"},
        {IDC_CHECK, "checkbox", "Beep On"},
        {IDC_RADIO_SCAN, "radio", "Scan"},
        {IDC_RADIO_AIM, "radio", "Aim"},
        {IDC_MODE_GROUP, "groupbox", "Mode"},
        {IDC_LEFT_TEXT, "static", "Left"},
        {IDC_RIGHT_TEXT, "static", "Firmware Version:"},
        {IDC_CENTRE_TEXT, "static", "Powering on barcode module..."},
        {IDC_PICTURE, "bitmap", ""},
        {IDC_ICON, "icon", ""},
        {IDC_STATUS, "edit", "Settings Updated."},
        {IDC_LIST, "combobox", ""},
        {IDC_UPDOWN, "updown", ""},
        {IDC_TABS, "tab", ""},
        {IDC_PROGRESS, "progress", ""},
    };
    for (const Expect& e : every) {
        const SnapshotJson* c = controlById(top, e.id);
        // ASSERT, because the pointer is dereferenced on the next lines; the id in the message
        // tells which row of the table failed.
        ASSERT_NE(c, nullptr) << e.id;
        EXPECT_EQ((*c)["kind"], e.kind) << e.id;
        EXPECT_EQ((*c)["text"], e.text) << e.id;
        EXPECT_EQ((*c)["parent"], dialog.value) << e.id;
        EXPECT_EQ((*c)["font"]["face"], "MS Sans Serif") << e.id;
        ASSERT_TRUE(c->contains("state")) << e.id;
        const auto s = op.control(e.id);
        EXPECT_EQ((*c)["rect"]["left"], s->rect.left) << e.id;
        EXPECT_EQ((*c)["rect"]["bottom"], s->rect.bottom) << e.id;
    }
    EXPECT_EQ((*controlById(top, IDC_CHECK))["state"]["check"], 1);
    EXPECT_EQ((*controlById(top, IDC_RADIO_AIM))["state"]["check"], 0);
    EXPECT_EQ((*controlById(top, IDC_LIST))["state"]["selection"], 1);
    EXPECT_EQ((*controlById(top, IDC_LIST))["state"]["items"],
              SnapshotJson::array({"Low", "Medium", "High"}));
    EXPECT_EQ((*controlById(top, IDC_TABS))["state"]["selection"], 2);
    // The range is reported as the control holds it, with the minimum above the maximum; 100 to 0
    // must not be swapped into order.
    EXPECT_EQ((*controlById(top, IDC_UPDOWN))["state"]["rangeMin"], 100);
    EXPECT_EQ((*controlById(top, IDC_UPDOWN))["state"]["rangeMax"], 0);
    EXPECT_EQ((*controlById(top, IDC_STATUS))["state"]["readOnly"], true);
    EXPECT_EQ((*controlById(top, IDC_PICTURE))["state"]["imageResource"], 137);
    // Hidden and disabled controls are still listed and only carry the flag, so a reader can tell
    // "not visible" from "not there".
    EXPECT_EQ((*controlById(top, IDC_LEFT_TEXT))["visible"], false);
    EXPECT_EQ((*controlById(top, IDC_TWO_LINES))["enabled"], false);
    EXPECT_EQ((*controlById(top, IDC_APPLY))["enabled"], true);

    // The box was answered before the snapshot, yet it is still listed, together with the answer
    // it got.
    ASSERT_EQ(snap["messageBoxes"].size(), 1u);
    EXPECT_EQ(snap["messageBoxes"][0]["text"], "Apply the settings?");
    EXPECT_EQ(snap["messageBoxes"][0]["answer"], platform::kIdYes);

    // The same screen gives the same text.
    EXPECT_EQ(ScreenSnapshot::text(snap), ScreenSnapshot::text(op.snapshot()));
}

TEST_F(SnapshotTest, SurfacesAndTheWholeScreenRoundTripTheirPixels) {
    const platform::Hwnd dialog = openSample();
    const SnapshotJson snap = op.snapshot();
    const SnapshotJson& top = snap["windows"][0];
    ASSERT_TRUE(top.contains("surface"));
    // Nothing runs the program after the snapshot, so the live surface still holds the pixels the
    // snapshot recorded.
    Window* w = station(sim.handheld()).windows().find(dialog);
    EXPECT_TRUE(samePixels(decodeEmbedded(top["surface"]), w->surface));
    ASSERT_EQ(top["texts"].size(), 1u);
    EXPECT_EQ(top["texts"][0]["text"], "Ready");
    EXPECT_EQ(top["texts"][0]["rect"]["top"], 300);
    EXPECT_EQ(top["texts"][0]["clippedInk"], 0);

    const gdi::Surface screen = ScreenImage(station(sim.handheld())).compose();
    EXPECT_TRUE(samePixels(decodeEmbedded(snap["screen"]["image"]), screen));
    const std::string path = file("screen.png");
    ASSERT_TRUE(op.saveScreen(path).ok());
    const auto read = gdi::PngCodec::readFile(path);
    ASSERT_TRUE(read) << read.error();
    const gdi::Surface& back = *read;
    EXPECT_TRUE(samePixels(back, screen));

    // The dialog's surface at its client area's place; the desktop where no window is.
    const auto s = op.window(dialog);
    // Surface coordinates become screen coordinates by adding the client rectangle's corner, so
    // the surface's (200, 305) is looked up that far from client.left and client.top.
    EXPECT_EQ(back.pixel(s->client.left + 200, s->client.top + 305), 0xFF0000u);
    EXPECT_EQ(back.pixel(s->client.left + 2, s->client.top + 2), w->surface.pixel(2, 2));
    // Guards the next line: with a left edge of 0 the column beside the window would be -1, off
    // the screen.
    ASSERT_GT(s->rect.left, 0);
    EXPECT_EQ(back.pixel(s->rect.left - 1, s->rect.top + 5), kHandheldTheme.desktop);
}

// Leaving out the whole-screen image must not take the screen's size or the windows' own surfaces
// with it.
TEST_F(SnapshotTest, SurfacesOnlyLeavesTheWholeScreenOut) {
    const platform::Hwnd dialog = openSample();
    const SnapshotJson snap = op.snapshot(SnapshotImages::SurfacesEmbedded);
    EXPECT_FALSE(snap["screen"].contains("image"));
    EXPECT_EQ(snap["screen"]["width"], 480);
    Window* w = station(sim.handheld()).windows().find(dialog);
    EXPECT_TRUE(samePixels(decodeEmbedded(snap["windows"][0]["surface"]), w->surface));
}

TEST_F(SnapshotTest, WritesTheJsonWithImagesBesideIt) {
    openSample();
    const std::string path = file("sample.json");
    const auto written = ScreenSnapshot(station(sim.handheld())).write(path, SnapshotImages::Files);
    ASSERT_TRUE(written) << written.error();
    const SnapshotJson snap = SnapshotJson::parse(read(path));
    // The image name is built from the JSON file's name, sample.json giving sample-screen.png, and
    // holds no folder: it is to be resolved beside the JSON.
    const std::string screenFile = snap["screen"]["image"]["file"];
    EXPECT_EQ(screenFile, "sample-screen.png");
    const auto screen = gdi::PngCodec::readFile(file(screenFile));
    ASSERT_TRUE(screen) << screen.error();
    EXPECT_EQ(screen->width(), 480);
    const SnapshotJson& surface = snap["windows"][0]["surface"];
    const auto dialogSurface = gdi::PngCodec::readFile(file(surface["file"]));
    ASSERT_TRUE(dialogSurface) << dialogSurface.error();
    EXPECT_EQ(dialogSurface->width(), surface["width"]);
    EXPECT_FALSE(surface.contains("png"));

    // A file that cannot be written is an error, not a crash.
    EXPECT_FALSE(op.saveScreen(file("missing/folder/screen.json")).ok());
}

TEST_F(SnapshotTest, AWindowTextThatIsNotValidUtf16StillSnapshots) {
    // Filled in by the program through the captured reference, so it is read only after settle().
    platform::Hwnd window;
    start([&](platform::System& system) {
        // 0xD800 is the first half of a surrogate pair and needs a second half after it; u'B' is
        // not one, so the text is not valid UTF-16.
        const char16_t broken[] = {u'A', 0xD800, u'B', 0};
        window =
            system.windows().createWindowEx(0, platform::kStaticClass, broken, platform::kWsVisible,
                                            0, 40, 100, 20, {}, 0, {}, nullptr);
        return static_cast<std::uint32_t>(pump(system.windows()));
    });
    settle();
    const SnapshotJson snap = op.snapshot(SnapshotImages::None);
    ASSERT_EQ(snap["windows"][0]["handle"], window.value);
    // The lone half becomes U+FFFD, which is EF BF BD in UTF-8, and its neighbours survive. The
    // literal is split because B is a hex digit and would otherwise be read as part of the \xBD
    // escape.
    EXPECT_EQ(snap["windows"][0]["text"],
              "A\xEF\xBF\xBD"
              "B");
    EXPECT_FALSE(ScreenSnapshot::text(snap).empty());
}

TEST(Base64Test, EncodesAndDecodesTheStandardAlphabetWithPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Lengths 0 to 4 cover each amount of padding. The last case reaches the alphabet's final two
    // characters: FB FF splits into the six-bit values 62, 63 and 60, which are '+', '/' and '8',
    // and one '=' fills the group.
    const Case cases[] = {{"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
                          {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xFB\xFF", "+/8="}};
    for (const Case& c : cases) {
        const std::string plain = c.plain;
        const std::vector<std::uint8_t> bytes(plain.begin(), plain.end());
        EXPECT_EQ(Base64::encode(bytes), c.encoded);
        std::vector<std::uint8_t> back;
        ASSERT_TRUE(Base64::decode(c.encoded, back)) << c.encoded;
        EXPECT_EQ(back, bytes);
    }
    std::vector<std::uint8_t> out;
    // In order: a length that is not a multiple of four, one character that cannot fill a byte,
    // data after padding, a character outside the alphabet, and padding at the start.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Z!8=", "=Zg="}) {
        EXPECT_FALSE(Base64::decode(bad, out)) << bad;
    }
}

}  // namespace
}  // namespace sim::ui::testing
