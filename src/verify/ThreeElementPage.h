#pragma once

#include "verify/VerifyPage.h"

// The bank card page ("银行卡三元素效验": 持卡人姓名, 银行卡号, 身份证号) and the phone page
// ("手机号三元素效验": 手机号, 姓名, 身份证号): a heading, three fields, the price, "点击查询"
// and the result box below a divider.
class ThreeElementPage : public VerifyPage
{
    Q_OBJECT
public:
    enum class Kind
    {
        BankCard,
        Phone
    };

    ThreeElementPage(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // Bank: holder, card number, ID number. Phone: phone number, name, ID number.
    QLineEdit* field(int number) const;
    QLineEdit* nameEdit() const;
    QLineEdit* idEdit() const;
    // Card number or phone number.
    QLineEdit* numberEdit() const;
    KitButton* queryButton() const { return m_query; }
    // The result as it was set, line breaks CR LF.
    QString resultText() const { return m_resultText; }
    void setResultText(const QString& text);

private:
    Kind m_kind;
    QLineEdit* m_fields[3] = {};
    KitButton* m_query = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QString m_resultText;
};
