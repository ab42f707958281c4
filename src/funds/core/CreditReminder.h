#pragma once

#include <QObject>

// The low-credit reminder: the user sets a threshold of available credit points (0: off);
// when an update of the figures takes the balance below it, fellBelow is emitted once, and
// again only after the balance has been back at or above the threshold. The first figures
// of a login count as an update from above. The threshold is kept in the user's settings
// (reminder.ini beside dialogs.ini, in the user's configuration folder).
class CreditReminder : public QObject
{
    Q_OBJECT
public:
    explicit CreditReminder(QObject* parent = nullptr);

    static double threshold();
    static void setThreshold(double threshold);
    static QString settingsPath();

    // The available credit of an update of the figures.
    void observe(double creditBalance);
    // Logout: the next account starts from above.
    void reset() { m_below = false; }

Q_SIGNALS:
    void fellBelow(double creditBalance, double threshold);

private:
    bool m_below = false;
};
