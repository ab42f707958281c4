/*
 * Static builders that lay out rows on a given parent at a given top, each row 36 pixels high,
 * with captions at x 28 and values at x 118. The parent owns every widget they make. balanceRow
 * starts its label at zero and returns it for the view to fill later. agreementRow returns the box
 * and hands back the link beside it through the out parameter.
 */
#include "usercentre/LevelForm.h"

#include "protocol/Amount.h"
#include "ui/ArtLibrary.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitLink.h"

#include <QCheckBox>
#include <QLabel>

namespace {

constexpr int RowHeight = 36;

} // namespace

KitLabel* LevelForm::caption(QWidget* parent, const QString& text, int y)
{
    auto* label = new KitLabel(text, Fonts::yahei(12), Colours::caption(), parent);
    // The caption is as wide as the gap to the value column: 118 - 28 = 90 pixels.
    label->setGeometry(CaptionLeft, y, ValueLeft - CaptionLeft, RowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

KitLabel* LevelForm::balanceRow(QWidget* parent, int y)
{
    caption(parent, QStringLiteral("付费模式："), y);
    auto* tile = new QLabel(parent);
    tile->setObjectName(QStringLiteral("balanceTile"));
    tile->setGeometry(ValueLeft, y, 120, RowHeight);
    tile->setPixmap(ArtLibrary::pixmap(QStringLiteral("tile_balance"), tile->size()));
    auto* balance = new KitLabel(balanceText(0), Fonts::yahei(11), Colours::caption(), parent);
    balance->setObjectName(QStringLiteral("balanceLabel"));
    // The balance text starts eight pixels past the 120-pixel tile, at 118 + 128 = 246.
    balance->setGeometry(ValueLeft + 128, y, 196, RowHeight);
    return balance;
}

QString LevelForm::balanceText(double fundsBalance)
{
    // The amount is formatted by Amount::plain and placed between the fixed prefix and suffix.
    return QStringLiteral("账户可用余额为 ") + Amount::plain(fundsBalance) + QStringLiteral(" 元");
}

QCheckBox* LevelForm::agreementRow(QWidget* parent, int y, KitLink** link)
{
    auto* box = new QCheckBox(QStringLiteral("我同意并已阅读了解:"), parent);
    box->setObjectName(QStringLiteral("agreementBox"));
    box->setFont(Fonts::yahei(10));
    box->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(255,128,0); }"));
    box->setCursor(Qt::PointingHandCursor);
    box->adjustSize();
    // The box is centred in the row. For example, a box 20 pixels tall in the row at 280 lands at
    // 280 + (36 - 20) / 2 = 288; the link is centred the same way.
    box->move(ValueLeft, y + (RowHeight - box->height()) / 2);
    *link = new KitLink(QStringLiteral("<用户开通/升级协议>"), Fonts::yahei(10),
                        Colours::highlight(), parent);
    (*link)->setObjectName(QStringLiteral("agreementLink"));
    (*link)->adjustSize();
    (*link)->move(box->geometry().right() + 4, y + (RowHeight - (*link)->height()) / 2);
    return box;
}

KitButton* LevelForm::bigButton(QWidget* parent, const QString& caption, int y)
{
    auto* button = new KitButton(caption, parent);
    button->setGeometry(ValueLeft, y, 200, 42);
    button->setCaptionFont(Fonts::yahei(14));
    button->setCaptionColour(Qt::white);
    button->setHandCursor(true);
    const QSize size = button->size();
    button->setPictures(ArtLibrary::pixmap(QStringLiteral("button_plain_normal"), size),
                        ArtLibrary::pixmap(QStringLiteral("button_plain_hover"), size),
                        ArtLibrary::pixmap(QStringLiteral("button_plain_pressed"), size),
                        ArtLibrary::pixmap(QStringLiteral("button_plain_disabled"), size));
    return button;
}

QString LevelForm::agreementAddress(const QString& siteOrigin)
{
    // The path is appended to the origin as given, so the origin should not end with a slash.
    return siteOrigin + QStringLiteral("/xieyi/zzfw.html");
}
