/*
 * Keeps the test hook's state in one function-local static: whether interception is on, the
 * records of intercepted boxes, and a queue of scripted answers. intercept appends a record and
 * takes the oldest queued answer, or returns the caller's default when the queue is empty.
 */
#include "ui/MessageBoxHook.h"

namespace {

struct HookState
{
    bool enabled = false;
    QList<MessageBoxRecord> records;
    QList<int> answers;
};

HookState& state()
{
    static HookState s;
    return s;
}

} // namespace

void MessageBoxHook::enable(bool on)
{
    state().enabled = on;
}

bool MessageBoxHook::enabled()
{
    return state().enabled;
}

void MessageBoxHook::setNextAnswer(int result)
{
    state().answers.append(result);
}

const QList<MessageBoxRecord>& MessageBoxHook::records()
{
    return state().records;
}

MessageBoxRecord MessageBoxHook::last()
{
    // With nothing recorded, returns a default record with a null owner and zero icon and buttons.
    return state().records.isEmpty() ? MessageBoxRecord{} : state().records.constLast();
}

void MessageBoxHook::clear()
{
    state().records.clear();
    state().answers.clear();
}

int MessageBoxHook::intercept(const MessageBoxRecord& record, int defaultAnswer)
{
    state().records.append(record);
    // Answers are used first-in, first-out, each one once.
    return state().answers.isEmpty() ? defaultAnswer : state().answers.takeFirst();
}
