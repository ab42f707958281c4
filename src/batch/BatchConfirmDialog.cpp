/*
 * Asks once for the pay password of a whole batch, shown window-modally above the batch page.
 * showFor() fills in the order count and total, clears the box and gives it the focus. confirm()
 * refuses an empty box. Otherwise it copies the text, wipes the box, closes with accept, and only
 * then emits confirmed with the copy. Every close of the dialog reaches wipe() through finished,
 * so the box does not keep a password between showings.
 */
#include "batch/BatchConfirmDialog.h"

#include "protocol/Amount.h"
#include "ui/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BatchConfirmDialog::BatchConfirmDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("batchConfirmDialog"));
    setWindowTitle(QStringLiteral("确认批量充值"));
    setAccessibleName(QStringLiteral("确认批量充值"));
    // The batch page stays behind it; no loop of our own waits for it.
    setWindowModality(Qt::WindowModal);

    m_figures = new QLabel(this);
    m_figures->setObjectName(QStringLiteral("batchConfirmFigures"));
    m_figures->setAccessibleName(QStringLiteral("本批订单"));
    m_figures->setFont(Fonts::yahei(11));
    // Word wrap lets the two-line figures text grow the dialog's height, not its width.
    m_figures->setWordWrap(true);

    auto* caption = new QLabel(QStringLiteral("支付密码："), this);
    caption->setFont(Fonts::yahei(10));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("batchPayPasswordEdit"));
    m_password->setAccessibleName(QStringLiteral("支付密码"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("请输入支付密码"));
    m_password->setMinimumWidth(200);
    // The buddy ties the caption to the password box, so accessibility tools read the caption as
    // the box's label.
    caption->setBuddy(m_password);

    m_confirm = new QPushButton(QStringLiteral("确认支付"), this);
    m_confirm->setObjectName(QStringLiteral("batchConfirmButton"));
    m_confirm->setAccessibleName(QStringLiteral("确认支付"));
    // As the default button, it runs confirm() when Enter is pressed in the password box.
    m_confirm->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("batchConfirmCancelButton"));
    m_cancel->setAccessibleName(QStringLiteral("取消"));

    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(caption);
    passwordRow->addWidget(m_password, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_figures);
    layout->addLayout(passwordRow);
    layout->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &BatchConfirmDialog::confirm);
    connect(m_cancel, &QPushButton::clicked, this, &BatchConfirmDialog::reject);
    connect(this, &QDialog::finished, this, &BatchConfirmDialog::wipe);
}

void BatchConfirmDialog::showFor(int orders, double costTotal, bool resuming)
{
    // Wiped first, so a dialog shown again while still open also starts with an empty box.
    wipe();
    // When resuming, the caller passes only the rows still to send, and the wording says these are
    // the rest of the batch.
    m_figures->setText(
        (resuming ? QStringLiteral("继续提交本批剩余的 %1 笔充值订单，合计 %2元。")
                  : QStringLiteral("本批共 %1 笔充值订单，合计 %2元。"))
            .arg(orders)
            .arg(Amount::money(costTotal)) +
        QStringLiteral("\n支付密码只输入这一次，用于本批全部订单，充值结束后即清除。"));
    // adjustSize() is called after the text is set, so the dialog fits the new wrapped figures.
    adjustSize();
    show();
    raise();
    activateWindow();
    m_password->setFocus();
}

void BatchConfirmDialog::confirm()
{
    // An empty password keeps the dialog open and puts the focus back in the box. Nothing is
    // emitted.
    if (m_password->text().isEmpty()) {
        m_password->setFocus();
        return;
    }
    const QString password = m_password->text();
    // The order is: copy, wipe, accept, emit. The receiver of confirmed gets the password after
    // the box is already empty and the dialog closed.
    wipe();
    accept();
    Q_EMIT confirmed(password);
}

void BatchConfirmDialog::wipe()
{
    m_password->clear();
}
