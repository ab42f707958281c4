#pragma once

#include <QAbstractButton>

// An invisible button laid over an entry that its parent draws itself (a strip painted in
// one piece): it gives the entry a name for screen readers and a place for the keyboard
// focus, and is clicked by the keys. The mouse passes through it to the parent, which
// draws the focus frame where hasFocus() says.
class DrawnEntryButton : public QAbstractButton
{
    Q_OBJECT
public:
    DrawnEntryButton(const QString& caption, const QRect& geometry, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
