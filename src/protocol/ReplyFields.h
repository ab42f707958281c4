#pragma once

#include <QString>
#include <QStringList>

// A reply split on "#<>#", numbered from 1. Reading past the end gives the empty text,
// so no exchange ever reads outside the reply; exchanges check count() where a short
// reply must be treated as a failure.
class ReplyFields
{
public:
    ReplyFields() = default;
    explicit ReplyFields(const QString& reply);

    qsizetype count() const { return m_fields.size(); }
    bool has(int number) const { return number >= 1 && number <= m_fields.size(); }
    QString text(int number) const;
    bool flag(int number) const;      // true exactly when the field is "1"
    double decimal(int number) const; // read as atof reads it
    int whole(int number) const;      // read as atoi reads it

private:
    QStringList m_fields;
};
