/*
 * Turns one records-reply line into a grid row by searching the line for each known type behind
 * the "#<>#" separator, in a fixed order. The first hit picks a form that says which reply fields,
 * read through ReplyFields, fill which columns of that type's layout. Columns the line does not
 * carry get fixed texts. typeOf and row share the same search, so the type reported is always the
 * one whose form built the row.
 */
#include "records/core/RecordLine.h"

#include "protocol/ReplyFields.h"

#include <QList>
#include <QStringView>

namespace {

enum class Form
{
    Withdrawal,
    LevelChange,
    Recharge,
    IdentityCheck,
    PersonCheck,
    Enterprise,
    SignIn,
    Deposit
};

struct TypeTest
{
    QString needle; // separator + type
    Form form;
};

// The order of the tests decides lines that hold more than one type.
const QList<TypeTest>& tests()
{
    // Built once on first use; each type gets the four-character separator in front so that typeOf
    // can strip it with mid(4).
    static const QList<TypeTest> list = [] {
        // Earlier entries win: a line holding both "#<>#提现" and "#<>#手机充值" is read as a
        // withdrawal.
        const QList<QPair<QString, Form>> order = {
            {QStringLiteral("提现"), Form::Withdrawal},
            {QStringLiteral("开通"), Form::LevelChange},
            {QStringLiteral("升级"), Form::LevelChange},
            {QStringLiteral("手机充值"), Form::Recharge},
            {QStringLiteral("流量充值"), Form::Recharge},
            {QStringLiteral("油卡充值"), Form::Recharge},
            {QStringLiteral("身份证效验"), Form::IdentityCheck},
            {QStringLiteral("签到"), Form::SignIn},
            {QStringLiteral("存入"), Form::Deposit},
            {QStringLiteral("手机号效验"), Form::PersonCheck},
            {QStringLiteral("银行卡效验"), Form::PersonCheck},
            {QStringLiteral("企业工商查询"), Form::Enterprise},
            {QStringLiteral("腾讯充值"), Form::Recharge},
            {QStringLiteral("固话充值"), Form::Recharge},
            {QStringLiteral("宽带充值"), Form::Recharge}};
        QList<TypeTest> built;
        for (const auto& entry : order)
            built.append({QStringLiteral("#<>#") + entry.first, entry.second});
        return built;
    }();
    return list;
}

// Returns the first test whose needle occurs anywhere in the line, or null; the pointer is into
// the static list, so it stays valid.
const TypeTest* matchingTest(const QString& line)
{
    for (const TypeTest& test : tests()) {
        if (line.contains(test.needle))
            return &test;
    }
    return nullptr;
}

} // namespace

QString RecordLine::typeOf(const QString& line)
{
    const TypeTest* test = matchingTest(line);
    // mid(4) drops the separator: "#<>#固话充值" gives "固话充值".
    return test ? test->needle.mid(4) : QString();
}

std::optional<QStringList> RecordLine::row(const QString& line)
{
    const TypeTest* test = matchingTest(line);
    if (!test)
        return std::nullopt;
    const ReplyFields f(line);
    switch (test->form) {
    case Form::Withdrawal:
        return QStringList{f.text(1), f.text(2),  f.text(8), f.text(5),
                           f.text(9), f.text(10), f.text(13)};
    case Form::LevelChange:
        return QStringList{f.text(1), f.text(2), f.text(8), f.text(3),
                           f.text(4), f.text(9), f.text(10)};
    // Fields 1–3 and 7–10 fill order number through submission time; field 11, the feedback time,
    // is blanked while it reads "0000-00-00 00:00:00", so an unanswered order shows an empty cell.
    case Form::Recharge: {
        const QString answered = f.text(11);
        return QStringList{
            f.text(1),  f.text(2),
            f.text(3),  f.text(7),
            f.text(8),  f.text(9),
            f.text(10), answered == QStringLiteral("0000-00-00 00:00:00") ? QString() : answered};
    }
    case Form::IdentityCheck:
        // An identity check has no second piece of query information, so that column stays empty.
        return QStringList{f.text(1), f.text(2), f.text(3),  f.text(5), QString(),
                           f.text(8), f.text(9), f.text(10), f.text(13)};
    case Form::PersonCheck:
        return QStringList{f.text(1), f.text(2), f.text(3),  f.text(5), f.text(6),
                           f.text(8), f.text(9), f.text(10), f.text(13)};
    case Form::Enterprise:
        // An enterprise lookup keeps only its first piece of query information and shows a fixed
        // result text in place of a result.
        return QStringList{f.text(1), f.text(2),  f.text(6),
                           QString(), QString(),  f.text(8),
                           f.text(9), f.text(10), QStringLiteral("结果不保存")};
    case Form::SignIn:
        // A sign-in row always shows the credit account and "成功"; neither is read from the line.
        return QStringList{f.text(1),
                           f.text(8),
                           f.text(3),
                           f.text(5),
                           QStringLiteral("信用账户"),
                           QStringLiteral("成功"),
                           f.text(10)};
    case Form::Deposit:
        // A deposit row always shows the balance account and "成功", with field 5 placed last as the
        // note.
        return QStringList{
            f.text(1),  f.text(8), f.text(6), QStringLiteral("余额账户"), QStringLiteral("成功"),
            f.text(11), f.text(5)};
    }
    // Reached only if the form held a value outside the enum; every case above returns.
    return std::nullopt;
}
