/*
 * Drives the thirty-day spending window. open keeps a single instance through a file-wide
 * QPointer, centres it on the shell's message owner when it is built, and calls load on every
 * open. load queries the recharge records for the date range. showSeries turns the resulting
 * SpendingSeries into SpendingPlotData for the plot widget, which comes from a separately loaded
 * module, and into the summary line. The reminder row reads and writes CreditReminder's threshold
 * directly.
 */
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

#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLibrary>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSpendingChart, "vardelo.chart")

namespace {

// Becomes null once the window object is deleted, so the next open builds a fresh window.
QPointer<SpendingChartWindow> openChart;

// One colour per recharge kind, bottom of the stack first.
const QColor KindColours[] = {QColor(0, 136, 255), QColor(64, 190, 160), QColor(255, 170, 40),
                              QColor(235, 90, 80), QColor(150, 110, 220)};

// A round upper end for an axis: 1, 2 or 5 times a power of ten.
double roundUp(double value)
{
    // Zero or a negative value gives a default top of 10.
    if (value <= 0)
        return 10;
    // For 37: log10 is about 1.57, so power is 10; the steps give 10 and 20 (too small) and then
    // 50, which is returned. For exactly 100 the first step already returns 100.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value)
            return step * power;
    }
    return 10 * power;
}

// The chart module, loaded once from the program's own folders (never from a path the
// environment or a reply names).
SpendingPlotFactory plotFactory()
{
    // The static initialiser runs only on the first call, and its result is kept even when it is
    // null, so a missing module is not searched for again during the run.
    static SpendingPlotFactory factory = [] {
        const QString program = QCoreApplication::applicationDirPath();
        const QString installed = program + QStringLiteral("/../" VARDELO_PRIVATE_LIBDIR);
        // The program's folder is tried before the installed path. The first module that both
        // loads and exports the symbol wins. The function pointer stays usable after the QLibrary
        // object goes out of scope, because QLibrary's destructor does not unload the library.
        for (const QString& folder : {program, installed}) {
            QLibrary module(QDir(folder).filePath(QStringLiteral("vardelo_spending_chart")));
            if (!module.load())
                continue;
            // A module that loads but lacks the symbol is passed over, and the next folder is
            // tried.
            if (auto create = reinterpret_cast<SpendingPlotFactory>(
                    module.resolve("vardelo_create_spending_plot")))
                return create;
        }
        qCWarning(lcSpendingChart) << "the chart module vardelo_spending_chart was not found";
        return SpendingPlotFactory(nullptr);
    }();
    return factory;
}

} // namespace

SpendingChartWindow* SpendingChartWindow::open(AppContext& context, Shell& shell)
{
    // When nobody is logged in there is no window, and callers get null.
    if (!context.session().loggedIn)
        return nullptr;
    if (!openChart) {
        openChart = new SpendingChartWindow(context, shell);
        QWidget* owner = shell.messageOwner();
        // Without an owner the window keeps its default position.
        if (owner)
            openChart->move(owner->window()->geometry().center() - openChart->rect().center());
    }
    openChart->show();
    openChart->raise();
    openChart->activateWindow();
    // Runs on every open, also for a window that is already open, so bringing it forward refetches
    // the figures.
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
    // The figures are the account's: a logout closes the window.
    connect(&context.account(), &AccountState::loggedOut, this, &QWidget::close);
}

void SpendingChartWindow::createChart()
{
    // The area between the 40-pixel title row and the 56-pixel reminder row: 760 − 16 = 744 wide
    // and 500 − 40 − 56 = 404 high.
    const QRect area(8, 40, Size.width() - 16, Size.height() - 40 - 56);
    if (SpendingPlotFactory create = plotFactory())
        m_plot = create(this);
    if (m_plot) {
        m_plot->setGeometry(area);
    } else {
        auto* missing = new KitLabel(QStringLiteral("图表组件缺失，无法显示图表"), Fonts::yahei(11),
                                     Colours::caption(), this);
        missing->setObjectName(QStringLiteral("spendingChartMissing"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setGeometry(area);
    }
    // An empty series for today is shown at once, so the axes and the summary have values before
    // the first reply arrives.
    showSeries(SpendingSeries::of({}, {}, PlatformActions::instance().now().date(), 0));
}

void SpendingChartWindow::createReminderRow()
{
    // The reminder row's top: 500 − 46 = 454.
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
    // The stored value is set before valueChanged is connected, so loading it does not write it
    // back.
    m_threshold->setValue(CreditReminder::threshold());
    auto* after = new KitLabel(QStringLiteral("时在通知栏提醒（0 为不提醒）"), Fonts::yahei(10),
                               Colours::caption(), this);
    after->setGeometry(234, top, 260, 32);
    // Every change is stored at once, not when the window closes.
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
    // The generation is recorded here; a reply that arrives after a logout or an account change
    // fails isCurrent and is dropped.
    const AccountState::Generation askedUnder = account.generation();
    // Lives in the coroutine frame, so the refresh button stays held across the await until load
    // returns.
    BusyIndicator busy{m_refresh};
    const QDate today = PlatformActions::instance().now().date();
    // Read before the request, so the series uses the balance as it was when the figures were
    // asked for.
    const double creditNow = account.session().creditBalance;
    const QString kind = RecordKinds::kinds().value(0); // "缴费充值记录"
    // The range runs from today minus (DefaultDays − 1) days through today, which is DefaultDays
    // calendar days counting both ends.
    const QStringList fields = RecordsQueryExchange::requestFields(
        account.session().userName, account.session().loginPassword, kind,
        QStringLiteral("最近三十天"),
        RecordQueryCheck::startField(today.addDays(-(SpendingSeries::DefaultDays - 1))),
        RecordQueryCheck::endField(today), QString());
    // The window can be closed and deleted during the await, so it is checked before any member is
    // touched again.
    QPointer<SpendingChartWindow> self(this);
    const RecordsQueryOutcome outcome =
        co_await RecordsQueryExchange::run(*m_context.client(), fields);
    if (!self || !account.isCurrent(askedUnder))
        co_return;
    // Replies common to every exchange are handled there; a true result means it has already
    // reacted.
    if (ServiceNotices::settleShared(m_shell.messageOwner(), outcome))
        co_return;
    using Kind = RecordsQueryOutcome::Kind;
    QStringList columns;
    // The column titles of the kind's layout go to SpendingSeries::of together with the rows.
    for (const RecordKinds::Column& column : RecordKinds::layout(kind))
        columns.append(column.title);
    switch (outcome.kind) {
    case Kind::Found:
        showSeries(SpendingSeries::of(columns, RecordsQueryExchange::table(outcome, kind).rows,
                                      today, creditNow));
        break;
    case Kind::NoRecords:
        // No records still gives a dated series carrying the current balance, drawn as zeros.
        showSeries(SpendingSeries::of(columns, {}, today, creditNow));
        break;
    // Any other outcome shows its text in a warning, and the chart keeps what it showed before.
    default:
        MessageBox::warn(m_shell.messageOwner(), outcome.text);
        break;
    }
}

void SpendingChartWindow::showSeries(const SpendingSeries& series)
{
    m_series = series;
    SpendingPlotData data;
    data.kinds = SpendingSeries::kinds();
    // The tips are built in the same [kind][day] order as spend. value() makes a missing entry
    // read as 0 rather than failing.
    for (int kind = 0; kind < data.kinds.size(); ++kind) {
        data.colours.append(KindColours[kind]);
        QStringList tips;
        for (int day = 0; day < series.days.size(); ++day) {
            tips.append(series.days.at(day).toString(QStringLiteral("yyyy-MM-dd")) +
                        QLatin1Char(' ') + data.kinds.at(kind) + QStringLiteral("：") +
                        Amount::money(series.spend.value(kind).value(day)) +
                        QStringLiteral(" 元\n当天合计 ") + Amount::money(series.dayTotal(day)) +
                        QStringLiteral(" 元，日终余额 ") +
                        Amount::money(series.balance.value(day)));
        }
        data.tips.append(tips);
    }
    data.spend = series.spend;
    data.balance = series.balance;
    // Each bar is labelled with its day of the month (a wider label would not fit); the axis
    // title names the first and the last day.
    for (const QDate& day : series.days)
        data.dayLabels.append(QString::number(day.day()));
    // With no days the axis title stays empty.
    if (!series.days.isEmpty()) {
        const QString format = QStringLiteral("yyyy年M月d日");
        data.dayTitle = series.days.first().toString(format) + QStringLiteral(" — ") +
                        series.days.last().toString(format);
    }
    data.spendTop = roundUp(series.largestDay());
    if (!series.balance.isEmpty()) {
        const auto [low, high] =
            std::minmax_element(series.balance.cbegin(), series.balance.cend());
        data.balanceHigh = roundUp(*high);
        // A lowest balance of −37 gives −roundUp(37) = −50; a lowest balance of zero or more keeps
        // the axis at 0.
        data.balanceLow = *low >= 0 ? 0 : -roundUp(-*low);
    }
    data.labelFont = Fonts::yahei(8);
    data.titleFont = Fonts::yahei(9);
    // Kept even when there is no plot module, so plotData still reflects what would be drawn.
    m_plotData = data;
    if (m_plot)
        m_plot->showData(data);
    m_summary->setText(QStringLiteral("合计支出 ") + Amount::money(series.total()) +
                       QStringLiteral(" 元 · 当前可用信用点 ") +
                       Amount::money(series.balance.isEmpty() ? 0 : series.balance.last()));
}
