#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

// The projection of the session onto the views. Each view adds its own steps, numbered
// as the projection orders them; FillSessionViews and ResetSessionViews run the steps of
// the views that exist, in that order.
class SessionViews
{
public:
    // Fill steps 1 to 12; reset rows 1 to 6 (their order in the sign-in switch).
    void addFillStep(int step, QObject* view, std::function<void()> fill);
    void addResetStep(int row, QObject* view, std::function<void(bool signedOut)> reset);

    void fillSessionViews();
    // One step of the projection alone (a sign-in mode change redraws only the sign-in line).
    void fillSessionStep(int step);
    void resetSessionViews(bool signedOut);

private:
    struct FillEntry
    {
        int order;
        QPointer<QObject> view;
        std::function<void()> run;
    };
    struct ResetEntry
    {
        int order;
        QPointer<QObject> view;
        std::function<void(bool)> run;
    };
    QList<FillEntry> m_fill;
    QList<ResetEntry> m_reset;
};
