/*
 * Binds Escape within the window to close(), so the window's close handling runs just as it does
 * for its close button.
 */
#include "ui/EscapeCloses.h"

#include <QShortcut>
#include <QWidget>

void EscapeCloses::install(QWidget* window)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    shortcut->setObjectName(QStringLiteral("escapeCloses"));
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
}
