#include "codewick/setup/data_format_page.h"

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
#include "codewick/setup/place_page.h"
#include "platform/controls.h"
#include "platform/messages.h"

namespace codewick::setup {

namespace {

using settings::Field;

// In list order: the index is the stored value. Bit 4 brings the prefix, bit 1 suffix 1 and
// bit 2 suffix 2.
constexpr std::array<const char16_t*, 8> kLayouts = {
    u"<Data>",
    u"<Data><Suffix1>",
    u"<Data><Suffix2>",
    u"<Data><Suffix1><Suffix2>",
    u"<Prefix><Data>",
    u"<Prefix><Data><Suffix1>",
    u"<Prefix><Data><Suffix2>",
    u"<Prefix><Data><Suffix1><Suffix2>",
};

// The same five in each character list; the character code is stored and sent.
struct Character {
    const char16_t* text;
    std::uint8_t code;
};
constexpr std::array<Character, 5> kCharacters = {{
    {u"NULL", 0x00},
    {u"<LF>", 0x0A},
    {u"<CR>", 0x0D},
    {u"#", 0x23},
    {u"Tab", 0x09},
}};

// A character list with its label and the layout bit that shows it, in cache order.
struct Chooser {
    int label;
    int list;
    Field field;
    std::uint8_t layoutBit;
};
constexpr std::array<Chooser, 3> kChoosers = {{
    {IDC_DATA_FORMAT_PREFIX_LABEL, IDC_DATA_FORMAT_PREFIX, settings::prefix, 4},
    {IDC_DATA_FORMAT_SUFFIX1_LABEL, IDC_DATA_FORMAT_SUFFIX1, settings::suffix1, 1},
    {IDC_DATA_FORMAT_SUFFIX2_LABEL, IDC_DATA_FORMAT_SUFFIX2, settings::suffix2, 2},
}};

constexpr int kLastLayout = static_cast<int>(kLayouts.size()) - 1;
constexpr int kLastCharacter = static_cast<int>(kCharacters.size()) - 1;

// The index of `code` in the character table, or -1 for a character the lists do not offer.
int characterIndex(std::uint8_t code) {
    for (std::size_t i = 0; i < kCharacters.size(); ++i) {
        if (kCharacters[i].code == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

std::intptr_t DataFormatPage::DataFormatPageProc(void* context, platform::Hwnd page,
                                                 std::uint32_t message, platform::WParam wParam,
                                                 platform::LParam) {
    auto& self = *static_cast<DataFormatPage*>(context);
    switch (message) {
        case platform::kWmInitDialog:
            self.initialise(page);
            return 1;
        case platform::kWmDestroy:
            // The sheet is gone: a refresh has no controls to set until the page is made again.
            self.page_ = platform::kNullHwnd;
            return 0;
        case platform::kWmCommand:
            // Every notification code counts: a command that changes nothing ends at the
            // comparison with the stored layout or the cache.
            return self.command(platform::loWord(wParam)) ? 1 : 0;
        default:
            return 0;
    }
}

void DataFormatPage::initialise(platform::Hwnd page) {
    placePage(system_.windows(), page);
    page_ = page;
    platform::Windows& windows = system_.windows();
    for (const char16_t* layout : kLayouts) {
        windows.sendDlgItemMessage(page, IDC_DATA_FORMAT_LAYOUT, platform::kCbAddString, 0,
                                   reinterpret_cast<platform::LParam>(layout));
    }
    // Item by item across the three lists.
    for (const Character& character : kCharacters) {
        for (const Chooser& chooser : kChoosers) {
            windows.sendDlgItemMessage(page, chooser.list, platform::kCbAddString, 0,
                                       reinterpret_cast<platform::LParam>(character.text));
        }
    }
    parts_.refresh.set(RefreshedPage::DataFormat, &DataFormatPage::refreshFrom, this);
    refresh();
}

void DataFormatPage::refreshFrom(void* context) {
    static_cast<DataFormatPage*>(context)->refresh();
}

void DataFormatPage::refresh() {
    if (!page_.valid()) {
        return;
    }
    // A layout beyond the eight selects nothing.
    select(IDC_DATA_FORMAT_LAYOUT, parts_.record[settings::dataFormat]);
    for (const Chooser& chooser : kChoosers) {
        // A character the lists do not offer leaves the list as it was.
        const int index = characterIndex(parts_.record[chooser.field]);
        if (index >= 0) {
            select(chooser.list, index);
        }
    }
    applyEnablingRule();
    for (std::size_t i = 0; i < kChoosers.size(); ++i) {
        cache_[i] = selection(kChoosers[i].list);
    }
}

bool DataFormatPage::command(int id) {
    if (id == IDC_DATA_FORMAT_LAYOUT) {
        layoutChanged();
        return true;
    }
    for (std::size_t i = 0; i < kChoosers.size(); ++i) {
        if (id == kChoosers[i].list) {
            characterChanged(i);
            return true;
        }
    }
    return false;
}

void DataFormatPage::applyEnablingRule() {
    const std::uint8_t layout = parts_.record[settings::dataFormat];
    // A layout from a damaged or foreign file leaves the choosers as they are.
    if (layout > kLastLayout) {
        return;
    }
    platform::Windows& windows = system_.windows();
    for (const Chooser& chooser : kChoosers) {
        const bool used = (layout & chooser.layoutBit) != 0;
        windows.enableWindow(windows.getDlgItem(page_, chooser.label), used);
        windows.showWindow(windows.getDlgItem(page_, chooser.list),
                           used ? platform::kSwShow : platform::kSwHide);
    }
}

void DataFormatPage::layoutChanged() {
    const int n = selection(IDC_DATA_FORMAT_LAYOUT);
    const std::uint8_t old = parts_.record[settings::dataFormat];
    if (n == old || n < 0 || n > kLastLayout) {
        return;
    }
    parts_.record[settings::dataFormat] = static_cast<std::uint8_t>(n);
    // The choosers follow the layout before the engine hears of it.
    applyEnablingRule();
    const std::uint32_t result = parts_.applier.changeSetting(
        settings::fieldInfo(settings::dataFormat).parameter, static_cast<std::uint8_t>(n),
        parts_.statusLine.target(), true);
    if (result == settings::kBusy) {
        parts_.record[settings::dataFormat] = old;
        select(IDC_DATA_FORMAT_LAYOUT, old);
        applyEnablingRule();
    }
}

void DataFormatPage::characterChanged(std::size_t i) {
    const Chooser& chooser = kChoosers[i];
    const int n = selection(chooser.list);
    if (n == cache_[i] || n < 0 || n > kLastCharacter) {
        return;
    }
    const int oldCache = cache_[i];
    const std::uint8_t oldCharacter = parts_.record[chooser.field];
    const std::uint8_t code = kCharacters[static_cast<std::size_t>(n)].code;
    cache_[i] = n;
    parts_.record[chooser.field] = code;
    const std::uint32_t result = parts_.applier.changeSetting(
        settings::fieldInfo(chooser.field).parameter, code, parts_.statusLine.target(), true);
    if (result == settings::kBusy) {
        cache_[i] = oldCache;
        parts_.record[chooser.field] = oldCharacter;
        select(chooser.list, oldCache);
    }
}

int DataFormatPage::selection(int list) const {
    return static_cast<int>(
        system_.windows().sendDlgItemMessage(page_, list, platform::kCbGetCurSel, 0, 0));
}

void DataFormatPage::select(int list, int index) {
    // An index outside the list, -1 among them, clears the selection.
    system_.windows().sendDlgItemMessage(page_, list, platform::kCbSetCurSel,
                                         static_cast<platform::WParam>(index), 0);
}

}  // namespace codewick::setup
