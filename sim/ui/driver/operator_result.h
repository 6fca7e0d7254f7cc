#pragma once
// What an operator action or expectation came to: nothing when it was done, else why not, in
// words a person reads in a transcript.
#include <string>

namespace sim::ui {

struct OperatorResult {
    std::string error;

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

}  // namespace sim::ui
