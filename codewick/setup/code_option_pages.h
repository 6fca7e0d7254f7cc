#pragma once
// The eight pages of the code options sheet, one table-driven page each, with the exceptions of
// the UPC/EAN 2 page (the redundancy list) and of the Interleaved/GS1 DataBar page (the coupled
// check digit and EAN-13 boxes). The setup screens own one and ask it for each page's handler.
#include <array>

#include "codewick/settings/settings_applier.h"
#include "codewick/settings/settings_record.h"
#include "codewick/setup/bound_page.h"
#include "codewick/setup/interleaved_check_digits.h"
#include "codewick/setup/page_directory.h"
#include "codewick/setup/page_refresh.h"
#include "codewick/setup/redundancy_list.h"
#include "codewick/setup/setting_changes.h"
#include "codewick/setup/status_line.h"
#include "platform/system.h"

namespace codewick::setup {

struct CodeOptionPagesParts {
    settings::SettingsRecord& record;
    SettingChanges& changes;
    settings::SettingsApplier& applier;
    const StatusLine& statusLine;
    PageRefresh& refresh;
};

class CodeOptionPages {
public:
    CodeOptionPages(platform::System& system, const CodeOptionPagesParts& parts);
    CodeOptionPages(const CodeOptionPages&) = delete;
    CodeOptionPages& operator=(const CodeOptionPages&) = delete;

    // The procedure and context of a code options page kind (Code39 .. Matrix25); empty for
    // any other kind.
    PageHandler handler(PageKind kind);

private:
    static constexpr std::size_t kPageCount = 8;

    BoundPageParts bound_;
    RedundancyList redundancyList_;
    InterleavedCheckDigits interleavedCheckDigits_;
    // In the order of the page kinds, Code39 first.
    std::array<BoundPage, kPageCount> pages_;
};

}  // namespace codewick::setup
