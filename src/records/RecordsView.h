#pragma once

#include "records/core/RechargeAgain.h"
#include "shell/ViewBase.h"
#include "ui/FormDefaults.h"

#include <qcoro/qcorotask.h>

class KitButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class RecordsGrid;

// The records query: a record kind and a date range (a preset or two days at most 32 days
// apart) or one order number go to chaxun.php; the records come back into a grid whose
// columns follow the kind. Rows can be sorted by a header click and exported as an .xlsx
// workbook or CSV; the selected record can be exported as a PDF receipt.
class RecordsView : public ViewBase
{
    Q_OBJECT
public:
    RecordsView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The logged-in and logged-out forms; the shell connects this to the account state.
    void switchLoggedIn(bool loggedOut);

    void chooseKind();
    void choosePreset();
    QCoro::Task<> query();
    void exportRows();
    void exportReceipt();
    // The grid's context menu for the row at pos (viewport coordinates); shown, not run.
    QMenu* showRecordMenu(const QPoint& pos);
    // "再充一次": the selected recharge record goes back to its recharge page.
    void rechargeAgain();

Q_SIGNALS:
    // The recharge view takes the record's page, number and face value; the shell connects it.
    void rechargeAgainRequested(const RechargeAgain& record);

private:
    void createBar();
    void setFieldEnabled(QWidget* field, bool enabled);
    // The save dialog, starting in the folder last used; the chosen path with the suffix
    // added when missing, empty when cancelled or when the account logged out meanwhile.
    QString chooseSavePath(const QString& caption, const QString& suggestedName,
                           const QString& filter);
    void tellSaved(const QString& what, const QString& path);
    // The selected row as a recharge to place again, if it is one.
    std::optional<RechargeAgain> selectedRecharge() const;

    QComboBox* m_kind = nullptr;
    QLineEdit* m_orderNumber = nullptr;
    QComboBox* m_preset = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    KitButton* m_queryButton = nullptr;
    KitButton* m_exportButton = nullptr;
    KitButton* m_receiptButton = nullptr;
    RecordsGrid* m_grid = nullptr;
    // The inputs as built, put back at logout.
    FormDefaults m_defaults;
};
