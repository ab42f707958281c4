#pragma once

#include <QString>

class KitButton;
class KitLabel;
class KitLink;
class QCheckBox;
class QWidget;

// The pieces the opening and the upgrade views share: caption column, the balance row,
// the agreement row with its link, and the big orange button.
class LevelForm
{
public:
    static constexpr int CaptionLeft = 28;
    static constexpr int ValueLeft = 118;

    // A grey row caption ("开通账号：") at the left of a row whose top is y.
    static KitLabel* caption(QWidget* parent, const QString& text, int y);
    // "付费模式：" with the account-balance tile; returns the label that shows the balance.
    static KitLabel* balanceRow(QWidget* parent, int y);
    static QString balanceText(double fundsBalance);
    // "我同意并已阅读了解:" and the agreement link; returns the box, *link gets the link.
    static QCheckBox* agreementRow(QWidget* parent, int y, KitLink** link);
    static KitButton* bigButton(QWidget* parent, const QString& caption, int y);
    // The operator's agreement page for opening and upgrading.
    static QString agreementAddress(const QString& siteOrigin);
};
