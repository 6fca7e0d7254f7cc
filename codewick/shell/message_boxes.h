#pragma once
// The start-up's error messages: a message box without owner, with an empty caption, an OK
// button and the option that brings it to the foreground. Codewick's windows implement it.
namespace codewick::shell {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Returns when the user has answered the box.
    virtual void showMessage(const char16_t* text) = 0;
};

}  // namespace codewick::shell
