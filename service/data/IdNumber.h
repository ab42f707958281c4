#pragma once

#include <QDate>
#include <QString>

// What a resident ID number encodes: the region of issue (digits 1-6), the birth date
// (digits 7-14, or 7-12 with "19" in front for the old 15-digit form) and the gender
// (digit 17, or 15 in the old form: odd for men). An 18-digit number ends with the
// ISO 7064 MOD 11-2 check character.
class IdNumber
{
public:
    explicit IdNumber(const QString& text);

    // 15 digits, or 17 digits and the right check character, with a real birth date.
    bool isValid() const { return m_valid; }
    QString text() const { return m_text; }
    QString regionCode() const { return m_text.left(6); }
    QDate birthDate() const { return m_birth; }
    // "男" or "女".
    QString gender() const;
    // The issuing place named by the region code: "北京市东城区", "广东省深圳市" or, for a
    // code that is not in the table, the province and the code.
    QString issuingPlace() const;

    // The check character of the first 17 digits ("0"-"9" or "X").
    static QChar checkCharacter(const QString& first17);
    // body17 with its check character appended.
    static QString complete(const QString& first17);

private:
    QString m_text;
    QDate m_birth;
    bool m_male = false;
    bool m_valid = false;
};
