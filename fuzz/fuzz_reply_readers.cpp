// Service replies as the client reads them: GBK decoding, field splitting and the
// judging of the login, refresh, sign-out, price lookup and order replies.

#include "FuzzInput.h"

#include "protocol/GbkText.h"
#include "protocol/ReplyFields.h"
#include "protocol/ServiceClient.h"
#include "recharge/core/PriceLookupExchange.h"
#include "recharge/core/RechargeOrderExchange.h"
#include "session/core/LoginExchange.h"
#include "session/core/LogoutExchange.h"
#include "session/core/RefreshExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ServiceReply reply;
    reply.text = GbkText::decode(FuzzInput::bytes(data, size));

    const ReplyFields fields(reply.text);
    // The range runs from one below to one above the valid numbers, so out-of-range requests are
    // exercised too; each must give empty text.
    for (int number = -1; number <= fields.count() + 1; ++number) {
        const QString text = fields.text(number);
        FuzzInput::require(fields.has(number) || text.isEmpty());
        fields.flag(number);
        fields.decimal(number);
        fields.whole(number);
    }

    const LoginOutcome login = LoginExchange::judge(reply);
    // A reply judged a success must carry at least the login reply's field count.
    if (login.kind == LoginOutcome::Kind::Success)
        FuzzInput::require(login.fields.count() >= LoginExchange::ReplyFieldCount);
    // Only run for crashes and sanitizer findings; the outcome is not checked.
    const RefreshOutcome refresh = RefreshExchange::judge(QStringLiteral("demo2"), reply);
    Q_UNUSED(refresh);
    // The same reply is judged for each of pages 0 to 5.
    for (int page = 0; page < 6; ++page)
        PriceLookupExchange::judge(page, reply);
    RechargeOrderExchange::judge(reply);
    LogoutExchange::judge(reply);
    return 0;
}
