/*
 * Covers the service's text protocol: GBK encoding and decoding, building a request frame from
 * fields with the "zb_" prefix, "#<>#" separators and a trailing 32-character digest, and
 * detecting fields that cannot be framed. It also covers reading numbered fields from a reply and
 * parsing numbers from text. Each area is a pair of data-driven slots. The obstacle test
 * round-trips every sendable field list through build, encode, decode and split, showing that the
 * separator check is what keeps fields apart.
 */
#include "protocol/Amount.h"
#include "protocol/GbkText.h"
#include "protocol/ReplyFields.h"
#include "protocol/RequestDigest.h"
#include "protocol/RequestFrame.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QtTest>

#include <cmath>

// Each _data slot fills a table, and its partner slot runs once per row.
class TestFraming : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void gbkCodec_data();
    void gbkCodec();
    void frame_data();
    void frame();
    void obstacle_data();
    void obstacle();
    void replyFields_data();
    void replyFields();
    void numbers_data();
    void numbers();
};

void TestFraming::gbkCodec_data()
{
    // Each row pairs a string with its expected GBK bytes, given in hex where they are not ASCII.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("ascii") << QStringLiteral("zb_#<>#abc") << QByteArray("zb_#<>#abc");
    QTest::newRow("chinese") << QStringLiteral("张三") << QByteArray::fromHex("d5c5c8fd");
    QTest::newRow("keyword") << QStringLiteral("登录成功")
                             << QByteArray::fromHex("b5c7c2bcb3c9b9a6");
    // The euro sign is expected as a single byte, so byteLength must be 1 for this row.
    QTest::newRow("euro sign (code page 936 0x80)")
        << QStringLiteral("€") << QByteArray::fromHex("80");
}

void TestFraming::gbkCodec()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // Checking the codec first turns a missing GBK converter into one clear failure instead of
    // many byte mismatches.
    QVERIFY2(QStringEncoder("GBK").isValid(), "the GBK codec is missing (Qt without ICU?)");
    // Comparing hex strings makes a mismatch print readable byte values.
    QCOMPARE(GbkText::encode(text).toHex(), bytes.toHex());
    // byteLength counts encoded bytes, not characters, so "张三" has 2 characters but 4 bytes.
    QCOMPARE(GbkText::byteLength(text), bytes.size());
    QCOMPARE(GbkText::decode(bytes), text);
    // The reply text ends at the first NUL byte.
    QCOMPARE(GbkText::decode(bytes + QByteArray("\0tail", 5)), text);
}

void TestFraming::frame_data()
{
    // frame is the text before encoding, postedBytes is what goes on the wire after GBK encoding,
    // and digest is the last field of both.
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QByteArray>("postedBytes");
    QTest::addColumn<QString>("digest");

    // Expected digests are MD5 sums of the UTF-8 input, worked out independently.
    QTest::newRow("no fields") << QStringList()
                               << QStringLiteral("zb_#<>#6abea510b5aaa0ebf6066df19b0855ad")
                               << QByteArray("zb_#<>#6abea510b5aaa0ebf6066df19b0855ad")
                               << QStringLiteral("6abea510b5aaa0ebf6066df19b0855ad");
    // An empty field leaves two separators touching, "#<>##<>#", so the field keeps its position.
    QTest::newRow("empty field between two")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}
        << QStringLiteral("zb_#<>#a#<>##<>#b#<>#353dcf709f9606a53dd5d81447131091")
        << QByteArray("zb_#<>#a#<>##<>#b#<>#353dcf709f9606a53dd5d81447131091")
        << QStringLiteral("353dcf709f9606a53dd5d81447131091");
    // Only the Chinese body bytes change under GBK; the digest is ASCII hex, so it is identical in
    // the text and the posted bytes.
    QTest::newRow("chinese field: GBK body, UTF-8 digest")
        << QStringList{QStringLiteral("张三"), QStringLiteral("1")}
        << QStringLiteral("zb_#<>#张三#<>#1#<>#8f05cded0904672cc5b2e04ce01cef52")
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#1#<>#8f05cded0904672cc5b2e04ce01cef52")
        << QStringLiteral("8f05cded0904672cc5b2e04ce01cef52");
    QTest::newRow("login fields")
        << QStringList{QStringLiteral("张三"), QStringLiteral("abc123"), QStringLiteral("2.35"),
                       QStringLiteral("PC")}
        << QStringLiteral("zb_#<>#张三#<>#abc123#<>#2.35#<>#PC#<>#744e079be2fad6b3cdcaba1b1aae30c3")
        << QByteArray("zb_#<>#\xd5\xc5\xc8\xfd#<>#abc123#<>#2.35#<>#PC#<>#"
                      "744e079be2fad6b3cdcaba1b1aae30c3")
        << QStringLiteral("744e079be2fad6b3cdcaba1b1aae30c3");
    // The frame text keeps the emoji but the posted bytes hold "?" in its place, and the digest is
    // expected to match the posted form.
    QTest::newRow("character outside code page 936: digested as posted")
        << QStringList{QStringLiteral("a\U0001F600")}
        << QStringLiteral("zb_#<>#a\U0001F600#<>#d5bc8560396a2c90dda6d7f89af2d93f")
        << QByteArray("zb_#<>#a?#<>#d5bc8560396a2c90dda6d7f89af2d93f")
        << QStringLiteral("d5bc8560396a2c90dda6d7f89af2d93f");
    // The next four rows choose fields whose digest starts or ends with byte 0x00 or 0x0a, values
    // a careless text conversion could lose; frame() also checks that all 32 hex digits survive.
    QTest::newRow("first digest byte 0x00")
        << QStringList{QStringLiteral("191")}
        << QStringLiteral("zb_#<>#191#<>#00620d76d898d08b939221cd8373194e")
        << QByteArray("zb_#<>#191#<>#00620d76d898d08b939221cd8373194e")
        << QStringLiteral("00620d76d898d08b939221cd8373194e");
    QTest::newRow("first digest byte 0x0a")
        << QStringList{QStringLiteral("198")}
        << QStringLiteral("zb_#<>#198#<>#0ae011b0c19bf4b9e46de6ba6b8b235e")
        << QByteArray("zb_#<>#198#<>#0ae011b0c19bf4b9e46de6ba6b8b235e")
        << QStringLiteral("0ae011b0c19bf4b9e46de6ba6b8b235e");
    QTest::newRow("last digest byte 0x00")
        << QStringList{QStringLiteral("64")}
        << QStringLiteral("zb_#<>#64#<>#22b78f3c0434598505f021fb81488900")
        << QByteArray("zb_#<>#64#<>#22b78f3c0434598505f021fb81488900")
        << QStringLiteral("22b78f3c0434598505f021fb81488900");
    QTest::newRow("last digest byte 0x0a")
        << QStringList{QStringLiteral("245")}
        << QStringLiteral("zb_#<>#245#<>#13b8d5dcfa029e2b312e8904fdcbfd0a")
        << QByteArray("zb_#<>#245#<>#13b8d5dcfa029e2b312e8904fdcbfd0a")
        << QStringLiteral("13b8d5dcfa029e2b312e8904fdcbfd0a");
}

void TestFraming::frame()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, frame);
    QFETCH(QByteArray, postedBytes);
    QFETCH(QString, digest);

    // The digest is computed separately from the digest-less frame and must equal the tail that
    // build() appends.
    const QString withoutDigest = RequestFrame::withoutDigest(fields);
    QCOMPARE(RequestDigest::compute(withoutDigest), digest);
    QCOMPARE(RequestFrame::build(fields), frame);
    // Encoding the built frame must give exactly the posted bytes, including '?' for characters
    // outside the code page.
    QCOMPARE(GbkText::encode(RequestFrame::build(fields)), postedBytes);
    QCOMPARE(digest.size(), 32);
}

void TestFraming::obstacle_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("kind"); // RequestFrame::Obstacle::Kind
    QTest::addColumn<QString>("character");

    // Kinds are stored as ints so a plain int column can carry them through the table.
    const int none = int(RequestFrame::Obstacle::Kind::None);
    const int separator = int(RequestFrame::Obstacle::Kind::Separator);
    const int control = int(RequestFrame::Obstacle::Kind::ControlCharacter);
    const int codePage = int(RequestFrame::Obstacle::Kind::NotInCodePage);
    // An empty character means the row expects no particular character to be reported.
    auto row = [](const char* name, const QStringList& fields, int kind,
                  const QString& character = QString()) {
        QTest::newRow(name) << fields << kind << character;
    };
    row("none", {}, none);
    row("plain and empty", {QStringLiteral("a"), QString()}, none);
    row("chinese and the euro sign", {QStringLiteral("张三"), QStringLiteral("€5")}, none);
    // Pieces of the separator are allowed when the joined frame still splits back into the same
    // fields, which the round trip in obstacle() checks.
    row("pieces that join no separator",
        {QStringLiteral("#"), QStringLiteral("#<"), QStringLiteral(">#"), QStringLiteral("<"),
         QStringLiteral("a#<>b"), QStringLiteral("C#")},
        none);
    row("separator inside", {QStringLiteral("ok"), QStringLiteral("pa#<>#ss")}, separator);
    row("separator alone", {QStringLiteral("#<>#")}, separator);
    // A field ending in "#<>" followed by the separator gives "农业银行#<>#<>#工资卡", and a
    // left-to-right split then ends the first field early, so it is rejected although no field
    // holds a whole separator.
    row("card bank ending in a fragment", {QStringLiteral("农业银行#<>"), QStringLiteral("工资卡")},
        separator);
    // The mirror case: "<>#" after a separator gives "#<>#<>#", which splits in the wrong place.
    row("remark starting with a fragment",
        {QStringLiteral("农业银行"), QStringLiteral("<>#工资卡")}, separator);
    // Even a bare "<>" between separators produces overlapping "#<>#" runs, and it is rejected.
    row("the middle of a separator", {QStringLiteral("a"), QStringLiteral("<>")}, separator);
    // Line breaks, tab, NUL, C1 controls and the Unicode line separator all count as control
    // characters.
    row("CR LF pasted into a remark", {QStringLiteral("备注\r\n第二行")}, control);
    row("tab", {QStringLiteral("a\tb")}, control);
    row("NUL", {QString(QChar(0))}, control);
    row("C1 control", {QString(QChar(0x85))}, control);
    row("line separator", {QString(QChar(0x2028))}, control);
    // Characters GBK cannot encode are reported, and the character itself is named.
    row("emoji in the mood", {QStringLiteral("开心😀")}, codePage, QStringLiteral("😀"));
    // The scan reports the first unencodable character in field order, so "✓" is named before the
    // later emoji.
    row("first unencodable of several", {QStringLiteral("ok"), QStringLiteral("x✓y😀")}, codePage,
        QStringLiteral("✓"));
    row("Korean", {QStringLiteral("한")}, codePage, QStringLiteral("한"));
}

void TestFraming::obstacle()
{
    QFETCH(QStringList, fields);
    QFETCH(int, kind);
    QFETCH(QString, character);
    const RequestFrame::Obstacle found = RequestFrame::obstacle(fields);
    QCOMPARE(int(found.kind), kind);
    QCOMPARE(found.character, character);
    // fieldsAreSafe must give the same answer as the obstacle's sendable().
    QCOMPARE(RequestFrame::fieldsAreSafe(fields), found.sendable());
    if (found.sendable()) {
        // What is sent comes back field for field from the bytes the service reads.
        const QByteArray posted = GbkText::encode(RequestFrame::build(fields));
        // Splitting the decoded frame gives the prefix, the fields and the digest.
        const QStringList parts = GbkText::decode(posted).split(RequestFrame::separator());
        // mid(1, size - 2) drops the "zb_" part at the front and the digest at the end, leaving
        // only the fields.
        QCOMPARE(parts.mid(1, parts.size() - 2), fields);
        // A sendable list carries no message, and any obstacle must carry one.
        QVERIFY(found.message().isEmpty());
        return;
    }
    QVERIFY(!found.message().isEmpty());
    // The user is told which character it is, by sight and by number.
    if (!character.isEmpty()) {
        QVERIFY2(found.message().contains(character), qPrintable(found.message()));
        // toUcs4 yields a whole code point, so a character outside the BMP gives one number of
        // more than four hex digits and not a surrogate.
        const QString code = QStringLiteral("U+%1").arg(quint32(character.toUcs4().first()), 4, 16,
                                                        QLatin1Char('0'));
        // The hex case of the code is not fixed, so the match ignores case.
        QVERIFY2(found.message().contains(code, Qt::CaseInsensitive), qPrintable(found.message()));
    }
}

void TestFraming::replyFields_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("flag");

    // Six fields, numbered from 1: the text before the first separator, a name, "1", " 1", an
    // empty field and "1 ".
    const QString reply = QStringLiteral("登录成功#<>#张三#<>#1#<># 1#<>##<>#1 ");
    QTest::newRow("field 1 is before the first separator")
        << reply << 6 << 1 << QStringLiteral("登录成功") << false;
    QTest::newRow("field 2") << reply << 6 << 2 << QStringLiteral("张三") << false;
    // Only the exact text "1" is a true flag, and blanks around it are not trimmed.
    QTest::newRow("flag \"1\"") << reply << 6 << 3 << QStringLiteral("1") << true;
    QTest::newRow("flag with a leading blank") << reply << 6 << 4 << QStringLiteral(" 1") << false;
    QTest::newRow("empty field") << reply << 6 << 5 << QString() << false;
    QTest::newRow("flag with a trailing blank") << reply << 6 << 6 << QStringLiteral("1 ") << false;
    // Numbers past the count and number 0 both give empty text and a false flag.
    QTest::newRow("past the end") << reply << 6 << 7 << QString() << false;
    QTest::newRow("number 0") << reply << 6 << 0 << QString() << false;
    // Without a separator the whole reply is field 1, trailing blank included.
    QTest::newRow("no separator") << QStringLiteral("成功 ") << 1 << 1 << QStringLiteral("成功 ")
                                  << false;
    // Reading far past the end of a one-field reply must give empty results.
    QTest::newRow("short reply read far")
        << QStringLiteral("成功") << 1 << 36 << QString() << false;
}

void TestFraming::replyFields()
{
    QFETCH(QString, reply);
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(bool, flag);

    const ReplyFields fields(reply);
    QCOMPARE(fields.count(), count);
    // has() must be true exactly for numbers 1 through count.
    QCOMPARE(fields.has(number), number >= 1 && number <= count);
    QCOMPARE(fields.text(number), text);
    QCOMPARE(fields.flag(number), flag);
    // The numeric accessors must agree with the Amount readers applied to the field's text,
    // including for missing fields.
    QCOMPARE(fields.decimal(number), Amount::readDecimal(text));
    QCOMPARE(fields.whole(number), Amount::readWhole(text));
}

void TestFraming::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("decimal");
    QTest::addColumn<int>("whole");

    // Each row reads the same text both ways, so the two readers' different stopping rules show
    // side by side.
    QTest::newRow("empty") << QString() << 0.0 << 0;
    QTest::newRow("not a number") << QStringLiteral("abc") << 0.0 << 0;
    QTest::newRow("chinese") << QStringLiteral("十元") << 0.0 << 0;
    QTest::newRow("plain") << QStringLiteral("98.5") << 98.5 << 98;
    QTest::newRow("leading number counts") << QStringLiteral("12.5元") << 12.5 << 12;
    QTest::newRow("blanks and sign") << QStringLiteral(" \t-3.75x") << -3.75 << -3;
    QTest::newRow("plus sign") << QStringLiteral("+7") << 7.0 << 7;
    // readDecimal takes the exponent and gives 1000, while readWhole stops at 'e' and gives 1.
    QTest::newRow("exponent") << QStringLiteral("1e3") << 1000.0 << 1;
    // A group comma stops both readers, so "1,234.50" reads as 1.
    QTest::newRow("group comma stops") << QStringLiteral("1,234.50") << 1.0 << 1;
    // With no digit before the point, the decimal is 0.5 but the whole number is 0.
    QTest::newRow("leading point") << QStringLiteral(".5") << 0.5 << 0;
    // readDecimal accepts a hex prefix and reads 26; readWhole stops at the 'x' after "0".
    QTest::newRow("hexadecimal") << QStringLiteral("0x1A") << 26.0 << 0;
    // The decimal keeps the full value, while the whole number clamps to INT_MAX.
    QTest::newRow("whole overflow clamps")
        << QStringLiteral("99999999999") << 99999999999.0 << INT_MAX;
    // 1e-400 underflows to 0.0 as a decimal, while readWhole stops at 'e' and gives 1.
    QTest::newRow("underflow") << QStringLiteral("1e-400") << 0.0 << 1;
}

void TestFraming::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, decimal);
    QFETCH(int, whole);
    QCOMPARE(Amount::readDecimal(text), decimal);
    QCOMPARE(Amount::readWhole(text), whole);
}

// The tests need a core application for Qt's text codecs but no GUI.
QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
