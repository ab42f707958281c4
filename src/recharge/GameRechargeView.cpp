#include "recharge/GameRechargeView.h"

#include "recharge/core/GameCatalogue.h"
#include "session/core/Session.h"
#include "shell/Shell.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/GateNotice.h"
#include "ui/MessageBox.h"
#include "ui/SystemMessageBox.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>

GameRechargeView::GameRechargeView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("GameRechargeView"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("gameGrid"));
    m_grid->setAccessibleName(QStringLiteral("游戏列表"));
    m_grid->setGeometry(7, 15, 702, 447);
    m_grid->setFont(Fonts::yahei(9));
    m_grid->setFrameShape(QFrame::Box);
    // Tab leaves the grid; the arrow keys move between its cells.
    m_grid->setTabKeyNavigation(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setStyleSheet(
        QStringLiteral("QTableWidget#gameGrid { border: 1px solid %1; gridline-color: %2; }")
            .arg(Colours::placeholder().name(), QColor(224, 224, 224).name()));
    m_grid->viewport()->installEventFilter(this);
    fill();
}

void GameRechargeView::fill()
{
    m_grid->setRowCount(Rows);
    m_grid->setColumnCount(Columns);
    for (int column = 0; column < Columns; ++column) {
        m_grid->setColumnWidth(column, ColumnWidth);
        m_grid->setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
    }
    // Name k goes to row (k - 1) / 4, column (k - 1) % 4; the grid holds the first 192.
    const QStringList names = GameCatalogue::names();
    const int cells = Rows * Columns;
    for (int k = 0; k < names.size() && k < cells; ++k) {
        auto* item = new QTableWidgetItem(names.at(k));
        item->setTextAlignment(Qt::AlignCenter);
        // Names wider than their column are cut short; the tip shows them whole.
        item->setToolTip(names.at(k));
        m_grid->setItem(k / Columns, k % Columns, item);
    }
}

bool GameRechargeView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The cell under the pointer is current, as the press that began the double click
        // made it, before the choice is judged.
        const QModelIndex index =
            m_grid->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid())
            m_grid->setCurrentCell(index.row(), index.column());
        chooseProduct();
    }
    return ViewBase::eventFilter(watched, event);
}

void GameRechargeView::chooseProduct()
{
    if (!session().loggedIn)
        return;
    if (!GateNotice::pass(shell().messageOwner(), FeatureGates::Operation::GameGrid,
                          session().level))
        return;
    // The chosen name itself is not used.
    if (m_grid->currentRow() != -1 || m_grid->currentColumn() != -1) {
        SystemMessageBox::show(shell().messageOwner(),
                               QStringLiteral("游戏充值渠道维护,请稍后再试"),
                               QStringLiteral("维护"), SystemMessageBox::IconInformation);
    }
}
