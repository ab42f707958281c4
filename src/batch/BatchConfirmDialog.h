#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The one confirmation of a batch: how many orders and what they cost in all, and the pay
// password, typed once for the whole batch. The password goes to whoever asked and is wiped
// from the box; the dialog keeps nothing.
class BatchConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BatchConfirmDialog(QWidget* parent = nullptr);

    // Shows the batch's figures; the password box starts empty.
    void showFor(int orders, double costTotal, bool resuming);

Q_SIGNALS:
    void confirmed(const QString& payPassword);

private:
    void confirm();
    void wipe();

    QLabel* m_figures = nullptr;
    QLineEdit* m_password = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
