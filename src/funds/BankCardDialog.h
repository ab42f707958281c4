#pragma once

#include <QWidget>

#include <qcoro/qcorotask.h>

class AppContext;
class KitButton;
class QComboBox;
class QLineEdit;

// "添加/更新提现银行卡" (367 × 467), modal over the main window, created when opened and
// destroyed when closed. The card number is looked up once per opening: a number the
// service accepts (bank identified or not) stays locked, a refused one is emptied for
// another try. Binding updates the account and closes the dialog; logging out closes it.
class BankCardDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize DialogSize{367, 467};

    // A card bound while the dialog was closed meanwhile still reaches the account.
    static BankCardDialog* open(AppContext& context, QWidget* owner);

    // "查询" and "确认添加/更新".
    QCoro::Task<> lookUpCard();
    QCoro::Task<> bindCard();

    // The card number with every blank taken out, as it is shown and sent.
    static QString withoutBlanks(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BankCardDialog(AppContext& context, QWidget* owner);
    void lockCard();
    void setDetailsEditable(bool editable);

    AppContext& m_context;
    // A number the service accepted stays for the rest of this opening.
    bool m_numberAccepted = false;
    QLineEdit* m_card = nullptr;
    KitButton* m_lookup = nullptr;
    QComboBox* m_bank = nullptr;
    QLineEdit* m_remark = nullptr;
    KitButton* m_bind = nullptr;
};
