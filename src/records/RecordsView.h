#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class KitButton;
class QComboBox;
class QDateEdit;
class QLineEdit;
class RecordsGrid;

// The records query: a record kind and a date range (a preset or two days at most 32 days
// apart) or one order number go to chaxun.php; the records come back into a grid whose
// columns follow the kind. Rows can be sorted by a header click and exported as CSV.
class RecordsView : public ViewBase
{
    Q_OBJECT
public:
    RecordsView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The signed-in and signed-out forms; the shell connects this to the account state.
    void switchSignedIn(bool signedOut);

    QComboBox* kindList() const { return m_kind; }
    QComboBox* presetList() const { return m_preset; }
    QLineEdit* orderNumberEdit() const { return m_orderNumber; }
    QDateEdit* startPicker() const { return m_start; }
    QDateEdit* endPicker() const { return m_end; }
    KitButton* queryButton() const { return m_queryButton; }
    KitButton* exportButton() const { return m_exportButton; }
    RecordsGrid* grid() const { return m_grid; }

    void chooseKind();
    void choosePreset();
    QCoro::Task<> query();
    void exportRows();

private:
    void createBar();
    void setFieldEnabled(QWidget* field, bool enabled);

    QComboBox* m_kind = nullptr;
    QLineEdit* m_orderNumber = nullptr;
    QComboBox* m_preset = nullptr;
    QDateEdit* m_start = nullptr;
    QDateEdit* m_end = nullptr;
    KitButton* m_queryButton = nullptr;
    KitButton* m_exportButton = nullptr;
    RecordsGrid* m_grid = nullptr;
};
