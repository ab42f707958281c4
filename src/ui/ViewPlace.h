#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Views that share one place in their parent. Exactly one of them is shown at a time:
// showing one hides the others.
class ViewPlace
{
public:
    void add(QWidget* view);
    void show(QWidget* view);
    QWidget* current() const;
    bool contains(const QWidget* view) const;

private:
    QList<QPointer<QWidget>> m_views;
};
