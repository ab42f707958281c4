#pragma once

#include <QWidget>

// Task 02's progress drawn as text: the count in orange followed by " / 999" in grey.
// Empty until a count is set.
class TaskProgressCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit TaskProgressCanvas(QWidget* parent = nullptr);

    void setCount(const QString& count);
    void clear();
    QString count() const { return m_count; }
    // What the canvas shows: "998 / 999", or empty.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_count;
    bool m_drawn = false;
};
