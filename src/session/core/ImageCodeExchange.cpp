/*
 * Fetches an image-code picture outside any login and keeps the reply body as the picture, unless
 * settleSharedReply has already settled the outcome.
 */
#include "session/core/ImageCodeExchange.h"

#include "protocol/ServiceExchange.h"

ImageCodeOutcome ImageCodeExchange::judge(const ServiceReply& reply)
{
    ImageCodeOutcome outcome;
    if (settleSharedReply(reply, outcome))
        return outcome;
    outcome.kind = ImageCodeOutcome::Kind::Answered;
    outcome.picture = reply.bytes;
    return outcome;
}

QCoro::Task<ImageCodeOutcome> ImageCodeExchange::run(ServiceClient& client)
{
    co_return judge(
        co_await client.getPage(script(), url(client.baseUrl()), ServiceClient::Scope::NoAccount));
}
