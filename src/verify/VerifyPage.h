#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

class KitButton;
class KitLabel;
class QLineEdit;
class QPlainTextEdit;

// What the four pages of the verification view share: captions, plain edit fields, the
// price line "2元一次", the query buttons and the read-only result box. Every control gets
// an object name for the tests.
class VerifyPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr QSize PageSize{732, 477};

    explicit VerifyPage(QWidget* parent = nullptr);

protected:
    KitLabel* addCaption(const QString& text, const QRect& geometry, int pointSize = 11);
    // A field labelled by the caption added just before it.
    QLineEdit* addEdit(const QString& name, const QRect& geometry);
    // caption ("查询费用：" or "查询价格：") and "2元一次" in orange.
    void addPrice(const QString& caption, const QPoint& at);
    KitButton* addButton(const QString& name, const QString& caption, const QRect& geometry);
    QPlainTextEdit* addResultBox(const QString& name, const QRect& geometry);
    // A thin grey line.
    void addDivider(int top);
};

// The text a result box shows for a result text whose line breaks are CR LF.
QString shownResult(const QString& text);
