#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The demo service sends no real text messages. What it would send (registration codes,
// password reset notices) is kept here, newest first, and shown on a small page on the
// outside port so that a person trying the demo can read it.
class DemoSmsInbox
{
public:
    struct Message
    {
        QDateTime sentAt;
        QString phone;
        QString text;
    };

    // Older messages beyond this many are dropped.
    static constexpr int Capacity = 200;
    static QString pagePath() { return QStringLiteral("/sms-inbox"); }

    void deliver(const QString& phone, const QString& text, const QDateTime& sentAt);
    // Newest first; only that phone's messages when phone is not empty.
    QList<Message> messages(const QString& phone = QString()) const;

    // Numbers a text message can reach: 11 digits starting 13 to 19.
    static bool reachable(const QString& phone);

    // The inbox as an HTML page (GBK); "?phone=N" shows one number's messages.
    HttpResponse page(const HttpRequest& request) const;

private:
    QList<Message> m_messages; // newest first
};
