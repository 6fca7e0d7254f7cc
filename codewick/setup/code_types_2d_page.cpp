/*
 * Divides the page between page_, which serves the plain boxes in kBindings, and this class, which
 * serves the pairs as page_'s rules. Both show() and command() build a short-lived
 * InversePairChange over the same record, so display and clicks share one class.
 */
#include "codewick/setup/code_types_2d_page.h"

#include <array>

#include "codewick/resources/resource.h"
#include "codewick/setup/inverse_pair_change.h"

namespace codewick::setup {

namespace {

constexpr std::array<BoundBox, 4> kBoxes = {{
    {IDC_2D_PDF417, settings::pdf417},
    {IDC_2D_MICRO_PDF417, settings::microPdf417},
    {IDC_2D_MAXICODE, settings::maxicode},
    {IDC_2D_MICRO_QR, settings::microQr},
}};

// show() and command() both walk this table, so another pair needs a row here but no new branch in
// either.
constexpr std::array<InversePair, 3> kPairs = {{
    {IDC_2D_DATA_MATRIX, IDC_2D_DATA_MATRIX_INVERSE, settings::dataMatrix,
     settings::dataMatrixInverse},
    {IDC_2D_QR, IDC_2D_QR_INVERSE, settings::qrCode, settings::qrCodeInverse},
    {IDC_2D_AZTEC, IDC_2D_AZTEC_INVERSE, settings::aztec, settings::aztecInverse},
}};

constexpr ControlBindings kBindings{kBoxes, {}, {}};

}  // namespace

CodeTypes2DPage::CodeTypes2DPage(platform::System& system, const CodeTypes2DPageParts& parts)
    : system_(system),
      parts_(parts),
      page_(system, {parts.record, parts.changes, parts.refresh}, RefreshedPage::CodeTypes2D,
            kBindings, this) {}

void CodeTypes2DPage::show(platform::Hwnd page) {
    for (const InversePair& pair : kPairs) {
        InversePairChange(system_.windows(), page, parts_.record, pair).show();
    }
}

bool CodeTypes2DPage::command(platform::Hwnd page, int id) {
    for (const InversePair& pair : kPairs) {
        // Both boxes lead to the same change, which is not told which of them was clicked.
        if (id == pair.normalBox || id == pair.inverseBox) {
            InversePairChange change(system_.windows(), page, parts_.record, pair);
            parts_.changes.coupled(change);
            return true;
        }
    }
    return false;
}

}  // namespace codewick::setup
