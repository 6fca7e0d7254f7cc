/*
 * Holds the two constant tables from which a sheet takes its template, control ids and pages. Row
 * order is tab order, since the sheet uses the row number as tab index and page index alike. The
 * kind alone selects the page's procedure, so moving a row moves its tab and nothing else.
 */
#include "codewick/setup/sheet_layout.h"

#include "codewick/resources/resource.h"

namespace codewick::setup {

namespace {

// Each table needs all eight rows: an omitted one would compile with a null title, which the sheet
// reads through when it copies titles.
constexpr SheetLayout kSetupSheet{
    IDD_SETUP_SHEET,
    IDC_SETUP_TABS,
    IDC_SETUP_STATUS,
    false,
    {{{IDD_USER_PAGE, u"User", PageKind::User},
      {IDD_TEST_PAGE, u"Test", PageKind::Test},
      {IDD_GENERAL_PAGE, u"General", PageKind::General},
      {IDD_DATA_FORMAT_PAGE, u"Data Format", PageKind::DataFormat},
      {IDD_CODE_TYPES_1D_PAGE, u"1D Code Types", PageKind::CodeTypes1D},
      {IDD_COMPOSITE_POSTAL_PAGE, u"Composite/Postal Code Types", PageKind::CompositePostal},
      {IDD_CODE_TYPES_2D_PAGE, u"2D Code Types", PageKind::CodeTypes2D},
      {IDD_PROFILES_PAGE, u"Profiles", PageKind::Profiles}}},
};

constexpr SheetLayout kCodeOptionsSheet{
    IDD_CODE_OPTIONS_SHEET,
    IDC_CODE_OPTIONS_TABS,
    IDC_CODE_OPTIONS_STATUS,
    true,
    {{{IDD_CODE39_PAGE, u"Code39", PageKind::Code39},
      {IDD_CODE128_PAGE, u"Code128/Code93/Discrete", PageKind::Code128},
      {IDD_UPC_EAN1_PAGE, u"UPC/EAN 1", PageKind::UpcEan1},
      {IDD_UPC_EAN2_PAGE, u"UPC/EAN 2", PageKind::UpcEan2},
      {IDD_INTERLEAVED_PAGE, u"Interleaved/GS1 DataBar", PageKind::Interleaved},
      {IDD_MSI_PAGE, u"MSI Plessey", PageKind::Msi},
      {IDD_CODABAR_PAGE, u"Codabar/Code11", PageKind::Codabar},
      {IDD_MATRIX25_PAGE, u"Matrix 2 of 5", PageKind::Matrix25}}},
};

}  // namespace

// The table has static storage, so a sheet can keep this reference for the whole run.
const SheetLayout& setupSheetLayout() {
    return kSetupSheet;
}

const SheetLayout& codeOptionsSheetLayout() {
    return kCodeOptionsSheet;
}

}  // namespace codewick::setup
