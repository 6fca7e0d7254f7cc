#pragma once
// A simulation whose programs run test bodies, with the window station's inspection and action
// faces of each machine, and small helpers the bodies share: a message loop, a window or dialog
// procedure that records what it is told, and dialog templates written inline.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/context_procedure.h"
#include "platform/controls.h"
#include "platform/system.h"
#include "sim/fs/memory_file_system.h"
#include "sim/machines/process.h"
#include "sim/machines/program_image.h"
#include "sim/machines/simulation.h"
#include "sim/ui/driver/ui_actions.h"
#include "sim/ui/driver/window_inspector.h"
#include "tests/support/started_process.h"

namespace sim::ui::testing {

using Body = std::function<std::uint32_t(platform::System&)>;

// One message as a procedure saw it, with what its records pointed to copied out.
struct Seen {
    platform::Hwnd window;
    std::uint32_t message = 0;
    platform::WParam wParam = 0;
    platform::LParam lParam = 0;
    std::uint32_t thread = 0;
    std::int32_t code = 0;       // kWmNotify: the notification code
    int delta = 0;               // kUdnDeltaPos: the proposed change
    int position = 0;            // kUdnDeltaPos: the position now
    std::uint32_t posFlags = 0;  // kWmWindowPosChanged: the flags
};

// Records every message of the windows or dialogs it serves; `handler` may answer some.
struct Recorder {
    platform::System* system = nullptr;
    std::vector<Seen> seen;
    std::function<std::optional<platform::LResult>(platform::Hwnd, std::uint32_t, platform::WParam,
                                                   platform::LParam)>
        handler;

    void record(platform::Hwnd h, std::uint32_t m, platform::WParam w, platform::LParam l) {
        Seen s{h, m, w, l, system != nullptr ? system->kernel().currentThreadId() : 0};
        if (m == platform::kWmNotify) {
            const auto* header = reinterpret_cast<const platform::NmHdr*>(l);
            s.code = header->code;
            if (s.code == platform::kUdnDeltaPos) {
                const auto* change = reinterpret_cast<const platform::NmUpDown*>(l);
                s.delta = change->iDelta;
                s.position = change->iPos;
            }
        }
        if (m == platform::kWmWindowPosChanged) {
            s.posFlags = reinterpret_cast<const platform::WindowPos*>(l)->flags;
        }
        seen.push_back(s);
    }
    platform::LResult windowProc(platform::Hwnd h, std::uint32_t m, platform::WParam w,
                                 platform::LParam l) {
        record(h, m, w, l);
        if (handler) {
            if (auto answer = handler(h, m, w, l)) {
                return *answer;
            }
        }
        return system->windows().defWindowProc(h, m, w, l);
    }
    std::intptr_t dialogProc(platform::Hwnd h, std::uint32_t m, platform::WParam w,
                             platform::LParam l) {
        record(h, m, w, l);
        if (handler) {
            if (auto answer = handler(h, m, w, l)) {
                return *answer;
            }
        }
        return 0;
    }
    // The messages of one number, in order.
    std::vector<Seen> of(std::uint32_t message) const {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.message == message) {
                out.push_back(s);
            }
        }
        return out;
    }
    // The notification codes of kWmCommand (high word) from control `id`.
    std::vector<std::uint16_t> commands(std::uint32_t id) const {
        std::vector<std::uint16_t> out;
        for (const Seen& s : seen) {
            if (s.message == platform::kWmCommand && platform::loWord(s.wParam) == id) {
                out.push_back(platform::hiWord(s.wParam));
            }
        }
        return out;
    }
    std::vector<std::int32_t> notifications() const {
        std::vector<std::int32_t> out;
        for (const Seen& s : seen) {
            if (s.message == platform::kWmNotify) {
                out.push_back(s.code);
            }
        }
        return out;
    }
};

// Runs a plain message loop until the quit message; returns its exit code.
inline int pump(platform::Windows& windows) {
    platform::Msg msg;
    int got = 0;
    while ((got = windows.getMessage(&msg, {}, 0, 0)) > 0) {
        windows.translateMessage(&msg);
        windows.dispatchMessage(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : -1;
}

// A thread running a test lambda.
inline std::uint32_t runTask(void* task) {
    return (*static_cast<std::function<std::uint32_t()>*>(task))();
}

inline platform::DialogItem item(platform::NameOrId windowClass, platform::NameOrId text,
                                 std::uint32_t id, std::uint32_t style, std::int16_t x,
                                 std::int16_t y, std::int16_t cx, std::int16_t cy) {
    platform::DialogItem i;
    i.windowClass = windowClass;
    i.text = text;
    i.id = id;
    i.style = style | platform::kWsChild | platform::kWsVisible;
    i.x = x;
    i.y = y;
    i.cx = cx;
    i.cy = cy;
    return i;
}

// A dialog template over `items` (which must outlive it), in the 8-point dialog font.
inline platform::DialogTemplate dialogOf(const std::vector<platform::DialogItem>& items,
                                         std::uint32_t style, std::int16_t cx, std::int16_t cy) {
    platform::DialogTemplate t;
    t.style = style | platform::kDsSetFont;
    t.cx = cx;
    t.cy = cy;
    t.font.present = true;
    t.font.pointSize = 8;
    t.font.face = u"MS Sans Serif";
    t.items = items;
    return t;
}

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        current_ = this;
        sim.programs().add({"ui-probe", &UiFixture::runBody, false});
        for (machines::Machine* m : {&sim.handheld(), &sim.pc()}) {
            static_cast<fs::MemoryFileSystem&>(m->files())
                .writeFile(u"\\Probe.exe", machines::makeProgramImage("ui-probe"));
        }
    }
    ~UiFixture() override { current_ = nullptr; }

    // Starts a program on the machine that runs `body`.
    std::shared_ptr<machines::Process> start(machines::Machine& machine, Body body) {
        bodies_.push_back(std::move(body));
        const std::u16string index =
            std::u16string(1, static_cast<char16_t>(u'A' + bodies_.size() - 1));
        auto process = talvik::testing::started(machine.startProcess(u"\\Probe.exe", index));
        EXPECT_NE(process, nullptr);
        return process;
    }
    std::shared_ptr<machines::Process> start(Body body) {
        return start(sim.handheld(), std::move(body));
    }

    // Starts a thread of the calling program running `task`.
    platform::Handle spawn(platform::System& system, std::function<std::uint32_t()> task) {
        tasks_.push_back(std::move(task));
        return system.kernel().createThread(&runTask, &tasks_.back(), nullptr);
    }

    WindowStation& station(machines::Machine& m) { return m.windows(); }
    WindowInspector inspect(machines::Machine& m) { return WindowInspector(m.windows()); }
    UiActions act(machines::Machine& m) { return UiActions(m.windows()); }
    WindowInspector inspect() { return inspect(sim.handheld()); }
    UiActions act() { return act(sim.handheld()); }

    void settle() { sim.runFor(kernel::millis(50)); }

    machines::Simulation sim;

private:
    static std::uint32_t runBody(platform::System& system) {
        const std::size_t index = static_cast<std::size_t>(system.commandLine()[0] - u'A');
        return current_->bodies_[index](system);
    }
    static inline UiFixture* current_ = nullptr;
    std::deque<Body> bodies_;
    std::deque<std::function<std::uint32_t()>> tasks_;
};

}  // namespace sim::ui::testing
