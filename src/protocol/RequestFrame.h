#pragma once

#include <QString>
#include <QStringList>

// The body of every service request: "zb_", then each field preceded by "#<>#", then
// "#<>#" and the digest of what came before.
class RequestFrame
{
public:
    static QString tag() { return QStringLiteral("zb_"); }
    static QString separator() { return QStringLiteral("#<>#"); }

    // Tag and fields, each field preceded by a separator; no digest.
    static QString withoutDigest(const QStringList& fields);
    // The complete body as posted.
    static QString build(const QStringList& fields);

    // Why a list of fields cannot travel as it is. The service splits the body on the
    // separator and reads it as code page 936, so every field must come back from that
    // whole: no separator inside a field nor formed with a neighbouring one ("a#<>" or
    // "<>#a" joined with "#<>#"), no control character (every field is one line of text),
    // no character code page 936 cannot hold (it would arrive as "?").
    struct Obstacle
    {
        enum class Kind
        {
            None,
            Separator,
            ControlCharacter,
            NotInCodePage
        };
        Kind kind = Kind::None;
        // The character code page 936 cannot hold (NotInCodePage).
        QString character;

        bool sendable() const { return kind == Kind::None; }
        // What the user is told instead of sending.
        QString message() const;
    };
    // The first obstacle in the fields, in order; Kind::None when all can be sent.
    static Obstacle obstacle(const QStringList& fields);
    static bool fieldsAreSafe(const QStringList& fields) { return obstacle(fields).sendable(); }
};
