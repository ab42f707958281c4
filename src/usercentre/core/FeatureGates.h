#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Every place where the client itself refuses or limits an operation by the account's
// level, in one table. Levels are compared by their exact names only: a gate written as
// "all but X" lets a level text outside the five names pass, a gate written as "only
// these levels" does not.
class FeatureGates
{
public:
    enum class Operation
    {
        PaidQuery,      // the four paid verification queries
        GameGrid,       // double-click on the game grid
        WebTool,        // opening a web tool by double-click
        ClaimSignIn,    // "签 到": disabled, no message
        OpenAutoSignIn, // the sign-in mode dialog
        AutoSignInMode, // choosing "自动" in the dialog
        TaskCodes,      // task 01 voucher codes and their copy buttons
        TaskProgress,   // task 02 progress
        ServiceContact, // the menu entry "我的客服"
        PcShop,         // the outlets of the privileges view
        WapShop,
        AndroidApp,
        IosApp,
        OpenOrUpgrade, // the level button and "点击升级"
    };

    // How a refusal is shown: a message box with this icon, or nothing.
    enum class Notice
    {
        None,
        Information,
        Warning,
        User
    };

    struct Gate
    {
        Operation operation;
        // Either the levels that are let through (onlyListed) or the levels refused.
        bool onlyListed;
        QStringList levels;
        QString refusal; // empty: nothing is shown
        Notice notice;
    };

    static const QList<Gate>& table();
    static const Gate& gate(Operation operation);
    static bool allows(Operation operation, const QString& level);

    // The web tools have a second refusal while nobody is logged in.
    static QString loggedOutText() { return QStringLiteral("请登录后使用"); }
};
