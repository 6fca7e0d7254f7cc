#include "tests/chaos/record_history.h"

namespace chaos {

void RecordHistory::settled(const codewick::settings::SettingsRecord& record, bool faulted) {
    const bool changed = versions_.empty() || versions_.back().bytes != record.bytes;
    if (changed) {
        versions_.push_back(record);
    }
    // A change written without a fault leaves nothing older in the file.
    if (changed && !faulted) {
        anchor_ = versions_.size() - 1;
    }
}

std::vector<codewick::settings::SettingsRecord> RecordHistory::allowed() const {
    std::vector<codewick::settings::SettingsRecord> records;
    for (std::size_t i = versions_.size(); i > anchor_; --i) {
        records.push_back(versions_[i - 1]);
    }
    return records;
}

}  // namespace chaos
