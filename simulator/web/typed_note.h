#pragma once
// The "typed" events: the handheld's note as it changes, each carrying only what changed, so an
// event costs what was typed rather than the whole note.
//
// An event names the first byte it replaces ("from", counted over the whole note, what left
// memory included), the note's bytes from there on ("text", one character per byte read as
// Latin-1, so the page counts characters as the note counts bytes), and where the kept text now
// begins ("left": the bytes before it left memory). A page holding the kept text keeps its
// characters before "from", puts "text" after them and drops those before "left"; a "from"
// outside what it holds replaces everything. The note whole is the change from "left", which a
// stream sends when it opens and after its listener missed events.
#include <string>

namespace sim::hw {
class NotesApp;
}

namespace simulator::web {

// What changed since the change taken before (the first: everything); takes the note's
// unchanged length, so one reader calls it.
std::string typedChange(sim::hw::NotesApp& notes);
// The note's kept text whole, taking nothing.
std::string typedWhole(const sim::hw::NotesApp& notes);

}  // namespace simulator::web
