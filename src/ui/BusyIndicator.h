#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// The controls a request is built from stay disabled from before the request until its
// reply has been handled, whatever the outcome: the control that started it, and the inputs
// it was built from, which cannot change under it (a text field is made read-only instead,
// so it keeps the focus).
//
// A control's enabled state is the answer of its rule and no request holding it. Rules
// (fills, gates, login and logout) set their answer through setRuleEnabled; while a
// request holds the control the answer is only kept, and it applies when the last holder
// ends. A control no rule has spoken for is enabled again, as before the request.
class BusyIndicator
{
public:
    BusyIndicator(std::initializer_list<QWidget*> controls);
    // A set of controls known only when the request starts (null entries are skipped).
    explicit BusyIndicator(const QList<QWidget*>& controls);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    // The rule's answer for a control: applied now unless a request holds the control.
    static void setRuleEnabled(QWidget* control, bool enabled);
    // A menu entry's rule: no request ever holds an action, so the answer applies now.
    static void setRuleEnabled(QAction* action, bool enabled);
    // True while a request holds the control.
    static bool isHeld(const QWidget* control);

private:
    void hold(QWidget* control);

    QList<QPointer<QWidget>> m_controls;
};
