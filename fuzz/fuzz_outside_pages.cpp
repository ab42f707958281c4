// Answers of the outside services: the mobile-number information, the QQ portrait answer,
// the ID-number information page and the keyed-value extraction the scrapers are built on.

#include "FuzzInput.h"

#include "protocol/GbkText.h"
#include "recharge/core/CarrierLookup.h"
#include "recharge/core/ExtractKeyedValue.h"
#include "recharge/core/NicknameLookup.h"
#include "verify/core/IdInfoLookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> parts = FuzzInput::parts(data, size, 3);
    const QString text = GbkText::decode(FuzzInput::bytes(data, size));

    const QString key = QString::fromUtf8(parts[1]);
    const QString separator = QString::fromUtf8(parts[2]);
    const QString page = QString::fromUtf8(parts[0]);
    const QString value = extractKeyedValue(page, key, separator);
    FuzzInput::require(value.size() <= page.size());
    if (!value.isEmpty())
        FuzzInput::require(page.contains(key + value + separator));

    CarrierLookup::parse(text).line();
    NicknameLookup::parse(text);
    const IdBasicInfo info = IdInfoLookup::scrape(FuzzInput::bytes(data, size));
    FuzzInput::require(info.matches >= 0);
    return 0;
}
