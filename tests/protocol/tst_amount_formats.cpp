#include "protocol/Amount.h"

#include <QTest>

// Money format, plain format, amount reading and the tolerance comparisons, in one table.
// Inputs are written as C literals; comparisons take two operands separated by a blank.
class tst_amount_formats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formats_data();
    void formats();
};

// Qt pairs this slot with formats() by the _data suffix, and formats() runs once per row added
// here.
void tst_amount_formats::formats_data()
{
    // The rule column selects the helper, and expected is always a string, even for the boolean
    // comparison rules.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Money rows expect thousands grouping and exactly two decimals, so 1234.5 becomes "1,234.50".
    QTest::newRow("money 1234.5") << "money"
                                  << "1234.5"
                                  << "1,234.50";
    QTest::newRow("money 0") << "money"
                             << "0"
                             << "0.00";
    QTest::newRow("money 100") << "money"
                               << "100"
                               << "100.00";
    // 999 and 1000 sit on either side of the first group comma: "999.00" against "1,000.00".
    QTest::newRow("money 999") << "money"
                               << "999"
                               << "999.00";
    QTest::newRow("money 1000") << "money"
                                << "1000"
                                << "1,000.00";
    QTest::newRow("money millions") << "money"
                                    << "1234567.891"
                                    << "1,234,567.89";
    // 2.346 must round to the nearest cent, giving 2.35, not truncate to 2.34.
    QTest::newRow("money rounds up") << "money"
                                     << "2.346"
                                     << "2.35";
    QTest::newRow("money negative") << "money"
                                    << "-1234.5"
                                    << "-1,234.50";
    // A value far below a cent still prints as "0.00", with no exponent form.
    QTest::newRow("money tiny") << "money"
                                << "0.00000001"
                                << "0.00";

    // Plain rows expect no grouping and no trailing zeros, and 1234.5 stays "1234.5" without a
    // comma.
    QTest::newRow("plain 98.5") << "plain"
                                << "98.5"
                                << "98.5";
    QTest::newRow("plain 100") << "plain"
                               << "100"
                               << "100";
    QTest::newRow("plain 9.7") << "plain"
                               << "9.7"
                               << "9.7";
    QTest::newRow("plain 1234.5") << "plain"
                                  << "1234.5"
                                  << "1234.5";
    // 1600 must stay "1600" and not switch to exponent notation.
    QTest::newRow("plain 1600") << "plain"
                                << "1600"
                                << "1600";
    // The repeating third is cut to thirteen digits after the point, so the output has a fixed
    // precision limit.
    QTest::newRow("plain third") << "plain"
                                 << "0.333333333333333333"
                                 << "0.3333333333333";
    // At 1e15 the plain format is expected to switch to exponent form, "1e+15".
    QTest::newRow("plain large") << "plain"
                                 << "1e15"
                                 << "1e+15";
    // The tail 4 lies beyond the precision limit, so this value prints as "0.3".
    QTest::newRow("plain sum") << "plain"
                               << "0.30000000000000004"
                               << "0.3";

    // Decimal rows read text with readDecimal and then format it with plain, so each expected
    // value is in plain format.
    QTest::newRow("decimal plain") << "decimal"
                                   << "12.5"
                                   << "12.5";
    // Only the leading number counts: "12.5abc" reads as 12.5, and text with no leading number
    // reads as 0.
    QTest::newRow("decimal leading number") << "decimal"
                                            << "12.5abc"
                                            << "12.5";
    QTest::newRow("decimal blanks") << "decimal"
                                    << "  7"
                                    << "7";
    QTest::newRow("decimal negative") << "decimal"
                                      << "-3.25"
                                      << "-3.25";
    QTest::newRow("decimal text") << "decimal"
                                  << "abc"
                                  << "0";
    QTest::newRow("decimal empty") << "decimal"
                                   << ""
                                   << "0";
    QTest::newRow("decimal exponent") << "decimal"
                                      << "1e3"
                                      << "1000";
    // nan, infinities and 1e309, which is beyond the double range, are all expected to read as 0
    // and not as a non-finite value.
    QTest::newRow("decimal nan") << "decimal"
                                 << "nan"
                                 << "0";
    QTest::newRow("decimal inf") << "decimal"
                                 << "-inf"
                                 << "0";
    QTest::newRow("decimal past the range") << "decimal"
                                            << "1e309"
                                            << "0";
    // Money and plain formatting of non-finite input are also expected to give zero, as "0.00" and
    // "0".
    QTest::newRow("money of nan") << "money"
                                  << "nan"
                                  << "0.00";
    QTest::newRow("money of inf") << "money"
                                  << "-inf"
                                  << "0.00";
    QTest::newRow("plain of inf") << "plain"
                                  << "inf"
                                  << "0";
    // Typed rows pass raw text to normalizedTyped, which drops the sign and rounds to cents:
    // "-12.345" gives "12.35".
    QTest::newRow("typed nan") << "typed"
                               << "nan"
                               << "0.00";
    QTest::newRow("typed rounds") << "typed"
                                  << "-12.345"
                                  << "12.35";
    // Near the top of the range the expected text is plain "%.2f" output, so typed results carry
    // no group commas.
    QTest::newRow("typed near the range") << "typed"
                                          << "1e307" << QString::asprintf("%.2f", 1e307);

    // Whole rows read a leading integer: "12.9" stops at the point giving 12, "x1" gives 0, a
    // leading blank is skipped, and leading zeros are dropped.
    QTest::newRow("whole plain") << "whole"
                                 << "42"
                                 << "42";
    QTest::newRow("whole stops at point") << "whole"
                                          << "12.9"
                                          << "12";
    QTest::newRow("whole text first") << "whole"
                                      << "x1"
                                      << "0";
    QTest::newRow("whole negative") << "whole"
                                    << " -4"
                                    << "-4";
    QTest::newRow("whole leading zeros") << "whole"
                                         << "007"
                                         << "7";

    // Comparison inputs are two operands split at the blank.
    QTest::newRow("atLeast equal") << "atLeast"
                                   << "990 990"
                                   << "true";
    // For atLeast, a shortfall of 0.01 fails but one of 5e-8 passes, so its tolerance lies between
    // those two.
    QTest::newRow("atLeast a cent short") << "atLeast"
                                          << "989.99 990"
                                          << "false";
    QTest::newRow("atLeast inside tolerance") << "atLeast"
                                              << "989.99999995 990"
                                              << "true";
    QTest::newRow("atLeast above") << "atLeast"
                                   << "1000 990"
                                   << "true";
    // For greater, a margin of 1e-8 does not count but 2e-7 does, so equal values and differences
    // inside the tolerance are not greater.
    QTest::newRow("greater equal") << "greater"
                                   << "1 1"
                                   << "false";
    QTest::newRow("greater inside tolerance") << "greater"
                                              << "0.00000001 0"
                                              << "false";
    QTest::newRow("greater just above") << "greater"
                                        << "0.0000002 0"
                                        << "true";
    QTest::newRow("greater below") << "greater"
                                   << "-5 0"
                                   << "false";
}

void tst_amount_formats::formats()
{
    QFETCH(QString, rule);
    QFETCH(QString, input);
    QFETCH(QString, expected);

    const auto number = [](const QString& text) { return text.toDouble(); };
    const auto flag = [](bool value) {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    };
    // The input is split for every row, but only the two comparison rules read the operands, and
    // all their inputs hold a blank.
    const QStringList operands = input.split(QLatin1Char(' '));
    QString actual;
    // A rule name outside this chain fails the row instead of comparing an empty string.
    if (rule == QLatin1String("money"))
        actual = Amount::money(number(input));
    else if (rule == QLatin1String("plain"))
        actual = Amount::plain(number(input));
    else if (rule == QLatin1String("decimal"))
        actual = Amount::plain(Amount::readDecimal(input));
    else if (rule == QLatin1String("typed"))
        actual = Amount::normalizedTyped(input);
    else if (rule == QLatin1String("whole"))
        actual = QString::number(Amount::readWhole(input));
    else if (rule == QLatin1String("atLeast"))
        actual = flag(Amount::atLeast(number(operands.at(0)), number(operands.at(1))));
    else if (rule == QLatin1String("greater"))
        actual = flag(Amount::greater(number(operands.at(0)), number(operands.at(1))));
    else
        QFAIL("unknown rule");
    QCOMPARE(actual, expected);
}

// The helpers need no event loop or application object, so the runner creates none.
QTEST_APPLESS_MAIN(tst_amount_formats)
#include "tst_amount_formats.moc"
