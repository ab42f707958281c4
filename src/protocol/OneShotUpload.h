#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read through once. Until its first byte has been read it may
// be rewound; after that every attempt to rewind or seek fails, so a network stack that
// wants to send the request again (after the connection dropped while the reply was
// awaited) cannot: it reports an error instead.
class OneShotUpload : public QIODevice
{
    Q_OBJECT
public:
    explicit OneShotUpload(QByteArray data, QObject* parent = nullptr);

    qint64 size() const override { return m_data.size(); }
    bool seek(qint64 pos) override;
    bool reset() override { return seek(0); }
    // True once any byte has been handed out.
    bool started() const { return m_started; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray m_data;
    bool m_started = false;
};
