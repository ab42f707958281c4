// The request frame both ways. The input is read twice:
// - as a posted body: the demo service's frame reader splits, digest-checks and reads it;
// - as a list of fields (UTF-8, split at NUL bytes): every list the client would send
//   (RequestFrame::obstacle finds nothing) comes back field for field from the body as the
//   service receives it, code page 936 bytes split on the separator.

#include "FuzzInput.h"

#include "http/RequestReader.h"

#include "protocol/GbkText.h"
#include "protocol/RequestFrame.h"

namespace {

void readPostedBody(const QByteArray& body)
{
    const RequestReader reader(body);
    if (reader.ok()) {
        // An accepted frame holds no separator inside a field.
        for (const QString& field : reader.fields())
            FuzzInput::require(!field.contains(RequestFrame::separator()));
    }
    for (int number = 0; number <= reader.count() + 1; ++number)
        reader.field(number);
    reader.refusalReply();
}

void sendFields(const QByteArray& input)
{
    QStringList fields;
    for (const QByteArray& part : input.split('\0'))
        fields << QString::fromUtf8(part);
    if (!RequestFrame::obstacle(fields).sendable())
        return;
    const QByteArray posted = GbkText::encode(RequestFrame::build(fields));
    const RequestReader reader(posted);
    FuzzInput::require(reader.ok());
    FuzzInput::require(reader.fields() == fields);
    // Whatever the reader, a plain split gives the tag, the fields and the digest.
    const QStringList parts = GbkText::decode(posted).split(RequestFrame::separator());
    FuzzInput::require(parts.size() == fields.size() + 2);
    FuzzInput::require(parts.mid(1, fields.size()) == fields);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    readPostedBody(input);
    sendFields(input);
    return 0;
}
