// The built-in artwork's text: Qt's SVG renderer takes a font-family attribute as one family
// name (it does not read a list of fall-backs), so a list or an unknown name falls back to
// whatever the system picks for each script, which draws Chinese in other glyph forms and
// loads further font files. Every family named in a picture must be one the font database
// has.
#include "ui/ArtLibrary.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTest>

class TestArtLibrary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textFontsAreInstalledFamilies();
};

void TestArtLibrary::textFontsAreInstalledFamilies()
{
    ArtLibrary::resourcePath(QStringLiteral("splash")); // registers the resources
    const QStringList installed = QFontDatabase::families();
    static const QRegularExpression familyAttribute(
        QStringLiteral(R"re(font-family\s*[=:]\s*["']?([^"';>]+))re"));
    int pictures = 0;
    QDirIterator it(QStringLiteral(":/art"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QString svg = QString::fromUtf8(file.readAll());
        ++pictures;
        auto matches = familyAttribute.globalMatch(svg);
        while (matches.hasNext()) {
            const QString family = matches.next().captured(1).trimmed();
            QVERIFY2(!family.contains(QLatin1Char(',')),
                     qPrintable(path + QStringLiteral(": a list of families: ") + family));
            QVERIFY2(installed.contains(family),
                     qPrintable(path + QStringLiteral(": not installed: ") + family));
        }
    }
    QVERIFY2(pictures > 0, "no artwork found under :/art");
}

QTEST_MAIN(TestArtLibrary)
#include "tst_art_library.moc"
