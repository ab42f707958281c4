/*
 * Serves a fixed byte array as a read-only device, and once readData has handed out any byte, seek
 * refuses every move.
 */
#include "protocol/OneShotUpload.h"

#include <cstring>

OneShotUpload::OneShotUpload(QByteArray data, QObject* parent)
    : QIODevice(parent), m_data(std::move(data))
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool OneShotUpload::seek(qint64 pos)
{
    // Seeking to the current position still succeeds after reading starts, so a no-op seek is not
    // an error.
    if (m_started && pos != this->pos())
        return false;
    return QIODevice::seek(pos);
}

qint64 OneShotUpload::readData(char* data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, qint64(m_data.size()) - pos());
    if (count <= 0)
        return 0;
    std::memcpy(data, m_data.constData() + pos(), size_t(count));
    m_started = true;
    return count;
}

qint64 OneShotUpload::writeData(const char*, qint64)
{
    return -1;
}
