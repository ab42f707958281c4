/*
 * Lays out the enterprise lookup page at fixed positions through the VerifyPage helpers, and
 * exposes the edit and query button to whoever runs the query. The result box shows the text as
 * shownResult renders it, while the raw text is kept for resultText.
 */
#include "verify/EnterprisePage.h"

#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"

#include <QLineEdit>
#include <QPlainTextEdit>

EnterprisePage::EnterprisePage(QWidget* parent) : VerifyPage(parent)
{
    setObjectName(QStringLiteral("enterprisePage"));
    addCaption(QStringLiteral("企业名称或营业执照编号："), QRect(30, 30, 200, 32));
    m_edit = addEdit(QStringLiteral("enterpriseEdit"), QRect(230, 30, 300, 32));
    m_query = addButton(QStringLiteral("enterpriseQueryButton"), QStringLiteral("点击查询"),
                        QRect(560, 26, 130, 40));
    addPrice(QStringLiteral("查询价格："), QPoint(30, 78));
    auto* note = new KitLabel(QStringLiteral("企业查询结果不保存在记录中,请自行保存查询结果"),
                              Fonts::yahei(10), Colours::red(), this);
    note->setObjectName(QStringLiteral("enterpriseNote"));
    note->setGeometry(230, 78, 420, 30);
    addDivider(124);
    m_result = addResultBox(QStringLiteral("enterpriseResultBox"), QRect(30, 136, 672, 326));
}

void EnterprisePage::setResultText(const QString& text)
{
    // Kept raw, so resultText returns what was set rather than what the box displays.
    m_resultText = text;
    m_result->clear();
    m_result->setPlainText(shownResult(text));
}
