#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The one table of what the records query lists: each record kind the client asks for and
// the record types (field 2 of a record line) it gathers, and the date presets. A store that
// keeps records of a new type adds the type here and a source in RecordsScripts.
class RecordCatalogue
{
public:
    static QString orderNumberKind() { return QStringLiteral("指定订单号"); }
    static QString customPreset() { return QStringLiteral("自定义日期"); }

    // The six listing kinds, in the client's order.
    static QStringList kinds();
    // The record types a kind lists; empty for an unknown kind.
    static QStringList typesOf(const QString& kind);
    // Every record type of every kind.
    static QStringList allTypes();
    // A typed text as a record keeps it (a name, an enterprise, a card remark): control
    // characters removed, at most MaxStoredText characters, and a text that would begin
    // with a record type ("升级科技有限公司") kept behind a "·", so no field of a record line
    // can be taken for the type of another record.
    static QString screened(const QString& typed);
    static constexpr int MaxStoredText = 60;

    // The range of a preset on the service's clock. For the custom preset the two texts are
    // read as "yyyy-MM-dd HH:mm:ss". Empty error when the range is usable.
    struct Range
    {
        QDateTime from;
        QDateTime to;
        QString error;
    };
    static Range rangeOf(const QString& preset, const QString& startText, const QString& endText,
                         const QDateTime& now);
    // The longest custom range, in days between the two dates.
    static constexpr int MaxCustomDays = 32;
};
