#include "simulator/web/typed_note.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "host/text/utf.h"
#include "sim/hw/keys/notes_app.h"

namespace simulator::web {

namespace {

std::string typedFrom(const sim::hw::NotesApp& notes, std::uint64_t from) {
    const std::uint64_t left = notes.leftBytes();
    // A change that reaches back past the kept text sends all of it: the bytes before are gone.
    from = std::clamp(from, left, notes.length());
    const std::string_view bytes = std::string_view(notes.typedText()).substr(from - left);
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        host::text::appendUtf8(text, static_cast<unsigned char>(byte));
    }
    return nlohmann::ordered_json{{"from", from}, {"text", text}, {"left", left}}.dump();
}

}  // namespace

std::string typedChange(sim::hw::NotesApp& notes) {
    return typedFrom(notes, notes.takeUnchangedLength());
}

std::string typedWhole(const sim::hw::NotesApp& notes) {
    return typedFrom(notes, notes.leftBytes());
}

}  // namespace simulator::web
