#pragma once
// The process a test starts: the one started, or null with a test failure that says why the
// program did not start, so a test that only needs the program running still shows the error.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "sim/kernel/win32_result.h"
#include "sim/machines/process.h"

namespace talvik::testing {

inline std::shared_ptr<sim::machines::Process> started(
    sim::kernel::Win32Result<std::shared_ptr<sim::machines::Process>> start) {
    if (!start) {
        ADD_FAILURE() << "the program did not start (error " << start.error() << ")";
        return nullptr;
    }
    return *std::move(start);
}

}  // namespace talvik::testing
