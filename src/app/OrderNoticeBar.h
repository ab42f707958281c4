#pragma once

#include <QStringList>
#include <QWidget>

class KitButton;
class QLabel;

// The main window's notice of orders the service has answered: a quiet bar in a band of its
// own under the content area (the window makes room for it, so it covers no control of any
// view) with the newest few notices and a close button. It never takes the focus when it
// appears; the close button is reached by Tab, and Escape in the window closes the bar. It
// stays until closed, and the account's logout clears it.
class OrderNoticeBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 3;

    explicit OrderNoticeBar(QWidget* parent);

    // Adds a notice on top (the oldest beyond MaxLines goes) and shows the bar in band, the
    // part of the parent kept for it (its left, top and width; the bar takes the height its
    // lines need). The outcome is drawn in its colour.
    void addNotice(const QString& outcome, const QString& details, bool succeeded,
                   const QRect& band);
    // Hides the bar and forgets its notices.
    void clear();

    // The notices shown (outcome, "：", details), newest first.
    const QStringList& notices() const { return m_notices; }

Q_SIGNALS:
    // The bar was shown, grew or was closed: the room it needs in its parent changed.
    void roomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Line
    {
        QString outcome;
        QString details;
        bool succeeded;
    };

    QList<Line> m_lines;
    QStringList m_notices;
    QLabel* m_text = nullptr;
    KitButton* m_close = nullptr;
};
