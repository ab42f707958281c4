#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The records query's choices and grid layouts.
class RecordKinds
{
public:
    static QString orderNumberKind() { return QStringLiteral("指定订单号"); }
    static QString customPreset() { return QStringLiteral("自定义日期"); }

    // The kind drop-down, in order; the first is the initial choice.
    static QStringList kinds();
    // The preset drop-down, in order; the first is the initial choice.
    static QStringList presets();

    struct Column
    {
        QString title;
        int width;
    };
    // The columns of a layout (a listing kind), without the leading zero-width column;
    // empty for any other text.
    static QList<Column> layout(const QString& kind);
    // The layout an order-number lookup uses for the record type in its header line; empty
    // when the type is unknown (the grid then keeps no columns).
    static QString layoutForType(const QString& type);
};
