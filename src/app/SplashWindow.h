#pragma once

#include <QTimer>
#include <QWidget>

class HeldPicture;

// The picture shown while the program starts. On creation it starts a one-shot timer;
// when the timer fires it stops it and emits timeUp() (start-up then builds the views).
class SplashWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DelayMs = 1500;
    static constexpr QSize WindowSize{350, 403};

    explicit SplashWindow(QWidget* parent = nullptr);

    const QTimer& timer() const { return m_timer; }

Q_SIGNALS:
    void timeUp();

public Q_SLOTS:
    void timerFired();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    HeldPicture* m_picture;
};
