#pragma once
// The control behind each built-in class; null for classes with a program's procedure and for
// dialogs, which have their own.
#include <memory>

#include "sim/ui/controls/control.h"
#include "sim/ui/window_class_table.h"

namespace sim::ui {

std::unique_ptr<Control> makeControl(BuiltIn kind);

}  // namespace sim::ui
