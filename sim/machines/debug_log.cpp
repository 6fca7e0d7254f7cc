/*
 * Stores each debug line in the log's ring first, then gives the listener the kept copy, because
 * the argument has been moved from.
 */
#include "sim/machines/debug_log.h"

namespace sim::machines {

void DebugLog::add(DebugLine line) {
    const DebugLine& kept = lines_.add(std::move(line));
    if (listener_) {
        listener_(kept);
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
