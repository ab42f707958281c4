#include "protocol/ServiceClient.h"

#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent), m_transport(transport), m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::call(QString script, QStringList fields)
{
    ServiceReply reply;
    if (!RequestFrame::fieldsAreSafe(fields)) {
        reply.refused = true;
        co_return reply;
    }
    reply.text = co_await m_transport->requestText(m_baseUrl + script, QStringLiteral("POST"), {},
                                                   {}, RequestFrame::build(fields));
    co_return reply;
}

QCoro::Task<ServiceReply> ServiceClient::postRaw(QString script, QString body)
{
    ServiceReply reply;
    reply.text =
        co_await m_transport->requestText(m_baseUrl + script, QStringLiteral("POST"), {}, {}, body);
    co_return reply;
}
