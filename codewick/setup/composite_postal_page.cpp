/*
 * Builds a page entirely from constant tables: the constructor hands the boxes and the one list to
 * page_, which does the rest.
 */
#include "codewick/setup/composite_postal_page.h"

#include <array>

#include "codewick/resources/resource.h"

namespace codewick::setup {

namespace {

constexpr std::array<BoundBox, 11> kBoxes = {{
    {IDC_COMPOSITE_CCC, settings::compositeCcC},
    {IDC_COMPOSITE_CCAB, settings::compositeCcAB},
    {IDC_COMPOSITE_TLC39, settings::tlc39},
    {IDC_POSTAL_US_POSTNET, settings::usPostnet},
    {IDC_POSTAL_US_PLANET, settings::usPlanet},
    {IDC_POSTAL_UK, settings::ukPostal},
    {IDC_POSTAL_AUSTRALIAN, settings::australianPostal},
    {IDC_POSTAL_KIX, settings::netherlandsKix},
    {IDC_POSTAL_USPS4CB, settings::usps4cb},
    {IDC_POSTAL_US_CHECK_DIGIT, settings::usPostalTransmitCheckDigit},
    {IDC_POSTAL_UK_CHECK_DIGIT, settings::ukPostalTransmitCheckDigit},
}};

constexpr std::array<const char16_t*, 3> kUpcModes = {u"Never Linked", u"Always Linked",
                                                      u"Autodiscriminate"};
constexpr std::array<BoundList, 1> kLists = {{
    {IDC_COMPOSITE_UPC_MODE, settings::compositeUpcMode, kUpcModes},
}};

// The empty third part means the page has no length pairs.
constexpr ControlBindings kBindings{kBoxes, kLists, {}};

}  // namespace

// No rules object is passed, unlike on the pages that hand over this: each box, the check digit
// ones included, is bound to its own field and no click here needs special handling.
CompositePostalPage::CompositePostalPage(platform::System& system, const BoundPageParts& parts)
    : page_(system, parts, RefreshedPage::CompositePostal, kBindings) {}

}  // namespace codewick::setup
