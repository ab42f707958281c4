/*
 * Serves two account-page scripts. setMood stores a mood text through the RecordStore after
 * checking its GBK byte length. uploadAvatar decodes a Base64 picture, checks its size and that it
 * really decodes as a JPEG, then stores it in the database. registerInto adds both scripts, with
 * touxiang.php registered with digested set to false.
 */
#include "scripts/AccountScripts.h"

#include "scripts/ScriptRegistry.h"
#include "stores/DemoDatabase.h"

#include "protocol/GbkText.h"

#include <QBuffer>
#include <QImageReader>

namespace {

bool isJpeg(const QByteArray& bytes)
{
    // A cheap check of the three leading bytes turns away most non-JPEG data before the costly
    // full decode.
    if (!bytes.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return false;
    // QBuffer needs a non-const array, hence the copy. read() decodes the whole image, so
    // truncated or corrupt data is refused.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.canRead() && !reader.read().isNull();
}

} // namespace

AccountScripts::AccountScripts(DemoDatabase* database) : m_database(database), m_store(database) {}

void AccountScripts::registerInto(ScriptRegistry& registry)
{
    registry.add({.name = QStringLiteral("shezhixinqing.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .run = [this](const ScriptCall& c) { return setMood(c); }});
    registry.add({.name = QStringLiteral("touxiang.php"),
                  .fields = 3,
                  .loggedIn = true,
                  .digested = false,
                  .run = [this](const ScriptCall& c) { return uploadAvatar(c); }});
}

// Fields: account, login password, the new text (up to 100 GBK bytes). Answers "成功".
ScriptOutcome AccountScripts::setMood(const ScriptCall& call) const
{
    const QString name = call.name();
    const QString& mood = call.fields.at(2);
    // Measured in GBK bytes, so 50 Chinese characters at two bytes each just fit the 100-byte
    // limit.
    if (GbkText::byteLength(mood) > MoodByteLimit)
        return {QStringLiteral("心情内容不能超过100个字节"), name, {}};
    if (!m_store.setMood(name, mood))
        return {QStringLiteral("心情暂时无法保存，请稍后再试"), name, {}};
    return {QStringLiteral("成功"), name, {}};
}

// Body without digest: tag, account, login password, the JPEG in Base64. Answers "成功".
ScriptOutcome AccountScripts::uploadAvatar(const ScriptCall& call) const
{
    const QString name = call.name();
    const auto decoded = QByteArray::fromBase64Encoding(call.fields.at(2).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return {QStringLiteral("头像数据无法识别"), name, {}};
    // The limit applies to the decoded bytes: 512 * 1024 = 524288.
    if (decoded.decoded.size() > AvatarByteLimit)
        return {QStringLiteral("头像文件不能超过512KB"), name, {}};
    if (!isJpeg(decoded.decoded))
        return {QStringLiteral("头像必须是JPEG图片"), name, {}};
    if (!m_database->storeAvatar(name, decoded.decoded))
        return {QStringLiteral("头像暂时无法保存，请稍后再试"), name, {}};
    return {QStringLiteral("成功"), name,
            QStringLiteral("成功 %1 bytes").arg(decoded.decoded.size())};
}
