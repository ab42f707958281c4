/*
 * Parses a resident ID number once, in the constructor, into a birth date, a gender flag and a
 * validity flag, which the accessors then return. The text is kept trimmed and upper-cased, and
 * the province and place lookups read its leading digits through two fixed tables.
 * checkCharacter() serves both the constructor's 18-character check and complete(), which builds a
 * full number from 17 digits.
 */
#include "data/IdNumber.h"

#include <QHash>

namespace {

bool digitsOnly(const QString& text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // An empty string does not count as digits.
    return !text.isEmpty();
}

QString province(const QString& code)
{
    static const QHash<QString, QString> provinces = {
        {QStringLiteral("11"), QStringLiteral("北京市")},
        {QStringLiteral("12"), QStringLiteral("天津市")},
        {QStringLiteral("13"), QStringLiteral("河北省")},
        {QStringLiteral("14"), QStringLiteral("山西省")},
        {QStringLiteral("15"), QStringLiteral("内蒙古自治区")},
        {QStringLiteral("21"), QStringLiteral("辽宁省")},
        {QStringLiteral("22"), QStringLiteral("吉林省")},
        {QStringLiteral("23"), QStringLiteral("黑龙江省")},
        {QStringLiteral("31"), QStringLiteral("上海市")},
        {QStringLiteral("32"), QStringLiteral("江苏省")},
        {QStringLiteral("33"), QStringLiteral("浙江省")},
        {QStringLiteral("34"), QStringLiteral("安徽省")},
        {QStringLiteral("35"), QStringLiteral("福建省")},
        {QStringLiteral("36"), QStringLiteral("江西省")},
        {QStringLiteral("37"), QStringLiteral("山东省")},
        {QStringLiteral("41"), QStringLiteral("河南省")},
        {QStringLiteral("42"), QStringLiteral("湖北省")},
        {QStringLiteral("43"), QStringLiteral("湖南省")},
        {QStringLiteral("44"), QStringLiteral("广东省")},
        {QStringLiteral("45"), QStringLiteral("广西壮族自治区")},
        {QStringLiteral("46"), QStringLiteral("海南省")},
        {QStringLiteral("50"), QStringLiteral("重庆市")},
        {QStringLiteral("51"), QStringLiteral("四川省")},
        {QStringLiteral("52"), QStringLiteral("贵州省")},
        {QStringLiteral("53"), QStringLiteral("云南省")},
        {QStringLiteral("54"), QStringLiteral("西藏自治区")},
        {QStringLiteral("61"), QStringLiteral("陕西省")},
        {QStringLiteral("62"), QStringLiteral("甘肃省")},
        {QStringLiteral("63"), QStringLiteral("青海省")},
        {QStringLiteral("64"), QStringLiteral("宁夏回族自治区")},
        {QStringLiteral("65"), QStringLiteral("新疆维吾尔自治区")},
        {QStringLiteral("71"), QStringLiteral("台湾省")},
        {QStringLiteral("81"), QStringLiteral("香港特别行政区")},
        {QStringLiteral("82"), QStringLiteral("澳门特别行政区")}};
    // Only the first two characters are looked up. An unknown pair gives an empty string, which
    // the callers treat as no province.
    return provinces.value(code.left(2));
}

} // namespace

// Trimming and upper-casing first lets a number typed with a lower-case x or with surrounding
// blanks match the 'X' check character.
IdNumber::IdNumber(const QString& text) : m_text(text.trimmed().toUpper())
{
    QString birth;
    QChar genderDigit;
    // In the old form, "19" is put before the six-digit yyMMdd date, so birth years run from 1900
    // to 1999, and the gender digit is the last one.
    if (m_text.size() == 15 && digitsOnly(m_text)) {
        birth = QStringLiteral("19") + m_text.mid(6, 6);
        genderDigit = m_text.at(14);
    } else if (m_text.size() == 18 && digitsOnly(m_text.left(17)) &&
               m_text.at(17) == checkCharacter(m_text.left(17))) {
        // The new form is read only when its 17 leading characters are digits and the 18th equals
        // the computed check character.
        birth = m_text.mid(6, 8);
        genderDigit = m_text.at(16);
    } else {
        return;
    }
    // fromString gives an invalid QDate for a date such as 19990230, which makes the number
    // invalid below.
    m_birth = QDate::fromString(birth, QStringLiteral("yyyyMMdd"));
    // Odd means male. The character is a digit in both forms, because both paths checked it with
    // digitsOnly().
    m_male = genderDigit.digitValue() % 2 == 1;
    // Both a real date and a known province code are required; the four digits after the province
    // are not checked.
    m_valid = m_birth.isValid() && !province(m_text).isEmpty();
}

QString IdNumber::gender() const
{
    return m_male ? QStringLiteral("男") : QStringLiteral("女");
}

QString IdNumber::issuingPlace() const
{
    static const QHash<QString, QString> places = {
        {QStringLiteral("110101"), QStringLiteral("东城区")},
        {QStringLiteral("110102"), QStringLiteral("西城区")},
        {QStringLiteral("110105"), QStringLiteral("朝阳区")},
        {QStringLiteral("110108"), QStringLiteral("海淀区")},
        {QStringLiteral("310101"), QStringLiteral("黄浦区")},
        {QStringLiteral("310104"), QStringLiteral("徐汇区")},
        {QStringLiteral("310115"), QStringLiteral("浦东新区")},
        {QStringLiteral("440103"), QStringLiteral("广州市荔湾区")},
        {QStringLiteral("440106"), QStringLiteral("广州市天河区")},
        {QStringLiteral("440304"), QStringLiteral("深圳市福田区")},
        {QStringLiteral("440305"), QStringLiteral("深圳市南山区")},
        {QStringLiteral("330106"), QStringLiteral("杭州市西湖区")},
        {QStringLiteral("320106"), QStringLiteral("南京市鼓楼区")},
        {QStringLiteral("510107"), QStringLiteral("成都市武侯区")},
        {QStringLiteral("420106"), QStringLiteral("武汉市武昌区")},
        {QStringLiteral("610113"), QStringLiteral("西安市雁塔区")},
        {QStringLiteral("370102"), QStringLiteral("济南市历下区")}};
    const QString name = province(m_text);
    if (name.isEmpty())
        return {};
    const QString local = places.value(regionCode());
    // A six-digit code missing from the table, such as one starting 11 that is not listed, gives
    // the province name followed by the code in parentheses.
    return local.isEmpty() ? name + QStringLiteral("(") + regionCode() + QStringLiteral(")")
                           : name + local;
}

QChar IdNumber::checkCharacter(const QString& first17)
{
    // One weight per position; the weighted sum modulo 11 indexes codes. Seventeen zeros give 0
    // and check '1'. Changing only the last digit to 1 adds 1 × 2, giving 2 and check 'X'.
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static const char codes[] = "10X98765432";
    if (first17.size() != 17 || !digitsOnly(first17))
        return {};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += first17.at(i).digitValue() * weights[i];
    return QLatin1Char(codes[sum % 11]);
}

QString IdNumber::complete(const QString& first17)
{
    // For input that is not 17 digits, checkCharacter() returns the null QChar, and that is what
    // gets appended.
    return first17 + checkCharacter(first17);
}
