#pragma once

#include "verify/VerifyPage.h"

// The enterprise lookup page: "企业名称或营业执照编号：", the price, "点击查询", the note that
// the result is not kept, and the result box.
class EnterprisePage : public VerifyPage
{
    Q_OBJECT
public:
    explicit EnterprisePage(QWidget* parent = nullptr);

    QLineEdit* queryEdit() const { return m_edit; }
    KitButton* queryButton() const { return m_query; }
    QString resultText() const { return m_resultText; }
    void setResultText(const QString& text);

private:
    QLineEdit* m_edit = nullptr;
    KitButton* m_query = nullptr;
    QPlainTextEdit* m_result = nullptr;
    QString m_resultText;
};
