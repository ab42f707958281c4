#pragma once

#include <QString>

// What the tasks dialog shows for an account: task 01's two voucher codes (or the
// invitation to do the task) and task 02's progress out of 999.
struct TaskBoard
{
    bool codesShown = false;
    QString firstCode;
    QString secondCode;

    enum class Progress
    {
        NotOpen,    // "0 / 999" with the do-the-task picture
        InProgress, // the count / 999 with the in-progress picture
        Done        // "已完成"
    };
    Progress progress = Progress::NotOpen;
    QString count; // the count drawn before " / 999"

    static constexpr int Goal = 999;
    static TaskBoard of(const QString& level, const QString& taskCodes, const QString& taskCount);
};
