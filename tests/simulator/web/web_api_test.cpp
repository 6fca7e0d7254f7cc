// The interactive simulator's web API over real HTTP on a free loopback port, against a booted
// handheld whose virtual time runs fast so the tests take little real time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codewick/scanning/code_types.h"
#include "kit/kit_programs.h"
#include "sim/machines/process.h"
#include "sim/hw/engine/engine_symbologies.h"
#include "sim/ui/driver/base64.h"
#include "sim/ui/gdi/png_codec.h"
#include "sim/ui/gdi/surface.h"
#include "tests/simulator/web/page_note.h"
#include "tests/simulator/web/web_fixture.h"

namespace {

using nlohmann::json;
using simulator::web::WebServer;

// Helpers for the tests below. onScreen and tap send requests through client_, while listen opens
// a client of its own for the event stream; awaitEvent and awaitNote are listen with a condition.
// Because the two connections are separate, a test can post through client_ from inside a listen
// callback while the stream is still open.
class WebApiTest : public talvik::testing::WebFixture {
protected:
    // The handheld's control of that id that is on screen, as its snapshot gives it (null when
    // there is none).
    json onScreen(int id) {
        // A fresh snapshot is taken at every call, so a returned rect holds for that moment; ask
        // again after anything that may move or hide controls.
        const json snapshot = json::parse(client_->Get("/api/machines/handheld/snapshot")->body);
        // A default json is null, which is what callers test for when no control matched.
        json found;
        // Held in a std::function so that the lambda can call itself through the reference it
        // captures. The walk goes parent first, then children, and does not stop at a match: if an
        // id were on screen twice, the one visited last would be returned.
        std::function<void(const json&)> visit = [&](const json& w) {
            if (w["id"] == id && w["onScreen"].get<bool>()) {
                found = w;
            }
            for (const json& c : w["controls"]) {
                visit(c);
            }
        };
        for (const json& w : snapshot["windows"]) {
            visit(w);
        }
        return found;
    }
    // The point is in the same coordinates as the rects from onScreen. tap(2, 305) sends
    // {"action":"tap","x":2,"y":305}.
    httplib::Result tap(int x, int y) {
        return post("/api/machines/handheld/operator",
                    R"({"action":"tap","x":)" + std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
    }

    // Reads the event stream (from its first kept event, or from now) until `found` holds for
    // an event's type and data, for a few seconds at most; the events seen go to `seen`.
    bool listen(const std::function<bool(const std::string&, const std::string&)>& found,
                std::string* seen, bool fromStart = true) {
        // The Get below does not come back until the listening ends, so it cannot share client_
        // with requests made in the meantime.
        httplib::Client listener("127.0.0.1", server_.port());
        listener.set_read_timeout(3, 0);
        // The read timeout ends a stream that falls silent; this deadline ends one that keeps
        // sending without a match. It is looked at when data arrives, so a call can outlast four
        // seconds: data at 3.9 seconds followed by silence ends it at about 6.9.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        bool met = false;
        std::string buffer;
        httplib::Headers headers;
        // Last-Event-ID is the header a browser sends when it reconnects. With 0 the stream goes
        // back over the events the hub still keeps, so a test may act first and listen afterwards;
        // without it, what was published before the call is not replayed.
        if (fromStart) {
            headers.emplace("Last-Event-ID", "0");
        }
        listener.Get("/api/events", headers, [&](const char* data, std::size_t length) {
            // Returning false makes httplib cancel the request. Get then reports an error even
            // after a match, which is why its result is ignored and the outcome is carried in
            // `met`.
            if (std::chrono::steady_clock::now() > giveUp) {
                return false;
            }
            buffer.append(data, length);
            // A chunk may hold half an event or several, so bytes are gathered and cut at each
            // blank line, and an unfinished tail waits for the next chunk.
            for (std::size_t end; (end = buffer.find("\n\n")) != std::string::npos;) {
                // The first of the two newlines stays with the event, so that its last line ends
                // in one too and field() finds where to stop. For "event: typed\ndata: {}\n\n",
                // end is 21: 22 characters are kept and 23 are erased.
                const std::string event = buffer.substr(0, end + 1);
                buffer.erase(0, end + 2);
                *seen += event;
                // Gives the rest of the line after "name: ", or an empty string when the event has
                // no such line, as with the ": waiting" notes. In "id: 2\nevent: wire\n", "event"
                // is found at 6 and the newline at 17, so 17 - 6 - 5 - 2 = 4 characters are taken:
                // "wire".
                const auto field = [&](const std::string& name) {
                    const auto at = event.find(name + ": ");
                    return at == std::string::npos
                               ? std::string()
                               : event.substr(at + name.size() + 2,
                                              event.find('\n', at) - at - name.size() - 2);
                };
                // Called once for each complete event in stream order, including those of other
                // types and those with both fields empty, so conditions may build up state but
                // must check the type first. Events left in the buffer after a match are dropped.
                if (found(field("event"), field("data"))) {
                    met = true;
                    return false;
                }
            }
            return true;
        });
        return met;
    }
    // `text` is looked for in the raw data, not in parsed JSON, so it must have the server's own
    // key order and spacing.
    bool awaitEvent(const std::string& type, const std::string& text, std::string* seen) {
        return listen(
            [&](const std::string& got, const std::string& data) {
                return got == type && data.find(text) != std::string::npos;
            },
            seen);
    }
    // Until the note, as the page rebuilds it from the typed events, holds `text`.
    bool awaitNote(const std::string& text, std::string* seen) {
        // Starts empty on every call: the note whole that opens the stream brings it up to date,
        // whatever was typed before. The condition's order matters, since apply must run on each
        // typed event before the text is searched; a change that does not apply counts as no
        // match.
        talvik::testing::PageNote note;
        return listen(
            [&](const std::string& type, const std::string& data) {
                return type == "typed" && note.apply(data) &&
                       note.text.find(text) != std::string::npos;
            },
            seen);
    }
};

// The handheld and the PC are asked for the same things by the same paths; the exact screen size
// is checked for the handheld alone.
TEST_F(WebApiTest, SnapshotsAndScreensOfBothMachines) {
    for (const char* machine : {"handheld", "pc"}) {
        auto snapshot =
            client_->Get((std::string("/api/machines/") + machine + "/snapshot").c_str());
        ASSERT_TRUE(snapshot) << machine;
        EXPECT_EQ(snapshot->status, 200);
        const json parsed = json::parse(snapshot->body);
        EXPECT_EQ(parsed["machine"], machine);
        EXPECT_TRUE(parsed["screen"].contains("width"));

        auto png = client_->Get((std::string("/api/machines/") + machine + "/screen.png").c_str());
        ASSERT_TRUE(png);
        EXPECT_EQ(png->status, 200);
        EXPECT_EQ(png->get_header_value("Content-Type"), "image/png");
        // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the three
        // characters from index 1.
        EXPECT_EQ(png->body.substr(1, 3), "PNG");
    }
    const json handheld = json::parse(client_->Get("/api/machines/handheld/snapshot")->body);
    EXPECT_EQ(handheld["screen"]["width"], 480);
    EXPECT_EQ(handheld["screen"]["height"], 640);
}

// The barcode has to be in front of the reader before the key is pressed. The stream is waited on
// before the notes are fetched, so the text has arrived by the time it is looked for there.
TEST_F(WebApiTest, PresentedBarcodeAndScanKeyTypeTheText) {
    auto presented = post("/api/handheld/barcode", R"({"codeType":3,"data":"TALVIK-0042"})");
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->status, 200) << presented->body;
    auto pressed = post("/api/handheld/keys/0/press", "{}");
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->status, 200) << pressed->body;

    std::string seen;
    EXPECT_TRUE(awaitNote("TALVIK-0042", &seen)) << seen;
    const json notes = json::parse(client_->Get("/api/handheld/notes")->body);
    EXPECT_NE(notes["text"].get<std::string>().find("TALVIK-0042"), std::string::npos);
    EXPECT_EQ(notes["length"], notes["text"].get<std::string>().size());
    EXPECT_NE(client_->Get("/api/handheld/wire")->body.find("E>"), std::string::npos);
}

// What can be presented is the engine's table, not the handheld's: a code type Codewick has no
// name for reaches it all the same.
TEST_F(WebApiTest, CodeTypesAreTheEnginesAndOneCodewickDoesNotNameIsPresented) {
    // The list must be as long as the engine's table, so that a symbology added there without
    // reaching the API fails here.
    const json types = json::parse(client_->Get("/api/code-types")->body)["codeTypes"];
    ASSERT_EQ(types.size(), sim::hw::symbologies().size());
    const auto hanXin = std::find_if(types.begin(), types.end(),
                                     [](const json& type) { return type["code"] == 0xB7; });
    ASSERT_NE(hanXin, types.end());
    EXPECT_EQ((*hanXin)["name"], "Han Xin");
    // A precondition of the test: if Codewick gains a name for this type, it no longer shows the
    // unnamed case and another code has to be chosen.
    ASSERT_EQ(codewick::scanning::codeTypeName(0xB7), nullptr);

    // 183 is 0xB7 in decimal, since JSON has no hexadecimal numbers: 11 * 16 + 7.
    auto presented = post("/api/handheld/barcode", R"({"codeType":183,"data":"HX-1"})");
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->status, 200) << presented->body;
    ASSERT_EQ(post("/api/handheld/keys/0/press", "{}")->status, 200);
    std::string seen;
    EXPECT_TRUE(awaitNote("HX-1", &seen)) << seen;
}

// The page's keys go to the machine whose screen has them: Escape on the PC ends the installer.
TEST_F(WebApiTest, AKeyOnThePcReachesItsWindowWithTheFocus) {
    // Each reading is one request; the paced simulation moves on between them.
    const auto pcWindows = [&] {
        return json::parse(client_->Get("/api/machines/pc/snapshot")->body)["windows"].size();
    };
    // Polls without sleeping until the PC has windows, or has none, as wanted. The 2000 rounds
    // keep a simulation that never gets there from hanging the test; the returned value comes from
    // one more reading after the loop.
    const auto readUntil = [&](bool windowsWanted) {
        for (int i = 0; i < 2000 && (pcWindows() > 0) != windowsWanted; ++i) {
        }
        return (pcWindows() > 0) == windowsWanted;
    };
    // The installer's window must be up before the key is sent, or there would be no window to
    // take it and the later wait for no windows would prove nothing.
    ASSERT_EQ(post("/api/pc/desktop", "{}")->status, 200);
    ASSERT_TRUE(readUntil(true));
    // Virtual key 27 is Escape.
    auto key = post("/api/machines/pc/operator", R"({"action":"key","virtualKey":27})");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->status, 200) << key->body;
    EXPECT_TRUE(readUntil(false));
}

// The first frame of each screen is told of with its version and the area it covers: all of it.
TEST_F(WebApiTest, EventStreamTellsOfTheScreens) {
    // awaitEvent goes back over the kept events, so a first frame published before this test began
    // to listen is still found.
    std::string seen;
    EXPECT_TRUE(awaitEvent("screen", R"("machine":"handheld","version":1,"x":0,"y":0,"width":480,"height":640)", &seen)) << seen;
}

// A simulation with nothing to do sends no screen event: the screens are told of once, and then
// not again while nothing on them changes, however long the page listens.
TEST_F(WebApiTest, AnIdleSimulationSendsNoScreenEvent) {
    // The length of the watch is measured on the simulation's clock, so it covers the same virtual
    // span however fast the host runs.
    const auto virtualNow = [&] {
        return json::parse(client_->Get("/api/devices")->body)["time"].get<std::uint64_t>();
    };
    const std::uint64_t from = virtualNow();
    int screens = 0;
    std::string seen;
    // This test reads the hub directly instead of through HTTP. next() moves the cursor past each
    // event it returns, so no event is counted twice.
    std::uint64_t cursor = 0;
    // Thirty virtual seconds: at the test's pace, some sixty looks at the screens.
    while (virtualNow() < from + 30'000) {
        // An empty result means that nothing came within the wait; the loop goes on, because
        // virtual time decides when it ends.
        if (auto event = events_.next(cursor, 200); event && event->type == "screen") {
            ++screens;
            seen += event->json + "\n";
        }
    }
    // The loop above takes at most one event per round, so some may still be unread when the time
    // is up. These are drained without waiting, and late screen events are counted as well.
    while (auto event = events_.next(cursor, 0)) {
        screens += event->type == "screen" ? 1 : 0;
    }
    EXPECT_EQ(screens, 2) << seen;  // the first frame of each machine, no more
}

// A tap at a point goes through the operator to the control there; the screen event that
// follows covers only the area that changed, and the frame since the page's one is that area.
TEST_F(WebApiTest, TapsActAndFramesCarryOnlyWhatChanged) {
    // Asking for the frame since version 0 gives the whole screen, and its version is the baseline
    // for the changes that follow.
    const json before = json::parse(client_->Get("/api/machines/handheld/frame/0")->body);
    const std::uint64_t shown = before["version"];
    EXPECT_TRUE(before["whole"].get<bool>());
    ASSERT_TRUE(before.contains("png"));

    // The points to tap are worked out from this button's rect, so they follow it if the window is
    // laid out elsewhere; they still depend on what lies around it.
    const json exit = onScreen(1052);
    ASSERT_FALSE(exit.is_null());
    const json& at = exit["rect"];
    // A tap beside the exit button, on the main window's background: nothing happens...
    auto missed = tap(2, at["top"].get<int>() + 5);
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->status, 200) << missed->body;
    // ... a tap on "Barcode Setup" (above the exit button) opens the setup sheet.
    auto tapped = tap((at["left"].get<int>() + at["right"].get<int>()) / 2, at["top"].get<int>() - 60);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->status, 200) << tapped->body;
    std::string seen;
    // Waiting for the next version makes sure that the sheet has been drawn before its controls
    // are looked for and the next baseline is read.
    ASSERT_TRUE(awaitEvent("screen", R"("machine":"handheld","version":)" + std::to_string(shown + 1), &seen)) << seen;
    EXPECT_FALSE(onScreen(1101).is_null());

    // Now a small change: a box of the User page and the status line that tells of it.
    const json sheet = json::parse(client_->Get("/api/machines/handheld/frame/0")->body);
    // Read once the sheet is up, so that the patch asked for below holds the small change and not
    // the opening of the sheet.
    const std::uint64_t sheetVersion = sheet["version"];
    const json box = onScreen(1213);
    ASSERT_FALSE(box.is_null());
    // Eight pixels in from the left edge and halfway down, which is near the start of the control
    // and not in the middle of its width.
    tap(box["rect"]["left"].get<int>() + 8,
        (box["rect"]["top"].get<int>() + box["rect"]["bottom"].get<int>()) / 2);
    // listen appends to `seen`; emptied here, a failure message shows the events of this wait
    // alone.
    seen.clear();
    ASSERT_TRUE(awaitEvent("screen", R"("version":)" + std::to_string(sheetVersion + 1), &seen)) << seen;
    // The number in the path is the version the page already has; the answer covers what changed
    // since then.
    const json patch = json::parse(
        client_->Get(("/api/machines/handheld/frame/" + std::to_string(sheetVersion)).c_str())->body);
    EXPECT_FALSE(patch["whole"].get<bool>());
    // Less than half of the screen, 153600 of its 307200 pixels, leaves room for the box and the
    // status line but not for a full repaint.
    EXPECT_LT(patch["width"].get<int>() * patch["height"].get<int>(), 480 * 640 / 2);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(sim::ui::Base64::decode(patch["png"].get<std::string>(), png));
    const auto area = sim::ui::gdi::PngCodec::decode(png);
    ASSERT_TRUE(area) << area.error();
    // The picture must be exactly as large as the area announced, because a page puts it at that
    // place without scaling.
    EXPECT_EQ(area->width(), patch["width"].get<int>());
    EXPECT_EQ(area->height(), patch["height"].get<int>());
}

// One refused request: `name` identifies it in failure messages, and `body` is a std::string
// because some bodies are built at run time to be too long.
struct BadRequest {
    const char* name;
    const char* path;
    std::string body;
    int status;
};

// The state is read before and after the whole table, not around each case, so a difference at the
// end says that some request had an effect but not which one.
TEST_F(WebApiTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string devicesBefore = client_->Get("/api/devices")->body;
    const std::string registryBefore = client_->Get("/api/machines/handheld/registry")->body;
    // The statuses follow a pattern that new cases should keep: 404 for a path that names nothing,
    // 400 for a body that is malformed, incomplete or out of range, 409 for a key that is not
    // down, 422 for a proper action that the screen cannot take at the moment, and 413 for a body
    // that is too large.
    const BadRequest cases[] = {
        {"unknown machine", "/api/machines/toaster/operator", R"({"action":"done"})", 404},
        {"malformed JSON", "/api/handheld/barcode", R"({"codeType":3,)", 400},
        {"no object", "/api/handheld/card", "[1,2]", 400},
        {"unknown key", "/api/handheld/keys/4/press", "{}", 404},
        {"hold of no time", "/api/handheld/keys/0/hold", R"({"ms":0})", 400},
        {"hold without time", "/api/handheld/keys/0/hold", "{}", 400},
        {"release of a key up", "/api/handheld/keys/1/up", "{}", 409},
        {"unknown code type", "/api/handheld/barcode", R"({"codeType":255,"data":"X"})", 400},
        {"code type out of range", "/api/handheld/barcode", R"({"codeType":256,"data":"X"})", 400},
        {"data of the wrong type", "/api/handheld/barcode", R"({"codeType":3,"data":7})", 400},
        {"unknown control", "/api/machines/handheld/operator", R"({"action":"click","id":65000})",
         422},
        {"unknown action", "/api/machines/handheld/operator", R"({"action":"kick"})", 400},
        {"negative id", "/api/machines/handheld/operator", R"({"action":"click","id":-1})", 400},
        {"tab on a button", "/api/machines/handheld/operator",
         R"({"action":"tab","id":1051,"index":0})", 422},
        {"arrow on a button", "/api/machines/handheld/operator",
         R"({"action":"arrow","id":1051,"direction":"up"})", 422},
        {"choice on a button", "/api/machines/handheld/operator",
         R"({"action":"choose","id":1051,"index":0})", 422},
        {"done with no window in front", "/api/machines/pc/operator", R"({"action":"done"})", 422},
        {"choice past the list", "/api/machines/handheld/operator",
         R"({"action":"choose","id":1,"index":70000})", 400},
        {"typing of no text", "/api/machines/handheld/operator", R"({"action":"type"})", 400},
        {"typing of a control character", "/api/machines/handheld/operator",
         R"({"action":"type","text":"a\u0007"})", 400},
        {"typing of too much", "/api/machines/handheld/operator",
         R"({"action":"type","text":")" + std::string(300, 'a') + "\"}", 400},
        {"key out of range", "/api/machines/handheld/operator",
         R"({"action":"key","virtualKey":256})", 400},
        {"bad direction", "/api/machines/handheld/operator",
         R"({"action":"arrow","id":1,"direction":"left"})", 400},
        {"no message box", "/api/machines/handheld/operator",
         R"({"action":"answer","button":"ok"})", 422},
        {"odd rotation", "/api/machines/handheld/rotate", R"({"degrees":45})", 400},
        {"more free than size", "/api/handheld/card", R"({"sizeBytes":1000,"freeBytes":2000})",
         400},
        {"card size as text", "/api/handheld/card", R"({"present":false,"sizeBytes":"big"})", 400},
        {"pod without a word", "/api/handheld/pod", "{}", 400},
        {"cradle as a number", "/api/cradle", R"({"connected":1})", 400},
        {"language not letters", "/api/pc/desktop", R"({"language":"../x"})", 400},
        {"oversized body", "/api/handheld/barcode",
         R"({"codeType":3,"data":")" + std::string(70 * 1024, 'A') + "\"}", 413},
        {"nothing there", "/api/nothing", "{}", 404},
    };
    for (const BadRequest& bad : cases) {
        auto reply = post(bad.path, bad.body);
        ASSERT_TRUE(reply) << bad.name;
        EXPECT_EQ(reply->status, bad.status) << bad.name << ": " << reply->body;
        // With exceptions turned off, a reply that is not JSON parses to a discarded value. It
        // then fails the check below under its case's name, and the remaining cases still run.
        const json error = json::parse(reply->body, nullptr, false);
        EXPECT_TRUE(error.is_object() && error.contains("error"))
            << bad.name << ": " << reply->body;
    }
    json before = json::parse(devicesBefore);
    json after = json::parse(client_->Get("/api/devices")->body);
    // Virtual time runs on between the two readings, so it is the one field allowed to differ.
    before.erase("time");
    after.erase("time");
    EXPECT_EQ(after, before);
    EXPECT_EQ(client_->Get("/api/machines/handheld/registry")->body, registryBefore);
    EXPECT_EQ(json::parse(client_->Get("/api/handheld/notes")->body)["text"], "");
    // Covers the refused desktop request: no process was started on the PC.
    EXPECT_EQ(onSimulation([this] { return simulation_->pc().processes().size(); }), 0u);
}

// The screen's frame holds the pictures of the main window's statics: the logo's bitmap shows
// where its control is.
TEST_F(WebApiTest, FramesShowThePicturesOfStatics) {
    const json frame = json::parse(client_->Get("/api/machines/handheld/frame/0")->body);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(sim::ui::Base64::decode(frame["png"].get<std::string>(), png));
    const auto decoded = sim::ui::gdi::PngCodec::decode(png);
    ASSERT_TRUE(decoded) << decoded.error();
    // The whole frame starts at the screen's origin, so the rects from the snapshot can index its
    // pixels directly.
    const sim::ui::gdi::Surface& screen = *decoded;
    int pictures = 0;
    for (const int id : {1057, 1058}) {  // the logo and the icon
        const json picture = onScreen(id);
        ASSERT_FALSE(picture.is_null()) << id;
        const json& rect = picture["rect"];
        // The resource's pixels are there, not just the white around them.
        bool drawn = false;
        // One pixel that is not white is enough. The mask drops the top byte, so 0xFFFFFFFF and
        // 0x00FFFFFF both count as white. Right and bottom lie just outside the rect.
        for (int y = rect["top"].get<int>(); y < rect["bottom"].get<int>(); ++y) {
            for (int x = rect["left"].get<int>(); x < rect["right"].get<int>(); ++x) {
                drawn = drawn || (screen.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
            }
        }
        EXPECT_TRUE(drawn) << id;
        ++pictures;
    }
    EXPECT_EQ(pictures, 2);  // the logo and the icon
}

// Typing goes through the operator to the window with the focus: the handheld's notes
// application when nothing else takes the keys.
TEST_F(WebApiTest, TypedTextAndKeysReachTheFocusedWindow) {
    // The text mixes capital and small letters, a space, a digit and a punctuation mark, so it
    // takes more than plain letter keys to arrive intact.
    auto typed = post("/api/machines/handheld/operator", R"({"action":"type","text":"Hi 5!"})");
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->status, 200) << typed->body;
    // Virtual key 13 is Enter. Its acceptance is checked here; the wait below looks for the typed
    // text alone.
    auto key = post("/api/machines/handheld/operator", R"({"action":"key","virtualKey":13})");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->status, 200) << key->body;
    std::string seen;
    EXPECT_TRUE(awaitNote("Hi 5!", &seen)) << seen;
}

// The changes are read back from the device list and not from the replies. The read-only switch is
// expected to hold even though the same request takes the card out.
TEST_F(WebApiTest, DeviceSwitchesChangeTheDevices) {
    EXPECT_EQ(post("/api/handheld/card", R"({"present":false,"readOnly":true})")->status, 200);
    EXPECT_EQ(post("/api/cradle", R"({"connected":false})")->status, 200);
    EXPECT_EQ(post("/api/handheld/pod", R"({"fitted":false})")->status, 200);
    const json devices = json::parse(client_->Get("/api/devices")->body);
    EXPECT_EQ(devices["card"]["present"], false);
    EXPECT_EQ(devices["card"]["readOnly"], true);
    EXPECT_EQ(devices["cradled"], false);
    EXPECT_EQ(devices["pod"]["fitted"], false);
}

// The process is looked up right after each reply with no waiting, so the server must answer a
// power request only once the handheld is down, or is up with Codewick running.
TEST_F(WebApiTest, PowerButtonSwitchesTheHandheldOffAndBootsItAgain) {
    ASSERT_EQ(post("/api/handheld/power", R"({"state":"off"})")->status, 200);
    EXPECT_EQ(json::parse(client_->Get("/api/devices")->body)["poweredOn"], false);
    EXPECT_TRUE(onSimulation([&] {
        return simulation_->handheld().running(kit::kCodewick.programId).empty();
    }));
    ASSERT_EQ(post("/api/handheld/power", R"({"state":"on"})")->status, 200);
    EXPECT_EQ(json::parse(client_->Get("/api/devices")->body)["poweredOn"], true);
    // Switching on a handheld that is on is refused with a conflict and does not boot it a second
    // time.
    const auto again = post("/api/handheld/power", R"({"state":"on"})");
    EXPECT_EQ(again->status, 409);
    EXPECT_EQ(json::parse(again->body)["error"], "the handheld is on already");
    // The id of the first running Codewick process, or 0 when there is none. A different id after
    // the reboot shows that a new process took the old one's place, which a check for a running
    // one could not tell.
    const auto codewick = [&] {
        const auto running = simulation_->handheld().running(kit::kCodewick.programId);
        return running.empty() ? 0u : running[0]->id();
    };
    const std::uint32_t booted = onSimulation(codewick);
    EXPECT_NE(booted, 0u);
    ASSERT_EQ(post("/api/handheld/power", R"({"state":"reboot"})")->status, 200);
    const std::uint32_t rebooted = onSimulation(codewick);
    EXPECT_NE(rebooted, 0u);
    EXPECT_NE(rebooted, booted);
    EXPECT_EQ(post("/api/handheld/power", R"({"state":"sleep"})")->status, 400);
    EXPECT_EQ(post("/api/handheld/power", "{}")->status, 400);
}

TEST_F(WebApiTest, NotesAreClearedAndThePageHearsOfIt) {
    // Something has to be in the note first, or the empty text afterwards would not show that
    // clearing works.
    ASSERT_EQ(post("/api/machines/handheld/operator", R"({"action":"type","text":"old"})")->status,
              200);
    ASSERT_EQ(post("/api/handheld/notes/clear", "{}")->status, 200);
    EXPECT_EQ(json::parse(client_->Get("/api/handheld/notes")->body)["text"], "");
    std::string seen;
    // The clearing is already done when listening starts, so the empty text may come from the note
    // whole that opens the stream.
    EXPECT_TRUE(awaitEvent("typed", R"("text":"")", &seen)) << seen;
}

// A page that connects hears the note whole, then only what changes: what is typed next, and
// the note cleared. No change carries the note again.
TEST_F(WebApiTest, TypedEventsCarryWhatChangedAfterTheNoteWhole) {
    ASSERT_EQ(post("/api/machines/handheld/operator", R"({"action":"type","text":"first "})")
                  ->status,
              200);
    std::string seen;
    // Makes sure "first " has reached the note before the second stream opens, so that it comes in
    // the opening and not as a change.
    ASSERT_TRUE(awaitNote("first ", &seen)) << seen;
    talvik::testing::PageNote note;
    std::vector<json> typed;
    bool cleared = false;
    const bool heard = listen(
        [&](const std::string& type, const std::string& data) {
            // Screen and wire events share the stream, and their data must not be applied to the
            // note.
            if (type != "typed") {
                return false;
            }
            typed.push_back(json::parse(data));
            EXPECT_TRUE(note.apply(data)) << data;
            // The first typed event is the note whole. Typing only now, from inside the callback,
            // guarantees that "second" comes after the opening and has to be sent as a change.
            if (typed.size() == 1) {
                EXPECT_EQ(post("/api/machines/handheld/operator",
                               R"({"action":"type","text":"second"})")
                              ->status,
                          200);
            } else if (note.text == "first second" && !cleared) {
                // "second" may arrive in several changes, so the clearing waits until the whole
                // text is there; the flag keeps it from being posted twice.
                cleared = true;
                EXPECT_EQ(post("/api/handheld/notes/clear", "{}")->status, 200);
            }
            return cleared && note.text.empty();
        },
        &seen, false);
    // False as the last argument leaves out Last-Event-ID, as a page connecting for the first time
    // would.
    ASSERT_TRUE(heard) << seen;
    EXPECT_EQ(typed.front(), json::parse(R"({"from":0,"text":"first ","left":0})"));
    // At least three: the whole note, one or more changes for "second", and the clearing.
    ASSERT_GE(typed.size(), 3u);
    // "first " is six characters long, so the first change starts at 6.
    EXPECT_EQ(typed[1]["from"], 6);
    for (std::size_t i = 1; i < typed.size(); ++i) {
        EXPECT_EQ(typed[i]["text"].get<std::string>().find("first"), std::string::npos) << i;
    }
    EXPECT_EQ(typed.back(), json::parse(R"({"from":0,"text":"","left":0})"));
}

// Each trace has a path that shows it and a .txt path that offers the same content as an
// attachment under a fixed file name.
TEST_F(WebApiTest, TracesDownloadAsFiles) {
    struct Download {
        const char* path;
        const char* shownAt;
        const char* fileName;
    };
    const Download downloads[] = {
        {"/api/machines/handheld/debug.txt", "/api/machines/handheld/debug", "handheld-debug.txt"},
        {"/api/machines/pc/registry.txt", "/api/machines/pc/registry", "pc-registry.txt"},
        {"/api/handheld/wire.txt", "/api/handheld/wire", "handheld-wire.txt"},
    };
    for (const Download& download : downloads) {
        SCOPED_TRACE(download.path);
        const auto file = client_->Get(download.path);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->status, 200);
        EXPECT_EQ(file->get_header_value("Content-Disposition"),
                  std::string("attachment; filename=\"") + download.fileName + "\"");
        EXPECT_EQ(file->body, client_->Get(download.shownAt)->body);
        // Without this, two empty bodies would pass as equal.
        EXPECT_FALSE(file->body.empty());
    }
    const auto missing = client_->Get("/api/machines/phone/debug.txt");
    EXPECT_EQ(missing->status, 404);
    // An error reply must not carry the header, or a browser would save the error as if it were
    // the trace.
    EXPECT_FALSE(missing->has_header("Content-Disposition"));
}

TEST_F(WebApiTest, PageIsServed) {
    // A script or style sheet added to the page belongs in this list too, so that one the server
    // does not deliver is noticed here.
    for (const char* path :
         {"/", "/style.css", "/screen.js", "/app.js", "/snapshots.js", "/shared_events.js",
          "/events_worker.js"}) {
        auto reply = client_->Get(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 200) << path;
        EXPECT_FALSE(reply->body.empty()) << path;
    }
}

}  // namespace

namespace {

// The fixture's server already holds the port, so a second bind to it must fail with an error that
// names address and port, which tells the user what is taken.
TEST_F(WebApiTest, TakenPortIsRefusedWithItsName) {
    WebServer second;
    const auto bound = second.bind(server_.port());
    EXPECT_FALSE(bound);
    EXPECT_NE(bound.error().find("127.0.0.1:" + std::to_string(server_.port())), std::string::npos)
        << bound.error();
}

}  // namespace
