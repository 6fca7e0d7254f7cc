#pragma once
// The Data Format page: the layout of a scan's text (the data alone, or with a prefix in front
// and up to two suffixes behind it) and the three framing characters. The engine does the
// framing, so each choice is stored and sent to it at once; a busy engine puts the byte and
// the list back.
//
// A character list shows one of five characters but stores the character code, so each list
// keeps the index it last showed and a choice is sent only when it differs. The lists a layout
// leaves out are hidden and their labels greyed, before the layout is sent; their characters
// stay stored. The page keeps its window when initialised and registers its refresh routine,
// which sets every control from the record after a profile load.
#include <array>
#include <cstddef>
#include <cstdint>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

struct DataFormatPageParts {
    settings::SettingsRecord& record;
    settings::SettingsApplier& applier;
    PageRefresh& refresh;
    const StatusLine& statusLine;
};

class DataFormatPage {
public:
    DataFormatPage(platform::System& system, const DataFormatPageParts& parts)
        : system_(system), parts_(parts) {}
    DataFormatPage(const DataFormatPage&) = delete;
    DataFormatPage& operator=(const DataFormatPage&) = delete;

    static std::intptr_t DataFormatPageProc(void* context, platform::Hwnd page,
                                            std::uint32_t message, platform::WParam wParam,
                                            platform::LParam lParam);

    // Sets the four lists and the choosers' visibility from the settings record and reloads
    // the list caches; nothing while the page does not exist.
    void refresh();

private:
    static constexpr std::size_t kChooserCount = 3;
    static constexpr int kNoSelection = -1;

    static void refreshFrom(void* context);
    void initialise(platform::Hwnd page);
    bool command(int id);
    // Shows the character lists the stored layout uses and hides the others.
    void applyEnablingRule();
    void layoutChanged();
    void characterChanged(std::size_t chooser);
    int selection(int list) const;
    void select(int list, int index);

    platform::System& system_;
    DataFormatPageParts parts_;
    platform::Hwnd page_ = platform::kNullHwnd;
    // Prefix, suffix 1, suffix 2: the index each list showed last.
    std::array<int, kChooserCount> cache_{kNoSelection, kNoSelection, kNoSelection};
};

}  // namespace codewick::setup
