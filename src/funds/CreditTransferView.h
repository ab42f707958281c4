#pragma once

#include "shell/ViewBase.h"

#include <qcoro/qcorotask.h>

class KitButton;
class KitLabel;
class QLineEdit;

// The credit conversion page of the funds area (705 × 477): the top half moves cash into
// credit points ("转 入"), the bottom half credit points back into cash ("转 出").
class CreditTransferView : public ViewBase
{
    Q_OBJECT
public:
    CreditTransferView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // What the view shows of the account; the shell connects these to the account state.
    void fill();
    void switchLoggedIn(bool loggedOut);

    // "转 入" (toCredit) and "转 出".
    QCoro::Task<> transfer(bool toCredit);

private:
    struct Half
    {
        KitLabel* figure;
        QLineEdit* edit;
        KitButton* button;
    };
    Half buildHalf(int top, const QString& heading, const QString& note,
                   const QString& figureCaption, const QString& buttonCaption,
                   const QString& prefix);

    KitLabel* m_fundsFigure = nullptr;
    KitLabel* m_creditFigure = nullptr;
    QLineEdit* m_inEdit = nullptr;
    QLineEdit* m_outEdit = nullptr;
    KitButton* m_inButton = nullptr;
    KitButton* m_outButton = nullptr;
};
