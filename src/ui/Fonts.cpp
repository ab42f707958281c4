/*
 * Builds the program's fonts from fixed family lists; Qt tries the families in order and uses the
 * first one installed, so each call returns a new QFont with the same fallback chain.
 */
#include "ui/Fonts.h"

#include <QStringList>

namespace {

// Sets size and weight on a default font and asks for antialiased glyphs where the face supports
// them.
QFont make(const QStringList& families, int pointSize, bool bold)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSize(pointSize);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont Fonts::yahei(int pointSize, bool bold)
{
    // Static, so the list is built only on the first call: the Chinese family name, then the
    // English one, then Noto faces, then a generic family.
    static const QStringList families{QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
                                      QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Noto Sans CJK"),
                                      QStringLiteral("sans-serif")};
    return make(families, pointSize, bold);
}

QFont Fonts::song(int pointSize, bool bold)
{
    static const QStringList families{QStringLiteral("宋体"), QStringLiteral("SimSun"),
                                      QStringLiteral("Noto Serif CJK SC"),
                                      QStringLiteral("Noto Sans CJK SC"), QStringLiteral("serif")};
    return make(families, pointSize, bold);
}
