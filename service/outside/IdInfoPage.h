#pragma once

#include <QByteArray>
#include <QString>

// Stand-in for the outside ID-number information page, "/idsearch/index.asp?action=idcard
// &userid=N&B1=...": a GBK HTML page whose result table holds three values in cells of
// class "tdc2" (gender, birth date, place of issue), computed from the digits of any
// well-formed number. A malformed number gets the page with a notice and no result table.
class IdInfoPage
{
public:
    static QString path() { return QStringLiteral("/idsearch/index.asp"); }

    // The page for the raw query text (percent-encoded GBK).
    static QByteArray page(const QByteArray& rawQuery);
    // The value of one query item, percent-decoded and read as GBK; empty when absent.
    static QString gbkQueryValue(const QByteArray& rawQuery, const QByteArray& key);
    // The page for one ID number, as GBK bytes.
    static QByteArray pageFor(const QString& idNumber);
};
