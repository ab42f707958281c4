#pragma once

#include <QList>
#include <QString>

// The keys read from an enterprise registration record, in the order they are shown, and
// the label each value is shown under.
class EnterpriseFieldMap
{
public:
    struct Row
    {
        QString key;   // ends with an ASCII colon: "enterpriseName:"
        QString label; // three blanks, the caption, a full-width colon: "   企业名称："
    };

    static const QList<Row>& rows();

    // The enterprise result box text of a record: every double quote removed; "\r\n";
    // each row's label and value (the text after its key up to the next ",", empty when
    // the key is missing or no comma follows), rows 1-17 followed by "\r\n\r\n", the last
    // by nothing; then "\r\n".
    static QString resultText(const QString& record);
};
