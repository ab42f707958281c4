#include "records/RecordsView.h"

#include "records/CsvWriter.h"
#include "records/RecordKinds.h"
#include "records/RecordQueryCheck.h"
#include "records/RecordsGrid.h"
#include "records/RecordsQueryExchange.h"
#include "session/AppContext.h"
#include "shell/SessionViews.h"
#include "shell/Shell.h"
#include "ui/ArtLibrary.h"
#include "ui/BusyIndicator.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/PlatformActions.h"
#include "ui/ServiceNotices.h"
#include "ui/SystemMessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSaveFile>

namespace {

constexpr int BarHeight = 60;

void warn(QWidget* owner, const QString& text)
{
    SystemMessageBox::show(owner, text, QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconWarning);
}

// White frame and background when enabled, grey RGB (236,236,236) when disabled.
const QString FieldStyle = QStringLiteral(
    "QLineEdit, QDateEdit { background: #ffffff; border: 1px solid #d4dbe4; border-radius: 3px;"
    " padding: 0 4px; color: #404040; }"
    "QLineEdit:disabled, QDateEdit:disabled { background: #ececec; border: 1px solid #ececec; "
    "color: #909090; }"
    "QComboBox { background: #ffffff; border: 1px solid #d4dbe4; border-radius: 3px; padding: 0 "
    "6px; color: #404040; }"
    "QComboBox:disabled { background: #ececec; border: 1px solid #ececec; color: #909090; }");

} // namespace

RecordsView::RecordsView(AppContext& context, Shell& shell, QWidget* parent)
    : ViewBase(context, shell, parent)
{
    setObjectName(QStringLiteral("RecordsView"));
    resize(886, 477);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    createBar();

    m_grid = new RecordsGrid(this);
    m_grid->setGeometry(0, BarHeight + 4, 886, 410);
    m_grid->setColumns(RecordKinds::layout(m_kind->currentText()));
}

void RecordsView::createBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("recordsBar"));
    bar->setGeometry(0, 0, 886, BarHeight);
    bar->setStyleSheet(FieldStyle);
    const QFont font = Fonts::yahei(10);

    auto* kindCaption = new KitLabel(QStringLiteral("查询类型："), font, Colours::caption(), bar);
    kindCaption->setGeometry(8, 18, 70, 24);
    m_kind = new QComboBox(bar);
    m_kind->setObjectName(QStringLiteral("recordKind"));
    m_kind->setFont(font);
    m_kind->addItems(RecordKinds::kinds());
    m_kind->setGeometry(76, 17, 112, 26);

    m_orderNumber = new QLineEdit(bar);
    m_orderNumber->setObjectName(QStringLiteral("orderNumber"));
    m_orderNumber->setAccessibleName(QStringLiteral("订单号"));
    m_orderNumber->setFont(font);
    m_orderNumber->setMaxLength(32);
    m_orderNumber->setPlaceholderText(QStringLiteral("16位订单号"));
    m_orderNumber->setGeometry(196, 17, 140, 26);

    auto* timeCaption = new KitLabel(QStringLiteral("订单时间："), font, Colours::caption(), bar);
    timeCaption->setGeometry(346, 18, 70, 24);
    m_preset = new QComboBox(bar);
    m_preset->setObjectName(QStringLiteral("recordPreset"));
    m_preset->setFont(font);
    m_preset->addItems(RecordKinds::presets());
    m_preset->setGeometry(414, 17, 96, 26);

    const QDate today = PlatformActions::instance().now().date();
    auto makePicker = [&](const QString& name, int left) {
        auto* picker = new QDateEdit(today, bar);
        picker->setObjectName(name);
        picker->setFont(font);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setCalendarPopup(true);
        picker->setGeometry(left, 17, 104, 26);
        return picker;
    };
    m_start = makePicker(QStringLiteral("startDate"), 518);
    m_start->setAccessibleName(QStringLiteral("开始日期"));
    auto* dash = new QLabel(bar);
    dash->setGeometry(626, 29, 10, 2);
    dash->setPixmap(ArtLibrary::pixmap(QStringLiteral("records_dash"), QSize(10, 2)));
    m_end = makePicker(QStringLiteral("endDate"), 638);
    m_end->setAccessibleName(QStringLiteral("结束日期"));

    auto buttonPictures = [](KitButton* button) {
        const QSize size(80, 44);
        button->setPictures(ArtLibrary::pixmap(QStringLiteral("records_button_normal"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_hover"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_pressed"), size),
                            ArtLibrary::pixmap(QStringLiteral("records_button_disabled"), size));
        button->setCaptionFont(Fonts::yahei(11));
        button->setHandCursor(true);
    };
    m_queryButton = new KitButton(QStringLiteral("查 询"), bar);
    m_queryButton->setObjectName(QStringLiteral("queryButton"));
    buttonPictures(m_queryButton);
    m_queryButton->setGeometry(748, 8, 80, 44);
    m_exportButton = new KitButton(QStringLiteral("导出"), bar);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    buttonPictures(m_exportButton);
    m_exportButton->setGeometry(832, 8, 50, 44);

    // Signed out until the session switch says otherwise.
    setFieldEnabled(m_orderNumber, false);
    setFieldEnabled(m_start, false);
    setFieldEnabled(m_end, false);
    m_queryButton->setEnabled(false);
    m_exportButton->setEnabled(false);

    connect(m_kind, &QComboBox::currentIndexChanged, this, &RecordsView::chooseKind);
    connect(m_preset, &QComboBox::currentIndexChanged, this, &RecordsView::choosePreset);
    connect(m_queryButton, &KitButton::clicked, this, [this] { query(); });
    connect(m_exportButton, &KitButton::clicked, this, &RecordsView::exportRows);
}

void RecordsView::viewsReady()
{
    shell().sessionViews().addResetStep(2, this, [this](bool signedOut) {
        m_queryButton->setEnabled(!signedOut);
        m_exportButton->setEnabled(!signedOut);
        m_grid->clearRows();
    });
}

void RecordsView::setFieldEnabled(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
}

void RecordsView::chooseKind()
{
    if (m_kind->currentText() == RecordKinds::orderNumberKind()) {
        setFieldEnabled(m_orderNumber, true);
        setFieldEnabled(m_start, false);
        setFieldEnabled(m_end, false);
        m_preset->setEnabled(false);
        m_orderNumber->setFocus();
        return;
    }
    setFieldEnabled(m_orderNumber, false);
    m_preset->setEnabled(true);
    choosePreset();
    m_grid->setColumns(RecordKinds::layout(m_kind->currentText()));
}

void RecordsView::choosePreset()
{
    const bool custom = m_preset->currentText() == RecordKinds::customPreset();
    // The pickers only serve custom dates, and only for the listing kinds.
    const bool usable = custom && m_kind->currentText() != RecordKinds::orderNumberKind();
    setFieldEnabled(m_start, usable);
    setFieldEnabled(m_end, usable);
}

QCoro::Task<> RecordsView::query()
{
    if (!session().loggedIn)
        co_return;
    QWidget* owner = shell().messageOwner();
    const QString kind = m_kind->currentText();
    const QString preset = m_preset->currentText();
    if (preset == RecordKinds::customPreset()) {
        const QString refusal = RecordQueryCheck::dates(m_start->date(), m_end->date(),
                                                        PlatformActions::instance().now());
        if (!refusal.isEmpty()) {
            warn(owner, refusal);
            co_return;
        }
    }
    if (kind == RecordKinds::orderNumberKind()) {
        const QString refusal = RecordQueryCheck::orderNumber(m_orderNumber->text());
        if (!refusal.isEmpty()) {
            warn(owner, refusal);
            co_return;
        }
    }

    BusyIndicator busy{m_queryButton};
    const QStringList fields = RecordsQueryExchange::requestFields(
        session().userName, session().loginPassword, kind, preset,
        RecordQueryCheck::startField(m_start->date()), RecordQueryCheck::endField(m_end->date()),
        m_orderNumber->text());
    QPointer<RecordsView> self(this);
    const RecordsQueryOutcome outcome =
        co_await RecordsQueryExchange::run(*context().client(), fields);
    if (!self)
        co_return;
    if (ServiceNotices::settleShared(owner, outcome))
        co_return;

    using Kind = RecordsQueryOutcome::Kind;
    switch (outcome.kind) {
    case Kind::NoRecords:
        warn(owner, QStringLiteral("没有找到相关记录"));
        break;
    case Kind::Found: {
        RecordTable table = RecordsQueryExchange::table(outcome, kind);
        if (kind == RecordKinds::orderNumberKind())
            m_grid->setColumns(RecordKinds::layout(table.layout));
        m_grid->setRows(std::move(table.rows));
        break;
    }
    default:
        warn(owner, outcome.text);
        break;
    }
}

void RecordsView::exportRows()
{
    QWidget* owner = shell().messageOwner();
    const RecordsTableModel& records = m_grid->records();
    if (records.rows().isEmpty()) {
        warn(owner, QStringLiteral("没有可导出的记录"));
        return;
    }
    const QString suggested =
        QStringLiteral("%1_%2.csv")
            .arg(m_kind->currentText(),
                 PlatformActions::instance().now().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    QString path = PlatformActions::instance().saveFileName(
        owner, QStringLiteral("导出记录"), suggested, QStringLiteral("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    QSaveFile file(path);
    const QByteArray bytes = CsvWriter::write(records.titles(), records.rows());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        warn(owner, QStringLiteral("文件保存失败，请检查保存位置后重试"));
        return;
    }
    SystemMessageBox::show(owner, QStringLiteral("已导出%1条记录").arg(records.rows().size()),
                           QStringLiteral("提示"),
                           SystemMessageBox::Ok | SystemMessageBox::IconInformation);
}
