/*
 * Keeps each account's batches, batch rows and single orders in one SQLite file reached through a
 * named Qt SQL connection. open must succeed before anything else: it creates a uniquely named
 * connection, turns on full synchronous writes and creates the three tables if they are missing.
 * Every other method checks isOpen first and otherwise returns nullopt, false or an empty result.
 * createBatch writes a batch and all its rows in one transaction, while saveRow, closeBatch,
 * recordOrder and saveOrder each write a single statement. Reads rebuild BatchRow and
 * JournaledOrder values column by column, and failures leave their text in m_error.
 */
#include "batch/core/BatchJournal.h"

#include "base/AccountFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

Q_LOGGING_CATEGORY(lcBatchJournal, "vardelo.batch")

namespace {

// Times are kept with their milliseconds: a row's send time tells its follow-up answer apart.
QString journalTime(const QDateTime& time)
{
    // An invalid time is stored as an empty string, and journalTimeOf reads an empty string back
    // as an invalid QDateTime, so "not yet sent" survives the round trip.
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

QDateTime journalTimeOf(const QVariant& text)
{
    return text.toString().isEmpty() ? QDateTime()
                                     : QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
}

// The rows still to send, to look for or to follow keep a batch open.
QString openStatuses()
{
    // The statuses are spliced in as their enum numbers, giving "(1, 2, 3, 7)" for the current
    // values; renumbering the enum would change which stored rows match.
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(int(BatchRowStatus::Pending))
        .arg(int(BatchRowStatus::Submitting))
        .arg(int(BatchRowStatus::Processing))
        .arg(int(BatchRowStatus::Unconfirmed));
}

const QStringList& journalSchema()
{
    // CREATE TABLE IF NOT EXISTS leaves an existing journal's data in place on every open. The key
    // (batch, idx) is what lets saveRow overwrite a row by its position in the batch.
    static const QStringList schema{
        QStringLiteral("CREATE TABLE IF NOT EXISTS batches (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                       "created TEXT NOT NULL, closed INTEGER NOT NULL DEFAULT 0)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS batch_rows (batch INTEGER NOT NULL REFERENCES batches(id), "
            "idx INTEGER NOT NULL, line INTEGER, kind TEXT, number TEXT, face_value TEXT, "
            "note TEXT, invalid_reason TEXT, duplicate INTEGER, price REAL, status INTEGER, "
            "service_text TEXT, order_number TEXT, sent_at TEXT, answered_at TEXT, "
            "PRIMARY KEY (batch, idx))"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS single_orders (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "kind TEXT, target TEXT, denomination TEXT, price REAL, detail1 TEXT, detail2 TEXT, "
            "sent_at TEXT, answered_at TEXT, status INTEGER, order_number TEXT)")};
    return schema;
}

} // namespace

BatchJournal::BatchJournal() = default;

BatchJournal::~BatchJournal()
{
    // Closing here removes the named connection, so a destroyed journal leaves no registered
    // connection behind.
    close();
}

QString BatchJournal::fileOf(const QString& account)
{
    return AccountFiles::fileOf(QStringLiteral("batches"), account, QStringLiteral(".sqlite"));
}

bool BatchJournal::open(const QString& account)
{
    // Any journal this object already holds is closed first, so one object owns at most one
    // connection at a time.
    close();
    m_error.clear();
    if (account.isEmpty()) {
        m_error = QStringLiteral("no account");
        return false;
    }
    const QString path = fileOf(account);
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops the open.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m_error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    // Qt connection names are shared across the process; the counter gives each open its own name,
    // so two journals can be open at once, such as the temporary one in the static
    // unfinishedBatch.
    static quint64 connections = 0;
    const QString connection = QStringLiteral("vardelo-batch-journal-%1").arg(++connections);
    {
        // The handle lives only inside this block, so it is released before removeDatabase runs on
        // failure.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // With this timeout, a file locked by another connection is waited on for up to 5000 ms
        // before a statement fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            m_error = db.lastError().text();
    }
    if (!m_error.isEmpty()) {
        QSqlDatabase::removeDatabase(connection);
        qCWarning(lcBatchJournal) << "cannot open the journal:" << m_error;
        return false;
    }
    // The connection name must be set before exec, which looks it up; on a later failure close
    // removes it again.
    m_connection = connection;
    m_account = account;
    // A commit returns once the change is on the disk: a crash or a power cut right after
    // leaves it there.
    bool ready = exec(QStringLiteral("PRAGMA synchronous = FULL"));
    // The && short-circuits, so after the first failed statement no more run and m_error keeps
    // that first failure.
    for (const QString& statement : journalSchema())
        ready = ready && exec(statement);
    if (!ready) {
        qCWarning(lcBatchJournal) << "cannot prepare the journal:" << m_error;
        close();
        return false;
    }
    return true;
}

void BatchJournal::close()
{
    if (m_connection.isEmpty())
        return;
    {
        // Passing false fetches the connection without reopening it just to close it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_account.clear();
}

bool BatchJournal::exec(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (query.exec(statement))
        return true;
    m_error = query.lastError().text();
    return false;
}

std::optional<qint64> BatchJournal::createBatch(const QList<BatchRow>& rows)
{
    if (!isOpen())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Inside one transaction either the batch and every one of its rows is written, or none are.
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return std::nullopt;
    }
    QSqlQuery batch(db);
    batch.prepare(QStringLiteral("INSERT INTO batches (created) VALUES (?)"));
    batch.addBindValue(journalTime(QDateTime::currentDateTime()));
    if (!batch.exec()) {
        m_error = batch.lastError().text();
        db.rollback();
        return std::nullopt;
    }
    // This is the AUTOINCREMENT id just given, which batchRows, saveRow and closeBatch take from
    // then on.
    const qint64 id = batch.lastInsertId().toLongLong();
    // Each row is stored under its position in the list. batchRows orders by that position, and
    // later saveRow calls must pass the same index to update the row.
    for (int i = 0; i < rows.size(); ++i) {
        // saveRow has already set m_error and logged, so only the rollback is left to do here.
        if (!saveRow(id, i, rows.at(i))) {
            db.rollback();
            return std::nullopt;
        }
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        db.rollback();
        return std::nullopt;
    }
    return id;
}

std::optional<QList<BatchRow>> BatchJournal::batchRows(qint64 batchId) const
{
    if (!isOpen())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Checking the batch on its own tells a missing batch (nullopt) apart from a batch with no
    // rows (an empty list).
    QSqlQuery exists(db);
    exists.prepare(QStringLiteral("SELECT id FROM batches WHERE id = ?"));
    exists.addBindValue(batchId);
    if (!exists.exec() || !exists.next())
        return std::nullopt;
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT line, kind, number, face_value, note, invalid_reason, duplicate, price, status, "
        "service_text, order_number, sent_at, answered_at FROM batch_rows WHERE batch = ? "
        "ORDER BY idx"));
    query.addBindValue(batchId);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return std::nullopt;
    }
    QList<BatchRow> rows;
    while (query.next()) {
        BatchRow row;
        row.line = query.value(0).toInt();
        row.kind = query.value(1).toString();
        row.number = query.value(2).toString();
        row.faceValue = query.value(3).toString();
        row.note = query.value(4).toString();
        row.invalidReason = query.value(5).toString();
        row.duplicate = query.value(6).toBool();
        row.price = query.value(7).toDouble();
        row.status = BatchRowStatus(query.value(8).toInt());
        row.serviceText = query.value(9).toString();
        row.orderNumber = query.value(10).toString();
        // The time text is parsed back with milliseconds, so two answers a fraction of a second
        // apart stay distinct.
        row.sentAt = journalTimeOf(query.value(11));
        row.answeredAt = journalTimeOf(query.value(12));
        rows.append(row);
    }
    return rows;
}

bool BatchJournal::saveRow(qint64 batchId, int index, const BatchRow& row)
{
    if (!isOpen())
        return false;
    // Outside a transaction of the caller's, SQLite commits the statement on its own.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // INSERT OR REPLACE inserts the first write of a (batch, idx) and replaces the whole row on
    // each later one, so every column is bound every time.
    query.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO batch_rows (batch, idx, line, kind, number, face_value, note, "
        "invalid_reason, duplicate, price, status, service_text, order_number, sent_at, "
        "answered_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The bound values must follow the column order of the statement above; duplicate is stored as
    // 0 or 1 and status as its enum number.
    for (const QVariant& value :
         {QVariant(batchId), QVariant(index), QVariant(row.line), QVariant(row.kind),
          QVariant(row.number), QVariant(row.faceValue), QVariant(row.note),
          QVariant(row.invalidReason), QVariant(row.duplicate ? 1 : 0), QVariant(row.price),
          QVariant(int(row.status)), QVariant(row.serviceText), QVariant(row.orderNumber),
          QVariant(journalTime(row.sentAt)), QVariant(journalTime(row.answeredAt))})
        query.addBindValue(value);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    qCWarning(lcBatchJournal) << "cannot write a batch row:" << m_error;
    return false;
}

bool BatchJournal::closeBatch(qint64 batchId)
{
    if (!isOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // An id with no batch updates nothing and the call still returns true.
    query.prepare(QStringLiteral("UPDATE batches SET closed = 1 WHERE id = ?"));
    query.addBindValue(batchId);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    return false;
}

std::optional<qint64> BatchJournal::unfinishedBatch() const
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A batch qualifies only when it is not closed and has at least one row in an open status; of
    // those, the one with the highest id is returned. A batch whose rows are all finished but
    // never closed is not offered.
    if (!query.exec(QStringLiteral("SELECT b.id FROM batches b WHERE b.closed = 0 AND EXISTS "
                                   "(SELECT 1 FROM batch_rows r WHERE r.batch = b.id AND "
                                   "r.status IN %1) ORDER BY b.id DESC LIMIT 1")
                        .arg(openStatuses())) ||
        !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<qint64> BatchJournal::unfinishedBatch(const QString& account)
{
    // Checking that the file exists first keeps this query from creating an empty journal for an
    // account that never had one, since open creates the file. The temporary journal is closed by
    // its destructor on return.
    if (!QFileInfo::exists(fileOf(account)))
        return std::nullopt;
    BatchJournal journal;
    if (!journal.open(account))
        return std::nullopt;
    return journal.unfinishedBatch();
}

std::optional<qint64> BatchJournal::recordOrder(const PlacedOrder& order)
{
    if (!isOpen())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The order number starts as an empty string, which claimedOrderNumbers skips, and the status
    // starts as Submitting.
    query.prepare(QStringLiteral(
        "INSERT INTO single_orders (kind, target, denomination, price, detail1, detail2, "
        "sent_at, answered_at, status, order_number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '')"));
    const PendingOrder& o = order.order;
    for (const QVariant& value :
         {QVariant(o.kind), QVariant(o.target), QVariant(o.denomination), QVariant(o.price),
          QVariant(o.detail1), QVariant(o.detail2), QVariant(journalTime(order.sentAt)),
          QVariant(journalTime(order.acceptedAt)), QVariant(int(BatchRowStatus::Submitting))})
        query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        qCWarning(lcBatchJournal) << "cannot write an order:" << m_error;
        return std::nullopt;
    }
    // The returned id is what saveOrder needs in JournaledOrder::id to update this record.
    return query.lastInsertId().toLongLong();
}

bool BatchJournal::saveOrder(const JournaledOrder& order)
{
    if (!isOpen())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Only the answer time, status and order number change; what was ordered stays as recordOrder
    // wrote it. An unknown id updates nothing and still returns true.
    query.prepare(QStringLiteral("UPDATE single_orders SET answered_at = ?, status = ?, "
                                 "order_number = ? WHERE id = ?"));
    query.addBindValue(journalTime(order.placed.acceptedAt));
    query.addBindValue(int(order.status));
    query.addBindValue(order.orderNumber);
    query.addBindValue(order.id);
    if (query.exec())
        return true;
    m_error = query.lastError().text();
    qCWarning(lcBatchJournal) << "cannot write an order:" << m_error;
    return false;
}

QList<JournaledOrder> BatchJournal::ordersAwaiting() const
{
    QList<JournaledOrder> orders;
    if (!isOpen())
        return orders;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The oldest orders come first. A failed query returns an empty list with m_error set, which
    // looks the same as having no orders awaiting.
    if (!query.exec(QStringLiteral("SELECT id, kind, target, denomination, price, detail1, "
                                   "detail2, sent_at, answered_at, status, order_number FROM "
                                   "single_orders WHERE status IN (%1, %2, %3) ORDER BY id")
                        .arg(int(BatchRowStatus::Submitting))
                        .arg(int(BatchRowStatus::Processing))
                        .arg(int(BatchRowStatus::Unconfirmed)))) {
        m_error = query.lastError().text();
        return orders;
    }
    while (query.next()) {
        JournaledOrder order;
        order.id = query.value(0).toLongLong();
        order.placed.order.kind = query.value(1).toString();
        order.placed.order.target = query.value(2).toString();
        order.placed.order.denomination = query.value(3).toString();
        order.placed.order.price = query.value(4).toDouble();
        order.placed.order.detail1 = query.value(5).toString();
        order.placed.order.detail2 = query.value(6).toString();
        order.placed.sentAt = journalTimeOf(query.value(7));
        order.placed.acceptedAt = journalTimeOf(query.value(8));
        order.status = BatchRowStatus(query.value(9).toInt());
        order.orderNumber = query.value(10).toString();
        orders.append(order);
    }
    return orders;
}

QSet<QString> BatchJournal::claimedOrderNumbers() const
{
    QSet<QString> numbers;
    if (!isOpen())
        return numbers;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // UNION drops a number found in both tables or more than once, and empty numbers are left out.
    // If the query fails, the result is an empty set and m_error is left unchanged.
    if (query.exec(QStringLiteral("SELECT order_number FROM batch_rows WHERE order_number <> '' "
                                  "UNION SELECT order_number FROM single_orders WHERE "
                                  "order_number <> ''"))) {
        while (query.next())
            numbers.insert(query.value(0).toString());
    }
    return numbers;
}
