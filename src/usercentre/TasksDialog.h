#pragma once

#include "usercentre/FramedWindow.h"

#include <array>

class KitButton;
class KitLabel;
class QLabel;
class TaskProgressCanvas;
struct Session;

// "我的任务": the reward tasks with the account's progress, filled from the session when the
// dialog is created. Not modal and without an owner; dragged by its background.
class TasksDialog : public FramedWindow
{
    Q_OBJECT
public:
    static constexpr QSize Size{759, 463};

    explicit TasksDialog(const Session& session);

    void copyCode(int index);

private:
    void fill(const Session& session);
    QLabel* picture(const QString& name, QPoint at, QSize size);

    QLabel* m_avatar = nullptr;
    std::array<KitLabel*, 2> m_codes{};
    std::array<KitButton*, 2> m_copies{};
    KitLabel* m_firstDone = nullptr;
    QLabel* m_zeroOne = nullptr;
    QLabel* m_firstInvitation = nullptr;
    TaskProgressCanvas* m_canvas = nullptr;
    KitLabel* m_secondDone = nullptr;
    QLabel* m_secondInvitation = nullptr;
    QLabel* m_inProgress = nullptr;
};
