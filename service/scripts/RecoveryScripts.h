#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "scripts/ScriptOutcome.h"
#include "stores/ExpiringStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>

class DemoDatabase;
class DemoSmsInbox;
class ScriptRegistry;
struct ScriptCall;

// Password recovery with an image code: zhyzm.php (a GET answering a picture and a cookie) and
// zhmm.php. The image codes and the time of each account's last recovery are kept in memory;
// the new passwords are stored in the database and sent to the demo SMS inbox.
class RecoveryScripts
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int ImageCodeLifetimeSeconds = 600;
    static constexpr int ImageCodeSessions = 10000;
    static constexpr int ImageCodeSessionsPerAddress = 100;
    static constexpr int RecoveryIntervalSeconds = 3600;
    static QByteArray cookieName() { return QByteArrayLiteral("VDCODE"); }

    RecoveryScripts(DemoDatabase* database, DemoSmsInbox* inbox);

    void registerInto(ScriptRegistry& registry);
    // The time the limits are measured with; the wall clock unless a test sets another.
    void setClock(Clock clock);

    HttpResponse imageCode(const HttpRequest& request);     // zhyzm.php
    ScriptOutcome recoverPasswords(const ScriptCall& call); // zhmm.php

    // The code drawn for an image-code cookie value; empty when there is none.
    QString imageCodeFor(const QString& session) const;
    // Image-code sessions kept now.
    int imageCodeSessions() const { return m_imageCodes.size(); }

    // The value of one cookie of a request; empty when absent.
    static QString cookieValue(const HttpRequest& request, const QByteArray& name);

private:
    QDateTime now() const { return m_clock(); }
    // Takes the image code of a session: it serves one attempt only.
    QString takeImageCode(const QString& session);

    DemoDatabase* m_database;
    DemoSmsInbox* m_inbox;
    Clock m_clock;
    ExpiringStore<QString> m_imageCodes{ImageCodeSessions,
                                        ImageCodeSessionsPerAddress}; // by cookie value
    QHash<QString, QDateTime> m_recoveredAt;                          // by account
};
