#pragma once

#include "funds/SpendingPlot.h"
#include "funds/core/SpendingSeries.h"
#include "usercentre/FramedWindow.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

class AppContext;
class KitButton;
class KitLabel;
class QDoubleSpinBox;
class Shell;
class SpendingPlot;

// The spending of the last thirty days, opened from the funds summary: the credit spent on
// recharges per day as stacked bars by kind (a tool tip per bar), the credit balance as a
// line, and beside it the threshold of the low-credit reminder. Its figures come from the
// records query ("缴费充值记录", "最近三十天"). Built when first opened, destroyed when closed;
// it closes when the account logs out. The chart is drawn by the module
// libvardelo_spending_chart (Qt Charts), loaded then from the program's folder or
// ../lib/vardelo beside it; without it the window says so and keeps the threshold.
class SpendingChartWindow : public FramedWindow
{
    Q_OBJECT
public:
    static constexpr QSize Size{760, 500};

    // Opens the window (or brings the open one to the front) and loads the figures.
    static SpendingChartWindow* open(AppContext& context, Shell& shell);
    static SpendingChartWindow* current();

    const SpendingSeries& series() const { return m_series; }
    // What the chart draws (also when the module is missing).
    const SpendingPlotData& plotData() const { return m_plotData; }

    // The handler of "刷新" (and of the opening): the records of the last thirty days.
    QCoro::Task<> load();

private:
    SpendingChartWindow(AppContext& context, Shell& shell);
    void createChart();
    void createReminderRow();
    void showSeries(const SpendingSeries& series);

    AppContext& m_context;
    Shell& m_shell;
    SpendingSeries m_series;
    SpendingPlotData m_plotData;
    SpendingPlot* m_plot = nullptr;
    KitLabel* m_summary = nullptr;
    KitButton* m_refresh = nullptr;
    QDoubleSpinBox* m_threshold = nullptr;
};
