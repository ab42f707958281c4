/*
 * Keeps named script rows and raw pages. run() applies the shared checks in a fixed order before
 * calling a row's handler: field count, the optional well-formedness test, login, the kind's own
 * field count, then the pay password. Each failed check returns a fixed reply with the account
 * and, where known, the kind for the log. page() dispatches pages by name, and names() lists both
 * sorts together, sorted.
 */
#include "scripts/ScriptRegistry.h"

#include "stores/DemoDatabase.h"

void ScriptRegistry::add(ScriptRow row)
{
    // The name is copied before the row is moved into the table.
    const QString name = row.name;
    m_rows.emplace(name, std::move(row));
}

void ScriptRegistry::addPage(const QString& name, Page page)
{
    m_pages.emplace(name, std::move(page));
}

bool ScriptRegistry::digested(const QString& name) const
{
    const auto it = m_rows.constFind(name);
    // An unknown name counts as digested, while readOnly answers false and payPasswordField -1 for
    // it.
    return it == m_rows.constEnd() || it->digested;
}

int ScriptRegistry::payPasswordField(const QString& name) const
{
    const auto it = m_rows.constFind(name);
    return it == m_rows.constEnd() ? -1 : it->payPasswordField;
}

bool ScriptRegistry::readOnly(const QString& name) const
{
    const auto it = m_rows.constFind(name);
    return it != m_rows.constEnd() && it->readOnly;
}

ScriptOutcome ScriptRegistry::run(const QString& name, const QStringList& fields,
                                  const HttpRequest& request, DemoDatabase* database) const
{
    const auto it = m_rows.constFind(name);
    // An unknown name gets a default outcome with an empty reply.
    if (it == m_rows.constEnd())
        return {};
    const ScriptRow& row = *it;
    // A null connection falls back to the registry's own.
    if (!database)
        database = m_database;
    ScriptCall call{fields, request, database, std::nullopt};
    const QString account = call.name();

    // With a kind field, the count only has to reach past it: kindField 2 needs at least 3 fields,
    // and the exact count comes from the kind's entry below. Without one, a negative field count
    // accepts any number.
    const bool countOk = row.kindField >= 0 ? fields.size() > row.kindField
                                            : row.fields < 0 || fields.size() == row.fields;
    if (!countOk || (row.wellFormed && !row.wellFormed(fields)))
        return {fieldCountReply(), account, {}};
    if (row.loggedIn) {
        // Field 1 is taken as the login password; the authenticated account is kept in the call
        // for the handler.
        call.account = database->authenticate(account, fields.value(1));
        if (!call.account)
            return {badCredentialsReply(), account, {}};
    }
    QString kind;
    if (row.kindField >= 0) {
        kind = fields.at(row.kindField);
        const auto expected = row.kinds.constFind(kind);
        if (expected == row.kinds.constEnd())
            return {row.unknownKind, account, kind};
        if (fields.size() != *expected)
            return {fieldCountReply(), account, kind};
    }
    // The pay password is checked only when the row names its field and asks for the check; the
    // note is prefixed with the kind when there is one.
    if (row.payPasswordField >= 0 && row.payPasswordChecked &&
        !database->checkPayPassword(account, fields.value(row.payPasswordField))) {
        const QString note = QStringLiteral("支付密码错误");
        return {payPasswordReply(), account,
                kind.isEmpty() ? note : kind + QLatin1Char(' ') + note};
    }
    return row.run(call);
}

HttpResponse ScriptRegistry::page(const QString& name, const HttpRequest& request) const
{
    const auto it = m_pages.constFind(name);
    if (it == m_pages.constEnd())
        return HttpResponse::gbkText(QStringLiteral("接口不存在"), 404);
    return it.value()(request);
}

QStringList ScriptRegistry::names() const
{
    QStringList list = m_rows.keys() + m_pages.keys();
    list.sort();
    return list;
}
