/*
 * Translates between two check boxes and the enable and mode bytes behind them. show goes from the
 * bytes to the boxes; apply goes from the boxes to the bytes, stores both, and sends enable before
 * mode.
 */
#include "codewick/setup/inverse_pair_change.h"

#include "platform/controls.h"

namespace codewick::setup {

namespace {

constexpr std::uint8_t kNormalOnly = 0;
constexpr std::uint8_t kInverseOnly = 1;
constexpr std::uint8_t kBoth = 2;

std::uint32_t checkState(bool checked) {
    return checked ? platform::kBstChecked : platform::kBstUnchecked;
}

}  // namespace

void InversePairChange::show() {
    const std::uint8_t mode = record_[pair_.mode];
    const bool enabled = record_[pair_.enable] != 0;
    // Testing for "not inverse only", rather than listing modes, makes an unexpected mode such as
    // 5 check the normal box alone.
    const bool normal = enabled && mode != kInverseOnly;
    const bool inverse = enabled && (mode == kInverseOnly || mode == kBoth);
    windows_.checkDlgButton(page_, pair_.normalBox, checkState(normal));
    windows_.checkDlgButton(page_, pair_.inverseBox, checkState(inverse));
}

std::uint32_t InversePairChange::apply(QuietSender& sender) {
    const bool normal = checked(pair_.normalBox);
    const bool inverse = checked(pair_.inverseBox);
    const std::uint8_t enable = normal || inverse ? 1 : 0;
    // Normal alone gives enable 1 and mode 0, inverse alone 1 and 1, both 1 and 2; neither gives 0
    // and 0, so clearing both boxes also resets the mode.
    std::uint8_t mode = kNormalOnly;
    if (inverse) {
        mode = normal ? kBoth : kInverseOnly;
    }
    record_[pair_.enable] = enable;
    record_[pair_.mode] = mode;
    const std::uint32_t result =
        sender.sendQuietly(settings::fieldInfo(pair_.enable).parameter, enable);
    if (result != 0) {
        return result;
    }
    return sender.sendQuietly(settings::fieldInfo(pair_.mode).parameter, mode);
}

bool InversePairChange::checked(int box) {
    return windows_.isDlgButtonChecked(page_, box) == platform::kBstChecked;
}

}  // namespace codewick::setup
