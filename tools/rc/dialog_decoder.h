#pragma once
// Decodes a dialog template resource, in either form: the extended one (DIALOGEX: help ids,
// 32-bit item ids, font weight, italic and character set) or the older one (DIALOG).
//
// Controls named by one of the predefined class names ("BUTTON", "Static", ...) are given the
// class atom, as the platform's dialog manager treats the two alike; other class names stay.
#include "host/result.h"
#include "tools/rc/byte_reader.h"
#include "tools/rc/res_entry.h"
#include "tools/rc/res_module.h"

namespace tools::rc {

class DialogDecoder {
public:
    static host::Result<DecodedDialog> decode(const ResEntry& entry);

private:
    static bool header(ByteReader& in, DecodedDialog& dialog, std::uint16_t& count);
    static bool item(ByteReader& in, bool extended, DecodedItem& item);
};

}  // namespace tools::rc
