/*
 * Makes the test platform the PlatformActions in use while it lives, and answers each input box
 * with the next scripted answer.
 */
#include "TestPlatform.h"

TestPlatform::TestPlatform()
{
    PlatformActions::install(this);
}

TestPlatform::~TestPlatform()
{
    PlatformActions::install(nullptr);
}

std::optional<QString> TestPlatform::inputText(QWidget*, const QString&, const QString&,
                                               const QString& initial)
{
    // The initial text is recorded before the script is read, so a cancelled box is still counted.
    inputInitials.append(initial);
    if (inputAnswers.isEmpty())
        return std::nullopt;
    return inputAnswers.takeFirst();
}
