#pragma once
// How the platform's window and dialog procedures, which take a context pointer and platform
// argument records, are called from the desktop's window manager.
//
// A window class registered by a program gets one record (its procedure and context), kept in
// the class's extra bytes; every window of the class runs `classProcedure`, which finds the
// record there. A dialog gets a record (its procedure, context and initialisation value), kept
// as a property of the dialog window; `dialogProcedure` finds it. A dialog's first message
// arrives before the dialog call returns its window, so the record is handed over through the
// calling thread: `DialogBinding` offers it for the duration of the create call, and the first
// message to a dialog without a record takes it.
//
// Both translate the arguments whose records differ between the platform and the desktop
// (creation and position records), give the procedure the platform's values, and turn handle
// results (brushes of the control-colour messages, icons, fonts) back into desktop handles.
#include <windows.h>

#include "platform/windows.h"
#include "win32/backend/module_table.h"

namespace win32 {

struct ClassRecord {
    platform::WindowProc procedure = nullptr;
    void* context = nullptr;
    ModuleTable* modules = nullptr;
};

struct DialogRecord {
    platform::DialogProc procedure = nullptr;
    void* context = nullptr;
    platform::LParam initParam = 0;
    // Modeless dialogs' records are freed with their window; modal ones live on the caller's
    // stack for the whole modal loop.
    bool freedWithWindow = false;
};

// The class extra bytes the record takes, at offset 0.
inline constexpr int kClassRecordBytes = sizeof(ClassRecord*);

LRESULT CALLBACK classProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Offers `record` to the next dialog of this thread that starts, for the lifetime of the
// binding. `taken` says whether a dialog took it.
class DialogBinding {
public:
    explicit DialogBinding(DialogRecord* record);
    ~DialogBinding();
    DialogBinding(const DialogBinding&) = delete;
    DialogBinding& operator=(const DialogBinding&) = delete;

    bool taken() const;

private:
    DialogRecord* record_;
    DialogRecord* previous_;
};

// The default processing of a message a procedure got: when `lParam` is the translated record
// the procedure received, the desktop's own record goes to DefWindowProc instead (with the
// procedure's changes to a position record copied back first).
LRESULT defaultProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether the dialog procedure of `window` is one of ours: true for the dialogs the backend
// made (their DWLP_USER-style values and results are reached through the desktop's dialog
// slots).
bool isBackendDialog(HWND window);

}  // namespace win32
