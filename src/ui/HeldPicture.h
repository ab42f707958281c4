#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

class QWidget;

// A large built-in picture one widget draws over its whole area (a view's background): rendered
// at the widget's size when first drawn and let go when the widget hides, instead of staying in
// the shared pixmap cache for the rest of the run (the login background once logged in).
class HeldPicture : public QObject
{
public:
    HeldPicture(QString name, QWidget* owner);

    // The picture at the owner's size and the screen's pixel ratio.
    QPixmap pixmap();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_name;
    QWidget* m_owner;
    QPixmap m_pixmap;
};
