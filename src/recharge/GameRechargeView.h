#pragma once

#include "shell/ViewBase.h"

class QTableWidget;

// The sixth entry of the recharge strip (717 × 477, laid over the recharge pages): the
// game catalogue in a 48 × 4 grid. A double click only tells that the channel is under
// maintenance; the lowest level is refused. No request is made.
class GameRechargeView : public ViewBase
{
    Q_OBJECT
public:
    static constexpr int Rows = 48;
    static constexpr int Columns = 4;
    static constexpr int ColumnWidth = 165;

    GameRechargeView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The handler of a double click on the grid.
    void chooseProduct();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();

    QTableWidget* m_grid = nullptr;
};
