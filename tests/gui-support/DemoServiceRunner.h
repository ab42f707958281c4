#pragma once

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

class DemoDatabase;
class DemoServer;
class RechargeCompletion;

// The demo service in-process on free loopback ports, with a fresh seeded database in a
// temporary folder: for end-to-end tests of the views against the real service.
class DemoServiceRunner
{
public:
    DemoServiceRunner();
    ~DemoServiceRunner();

    bool isRunning() const { return m_running; }
    QString serviceUrl() const;    // "http://127.0.0.1:PORT/"
    QString fileUrl() const;       // "http://127.0.0.1:PORT/"
    QString outsideOrigin() const; // "http://127.0.0.1:PORT"
    DemoDatabase& database() { return *m_database; }
    DemoServer& server() { return *m_server; }
    // Answers the orders placed from now on after delay, as the service's --answer-after
    // does (without it, orders stay "处理中").
    void answerOrdersAfter(std::chrono::milliseconds delay);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<DemoDatabase> m_database;
    std::unique_ptr<DemoServer> m_server;
    std::unique_ptr<RechargeCompletion> m_completion;
    bool m_running = false;
};
