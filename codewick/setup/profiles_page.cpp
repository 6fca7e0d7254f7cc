/*
 * Keeps a combo box of five entries and acts on the one recorded in selected_. Initialisation and
 * selection changes set selected_, and save and load use it as an index into the name and file
 * tables. Save writes the record to the entry's file, asking first when one exists; load reads the
 * file into the record and then brings the last-user file, the engine, the pages and the scan
 * button into line with it.
 */
#include "codewick/setup/profiles_page.h"

#include <array>

#include "codewick/resources/resource.h"
#include "codewick/setup/place_page.h"
#include "codewick/setup/text_buffer.h"
#include "platform/controls.h"
#include "platform/files.h"

namespace codewick::setup {

namespace {

using settings::SettingsFile;

// This table and the next share the list's order, so an entry number indexes both; the defaults
// must stay last, at kFactoryDefaultsEntry.
constexpr std::array<const char16_t*, kProfileCount + 1> kEntryNames = {
    u"Profile 1", u"Profile 2", u"Profile 3", u"Profile 4", u"Factory Defaults"};
constexpr std::array<SettingsFile, kProfileCount + 1> kEntryFiles = {
    SettingsFile::Profile1, SettingsFile::Profile2, SettingsFile::Profile3, SettingsFile::Profile4,
    SettingsFile::Defaults};

bool isFactoryDefaults(int entry) {
    return entry == kFactoryDefaultsEntry;
}

// "Profile 3 ..." for a profile, "Factory Defaults profile ..." for the defaults.
TextBuffer profileText(int entry, const char16_t* profileLead, const char16_t* defaultsLead,
                       const char16_t* tail) {
    TextBuffer text;
    if (isFactoryDefaults(entry)) {
        text.append(defaultsLead);
    } else {
        // Entries count from 0 and names from 1, so entry 2 gives "Profile 3".
        text.append(profileLead).appendNumber(static_cast<std::uint32_t>(entry + 1));
    }
    text.append(tail);
    return text;
}

}  // namespace

std::intptr_t ProfilesPage::ProfilesPageProc(platform::Hwnd page, std::uint32_t message,
                                             platform::WParam wParam, platform::LParam) {
    if (message == platform::kWmInitDialog) {
        initialise(page);
        return 1;
    }
    if (message != platform::kWmCommand) {
        return 0;
    }
    // The notification code is ignored, so every command from the combo box reaches
    // selectionChanged, which drops those that leave the index as it was.
    switch (platform::loWord(wParam)) {
        case IDC_PROFILE_LIST:
            selectionChanged(page);
            return 1;
        case IDC_PROFILE_SAVE:
            save(page);
            return 1;
        case IDC_PROFILE_LOAD:
            load(page);
            return 1;
        default:
            return 0;
    }
}

void ProfilesPage::initialise(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    placePage(windows, page);
    for (const char16_t* name : kEntryNames) {
        windows.sendDlgItemMessage(page, IDC_PROFILE_LIST, platform::kCbAddString, 0,
                                   reinterpret_cast<platform::LParam>(name));
    }
    windows.sendDlgItemMessage(page, IDC_PROFILE_LIST, platform::kCbSetCurSel,
                               kFactoryDefaultsEntry, 0);
    // Set here by hand, because selecting an entry by message sends the page no change
    // notification; the Save button is disabled below for the same reason.
    selected_ = kFactoryDefaultsEntry;
    windows.enableWindow(windows.getDlgItem(page, IDC_PROFILE_SAVE), false);
}

void ProfilesPage::selectionChanged(platform::Hwnd page) {
    platform::Windows& windows = system_.windows();
    const auto index = static_cast<int>(
        windows.sendDlgItemMessage(page, IDC_PROFILE_LIST, platform::kCbGetCurSel, 0, 0));
    // Nothing selected (-1) counts as no change, like an index beyond the list.
    if (index == selected_ || index < 0 || index > kFactoryDefaultsEntry) {
        return;
    }
    selected_ = index;
    // The factory defaults cannot be overwritten from here.
    windows.enableWindow(windows.getDlgItem(page, IDC_PROFILE_SAVE), !isFactoryDefaults(index));
}

void ProfilesPage::save(platform::Hwnd page) {
    // The upper bound excludes entry 4, so the defaults are refused here as well as by the
    // disabled button.
    if (selected_ < 0 || selected_ >= kProfileCount) {
        return;
    }
    const auto entry = static_cast<std::size_t>(selected_);
    const char16_t* path = parts_.files.path(kEntryFiles[entry]);
    const char16_t* name = kEntryNames[entry];
    platform::Files& files = system_.files();
    // Opening the file for reading only tests whether it exists; the handle is closed before the
    // question so that it cannot block the write below.
    const platform::Handle existing =
        files.createFile(path, platform::kGenericRead, platform::kFileShareRead,
                         platform::kOpenExisting, platform::kFileAttributeNormal);
    if (existing.valid()) {
        system_.kernel().closeHandle(existing);
        TextBuffer question;
        question.append(name).append(u" already exists. Overwrite?");
        const int answer = system_.windows().messageBox(
            page, question.text(), u"", platform::kMbYesNo | platform::kMbSetForeground);
        if (answer != platform::kIdYes) {
            return;
        }
    }
    TextBuffer text;
    if (parts_.files.writeSettingsFile(path, parts_.record)) {
        text.append(name).append(u" saved.");
        showStatus(text.text());
        return;
    }
    text.append(u"Error saving ").append(name);
    report(page, text.text());
}

void ProfilesPage::load(platform::Hwnd page) {
    // Unlike in save, entry 4 is accepted, as the defaults can be loaded.
    if (selected_ < 0 || selected_ > kFactoryDefaultsEntry) {
        return;
    }
    const int entry = selected_;
    const char16_t* path = parts_.files.path(kEntryFiles[static_cast<std::size_t>(entry)]);
    if (!parts_.files.readSettingsFile(path, parts_.record)) {
        report(page,
               profileText(entry, u"Profile ", u"Factory Defaults profile", u" does not exist")
                   .text());
        return;
    }
    showStatus(
        profileText(entry, u"Loading profile ", u"Loading Factory Defaults profile", u"").text());
    // The record now holds the loaded settings and is kept as the last user's before the engine
    // gets them. The loading box returns only after it has closed and its worker has ended, so the
    // page refresh, the scan button and the final status all come after the apply.
    parts_.files.writeSettingsFile(parts_.files.path(SettingsFile::LastUser), parts_.record);
    parts_.loadingBox.show(page);
    parts_.refresh.refreshAll();
    parts_.mapping.selectScanButton(parts_.record[settings::scanButton]);
    showStatus(profileText(entry, u"Profile ", u"Factory Defaults profile", u" loaded").text());
}

void ProfilesPage::showStatus(const char16_t* text) {
    const platform::Hwnd target = parts_.statusLine.target();
    // Without a valid target window the text is dropped.
    if (target.valid()) {
        parts_.feedback.showStatus(target, text);
    }
}

// The status is set before the message box, which holds the caller until it is dismissed.
void ProfilesPage::report(platform::Hwnd page, const char16_t* text) {
    showStatus(text);
    system_.windows().messageBox(page, text, u"", platform::kMbOk | platform::kMbSetForeground);
}

}  // namespace codewick::setup
