#include "funds/SpendingChartWindow.h"

#include "funds/core/CreditReminder.h"
#include "protocol/Amount.h"
#include "records/core/RecordKinds.h"
#include "records/core/RecordQueryCheck.h"
#include "records/core/RecordsQueryExchange.h"
#include "session/core/AppContext.h"
#include "shell/Shell.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/MessageBox.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

QPointer<SpendingChartWindow> openChart;

// One colour per recharge kind, bottom of the stack first.
const QColor KindColours[] = {QColor(0, 136, 255), QColor(64, 190, 160), QColor(255, 170, 40),
                              QColor(235, 90, 80), QColor(150, 110, 220)};

// A round upper end for an axis: 1, 2 or 5 times a power of ten.
double roundUp(double value)
{
    if (value <= 0)
        return 10;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value)
            return step * power;
    }
    return 10 * power;
}

} // namespace

SpendingChartWindow* SpendingChartWindow::open(AppContext& context, Shell& shell)
{
    if (!context.session().loggedIn)
        return nullptr;
    if (!openChart) {
        openChart = new SpendingChartWindow(context, shell);
        QWidget* owner = shell.messageOwner();
        if (owner)
            openChart->move(owner->window()->geometry().center() - openChart->rect().center());
    }
    openChart->show();
    openChart->raise();
    openChart->activateWindow();
    openChart->load();
    return openChart;
}

SpendingChartWindow* SpendingChartWindow::current()
{
    return openChart;
}

SpendingChartWindow::SpendingChartWindow(AppContext& context, Shell& shell)
    : FramedWindow(shell.messageOwner(), Size, QStringLiteral("近30天消费")), m_context(context),
      m_shell(shell)
{
    setObjectName(QStringLiteral("SpendingChartWindow"));
    setBorderColour(Colours::highlight());
    auto* title = new KitLabel(QStringLiteral("近30天消费"), Fonts::yahei(13, true),
                               Colours::caption(), this);
    title->setObjectName(QStringLiteral("spendingTitle"));
    title->setGeometry(16, 8, 200, 28);
    m_summary = new KitLabel(QString(), Fonts::yahei(10), Colours::caption(), this);
    m_summary->setObjectName(QStringLiteral("spendingSummary"));
    m_summary->setGeometry(220, 8, Size.width() - 220 - 40, 28);
    addCloseButton(false);
    createChart();
    createReminderRow();
    // The figures are the account's: a sign-out closes the window.
    connect(&context.account(), &AccountState::signedOut, this, &QWidget::close);
}

void SpendingChartWindow::createChart()
{
    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("spendingChart"));
    m_chart->setBackgroundBrush(Qt::white);
    m_chart->setBackgroundPen(Qt::NoPen);
    m_chart->setPlotAreaBackgroundVisible(false);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->legend()->setAlignment(Qt::AlignTop);
    m_chart->legend()->setFont(Fonts::yahei(9));
    m_chart->legend()->setLabelColor(Colours::caption());

    m_bars = new QStackedBarSeries;
    m_bars->setObjectName(QStringLiteral("spendingBars"));
    m_bars->setBarWidth(0.7);
    const QStringList kinds = SpendingSeries::kinds();
    for (int kind = 0; kind < kinds.size(); ++kind) {
        auto* set = new QBarSet(kinds.at(kind));
        set->setColor(KindColours[kind]);
        set->setBorderColor(KindColours[kind]);
        m_bars->append(set);
    }
    m_chart->addSeries(m_bars);
    connect(m_bars, &QStackedBarSeries::hovered, this, &SpendingChartWindow::showBarTip);

    m_balance = new QLineSeries;
    m_balance->setObjectName(QStringLiteral("balanceLine"));
    m_balance->setName(QStringLiteral("信用点余额"));
    QPen line(QColor(40, 40, 40));
    line.setWidthF(2);
    m_balance->setPen(line);
    m_balance->setPointsVisible(true);
    m_chart->addSeries(m_balance);

    auto* days = new QBarCategoryAxis;
    days->setObjectName(QStringLiteral("dayAxis"));
    days->setLabelsFont(Fonts::yahei(8));
    days->setLabelsColor(Colours::caption());
    days->setGridLineVisible(false);
    days->setTitleFont(Fonts::yahei(9));
    m_chart->addAxis(days, Qt::AlignBottom);
    m_bars->attachAxis(days);
    m_balance->attachAxis(days);

    auto* spent = new QValueAxis;
    spent->setObjectName(QStringLiteral("spendAxis"));
    spent->setTitleText(QStringLiteral("支出（元）"));
    spent->setTitleFont(Fonts::yahei(9));
    spent->setLabelsFont(Fonts::yahei(8));
    spent->setLabelFormat(QStringLiteral("%.0f"));
    spent->setGridLineColor(QColor(232, 236, 242));
    m_chart->addAxis(spent, Qt::AlignLeft);
    m_bars->attachAxis(spent);

    auto* credit = new QValueAxis;
    credit->setObjectName(QStringLiteral("balanceAxis"));
    credit->setTitleText(QStringLiteral("信用点余额"));
    credit->setTitleFont(Fonts::yahei(9));
    credit->setLabelsFont(Fonts::yahei(8));
    credit->setLabelFormat(QStringLiteral("%.0f"));
    credit->setGridLineVisible(false);
    m_chart->addAxis(credit, Qt::AlignRight);
    m_balance->attachAxis(credit);

    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("spendingChartView"));
    m_view->setAccessibleName(QStringLiteral("近30天每日充值支出与信用点余额"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setBackgroundBrush(Qt::white);
    m_view->setGeometry(8, 40, Size.width() - 16, Size.height() - 40 - 56);
    showSeries(SpendingSeries::of({}, {}, PlatformActions::instance().now().date(), 0));
}

void SpendingChartWindow::createReminderRow()
{
    const int top = Size.height() - 46;
    auto* before =
        new KitLabel(QStringLiteral("可用信用点低于"), Fonts::yahei(10), Colours::caption(), this);
    before->setGeometry(16, top, 100, 32);
    m_threshold = new QDoubleSpinBox(this);
    m_threshold->setObjectName(QStringLiteral("reminderThresholdBox"));
    m_threshold->setAccessibleName(QStringLiteral("低信用点提醒阈值"));
    m_threshold->setFont(Fonts::yahei(10));
    m_threshold->setRange(0, 1000000);
    m_threshold->setDecimals(2);
    m_threshold->setSingleStep(10);
    m_threshold->setGeometry(116, top + 2, 110, 28);
    m_threshold->setValue(CreditReminder::threshold());
    auto* after = new KitLabel(QStringLiteral("时在通知栏提醒（0 为不提醒）"), Fonts::yahei(10),
                               Colours::caption(), this);
    after->setGeometry(234, top, 260, 32);
    connect(m_threshold, &QDoubleSpinBox::valueChanged, this,
            [](double value) { CreditReminder::setThreshold(value); });

    m_refresh = new KitButton(QStringLiteral("刷新"), this);
    m_refresh->setObjectName(QStringLiteral("spendingRefresh"));
    m_refresh->setCaptionFont(Fonts::yahei(10));
    m_refresh->setGeometry(Size.width() - 16 - 88, top, 88, 32);
    m_refresh->setHandCursor(true);
    m_refresh->setFocusPolicy(Qt::TabFocus);
    connect(m_refresh, &KitButton::clicked, this, &SpendingChartWindow::load);
}

QCoro::Task<> SpendingChartWindow::load()
{
    if (!m_context.session().loggedIn)
        co_return;
    AccountState& account = m_context.account();
    const AccountState::Generation askedUnder = account.generation();
    BusyIndicator busy{m_refresh};
    const QDate today = PlatformActions::instance().now().date();
    const double creditNow = account.session().creditBalance;
    const QString kind = RecordKinds::kinds().value(0); // "缴费充值记录"
    const QStringList fields = RecordsQueryExchange::requestFields(
        account.session().userName, account.session().loginPassword, kind,
        QStringLiteral("最近三十天"),
        RecordQueryCheck::startField(today.addDays(-(SpendingSeries::DefaultDays - 1))),
        RecordQueryCheck::endField(today), QString());
    QPointer<SpendingChartWindow> self(this);
    const RecordsQueryOutcome outcome =
        co_await RecordsQueryExchange::run(*m_context.client(), fields);
    if (!self || !account.isCurrent(askedUnder))
        co_return;
    if (ServiceNotices::settleShared(m_shell.messageOwner(), outcome))
        co_return;
    using Kind = RecordsQueryOutcome::Kind;
    QStringList columns;
    for (const RecordKinds::Column& column : RecordKinds::layout(kind))
        columns.append(column.title);
    switch (outcome.kind) {
    case Kind::Found:
        showSeries(SpendingSeries::of(columns, RecordsQueryExchange::table(outcome, kind).rows,
                                      today, creditNow));
        break;
    case Kind::NoRecords:
        showSeries(SpendingSeries::of(columns, {}, today, creditNow));
        break;
    default:
        MessageBox::warn(m_shell.messageOwner(), outcome.text);
        break;
    }
}

void SpendingChartWindow::showSeries(const SpendingSeries& series)
{
    m_series = series;
    const QList<QBarSet*> sets = m_bars->barSets();
    for (int kind = 0; kind < sets.size(); ++kind) {
        QBarSet* set = sets.at(kind);
        set->remove(0, set->count());
        set->append(series.spend.value(kind));
    }
    // Each bar is labelled with its day of the month (a wider label would not fit); the axis
    // title names the first and the last day.
    QStringList labels;
    QList<QPointF> points;
    for (int day = 0; day < series.days.size(); ++day) {
        labels.append(QString::number(series.days.at(day).day()));
        points.append(QPointF(day, series.balance.value(day)));
    }
    auto* days = qobject_cast<QBarCategoryAxis*>(m_chart->axes(Qt::Horizontal).value(0));
    days->setCategories(labels);
    if (!series.days.isEmpty()) {
        const QString format = QStringLiteral("yyyy年M月d日");
        days->setTitleText(series.days.first().toString(format) + QStringLiteral(" — ") +
                           series.days.last().toString(format));
    }
    m_balance->replace(points);

    const QList<QAbstractAxis*> vertical = m_chart->axes(Qt::Vertical);
    for (QAbstractAxis* axis : vertical) {
        auto* values = qobject_cast<QValueAxis*>(axis);
        if (!values)
            continue;
        if (values->objectName() == QStringLiteral("spendAxis")) {
            values->setRange(0, roundUp(series.largestDay()));
        } else {
            const auto [low, high] =
                std::minmax_element(series.balance.cbegin(), series.balance.cend());
            const double top = series.balance.isEmpty() ? 10 : roundUp(*high);
            const double bottom = series.balance.isEmpty() || *low >= 0 ? 0 : -roundUp(-*low);
            values->setRange(bottom, top);
        }
        values->setTickCount(6);
    }
    m_summary->setText(QStringLiteral("合计支出 ") + Amount::money(series.total()) +
                       QStringLiteral(" 元 · 当前可用信用点 ") +
                       Amount::money(series.balance.isEmpty() ? 0 : series.balance.last()));
}

void SpendingChartWindow::showBarTip(bool shown, int index, QBarSet* set)
{
    if (!shown || !set || index < 0 || index >= m_series.days.size()) {
        QToolTip::hideText();
        return;
    }
    const QString tip = m_series.days.at(index).toString(QStringLiteral("yyyy-MM-dd")) +
                        QLatin1Char(' ') + set->label() + QStringLiteral("：") +
                        Amount::money(set->at(index)) + QStringLiteral(" 元\n当天合计 ") +
                        Amount::money(m_series.dayTotal(index)) + QStringLiteral(" 元，日终余额 ") +
                        Amount::money(m_series.balance.value(index));
    QToolTip::showText(QCursor::pos(), tip, m_view);
}
