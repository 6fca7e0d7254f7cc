#pragma once
// The window classes the program registered, by atom, with their procedure records. A class's
// windows find their record here on their first message and keep it in the class's extra bytes
// (only a window of the class can write them), so later messages need no look-up. One table a
// process: the desktop's window procedure has no context of its own to find it by.
#include <windows.h>

#include "win32/backend/procedure_records.h"

namespace win32::class_table {

void add(ATOM atom, ClassRecord* record);
// The record of `atom`, taken out of the table (for the caller to free); null when unknown.
ClassRecord* take(ATOM atom);
ClassRecord* find(ATOM atom);

}  // namespace win32::class_table
