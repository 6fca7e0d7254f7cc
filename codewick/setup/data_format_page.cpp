#include "codewick/setup/data_format_page.h"

#include "codewick/resources/resource.h"
#include "codewick/settings/settings_fields.h"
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

void DataFormatPage::addItems(platform::Hwnd page) {
    platform::Windows& windows = system().windows();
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
}

void DataFormatPage::show(platform::Hwnd page) {
    // A layout beyond the eight selects nothing.
    select(page, IDC_DATA_FORMAT_LAYOUT, parts_.record[settings::dataFormat]);
    for (const Chooser& chooser : kChoosers) {
        // A character the lists do not offer leaves the list as it was.
        const int index = characterIndex(parts_.record[chooser.field]);
        if (index >= 0) {
            select(page, chooser.list, index);
        }
    }
    applyEnablingRule(page);
    for (std::size_t i = 0; i < kChoosers.size(); ++i) {
        cache_[i] = selection(page, kChoosers[i].list);
    }
}

bool DataFormatPage::command(platform::Hwnd page, int id) {
    if (id == IDC_DATA_FORMAT_LAYOUT) {
        layoutChanged(page);
        return true;
    }
    for (std::size_t i = 0; i < kChoosers.size(); ++i) {
        if (id == kChoosers[i].list) {
            characterChanged(page, i);
            return true;
        }
    }
    return false;
}

void DataFormatPage::applyEnablingRule(platform::Hwnd page) {
    const std::uint8_t layout = parts_.record[settings::dataFormat];
    // A layout from a damaged or foreign file leaves the choosers as they are.
    if (layout > kLastLayout) {
        return;
    }
    platform::Windows& windows = system().windows();
    for (const Chooser& chooser : kChoosers) {
        const bool used = (layout & chooser.layoutBit) != 0;
        windows.enableWindow(windows.getDlgItem(page, chooser.label), used);
        windows.showWindow(windows.getDlgItem(page, chooser.list),
                           used ? platform::kSwShow : platform::kSwHide);
    }
}

void DataFormatPage::layoutChanged(platform::Hwnd page) {
    const int n = selection(page, IDC_DATA_FORMAT_LAYOUT);
    const std::uint8_t old = parts_.record[settings::dataFormat];
    if (n == old || n < 0 || n > kLastLayout) {
        return;
    }
    parts_.record[settings::dataFormat] = static_cast<std::uint8_t>(n);
    // The choosers follow the layout before the engine hears of it.
    applyEnablingRule(page);
    const std::uint32_t result = parts_.applier.changeSetting(
        settings::fieldInfo(settings::dataFormat).parameter, static_cast<std::uint8_t>(n),
        parts_.statusLine.target(), true);
    if (result == settings::kBusy) {
        parts_.record[settings::dataFormat] = old;
        select(page, IDC_DATA_FORMAT_LAYOUT, old);
        applyEnablingRule(page);
    }
}

void DataFormatPage::characterChanged(platform::Hwnd page, std::size_t i) {
    const Chooser& chooser = kChoosers[i];
    const int n = selection(page, chooser.list);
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
        select(page, chooser.list, oldCache);
    }
}

int DataFormatPage::selection(platform::Hwnd page, int list) const {
    return static_cast<int>(
        system().windows().sendDlgItemMessage(page, list, platform::kCbGetCurSel, 0, 0));
}

void DataFormatPage::select(platform::Hwnd page, int list, int index) {
    // An index outside the list, -1 among them, clears the selection.
    system().windows().sendDlgItemMessage(page, list, platform::kCbSetCurSel,
                                          static_cast<platform::WParam>(index), 0);
}

}  // namespace codewick::setup
