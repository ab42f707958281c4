/*
 * Runs the demo service on three ports and sends each framed service request down one of three
 * paths. Every script group shares one database pointer and one ScriptRegistry, and the three
 * listeners find scripts by name through that registry. For a POST, credentialPrework may first
 * verify passwords on the worker pool. readOnlyAnswer may then hand the request to a query worker
 * with its own database connection. Anything else reaches handleService on the owning thread.
 * listen opens either all three ports or none of them.
 */
#include "DemoServer.h"

#include "http/HttpListener.h"
#include "http/RequestLog.h"
#include "http/RequestReader.h"
#include "stores/CredentialCache.h"
#include "stores/DemoDatabase.h"
#include "stores/RechargeCompletion.h"

#include "protocol/RequestFrame.h"

// Registration and recovery write into the same SMS inbox. Funds scripts get a callback rather
// than a fixed origin, so the links they write use the address and port that listen actually
// bound.
DemoServer::DemoServer(DemoDatabase* database, QObject* parent)
    : QObject(parent), m_database(database), m_scripts(database), m_sessionScripts(database),
      m_accountScripts(database), m_registrationScripts(database, &m_smsInbox),
      m_recoveryScripts(database, &m_smsInbox), m_passwordScripts(database),
      m_rechargeScripts(database), m_verifyScripts(database),
      m_fundsScripts(database, [this] { return outsideOrigin(); }), m_membershipScripts(database),
      m_files(database),
      m_service(new HttpListener([this](const HttpRequest& r) { return handleService(r); }, this)),
      m_fileServer(
          new HttpListener([this](const HttpRequest& r) { return m_files.handle(r); }, this)),
      m_outsideServer(
          new HttpListener([this](const HttpRequest& r) { return m_outside.handle(r); }, this))
{
    m_outside.addPages([this](const HttpRequest& r) { return m_fundsScripts.handleOutside(r); });
    m_outside.addPages(
        [this](const HttpRequest& r) { return m_registrationScripts.outsidePage(r); });
    // Prework decides whether a POST needs credential work on the pool first. Offload decides
    // whether the whole answer is produced off the event loop.
    m_service->setPrework([this](const HttpRequest& r) { return credentialPrework(r); });
    m_service->setOffload([this](const HttpRequest& r) { return readOnlyAnswer(r); });
    // Every group adds its scripts to the one registry, so handleService, credentialPrework and
    // readOnlyAnswer all look up the same script names.
    m_sessionScripts.registerInto(m_scripts);
    m_accountScripts.registerInto(m_scripts);
    m_registrationScripts.registerInto(m_scripts);
    m_recoveryScripts.registerInto(m_scripts);
    m_passwordScripts.registerInto(m_scripts);
    m_rechargeScripts.registerInto(m_scripts);
    m_verifyScripts.registerInto(m_scripts);
    m_fundsScripts.registerInto(m_scripts);
    m_membershipScripts.registerInto(m_scripts);
    m_recordsScripts.registerInto(m_scripts);
}

DemoServer::~DemoServer() = default;

void DemoServer::logOrderAnswers(const RechargeCompletion* completion)
{
    // Using the completion object as the connection context drops the lambda when that object is
    // destroyed. The lambda captures nothing, so the method can stay static. Each line is logged
    // under the order's account as the state, a space, then the order id.
    connect(completion, &RechargeCompletion::orderAnswered, completion,
            [](const QString& orderId, const QString& state, const QString& account) {
                RequestLog::write(QStringLiteral("operator"), QStringLiteral("recharge"), account,
                                  state + QLatin1Char(' ') + orderId);
            });
}

bool DemoServer::listen(const QHostAddress& address, quint16 servicePort, quint16 filePort,
                        quint16 outsidePort)
{
    // Closing first makes a repeated listen call rebind all three ports from a clean state.
    close();
    m_address = address;
    const struct
    {
        HttpListener* listener;
        quint16 port;
        const char* role;
    } ports[] = {{m_service, servicePort, "service"},
                 {m_fileServer, filePort, "file"},
                 {m_outsideServer, outsidePort, "outside"}};
    // Stops at the first port that cannot be bound. close() then releases the ports already
    // opened, so a failed call leaves nothing listening.
    for (const auto& entry : ports) {
        if (!entry.listener->listen(address, entry.port)) {
            m_error = QStringLiteral("cannot listen on %1 port %2 (%3): %4")
                          .arg(address.toString())
                          .arg(entry.port)
                          .arg(QString::fromLatin1(entry.role), entry.listener->errorString());
            m_failedRole = QString::fromLatin1(entry.role);
            close();
            return false;
        }
    }
    // Clears the error and role left by an earlier failed call, so errorString() and failedRole()
    // describe only the latest attempt.
    m_error.clear();
    m_failedRole.clear();
    return true;
}

void DemoServer::close()
{
    m_service->close();
    m_fileServer->close();
    m_outsideServer->close();
}

quint16 DemoServer::servicePort() const
{
    return m_service->port();
}

quint16 DemoServer::filePort() const
{
    return m_fileServer->port();
}

QString DemoServer::outsideOrigin() const
{
    const bool any = m_address == QHostAddress(QHostAddress::Any) ||
                     m_address == QHostAddress(QHostAddress::AnyIPv4) ||
                     m_address == QHostAddress(QHostAddress::AnyIPv6);
    const QHostAddress host = any ? QHostAddress(QHostAddress::LocalHost) : m_address;
    const QString text = host.protocol() == QAbstractSocket::IPv6Protocol
                             ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                             : host.toString();
    return QStringLiteral("http://%1:%2").arg(text).arg(outsidePort());
}

quint16 DemoServer::outsidePort() const
{
    return m_outsideServer->port();
}

void DemoServer::setHttpLimits(const HttpLimits& limits)
{
    m_service->setLimits(limits);
    m_fileServer->setLimits(limits);
    m_outsideServer->setLimits(limits);
}

std::function<void()> DemoServer::credentialPrework(const HttpRequest& request) const
{
    // The path "/denglu.php" becomes the script name "denglu.php". Only POSTs to registered
    // scripts with a non-empty account field get credential work.
    if (request.method != "POST" || !m_scripts.contains(request.path.mid(1)))
        return {};
    const RequestReader reader(request.body);
    if (!reader.ok() || reader.count() < 2 || reader.field(1).isEmpty())
        return {};
    const QString name = reader.field(1);
    // The reader numbers the account and login password as fields 1 and 2. The registry's pay
    // field index counts from 0, so it is shifted by one: index 2 is read as field(3).
    const QString password = reader.field(2);
    const QString record = m_database->loginRecord(name);
    // Scripts that also check a pay password do so only after the login password passed.
    const int payField = m_scripts.payPasswordField(request.path.mid(1));
    const QString payPassword = payField >= 0 ? reader.field(payField + 1) : QString();
    const QString payRecord = payField >= 0 ? m_database->payRecord(name) : QString();
    CredentialCache& cache = CredentialCache::instance();
    // When the cache already knows every password this script will check, no job is returned. The
    // request then goes straight to its handler.
    if (cache.knows(name, password, record) &&
        (payField < 0 || cache.knows(name, payPassword, payRecord)))
        return {};
    // Everything is captured by value because the job runs on a worker and must not touch objects
    // of the service's thread. The pay password is verified only when the login password verified.
    return [name, password, record, payField, payPassword, payRecord] {
        CredentialCache& cache = CredentialCache::instance();
        if (cache.verify(name, password, record) && payField >= 0)
            cache.verify(name, payPassword, payRecord);
    };
}

HttpResponse DemoServer::handleService(const HttpRequest& request) const
{
    const QString script = request.path.mid(1);
    // Page scripts accept only GET and framed scripts accept only POST. Unknown names get 404, and
    // that log line holds the full request path rather than the script name.
    if (m_scripts.hasPage(script)) {
        if (request.method != "GET") {
            RequestLog::write(QStringLiteral("service"), script, {}, QStringLiteral("405"));
            return HttpResponse::gbkText(QStringLiteral("请以GET方式获取"), 405);
        }
        return m_scripts.page(script, request);
    }
    if (!m_scripts.contains(script)) {
        RequestLog::write(QStringLiteral("service"), request.path, {}, QStringLiteral("404"));
        return HttpResponse::gbkText(QStringLiteral("接口不存在"), 404);
    }
    if (request.method != "POST") {
        RequestLog::write(QStringLiteral("service"), script, {}, QStringLiteral("405"));
        return HttpResponse::gbkText(QStringLiteral("请以POST方式提交"), 405);
    }
    // Scripts not offloaded by readOnlyAnswer run here against the main database on the owning
    // thread.
    return scriptResponse(script, request, m_database);
}

std::function<QFuture<HttpResponse>()> DemoServer::readOnlyAnswer(const HttpRequest& request) const
{
    const QString script = request.path.mid(1);
    // Returns an empty function for every other request, so the listener handles it the usual way.
    if (request.method != "POST" || !m_scripts.readOnly(script))
        return {};
    // The request is copied into the job, because the job may run after the listener's own copy is
    // gone.
    return [this, script, request] {
        // Each query worker opens its own connection from the database path. A null reader means
        // no connection was available and is answered with 503.
        return m_queryWorkers.run<HttpResponse>(
            m_database->path(), [this, script, request](DemoDatabase* reader) {
                if (!reader)
                    return HttpResponse::gbkText(QStringLiteral("服务暂时不可用"), 503);
                return scriptResponse(script, request, reader);
            });
    };
}

HttpResponse DemoServer::scriptResponse(const QString& script, const HttpRequest& request,
                                        DemoDatabase* database) const
{
    // The registry says whether this script's body is digested. When the reader refuses the body,
    // its refusal text is logged and sent with the default status.
    const RequestReader reader(request.body, m_scripts.digested(script));
    if (!reader.ok()) {
        RequestLog::write(QStringLiteral("service"), script, {}, reader.refusalReply());
        return HttpResponse::gbkText(reader.refusalReply());
    }
    const ScriptOutcome outcome = m_scripts.run(script, reader.fields(), request, database);
    // Without an explicit note, the log keeps only the reply's first framed field. A reply of
    // "成功", separator, "12.00" is logged as "成功".
    const QString note = outcome.note.isEmpty()
                             ? outcome.reply.section(RequestFrame::separator(), 0, 0)
                             : outcome.note;
    RequestLog::write(QStringLiteral("service"), script, outcome.account, note);
    // Raw GBK bytes from the script take precedence over the text reply. They are sent with
    // HttpResponse's default content type.
    HttpResponse response = outcome.gbkReply.isEmpty()
                                ? HttpResponse::gbkText(outcome.reply)
                                : HttpResponse::bytes(outcome.gbkReply, HttpResponse().contentType);
    response.holdFor = outcome.holdFor;
    response.lost = outcome.lost;
    return response;
}
