#pragma once
// The inspector's picture of the screen, in the JSON form of the simulator's screen snapshots:
// the screen, the foreground window and focus, and every top-level window front to back with
// the windows it contains nested in it (class, id, text, styles, rectangles in pixels, state,
// owner and parent, process, thread, font and the state of known controls). Windows of other
// processes are read with the messages the system carries between processes (and, for tab
// items, through a buffer in the other process).
#include <windows.h>

#include <string>

#include "tests/win32/inspector/json_writer.h"

namespace inspector {

struct TreeFilter {
    // Only top-level windows of processes whose program file ends in this name ("Codewick.exe");
    // empty for all.
    std::wstring program;
    bool visibleOnly = false;
};

void writeScreen(JsonWriter& out, const TreeFilter& filter);
// One window with everything it contains, as writeScreen writes each top-level window.
void writeWindowTree(JsonWriter& out, HWND window);

// The program file name of a process ("Codewick.exe"), empty when it cannot be read.
std::wstring programOf(DWORD process);

// The window's text, read across processes.
std::wstring windowText(HWND window);

}  // namespace inspector
