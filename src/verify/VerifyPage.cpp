/*
 * Builds the controls that the verification pages share. Each control is created as a child of the
 * page and placed at a fixed geometry within the 732 × 477 page. The helpers have to be called in
 * layout order, because addEdit looks back for the most recently created caption. So a caption
 * must be added right before its field.
 */
#include "verify/VerifyPage.h"

#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

VerifyPage::VerifyPage(QWidget* parent) : QWidget(parent)
{
    resize(PageSize);
}

KitLabel* VerifyPage::addCaption(const QString& text, const QRect& geometry, int pointSize)
{
    auto* label = new KitLabel(text, Fonts::yahei(pointSize), Colours::caption(), this);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* VerifyPage::addEdit(const QString& name, const QRect& geometry)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setFont(Fonts::yahei(11));
    edit->setGeometry(geometry);
    // Named, for screen readers, by the caption added just before it.
    const QList<KitLabel*> captions = findChildren<KitLabel*>(Qt::FindDirectChildrenOnly);
    if (!captions.isEmpty())
        captions.constLast()->setBuddy(edit);
    return edit;
}

void VerifyPage::addPrice(const QString& caption, const QPoint& at)
{
    addCaption(caption, QRect(at, QSize(84, 30)));
    auto* price =
        new KitLabel(QStringLiteral("2元一次"), Fonts::yahei(11), Colours::orange(), this);
    // The name comes from the page's own object name, so a page named "idPage" gets a price label
    // named "idPagePrice".
    price->setObjectName(objectName() + QStringLiteral("Price"));
    // The price sits on the caption's row, starting where the 84-pixel caption ends.
    price->setGeometry(at.x() + 84, at.y(), 80, 30);
}

KitButton* VerifyPage::addButton(const QString& name, const QString& caption, const QRect& geometry)
{
    auto* button = new KitButton(caption, this);
    button->setObjectName(name);
    button->setCaptionFont(Fonts::yahei(11));
    button->setHandCursor(true);
    button->setGeometry(geometry);
    return button;
}

QPlainTextEdit* VerifyPage::addResultBox(const QString& name, const QRect& geometry)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(name);
    box->setAccessibleName(QStringLiteral("查询结果"));
    box->setReadOnly(true);
    box->setFont(Fonts::yahei(11));
    box->setGeometry(geometry);
    box->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 1px solid #dcdcdc; background: #fbfbfb; }"));
    return box;
}

void VerifyPage::addDivider(int top)
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::NoFrame);
    line->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    // The line keeps a 20-pixel margin on each side, so it is 732 − 40 = 692 pixels wide and 1
    // pixel tall.
    line->setGeometry(20, top, PageSize.width() - 40, 1);
}

QString shownResult(const QString& text)
{
    QString shown = text;
    // Only CR LF pairs are turned into LF; a lone CR stays. For example, "a\r\nb" becomes "a\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}
