#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

// "vardelo --demo": the demo service installed beside the client, started on free loopback
// ports with its data in the user's data folder, and the client pointed at it (the
// VARDELO_*_URL variables of this process, which the start-up values and the tool browser
// read). The service ends with the client: stop() at exit, and on Linux also when the client
// dies, whatever the way.
class DemoLaunch : public QObject
{
    Q_OBJECT
public:
    explicit DemoLaunch(QObject* parent = nullptr);
    ~DemoLaunch() override;

    // The service program beside the client (bin/vardelo-service).
    static QString serviceProgram();
    // The demo data file: demo.sqlite in the user's data folder (~/.local/share/Vardelo).
    static QString dataFile();

    // Starts program with its data in dataFile; ready() or failed() follows.
    void start(const QString& program, const QString& dataFile);
    // Ends the service (asks, then insists) and waits for it.
    void stop();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    // The service's address once ready ("http://127.0.0.1:<port>/").
    const QString& serviceUrl() const { return m_serviceUrl; }

Q_SIGNALS:
    void ready();
    void failed(const QString& reason);

private:
    void readOutput();
    void ended();

    QProcess m_process;
    QByteArray m_output;
    QString m_serviceUrl;
    QString m_fileUrl;
    QString m_outsideOrigin;
    bool m_ready = false;
};
