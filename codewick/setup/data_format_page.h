#pragma once
// The Data Format page: the layout of a scan's text (the data alone, or with a prefix in front
// and up to two suffixes behind it) and the three framing characters. The engine does the
// framing, so each choice is stored and sent to it at once; a busy engine puts the byte and
// the list back.
//
// A character list shows one of five characters but stores the character code, so each list
// keeps the index it last showed and a choice is sent only when it differs. The lists a layout
// leaves out are hidden and their labels greyed, before the layout is sent; their characters
// stay stored. Its life is every settings page's (page_skeleton.h): its refresh routine sets the
// four lists and the choosers' visibility from the record after a profile load and reloads the
// list caches.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/page_skeleton.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

struct DataFormatPageParts {
    settings::SettingsRecord& record;
    settings::SettingsApplier& applier;
    PageRefresh& refresh;
    const StatusLine& statusLine;
};

class DataFormatPage final : public PageSkeleton {
public:
    DataFormatPage(platform::System& system, const DataFormatPageParts& parts)
        : PageSkeleton(system, parts.refresh, RefreshedPage::DataFormat), parts_(parts) {}

private:
    static constexpr std::size_t kChooserCount = 3;
    static constexpr int kNoSelection = -1;

    void addItems(platform::Hwnd page) override;
    void show(platform::Hwnd page) override;
    bool command(platform::Hwnd page, int id) override;
    // Shows the character lists the stored layout uses and hides the others.
    void applyEnablingRule(platform::Hwnd page);
    void layoutChanged(platform::Hwnd page);
    void characterChanged(platform::Hwnd page, std::size_t chooser);
    int selection(platform::Hwnd page, int list) const;
    void select(platform::Hwnd page, int list, int index);

    DataFormatPageParts parts_;
    // Prefix, suffix 1, suffix 2: the index each list showed last.
    std::array<int, kChooserCount> cache_{kNoSelection, kNoSelection, kNoSelection};
};

}  // namespace codewick::setup
