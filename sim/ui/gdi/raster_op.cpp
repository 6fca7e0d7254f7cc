/*
 * Holds the supported raster operations as one constant table of plain functions on whole colours
 * and finds an entry by its code. The functions keep no state; ResourcePainter, for one, looks up
 * the plain copy here and hands the entry to the blitter.
 */
#include "sim/ui/gdi/raster_op.h"

#include <array>

#include "platform/gdi.h"

namespace sim::ui::gdi {
namespace {

using U = std::uint32_t;

// The two flags must agree with the arguments each function really reads. Complements also flip
// the top byte: ~0x00FF0000 is 0xFF00FFFF, hence the masking afterwards.
constexpr std::array<RasterOp, 10> kRasterOps{{
    {platform::kSrcCopy, true, false, [](U s, U, U) { return s; }},
    {platform::kSrcPaint, true, false, [](U s, U d, U) { return s | d; }},
    {platform::kSrcAnd, true, false, [](U s, U d, U) { return s & d; }},
    {platform::kSrcInvert, true, false, [](U s, U d, U) { return s ^ d; }},
    {platform::kSrcErase, true, false, [](U s, U d, U) { return s & ~d; }},
    {platform::kNotSrcCopy, true, false, [](U s, U, U) { return ~s; }},
    {platform::kDstInvert, false, false, [](U, U d, U) { return ~d; }},
    {platform::kPatCopy, false, true, [](U, U, U p) { return p; }},
    {platform::kBlackness, false, false, [](U, U, U) { return U{0}; }},
    {platform::kWhiteness, false, false, [](U, U, U) { return U{0xFFFFFF}; }},
}};

}  // namespace

// The pointer leads into the constant table, so it stays valid and is not to be freed.
const RasterOp* RasterOp::find(std::uint32_t code) {
    for (const RasterOp& op : kRasterOps) {
        if (op.code == code) {
            return &op;
        }
    }
    return nullptr;
}

}  // namespace sim::ui::gdi
