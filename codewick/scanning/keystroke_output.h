#pragma once
// The keyboard wedge's output: the data of a scan typed into the application with the keyboard
// focus, one key per byte, as if typed on a US keyboard. Shift goes down around the characters
// that need it. Every event is silent (no key click), and the whole data goes out in one burst,
// without waiting for the application to take the keys.
//
// The data is typed exactly as it arrives: the engine has already put the prefix and suffix
// characters into it.
#include <cstddef>
#include <cstdint>

#include "platform/keyboard.h"

namespace codewick::scanning {

class KeystrokeOutput {
public:
    explicit KeystrokeOutput(platform::Keyboard& keyboard) : keyboard_(keyboard) {}

    // Always true; a zero byte inside the data is typed like any other.
    bool TypeData(const std::uint8_t* data, std::size_t length);

private:
    void press(std::uint8_t key);
    void release(std::uint8_t key);

    platform::Keyboard& keyboard_;
};

}  // namespace codewick::scanning
