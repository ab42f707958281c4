#pragma once

#include "LoopbackHttpFixture.h"
#include "ShellHarness.h"

#include <QStringList>

#include <memory>

class RechargeView;

// A main window whose service and outside lookups both point at one loopback fixture,
// with helpers to answer scripts, read the fields of what was sent and wait until every
// exchange that has started has been handled by the views.
class RechargeBench
{
public:
    RechargeBench();
    ~RechargeBench();

    bool ready() const { return m_ready; }
    LoopbackHttpFixture& server() { return *m_server; }
    ShellHarness& shell() { return *m_shell; }
    const Session& session() { return m_shell->session(); }
    RechargeView* view();

    // Logs in without an exchange and shows the recharge view.
    void logIn(const QString& level = QStringLiteral("个人专业版"), double credit = 1000);
    void showRecharge();

    // Answers a path (any query) with this text, in code page 936.
    void answer(const QByteArray& path, const QString& text, int status = 200);
    // Requests whose path (without query) is this one, in arrival order.
    QList<RecordedRequest> requestsTo(const QByteArray& path) const;
    // The fields of a framed request, without the tag and the digest.
    static QStringList fieldsOf(const RecordedRequest& request);
    // The fields of the last request to this script; empty when there was none.
    QStringList lastFields(const QByteArray& path) const;

    // Runs the event loop until no HTTP exchange of the client is outstanding and every
    // finished one has been handled; false after five seconds.
    bool waitIdle();

private:
    std::unique_ptr<LoopbackHttpFixture> m_server;
    std::unique_ptr<ShellHarness> m_shell;
    bool m_ready = false;
};
