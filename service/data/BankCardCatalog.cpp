/*
 * Checks the form of a card number and maps its first six digits to a kind, a bank and a product
 * through a fixed table. lookUp() calls wellFormed() first, so a Card's kind separates malformed
 * numbers, well-formed numbers with an unknown prefix, and known ones.
 */
#include "data/BankCardCatalog.h"

#include <QHash>

bool BankCardCatalog::wellFormed(const QString& number)
{
    if (number.size() < 16 || number.size() > 19)
        return false;
    for (QChar c : number) {
        // QChar comparison admits only ASCII digits, so spaces, dashes or full-width digits fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

BankCardCatalog::Card BankCardCatalog::lookUp(const QString& number)
{
    struct Entry
    {
        Kind kind;
        const char* bank;
        const char* remark;
    };
    // Built once on the first call. The six-character key must match exactly; for example, a
    // number starting 622202 gives Debit.
    static const QHash<QString, Entry> byPrefix = {
        {QStringLiteral("622202"), {Kind::Debit, "工商银行", "牡丹灵通卡 借记卡"}},
        {QStringLiteral("621700"), {Kind::Debit, "建设银行", "龙卡储蓄卡 借记卡"}},
        {QStringLiteral("622848"), {Kind::Debit, "农业银行", "金穗借记卡"}},
        {QStringLiteral("601382"), {Kind::Debit, "中国银行", "长城电子借记卡"}},
        {QStringLiteral("622588"), {Kind::Debit, "招商银行", "一卡通 借记卡"}},
        {QStringLiteral("622575"), {Kind::Credit, "招商银行", "信用卡"}},
    };
    Card card;
    if (!wellFormed(number))
        return card;
    const auto found = byPrefix.constFind(number.left(6));
    if (found == byPrefix.constEnd()) {
        card.kind = Kind::Unknown;
        return card;
    }
    card.kind = found->kind;
    card.bankName = QString::fromUtf8(found->bank);
    card.remark = QString::fromUtf8(found->remark);
    return card;
}
