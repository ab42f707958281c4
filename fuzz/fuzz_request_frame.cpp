// The demo service's frame reader: a posted body, split, digest-checked and read by field.

#include "FuzzInput.h"

#include "http/RequestReader.h"

#include "protocol/RequestFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RequestReader reader(FuzzInput::bytes(data, size));
    if (reader.ok()) {
        // An accepted frame holds no separator inside a field.
        for (const QString& field : reader.fields())
            FuzzInput::require(!field.contains(RequestFrame::separator()));
    }
    for (int number = 0; number <= reader.count() + 1; ++number)
        reader.field(number);
    reader.refusalReply();
    return 0;
}
