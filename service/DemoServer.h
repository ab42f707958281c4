#pragma once

#include "http/HttpLimits.h"
#include "http/HttpRequest.h"
#include "http/HttpResponse.h"
#include "outside/AvatarFiles.h"
#include "outside/DemoSmsInbox.h"
#include "outside/OutsideStandIns.h"
#include "scripts/AccountScripts.h"
#include "scripts/FundsScripts.h"
#include "scripts/MembershipScripts.h"
#include "scripts/PasswordScripts.h"
#include "scripts/RechargeScripts.h"
#include "scripts/RecordsScripts.h"
#include "scripts/RecoveryScripts.h"
#include "scripts/RegistrationScripts.h"
#include "scripts/ScriptRegistry.h"
#include "scripts/SessionScripts.h"
#include "scripts/VerifyScripts.h"
#include "stores/QueryWorkers.h"

#include <QFuture>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DemoDatabase;
class HttpListener;
class RechargeCompletion;

// The demo service on three ports: the service scripts (framed POSTs), the file server
// (avatars) and the outside lookup stand-ins. Everything runs on the owning thread except
// the read-only scripts (the records query), which run on query workers.
class DemoServer : public QObject
{
    Q_OBJECT
public:
    explicit DemoServer(DemoDatabase* database, QObject* parent = nullptr);
    ~DemoServer() override;

    // A port of 0 picks any free port. On failure nothing stays open, errorString() says
    // which port failed and failedRole() names its role ("service", "file" or "outside").
    bool listen(const QHostAddress& address, quint16 servicePort, quint16 filePort,
                quint16 outsidePort);
    void close();

    quint16 servicePort() const;
    quint16 filePort() const;
    quint16 outsidePort() const;
    QString errorString() const { return m_error; }
    QString failedRole() const { return m_failedRole; }

    DemoDatabase* database() const { return m_database; }
    // Scripts by name; further subsystems add theirs here.
    ScriptRegistry& scripts() { return m_scripts; }
    RegistrationScripts& registration() { return m_registrationScripts; }
    RecoveryScripts& recovery() { return m_recoveryScripts; }
    // What the service would have sent as text messages (registration codes, new passwords).
    const DemoSmsInbox& smsInbox() const { return m_smsInbox; }

    HttpResponse handleService(const HttpRequest& request) const;
    // Writes a request-log line for every recharge order the completion answers.
    static void logOrderAnswers(const RechargeCompletion* completion);
    // "http://host:port" of the outside port, as links to its pages are written.
    QString outsideOrigin() const;

    // Bounds for all three ports; applies to connections accepted afterwards.
    void setHttpLimits(const HttpLimits& limits);
    const HttpListener& serviceListener() const { return *m_service; }

private:
    // Checks the account and login password of a service request (its first two fields), and
    // the pay password field of the scripts that have one, on the worker pool before the
    // script runs, so that the script's own checks find the results in the credential cache
    // instead of deriving a key on the event loop.
    std::function<void()> credentialPrework(const HttpRequest& request) const;
    // A POST of a read-only script: the job that answers it on a query worker; nothing for
    // other requests.
    std::function<QFuture<HttpResponse>()> readOnlyAnswer(const HttpRequest& request) const;
    // A framed script request checked, run against `database`, logged and answered. Safe from
    // any thread for read-only scripts, each worker with its own connection.
    HttpResponse scriptResponse(const QString& script, const HttpRequest& request,
                                DemoDatabase* database) const;

    DemoDatabase* m_database;
    ScriptRegistry m_scripts;
    SessionScripts m_sessionScripts;
    AccountScripts m_accountScripts;
    DemoSmsInbox m_smsInbox;
    RegistrationScripts m_registrationScripts;
    RecoveryScripts m_recoveryScripts;
    PasswordScripts m_passwordScripts;
    RechargeScripts m_rechargeScripts;
    VerifyScripts m_verifyScripts;
    FundsScripts m_fundsScripts;
    MembershipScripts m_membershipScripts;
    RecordsScripts m_recordsScripts;
    OutsideStandIns m_outside;
    AvatarFiles m_files;
    HttpListener* m_service;
    HttpListener* m_fileServer;
    HttpListener* m_outsideServer;
    QString m_error;
    QString m_failedRole;
    QHostAddress m_address = QHostAddress(QHostAddress::LocalHost);
    // Last: its jobs use the scripts, so it waits for them before anything else goes.
    mutable QueryWorkers m_queryWorkers;
};
