// The user's settings file: where it lives, which files stand in for it until the user has
// saved, that saving leaves the program's files alone, and the remembered account name.
#include "TestFiles.h"

#include "account/core/ProfileFile.h"
#include "account/core/SettingsFile.h"
#include "session/core/RememberedAccount.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder under QStandardPaths' AppConfigLocation; with test mode on (set in initTestCase), it
// resolves to a test location and not the real user's configuration. The user's 配置.ini must sit
// directly in it (checked in saveWritesOnlyTheUserFile).
QString userFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

// Names of every file and folder directly inside the folder, without "." and "..". Used to compare
// a folder's contents before and after a save; a folder that does not exist gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

// Each test starts with no user folder and an empty program folder, so a row never sees a file
// that an earlier row wrote.
class TestUserSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void layers_data();
    void layers();
    void saveWritesOnlyTheUserFile();
    void rememberedAccount();

private:
    // Temporary folder handed to SettingsFile as the program's folder; QTemporaryDir removes it
    // when the test object is destroyed.
    QTemporaryDir m_program;
};

void TestUserSettings::initTestCase()
{
    // Must come before any call to userFolder() or SettingsFile's paths, or they would point at
    // the real user's folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_program.isValid());
}

void TestUserSettings::init()
{
    QDir(userFolder()).removeRecursively();
    // removeRecursively deletes the temporary folder itself too, so the next line has to create it
    // again before SettingsFile is pointed at it.
    QDir(m_program.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_program.path()));
    SettingsFile::setProgramFolder(m_program.path());
}

void TestUserSettings::cleanup()
{
    // Unsets the program folder so SettingsFile is not left pointing at the temporary one between
    // tests.
    SettingsFile::setProgramFolder({});
    QDir(userFolder()).removeRecursively();
}

void TestUserSettings::layers_data()
{
    QTest::addColumn<QByteArray>("user");        // 配置.ini in the user's folder; empty: none
    QTest::addColumn<QByteArray>("program");     // configure/配置.ini among the program's files
    QTest::addColumn<QByteArray>("defaults");    // configure/配置1.ini
    QTest::addColumn<QList<quint32>>("colours"); // bt, btwb, bxnr, tsshu, yhm, xq

    // A default-built AppearanceColours gives the expected value of each key that no file sets;
    // the list is in the order of keys(), which is also the order of the "colours" column.
    const AppearanceColours builtIn;
    QList<quint32> builtInValues;
    for (const QString& key : AppearanceColours::keys())
        builtInValues << builtIn.value(key);
    // Takes the list by value, so each row gets its own copy with only one index replaced.
    auto with = [&](QList<quint32> values, int index, quint32 value) {
        values[index] = value;
        return values;
    };

    QTest::newRow("no file") << QByteArray() << QByteArray() << QByteArray() << builtInValues;
    // Only the program's file exists, written with CRLF line ends; bt is index 0, so only the
    // first value becomes 255.
    QTest::newRow("program copy") << QByteArray() << QByteArray("[tj]\r\nbt=255\r\n")
                                  << QByteArray() << with(builtInValues, 0, 255);
    // Only the defaults file exists, with LF line ends; xq is index 5, so only the last value
    // becomes 7.
    QTest::newRow("defaults file")
        << QByteArray() << QByteArray() << QByteArray("[tj]\nxq=7\n") << with(builtInValues, 5, 7);
    // Worked example: bt is 1 from the user's file, which hides the program's 2; btwb is 3 from
    // the program's file, which hides the defaults' 4; bxnr is 5 from the defaults; the last three
    // come from the built-in values because no file sets them.
    QTest::newRow("user first, then program, then defaults")
        << QByteArray("[tj]\r\nbt=1\r\n") << QByteArray("[tj]\r\nbt=2\r\nbtwb=3\r\n")
        << QByteArray("[tj]\r\nbtwb=4\r\nbxnr=5\r\n")
        << QList<quint32>{1, 3, 5, builtIn.highlightText, builtIn.userName, builtIn.mood};
    // A user file without a [tj] section does not hide the lower layers: yhm (index 4) is still 9
    // from the program's file.
    QTest::newRow("user file without colours")
        << QByteArray("[login]\r\naccount=demo2\r\n") << QByteArray("[tj]\r\nyhm=9\r\n")
        << QByteArray() << with(builtInValues, 4, 9);
    // A user value that is not a number reads as 0. It does not fall back to the program's 9, so a
    // key that is present in the user's file wins even when its value is unusable.
    QTest::newRow("user's value not a number")
        << QByteArray("[tj]\r\nyhm=blue\r\n") << QByteArray("[tj]\r\nyhm=9\r\n") << QByteArray()
        << with(builtInValues, 4, 0);
}

void TestUserSettings::layers()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, program);
    QFETCH(QByteArray, defaults);
    QFETCH(QList<quint32>, colours);
    // An empty byte array in a row means that layer's file is not written at all.
    if (!user.isEmpty())
        TestFiles::write(SettingsFile::settingsPath(), user);
    if (!program.isEmpty())
        TestFiles::write(SettingsFile::programSettingsPath(), program);
    if (!defaults.isEmpty())
        TestFiles::write(SettingsFile::defaultsPath(), defaults);

    const AppearanceColours read = SettingsFile::readSettings();
    QList<quint32> values;
    for (const QString& key : AppearanceColours::keys())
        values << read.value(key);
    QCOMPARE(values, colours);
    // "默认" reads the defaults file alone.
    QCOMPARE(SettingsFile::readDefaults(), SettingsFile::read(SettingsFile::defaultsPath()));
}

void TestUserSettings::saveWritesOnlyTheUserFile()
{
    QCOMPARE(QFileInfo(SettingsFile::settingsPath()).fileName(), QStringLiteral("配置.ini"));
    // The user's file goes in the writable config folder, not among the program's files.
    QCOMPARE(QFileInfo(SettingsFile::settingsPath()).absolutePath(), userFolder());
    TestFiles::write(SettingsFile::programSettingsPath(), "[tj]\r\nbt=255\r\n");
    // Snapshot of the program's configure folder and of its file's bytes, so the save can be shown
    // to leave both untouched.
    const QStringList programBefore = entries(m_program.path() + QStringLiteral("/configure"));
    const QByteArray programBytes = TestFiles::read(SettingsFile::programSettingsPath());
    // The user folder does not exist before the save, so writeSettings has to create it.
    QVERIFY(!QFileInfo::exists(userFolder()));

    AppearanceColours colours = SettingsFile::readSettings();
    // Changing one colour makes the saved file differ from what the program's file alone gives.
    colours.mood = 42;
    QVERIFY(SettingsFile::writeSettings(colours));

    // Exactly one entry: the save leaves no temporary or backup file beside 配置.ini.
    QCOMPARE(entries(userFolder()), QStringList{QStringLiteral("配置.ini")});
    QCOMPARE(entries(m_program.path() + QStringLiteral("/configure")), programBefore);
    QCOMPARE(TestFiles::read(SettingsFile::programSettingsPath()), programBytes);
    // Reading back after the save gives the same colours, including the changed mood and the
    // bt=255 that came from the program's file.
    QCOMPARE(SettingsFile::readSettings(), colours);
    // A new file is GBK, as the Windows tools write it.
    QVERIFY(!ProfileFile::load(SettingsFile::settingsPath()).isUtf8());
}

void TestUserSettings::rememberedAccount()
{
    // With no user file, no account is remembered and load gives an empty string.
    QCOMPARE(RememberedAccount::load(), QString());
    TestFiles::write(SettingsFile::settingsPath(), "[tj]\r\nbt=255\r\n");
    QVERIFY(RememberedAccount::store(QStringLiteral("demo2")));
    QCOMPARE(RememberedAccount::load(), QStringLiteral("demo2"));
    // Another account replaces it; the colours stay; the file stays GBK.
    QVERIFY(RememberedAccount::store(QStringLiteral("张三")));
    QCOMPARE(RememberedAccount::load(), QStringLiteral("张三"));
    // Exact bytes: the [login] section is appended after the existing [tj] section with CRLF line
    // ends, and the name is GBK-encoded, so the second store replaced the first account instead of
    // adding another line.
    QCOMPARE(TestFiles::read(SettingsFile::settingsPath()),
             QByteArray("[tj]\r\nbt=255\r\n[login]\r\naccount=") +
                 QByteArray(QStringEncoder("GBK").encode(QStringLiteral("张三"))) + "\r\n");
    QCOMPARE(SettingsFile::readSettings().headerBackground, quint32(255));
}

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_user_settings.moc"
