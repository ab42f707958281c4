#include "protocol/ServiceClient.h"

#include "protocol/HttpTransport.h"
#include "protocol/RequestFrame.h"

ServiceClient::ServiceClient(HttpTransport* transport, QString baseUrl, QObject* parent)
    : QObject(parent)
    , m_transport(transport)
    , m_baseUrl(std::move(baseUrl))
{
}

QCoro::Task<ServiceReply> ServiceClient::Call(QString script, QStringList fields)
{
    ServiceReply reply;
    if (!RequestFrame::fieldsAreSafe(fields)) {
        reply.refused = true;
        co_return reply;
    }
    reply.text = co_await m_transport->RequestText(m_baseUrl + script, QStringLiteral("POST"), {}, {},
                                                   RequestFrame::build(fields));
    co_return reply;
}

QCoro::Task<ServiceReply> ServiceClient::PostRaw(QString script, QString body)
{
    ServiceReply reply;
    reply.text = co_await m_transport->RequestText(m_baseUrl + script, QStringLiteral("POST"), {}, {}, body);
    co_return reply;
}
