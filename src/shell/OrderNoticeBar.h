#pragma once

#include <QStringList>
#include <QWidget>

class KitButton;
class QLabel;

// The main window's notice of orders the service has answered: a quiet bar over the foot of
// the content area with the newest few notices and a close button. It never takes the
// focus and blocks nothing; it stays until closed, and the account's sign-out clears it.
class OrderNoticeBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 3;

    explicit OrderNoticeBar(QWidget* parent);

    // Adds a notice on top (the oldest beyond MaxLines goes) and shows the bar at the foot
    // of area, the part of the parent it sits over. The outcome is drawn in its colour.
    void addNotice(const QString& outcome, const QString& details, bool succeeded,
                   const QRect& area);
    // Hides the bar and forgets its notices.
    void clear();

    // The notices shown (outcome, "：", details), newest first.
    const QStringList& notices() const { return m_notices; }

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
