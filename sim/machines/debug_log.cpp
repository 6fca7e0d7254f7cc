#include "sim/machines/debug_log.h"

namespace sim::machines {

void DebugLog::add(DebugLine line) {
    lines_.push_back(std::move(line));
    if (listener_) {
        listener_(lines_.back());
    }
}

std::vector<std::u16string> DebugLog::texts() const {
    std::vector<std::u16string> texts;
    texts.reserve(lines_.size());
    for (const auto& line : lines_) {
        texts.push_back(line.text);
    }
    return texts;
}

}  // namespace sim::machines
