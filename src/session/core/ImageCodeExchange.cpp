#include "session/core/ImageCodeExchange.h"

#include "protocol/HttpTransport.h"

QCoro::Task<QByteArray> ImageCodeExchange::run(HttpTransport& transport, QString serviceBaseUrl)
{
    const HttpResult result = co_await transport.request(url(serviceBaseUrl), QString());
    co_return result.body;
}
