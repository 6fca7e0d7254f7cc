#pragma once
// What an operator action or expectation came to: done, or why not, in words a person reads in
// a transcript. It is the host side's one result type (host/result.h) without a value.
#include "host/result.h"

namespace sim::ui {

using OperatorResult = host::Result<void>;

}  // namespace sim::ui
