#include "RechargeBench.h"

#include "protocol/HttpTransport.h"
#include "shell/MainWindow.h"

#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

RechargeBench::RechargeBench()
{
    m_server = std::make_unique<LoopbackHttpFixture>();
    if (!m_server->start())
        return;
    QString origin = m_server->baseUrl();
    origin.chop(1);
    m_shell = std::make_unique<ShellHarness>(m_server->baseUrl(), m_server->baseUrl(), origin);
    m_shell->window().activateWindow();
    m_ready = QTest::qWaitForWindowActive(&m_shell->window());
}

RechargeBench::~RechargeBench()
{
    m_shell.reset();
    m_server.reset();
}

RechargeView* RechargeBench::view()
{
    return m_shell->window().rechargeView();
}

void RechargeBench::signIn(const QString& level, double credit)
{
    m_shell->signInLocally(QStringLiteral("demo2"), level);
    m_shell->session().CreditBalance = credit;
    showRecharge();
}

void RechargeBench::showRecharge()
{
    m_shell->window().NavigateTo(2);
}

void RechargeBench::answer(const QByteArray& path, const QString& text, int status)
{
    CannedResponse response;
    response.status = status;
    QStringEncoder encoder("GBK");
    response.body = encoder.encode(text);
    m_server->setResponse(path, response);
}

QList<RecordedRequest> RechargeBench::requestsTo(const QByteArray& path) const
{
    QList<RecordedRequest> found;
    const QList<RecordedRequest> all = m_server->requests();
    for (const RecordedRequest& request : all) {
        const QByteArray target = request.target();
        const qsizetype query = target.indexOf('?');
        if ((query < 0 ? target : target.left(query)) == path)
            found.append(request);
    }
    return found;
}

QStringList RechargeBench::fieldsOf(const RecordedRequest& request)
{
    QStringDecoder decoder("GBK");
    QStringList fields = QString(decoder.decode(request.body)).split(QStringLiteral("#<>#"));
    if (fields.size() >= 2) {
        fields.removeFirst(); // tag
        fields.removeLast();  // digest
    }
    return fields;
}

QStringList RechargeBench::lastFields(const QByteArray& path) const
{
    const QList<RecordedRequest> found = requestsTo(path);
    return found.isEmpty() ? QStringList() : fieldsOf(found.last());
}

bool RechargeBench::waitIdle()
{
    // A reply object lives until the handler that awaited it has run (it is deleted
    // later), so none being left means every exchange has been handled.
    HttpTransport* transport = m_shell->context().transport();
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (transport->findChildren<QNetworkReply*>().isEmpty())
            return true;
        QTest::qWait(5);
    }
    return false;
}
