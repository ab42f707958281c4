#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

// The control that starts a request stays disabled from before the request until its
// reply has been handled, whatever the outcome: disabled on construction, enabled again
// at the end of the scope. Controls destroyed meanwhile are skipped.
class BusyIndicator
{
public:
    BusyIndicator(std::initializer_list<QWidget*> controls);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

private:
    QList<QPointer<QWidget>> m_controls;
};
