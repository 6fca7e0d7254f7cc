#pragma once
// Messages between windows and threads: sending (on the window's own thread, waiting for a
// window of another thread), notifications that nobody waits for, posting, the quit request,
// and the retrieval and dispatch of a message loop.
//
// A loop takes, in this order: sends from other threads (run at once, inside the call),
// posted messages, the quit request, then a paint for a window of the thread that needs one.
// A thread waiting for the answer to its own send keeps serving sends made to it, so two
// threads sending to each other do not lock up.
#include <cstdint>
#include <functional>

#include "platform/windows.h"
#include "sim/kernel/sim_thread.h"
#include "sim/ui/message_queue.h"

namespace sim::ui {

class Window;
class WindowStation;

class MessageRouter {
public:
    explicit MessageRouter(WindowStation& station) : station_(station) {}

    // 0 with the last error set for a missing window. The driver, which never waits, cannot
    // send to a window of a simulated thread: it posts or notifies instead.
    platform::LResult send(kernel::SimThread& self, platform::Hwnd target, std::uint32_t message,
                           platform::WParam wParam, platform::LParam lParam);
    // Runs at once on the window's own thread; otherwise queued for that thread without waiting.
    // The arguments must not point into the caller's stack.
    void sendAsync(platform::Hwnd target, std::uint32_t message, platform::WParam wParam,
                   platform::LParam lParam);
    // Sends without waiting to every top-level window.
    void broadcast(std::uint32_t message, platform::WParam wParam, platform::LParam lParam);

    // A null target posts to the calling thread.
    bool post(kernel::SimThread& self, platform::Hwnd target, std::uint32_t message,
              platform::WParam wParam, platform::LParam lParam);
    void postQuit(kernel::SimThread& self, int exitCode);
    // A key from the machine's keyboard, as the platform delivers it: kWmKeyDown or kWmKeyUp
    // posted to the window with the keyboard focus. With no focus window (the focused control
    // was hidden, disabled or destroyed, which on the platform hands the focus to its parent),
    // the active window takes the key. False when there is neither.
    bool postKey(std::uint8_t virtualKey, std::uint8_t scanCode, bool up);

    // 1, 0 for the quit message, -1 on failure. `what` names the wait in deadlock reports
    // (null: "getMessage(waiting for a message, thread N)").
    int getMessage(kernel::SimThread& self, platform::Msg* msg, platform::Hwnd filter,
                   std::uint32_t filterMin, std::uint32_t filterMax,
                   const kernel::BlockNote* what = nullptr);
    bool peekMessage(kernel::SimThread& self, platform::Msg* msg, platform::Hwnd filter,
                     std::uint32_t filterMin, std::uint32_t filterMax, std::uint32_t remove);
    bool translate(kernel::SimThread& self, const platform::Msg& msg);
    platform::LResult dispatch(kernel::SimThread& self, const platform::Msg& msg);

    // The character a key gives, 0 for none; the keyboard may install the real layout.
    void setCharTranslator(std::function<char16_t(std::uint32_t virtualKey)> translator) {
        charTranslator_ = std::move(translator);
    }

private:
    enum class Taken { Message, Quit, Nothing };
    // Runs one send waiting for this thread; false when there is none.
    bool serveOne(kernel::SimThread& self, MessageQueue& queue);
    Taken take(MessageQueue& queue, platform::Msg* msg, platform::Hwnd filter,
               std::uint32_t filterMin, std::uint32_t filterMax, bool remove);
    // The next window of the thread to paint: top-level windows front to back, each before
    // what it contains.
    Window* nextToPaint(std::uint32_t threadId);
    Window* firstToPaint(Window& window, std::uint32_t threadId);
    bool matches(const platform::Msg& msg, platform::Hwnd filter, std::uint32_t filterMin,
                 std::uint32_t filterMax);
    std::uint32_t now() const;

    WindowStation& station_;
    std::function<char16_t(std::uint32_t)> charTranslator_;
};

}  // namespace sim::ui
