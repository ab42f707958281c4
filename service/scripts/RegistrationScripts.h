#pragma once

#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "scripts/ScriptOutcome.h"
#include "stores/ExpiringStore.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class DemoDatabase;
class DemoSmsInbox;
class ScriptRegistry;
struct ScriptCall;

// Registration with a text-message code: zcyzm.php and zhuce.php. The codes and their time
// limits are kept in memory, the new accounts in the database. The codes go to the demo SMS
// inbox, whose page this class serves on the outside port together with the registration
// agreement.
class RegistrationScripts
{
public:
    using Clock = std::function<QDateTime()>;

    static constexpr int SmsResendSeconds = 180; // one code per phone per 3 minutes
    static constexpr int SmsCodeLifetimeSeconds = 600;
    static constexpr int SmsCodeAttempts = 5; // wrong tries before a code is dropped
    // Codes kept at most at once, in all and per asking address; beyond, the oldest go.
    static constexpr int SmsCodesKept = 10000;
    static constexpr int SmsCodesPerAddress = 100;
    static constexpr int RealNameMaxLength = 30; // GBK bytes
    static QString agreementPath() { return QStringLiteral("/xieyi/zcxy.html"); }
    static QString newAccountLevel() { return QStringLiteral("个人普通版"); }

    RegistrationScripts(DemoDatabase* database, DemoSmsInbox* inbox);

    void registerInto(ScriptRegistry& registry);
    // The time the limits are measured with; the wall clock unless a test sets another.
    void setClock(Clock clock);

    ScriptOutcome requestSmsCode(const ScriptCall& call);  // zcyzm.php
    ScriptOutcome registerAccount(const ScriptCall& call); // zhuce.php

    // The inbox and agreement pages of the outside port; nothing for any other path.
    std::optional<HttpResponse> outsidePage(const HttpRequest& request) const;
    // Registration codes kept now.
    int smsCodesKept() const { return m_smsCodes.size(); }

private:
    struct SmsCode
    {
        QString code;
        int wrongTries = 0;
    };

    QDateTime now() const { return m_clock(); }

    DemoDatabase* m_database;
    DemoSmsInbox* m_inbox;
    Clock m_clock;
    ExpiringStore<SmsCode> m_smsCodes{SmsCodesKept, SmsCodesPerAddress}; // by phone
};
