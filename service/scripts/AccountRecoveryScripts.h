#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "outside/DemoSmsInbox.h"
#include "scripts/ScriptOutcome.h"
#include "stores/ExpiringStore.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDatabase;
class ScriptRegistry;
struct ScriptCall;

// Registration with a text-message code, password recovery with an image code, and the
// two password changes: zcyzm.php, zhuce.php, zhyzm.php (a GET answering a picture and a
// cookie), zhmm.php, xgmm.php and xgzfmm.php. The codes and the time limits are kept in
// memory; the accounts and their password records in the database. Messages go to the
// demo SMS inbox, served on the outside port together with the registration agreement.
class AccountRecoveryScripts
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int SmsResendSeconds = 180; // one code per phone per 3 minutes
    static constexpr int SmsCodeLifetimeSeconds = 600;
    static constexpr int SmsCodeAttempts = 5; // wrong tries before a code is dropped
    // Codes kept at most at once, in all and per asking address; beyond, the oldest go.
    static constexpr int SmsCodesKept = 10000;
    static constexpr int SmsCodesPerAddress = 100;
    static constexpr int ImageCodeLifetimeSeconds = 600;
    static constexpr int ImageCodeSessions = 10000;
    static constexpr int ImageCodeSessionsPerAddress = 100;
    static constexpr int RecoveryIntervalSeconds = 3600;
    static constexpr int RealNameMaxLength = 30; // GBK bytes
    static QByteArray cookieName() { return QByteArrayLiteral("VDCODE"); }
    static QString agreementPath() { return QStringLiteral("/xieyi/zcxy.html"); }
    static QString newAccountLevel() { return QStringLiteral("个人普通版"); }

    explicit AccountRecoveryScripts(DemoDatabase* database);

    void registerInto(ScriptRegistry& registry);
    // The time the limits are measured with; the wall clock unless a test sets another.
    void setClock(Clock clock);

    ScriptOutcome requestSmsCode(const ScriptCall& call);            // zcyzm.php
    ScriptOutcome registerAccount(const ScriptCall& call);           // zhuce.php
    HttpResponse imageCode(const HttpRequest& request);              // zhyzm.php
    ScriptOutcome recoverPasswords(const ScriptCall& call);          // zhmm.php
    ScriptOutcome changeLoginPassword(const ScriptCall& call) const; // xgmm.php
    ScriptOutcome changePayPassword(const ScriptCall& call) const;   // xgzfmm.php

    // The inbox and agreement pages of the outside port; nothing for any other path.
    std::optional<HttpResponse> outsidePage(const HttpRequest& request) const;
    const DemoSmsInbox& inbox() const { return m_inbox; }
    // The code drawn for an image-code cookie value; empty when there is none.
    QString imageCodeFor(const QString& session) const;
    // Registration codes and image-code sessions kept now.
    int smsCodesKept() const { return m_smsCodes.size(); }
    int imageCodeSessions() const { return m_imageCodes.size(); }

    // Numbers a text message can reach: 11 digits starting 13 to 19.
    static bool reachable(const QString& phone);
    // The value of one cookie of a request; empty when absent.
    static QString cookieValue(const HttpRequest& request, const QByteArray& name);

private:
    struct SmsCode
    {
        QString code;
        int wrongTries = 0;
    };

    QDateTime now() const { return m_clock(); }
    // Takes the image code of a session: it serves one attempt only.
    QString takeImageCode(const QString& session);
    static QString randomText(const QString& alphabet, int length);

    DemoDatabase* m_database;
    Clock m_clock;
    DemoSmsInbox m_inbox;
    ExpiringStore<SmsCode> m_smsCodes{SmsCodesKept, SmsCodesPerAddress}; // by phone
    ExpiringStore<QString> m_imageCodes{ImageCodeSessions,
                                        ImageCodeSessionsPerAddress}; // by cookie value
    QHash<QString, QDateTime> m_recoveredAt;                          // by account
};
