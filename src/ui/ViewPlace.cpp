/*
 * Keeps guarded pointers to views that share one place, so a destroyed view reads as null and show
 * and current skip it.
 */
#include "ui/ViewPlace.h"

void ViewPlace::add(QWidget* view)
{
    m_views.append(view);
}

void ViewPlace::show(QWidget* view)
{
    for (const QPointer<QWidget>& other : m_views) {
        if (other && other != view)
            other->hide();
    }
    // Passing null hides every view and shows none.
    if (view)
        view->show();
}

QWidget* ViewPlace::current() const
{
    for (const QPointer<QWidget>& view : m_views) {
        if (view && !view->isHidden())
            return view;
    }
    return nullptr;
}

bool ViewPlace::contains(const QWidget* view) const
{
    for (const QPointer<QWidget>& member : m_views) {
        if (member == view)
            return true;
    }
    return false;
}
