#pragma once
// The UPC/EAN 2 page's supplement redundancy list: items "2" to "30", the value stored and sent
// is the index plus two. The list keeps the index it last stood at, computed from the byte when
// the page is set up (a byte below 2 gives a cache below 0 and no selection), and a choice is
// sent only when it differs from that index. A busy engine puts byte, cache and list back.
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_rules.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

class RedundancyList final : public PageRules {
public:
    RedundancyList(platform::System& system, settings::SettingsRecord& record,
                   settings::SettingsApplier& applier, const StatusLine& statusLine)
        : system_(system), record_(record), applier_(applier), statusLine_(statusLine) {}

    void addItems(platform::Hwnd page) override;
    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;

private:
    void choose(platform::Hwnd page);

    platform::System& system_;
    settings::SettingsRecord& record_;
    settings::SettingsApplier& applier_;
    const StatusLine& statusLine_;
    // The index the list stood at last; may be below 0 or beyond the items.
    int cache_ = 0;
};

}  // namespace codewick::setup
