/*
 * Checks account names and passwords against a byte-length range, counted in GBK through GbkText,
 * and against a rule that admits only digits and lowercase letters.
 */
#include "session/core/CredentialRules.h"

#include "protocol/GbkText.h"

qsizetype CredentialRules::byteLength(const QString& text)
{
    return GbkText::byteLength(text);
}

bool CredentialRules::hasLength(const QString& text, int bytes)
{
    return byteLength(text) == bytes;
}

bool CredentialRules::digitsAndLowerLetters(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Compares UTF-16 units against ASCII ranges, so any capital, space or non-ASCII character
        // fails.
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')))
            return false;
    }
    return true;
}

CredentialRules::Verdict CredentialRules::check(const QString& text, int minLength, int maxLength)
{
    const qsizetype length = byteLength(text);
    // Length is checked first. For an account, "abc" (3 bytes) is WrongLength, and "Abcd" (4
    // bytes) passes the length check but fails as WrongCharacters.
    if (length < minLength || length > maxLength)
        return Verdict::WrongLength;
    if (!digitsAndLowerLetters(text))
        return Verdict::WrongCharacters;
    return Verdict::Acceptable;
}

CredentialRules::Verdict CredentialRules::account(const QString& name)
{
    return check(name, AccountMinLength, AccountMaxLength);
}

CredentialRules::Verdict CredentialRules::loginPassword(const QString& password)
{
    return check(password, LoginPasswordMinLength, LoginPasswordMaxLength);
}

CredentialRules::Verdict CredentialRules::payPassword(const QString& password)
{
    return check(password, PayPasswordMinLength, PayPasswordMaxLength);
}
