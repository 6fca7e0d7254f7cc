#pragma once
// What the pod and the engine wake ask of Codewick's user interface: the few moments when
// bringing up or waking the engine fails in a way the user must see, or the program must end.
//
// The application's windows implement it; the engine code knows nothing of windows. Each call
// is synchronous: when it returns, the box has been answered, the window closed.
namespace codewick::engine {

class PodUserInterface {
public:
    virtual ~PodUserInterface() = default;

    // A message box with this text, an empty caption and an OK button, brought to the
    // foreground; returns when the user has answered it.
    virtual void showMessage(const char16_t* text) = 0;
    // Hides the power-on box if it is up (before a port error is shown).
    virtual void hidePowerOnBox() = 0;
    // Clears the run flag: after the power-on box closes, the program powers down and ends.
    virtual void stopRunning() = 0;
    // Sends the close message to the wedge window and returns when it has been handled; this
    // shuts the program down.
    virtual void closeWedgeWindow() = 0;
};

}  // namespace codewick::engine
