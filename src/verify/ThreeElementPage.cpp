/*
 * Builds one of two three-field query pages, chosen by Kind. The kind sets the heading, the
 * captions, the object-name prefix and the order of the fields, and nameEdit, numberEdit and
 * idEdit map that order back to a meaning. setResultText keeps the text exactly as given for
 * resultText(), while the box shows what shownResult makes of it.
 */
#include "verify/ThreeElementPage.h"

#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"

#include <QLineEdit>
#include <QPlainTextEdit>

ThreeElementPage::ThreeElementPage(Kind kind, QWidget* parent) : VerifyPage(parent), m_kind(kind)
{
    const bool bank = kind == Kind::BankCard;
    // Every object name is this prefix plus a suffix, such as "bankPage" or "phoneNumberEdit", so
    // the two pages can share a parent and still have distinct names.
    const QString prefix = bank ? QStringLiteral("bank") : QStringLiteral("phone");
    setObjectName(prefix + QStringLiteral("Page"));

    auto* heading =
        new KitLabel(bank ? QStringLiteral("银行卡三元素效验") : QStringLiteral("手机号三元素效验"),
                     Fonts::yahei(15, true), Colours::highlight(), this);
    heading->setObjectName(prefix + QStringLiteral("Heading"));
    heading->setGeometry(30, 14, 300, 36);

    const QStringList captions =
        bank ? QStringList{QStringLiteral("持卡人姓名："), QStringLiteral("银行卡号："),
                           QStringLiteral("身份证号：")}
             : QStringList{QStringLiteral("手机号："), QStringLiteral("姓名："),
                           QStringLiteral("身份证号：")};
    const QStringList names =
        bank ? QStringList{QStringLiteral("HolderEdit"), QStringLiteral("CardEdit"),
                           QStringLiteral("IdEdit")}
             : QStringList{QStringLiteral("NumberEdit"), QStringLiteral("NameEdit"),
                           QStringLiteral("IdEdit")};
    for (int i = 0; i < 3; ++i) {
        // Rows sit 44 px apart from the top at 62, giving tops at 62, 106 and 150. Each row is 32
        // high, so the last ends at 182, above the divider at 204.
        const int top = 62 + i * 44;
        addCaption(captions.at(i), QRect(30, top, 100, 32));
        // m_fields keeps the rows in screen order. Which index holds the name and which the number
        // therefore depends on the kind.
        m_fields[i] = addEdit(prefix + names.at(i), QRect(130, top, 240, 32));
    }
    addPrice(QStringLiteral("查询价格："), QPoint(420, 62));
    m_query = addButton(prefix + QStringLiteral("QueryButton"), QStringLiteral("点击查询"),
                        QRect(420, 112, 130, 40));
    addDivider(204);
    m_result = addResultBox(prefix + QStringLiteral("ResultBox"), QRect(30, 216, 672, 246));
}

QLineEdit* ThreeElementPage::field(int number) const
{
    // Numbers are 1-based. 0, 4 or a negative number gives nullptr instead of reading outside the
    // array.
    return number >= 1 && number <= 3 ? m_fields[number - 1] : nullptr;
}

QLineEdit* ThreeElementPage::nameEdit() const
{
    // Bank rows are holder, card and ID; phone rows are number, name and ID. The name is therefore
    // index 0 on the bank page and index 1 on the phone page.
    return m_kind == Kind::BankCard ? m_fields[0] : m_fields[1];
}

QLineEdit* ThreeElementPage::idEdit() const
{
    // The ID number is the third row for both kinds.
    return m_fields[2];
}

QLineEdit* ThreeElementPage::numberEdit() const
{
    return m_kind == Kind::BankCard ? m_fields[1] : m_fields[0];
}

void ThreeElementPage::setResultText(const QString& text)
{
    m_resultText = text;
    // The text that resultText() returns is kept above unchanged; only the box gets the form
    // produced by shownResult.
    m_result->clear();
    m_result->setPlainText(shownResult(text));
}
