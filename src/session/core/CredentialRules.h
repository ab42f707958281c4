#pragma once

#include <QString>

// The rules an account name and the two passwords follow, and the fixed lengths of the
// phone number and the codes. Every length counts the GBK bytes of the text, so a Chinese
// character counts two; the character rule admits only "0"-"9" and "a"-"z" (capital
// letters are refused like any other character). The client checks with these before it
// asks the service, and the demo service checks again with the same rules.
class CredentialRules
{
public:
    enum class Verdict
    {
        Acceptable,
        WrongLength,    // outside the allowed number of bytes
        WrongCharacters // something other than "0"-"9" and "a"-"z"
    };

    static constexpr int AccountMinLength = 4;
    static constexpr int AccountMaxLength = 16;
    static constexpr int LoginPasswordMinLength = 4;
    static constexpr int LoginPasswordMaxLength = 20;
    static constexpr int PayPasswordMinLength = 6;
    static constexpr int PayPasswordMaxLength = 20;
    static constexpr int PhoneLength = 11;
    static constexpr int SmsCodeLength = 6;
    static constexpr int ImageCodeLength = 6;

    // The number of GBK bytes of the text.
    static qsizetype byteLength(const QString& text);
    // Exactly that many GBK bytes.
    static bool hasLength(const QString& text, int bytes);
    // Only "0"-"9" and "a"-"z" (true for the empty text).
    static bool digitsAndLowerLetters(const QString& text);

    static Verdict account(const QString& name);
    static Verdict loginPassword(const QString& password);
    static Verdict payPassword(const QString& password);

private:
    static Verdict check(const QString& text, int minLength, int maxLength);
};
