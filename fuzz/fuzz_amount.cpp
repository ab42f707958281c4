// Amount reading and the money and plain formats, with any text a reply may carry.

#include "FuzzInput.h"

#include "protocol/Amount.h"
#include "protocol/GbkText.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = GbkText::decode(FuzzInput::bytes(data, size));
    const double value = Amount::readDecimal(text);
    FuzzInput::require(std::isfinite(value));
    Amount::readWhole(text);
    FuzzInput::require(!FuzzInput::showsNonFinite(Amount::money(value)));
    FuzzInput::require(!FuzzInput::showsNonFinite(Amount::plain(value)));
    FuzzInput::require(!FuzzInput::showsNonFinite(Amount::normalizedTyped(text)));

    // The formats with any bit pattern, as a computation might produce it.
    if (size >= sizeof(double)) {
        double raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        FuzzInput::require(!FuzzInput::showsNonFinite(Amount::money(raw)));
        FuzzInput::require(!FuzzInput::showsNonFinite(Amount::plain(raw)));
    }
    return 0;
}
