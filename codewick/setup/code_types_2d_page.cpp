#include "codewick/setup/code_types_2d_page.h"

#include <array>

#include "codewick/resources/resource.h"
#include "codewick/setup/inverse_pair_change.h"
#include "codewick/setup/place_page.h"
#include "platform/messages.h"

namespace codewick::setup {

namespace {

constexpr std::array<BoundBox, 4> kBoxes = {{
    {IDC_2D_PDF417, settings::pdf417},
    {IDC_2D_MICRO_PDF417, settings::microPdf417},
    {IDC_2D_MAXICODE, settings::maxicode},
    {IDC_2D_MICRO_QR, settings::microQr},
}};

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
      plainBoxes_(system.windows(), parts.changes, parts.record, kBindings) {}

std::intptr_t CodeTypes2DPage::CodeTypes2DPageProc(void* context, platform::Hwnd page,
                                                   std::uint32_t message, platform::WParam wParam,
                                                   platform::LParam) {
    auto& self = *static_cast<CodeTypes2DPage*>(context);
    switch (message) {
        case platform::kWmInitDialog:
            self.initialise(page);
            return 1;
        case platform::kWmDestroy:
            // The sheet is gone: a refresh has no controls to set until the page is made again.
            self.page_ = platform::kNullHwnd;
            return 0;
        case platform::kWmCommand:
            return self.command(platform::loWord(wParam)) ? 1 : 0;
        default:
            return 0;
    }
}

void CodeTypes2DPage::initialise(platform::Hwnd page) {
    placePage(system_.windows(), page);
    page_ = page;
    parts_.refresh.set(RefreshedPage::CodeTypes2D, &CodeTypes2DPage::refreshFrom, this);
    refresh();
}

void CodeTypes2DPage::refreshFrom(void* context) {
    static_cast<CodeTypes2DPage*>(context)->refresh();
}

void CodeTypes2DPage::refresh() {
    if (!page_.valid()) {
        return;
    }
    plainBoxes_.show(page_);
    for (const InversePair& pair : kPairs) {
        InversePairChange(system_.windows(), page_, parts_.record, pair).show();
    }
}

bool CodeTypes2DPage::command(int id) {
    if (plainBoxes_.command(page_, id)) {
        return true;
    }
    for (const InversePair& pair : kPairs) {
        // Any command from either box of a pair.
        if (id == pair.normalBox || id == pair.inverseBox) {
            InversePairChange change(system_.windows(), page_, parts_.record, pair);
            parts_.changes.coupled(change);
            return true;
        }
    }
    return false;
}

}  // namespace codewick::setup
