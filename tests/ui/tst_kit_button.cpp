/*
 * Checks, for a picture skin and for the drawn face, that disabling a KitButton changes what it
 * paints, by grabbing the widget as an image before and after setEnabled(false) and requiring the
 * two images to differ.
 */
#include "ui/ArtLibrary.h"
#include "ui/KitButton.h"

#include <QtTest>

// A disabled kit button must look different from an enabled one, whatever its skin.
class KitButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void disabledLooksDifferent_data();
    void disabledLooksDifferent();
};

void KitButtonTest::disabledLooksDifferent_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("picture skin") << QStringLiteral("button_query_price");
    // An empty picture name skips setPictures, so the button keeps no pictures and paints its own
    // face.
    QTest::newRow("drawn face") << QString();
}

void KitButtonTest::disabledLooksDifferent()
{
    QFETCH(QString, picture);
    KitButton button(QStringLiteral("查询价格"));
    button.resize(72, 92);
    if (!picture.isEmpty()) {
        // The picture is rendered at the button's 72×92 size, and a null pixmap fails the row
        // before anything is drawn.
        const QPixmap face = ArtLibrary::pixmap(picture, button.size());
        QVERIFY(!face.isNull());
        button.setPictures(face, QPixmap(), QPixmap());
    }
    const QImage enabled = button.grab().toImage();
    button.setEnabled(false);
    const QImage disabled = button.grab().toImage();
    QVERIFY(enabled != disabled);
}

QTEST_MAIN(KitButtonTest)
#include "tst_kit_button.moc"
