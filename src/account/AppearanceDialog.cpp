/*
 * Shows six colour swatches, loaded from the settings file, that preview each pick on an
 * AppearanceTarget. The swatches live in m_swatches, keyed by the settings key. shownColours()
 * collects them, showColours() fills them, "默认" loads the defaults into them and "保存" writes them
 * to the file. Every way of closing goes through done(), which makes the target reread the file.
 */
#include "account/AppearanceDialog.h"

#include "account/ColourSwatch.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/SystemMessageBox.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

AppearanceDialog::AppearanceDialog(AppearanceTarget& target, QWidget* owner)
    : QDialog(owner), m_target(target)
{
    setObjectName(QStringLiteral("AppearanceDialog"));
    setWindowTitle(QStringLiteral("个性化设置"));
    setModal(true);
    setFixedSize(254, 344);
    setStyleSheet(QStringLiteral("QDialog { background: #ffffff; }"));

    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("bt"), QStringLiteral("表头背景色")},
        {QStringLiteral("btwb"), QStringLiteral("表头文本色")},
        {QStringLiteral("bxnr"), QStringLiteral("表内容文本色")},
        {QStringLiteral("tsshu"), QStringLiteral("特殊项文本色")},
        {QStringLiteral("yhm"), QStringLiteral("用户名颜色")},
        {QStringLiteral("xq"), QStringLiteral("我的签名颜色")}};
    int top = 24;
    for (int i = 0; i < rows.size(); ++i) {
        // A separator goes before the fifth row, which parts the grid colours from the two label
        // colours.
        if (i == 4) {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("appearanceSeparator"));
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: #e0e6ee;"));
            line->setGeometry(24, top + 2, 206, 2);
            // Rows are 40 pixels apart, and the separator adds 18. Rows 0 to 3 sit at 24, 64, 104
            // and 144; the separator at 186; rows 4 and 5 at 202 and 242. The buttons go just
            // below, at 284.
            top += 18;
        }
        auto* caption = new QLabel(rows.at(i).second, this);
        caption->setFont(Fonts::yahei(10));
        caption->setStyleSheet(QStringLiteral("color: #606060;"));
        caption->setGeometry(30, top, 110, 26);
        auto* swatch = new ColourSwatch(this);
        swatch->setObjectName(QStringLiteral("swatch_") + rows.at(i).first);
        swatch->move(160, top + 1);
        m_swatches.insert(rows.at(i).first, swatch);
        // The key is copied into the lambda because rows is local to the constructor.
        const QString key = rows.at(i).first;
        connect(swatch, &ColourSwatch::picked, this, [this, key](quint32 colorRef) {
            m_target.previewColour(key, colorRef);
            // The body colour also becomes the highlighted columns' colour; they took it
            // with the body already.
            if (key == QStringLiteral("bxnr"))
                m_swatches.value(QStringLiteral("tsshu"))->setColorRef(colorRef);
        });
        top += 40;
    }

    auto* defaults = new QPushButton(QStringLiteral("默认"), this);
    defaults->setObjectName(QStringLiteral("defaultsButton"));
    defaults->setGeometry(34, 284, 80, 30);
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    saveButton->setGeometry(140, 284, 80, 30);
    const QString buttonStyle = QStringLiteral(
        "QPushButton { background: #0088ff; color: #ffffff; border: none; border-radius: 4px; }"
        "QPushButton:hover { background: #2a9bff; } QPushButton:pressed { background: #0070d6; }");
    defaults->setStyleSheet(buttonStyle);
    saveButton->setStyleSheet(buttonStyle);
    defaults->setFont(Fonts::yahei(10));
    saveButton->setFont(Fonts::yahei(10));
    connect(defaults, &QPushButton::clicked, this, &AppearanceDialog::restoreDefaults);
    connect(saveButton, &QPushButton::clicked, this, &AppearanceDialog::save);

    // The swatches start from the stored colours, the same ones the page shows.
    showColours(SettingsFile::readSettings());
}

AppearanceColours AppearanceDialog::shownColours() const
{
    AppearanceColours colours;
    for (auto it = m_swatches.cbegin(); it != m_swatches.cend(); ++it)
        colours.setValue(it.key(), it.value()->colorRef());
    return colours;
}

void AppearanceDialog::showColours(const AppearanceColours& colours)
{
    for (const QString& key : AppearanceColours::keys())
        m_swatches.value(key)->setColorRef(colours.value(key));
}

void AppearanceDialog::restoreDefaults()
{
    // This changes only the swatches. The page is not previewed and the file is not written until
    // "保存".
    showColours(SettingsFile::readDefaults());
}

void AppearanceDialog::save()
{
    // When the write fails, the user is warned but the dialog still closes. done() then shows the
    // colours still in the file.
    if (!SettingsFile::writeSettings(shownColours()))
        SystemMessageBox::show(
            this, QStringLiteral("颜色设置无法保存到配置文件，请检查程序目录是否可写"),
            QStringLiteral("提示"), SystemMessageBox::Ok | SystemMessageBox::IconWarning);
    accept();
}

void AppearanceDialog::done(int result)
{
    // Closed in any way: the page shows what the file holds, so unsaved previews go.
    m_target.applyAppearance();
    QDialog::done(result);
}
