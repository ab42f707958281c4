// The module that draws the spending chart with Qt Charts: stacked bars of the daily spending
// by kind, each with its tool tip, and the balance as a line on an axis of its own.
#include "funds/SpendingPlot.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Implements SpendingPlot with one stacked bar series and one balance line. Both share the day
// category axis; the bars use the left value axis and the line the right one.
class SpendingChartPlot : public SpendingPlot
{
public:
    explicit SpendingChartPlot(QWidget* parent) : SpendingPlot(parent)
    {
        m_chart = new QChart;
        m_chart->setObjectName(QStringLiteral("spendingChart"));
        m_chart->setBackgroundBrush(Qt::white);
        m_chart->setBackgroundPen(Qt::NoPen);
        m_chart->setPlotAreaBackgroundVisible(false);
        m_chart->setMargins(QMargins(4, 4, 4, 4));
        m_chart->legend()->setAlignment(Qt::AlignTop);
        m_chart->legend()->setLabelColor(QColor(96, 96, 96));

        m_bars = new QStackedBarSeries;
        m_bars->setObjectName(QStringLiteral("spendingBars"));
        m_bars->setBarWidth(0.7);
        m_chart->addSeries(m_bars);
        // Hovering a bar segment shows or hides its tool tip through showTip.
        QObject::connect(
            m_bars, &QStackedBarSeries::hovered, this,
            [this](bool shown, int index, QBarSet* set) { showTip(shown, index, set); });

        m_balance = new QLineSeries;
        m_balance->setObjectName(QStringLiteral("balanceLine"));
        m_balance->setName(QStringLiteral("信用点余额"));
        QPen line(QColor(40, 40, 40));
        line.setWidthF(2);
        m_balance->setPen(line);
        m_balance->setPointsVisible(true);
        m_chart->addSeries(m_balance);

        m_days = new QBarCategoryAxis;
        m_days->setObjectName(QStringLiteral("dayAxis"));
        m_days->setLabelsColor(QColor(96, 96, 96));
        m_days->setGridLineVisible(false);
        m_chart->addAxis(m_days, Qt::AlignBottom);
        // The bars and the line share the day axis, so the line point at x = n stands over the nth
        // day's bar.
        m_bars->attachAxis(m_days);
        m_balance->attachAxis(m_days);

        m_spent = valueAxis(QStringLiteral("spendAxis"), QStringLiteral("支出（元）"));
        m_spent->setGridLineColor(QColor(232, 236, 242));
        m_chart->addAxis(m_spent, Qt::AlignLeft);
        m_bars->attachAxis(m_spent);
        m_credit = valueAxis(QStringLiteral("balanceAxis"), QStringLiteral("信用点余额"));
        m_credit->setGridLineVisible(false);
        m_chart->addAxis(m_credit, Qt::AlignRight);
        m_balance->attachAxis(m_credit);

        auto* view = new QChartView(m_chart, this);
        view->setObjectName(QStringLiteral("spendingChartView"));
        view->setAccessibleName(QStringLiteral("近30天每日充值支出与信用点余额"));
        view->setRenderHint(QPainter::Antialiasing);
        view->setFrameShape(QFrame::NoFrame);
        view->setBackgroundBrush(Qt::white);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
    }

    // Bar sets are only ever added, one per new kind, with the colour at the same index or
    // (0,136,255) when colours is shorter. A set whose index is beyond data.spend ends up empty.
    void showData(const SpendingPlotData& data) override
    {
        m_tips = data.tips;
        m_chart->legend()->setFont(data.labelFont);
        for (QValueAxis* axis : {m_spent, m_credit}) {
            axis->setTitleFont(data.titleFont);
            axis->setLabelsFont(data.labelFont);
        }
        m_days->setLabelsFont(data.labelFont);
        m_days->setTitleFont(data.titleFont);

        while (m_bars->count() < data.kinds.size()) {
            const qsizetype kind = m_bars->count();
            auto* set = new QBarSet(data.kinds.at(kind));
            const QColor colour = data.colours.value(kind, QColor(0, 136, 255));
            set->setColor(colour);
            set->setBorderColor(colour);
            m_bars->append(set);
        }
        const QList<QBarSet*> sets = m_bars->barSets();
        for (int kind = 0; kind < sets.size(); ++kind) {
            // All old values are removed before the new day values are appended, so a set never
            // keeps values from an earlier call.
            sets.at(kind)->remove(0, sets.at(kind)->count());
            sets.at(kind)->append(data.spend.value(kind));
        }
        QList<QPointF> points;
        // Each point's x is the day index: day 0 lines up with the first of data.dayLabels.
        for (int day = 0; day < data.balance.size(); ++day)
            points.append(QPointF(day, data.balance.at(day)));
        m_days->setCategories(data.dayLabels);
        m_days->setTitleText(data.dayTitle);
        m_balance->replace(points);
        // Both value ranges come from the data rather than from the chart's own scaling.
        m_spent->setRange(0, data.spendTop);
        m_credit->setRange(data.balanceLow, data.balanceHigh);
    }

private:
    // Labels are printed with no decimals across six ticks.
    static QValueAxis* valueAxis(const QString& name, const QString& title)
    {
        auto* axis = new QValueAxis;
        axis->setObjectName(name);
        axis->setTitleText(title);
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setTickCount(6);
        return axis;
    }

    // The kind is the set's position in the series, and the tip is m_tips[kind][index]. A missing
    // kind or day gives an empty tip, which hides the tool tip just as the end of a hover does.
    void showTip(bool shown, int index, QBarSet* set)
    {
        const int kind = int(m_bars->barSets().indexOf(set));
        const QString tip = m_tips.value(kind).value(index);
        if (!shown || tip.isEmpty()) {
            QToolTip::hideText();
            return;
        }
        QToolTip::showText(QCursor::pos(), tip, this);
    }

    QChart* m_chart = nullptr;
    QStackedBarSeries* m_bars = nullptr;
    QLineSeries* m_balance = nullptr;
    QBarCategoryAxis* m_days = nullptr;
    QValueAxis* m_spent = nullptr;
    QValueAxis* m_credit = nullptr;
    QList<QStringList> m_tips;
};

} // namespace

// Declared extern "C" so the factory can be looked up by its plain, unmangled name. The plot is
// parented to parent.
extern "C" Q_DECL_EXPORT SpendingPlot* vardelo_create_spending_plot(QWidget* parent)
{
    return new SpendingChartPlot(parent);
}
