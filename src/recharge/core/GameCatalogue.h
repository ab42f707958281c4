#pragma once

#include <QString>
#include <QStringList>

// The built-in list of game cards, game points and memberships shown on the game page:
// 193 names separated by CR LF.
class GameCatalogue
{
public:
    static constexpr int NameCount = 193;

    static QString text();
    // The text split on CR LF, in catalogue order.
    static QStringList names();
};
