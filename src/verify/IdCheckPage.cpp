/*
 * Builds the identity check page: a notice bar, name and ID edits, a free and a paid button, a
 * result panel with a photo box and six value labels, and a footer. The bytes behind the photo box
 * live in m_photoBytes. showPlaceholder and showPhoto both draw through showPicture, and
 * showsPlaceholder compares those bytes with the placeholder art. An event filter on the ID edit
 * upper-cases its text when focus leaves.
 */
#include "verify/IdCheckPage.h"

#include "ui/ArtLibrary.h"
#include "ui/Colours.h"
#include "ui/Fonts.h"
#include "ui/KitButton.h"
#include "ui/KitLabel.h"
#include "ui/KitPanel.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace {

// The result panel's top edge; the footer is placed from it too, at 150 + 280 = 430, 10 px below
// the 270-high panel.
constexpr int PanelTop = 150;

} // namespace

IdCheckPage::IdCheckPage(QWidget* parent) : VerifyPage(parent)
{
    setObjectName(QStringLiteral("idPage"));

    auto* noticeBar = new KitPanel(this);
    noticeBar->setObjectName(QStringLiteral("idNoticeBar"));
    noticeBar->setColours(QColor(255, 248, 225), QColor(255, 248, 225));
    noticeBar->setBorder(QColor(250, 220, 160));
    noticeBar->setGeometry(20, 12, 692, 32);
    auto* notice = new KitLabel(
        QStringLiteral(" 提示：该数据由公安部提供，仅用于核查身份证信息真伪,不得做其他非法用途！"),
        Fonts::yahei(10), Colours::orange(), noticeBar);
    notice->setObjectName(QStringLiteral("idNotice"));
    notice->setGeometry(8, 0, 680, 32);

    addCaption(QStringLiteral("姓名："), QRect(20, 58, 56, 32));
    m_name = addEdit(QStringLiteral("idNameEdit"), QRect(70, 58, 130, 32));
    addCaption(QStringLiteral("身份证号："), QRect(218, 58, 84, 32));
    m_id = addEdit(QStringLiteral("idNumberEdit"), QRect(298, 58, 210, 32));
    // Lets eventFilter see this edit's focus-out and upper-case the number.
    m_id->installEventFilter(this);
    m_free = addButton(QStringLiteral("freeLookupButton"), QStringLiteral("免费查询基础信息"),
                       QRect(530, 54, 170, 40));
    addPrice(QStringLiteral("查询费用："), QPoint(20, 104));
    m_paid = addButton(QStringLiteral("paidCheckButton"), QStringLiteral("付费查询真伪与照片"),
                       QRect(530, 100, 170, 40));

    auto* panel = new KitPanel(this);
    panel->setObjectName(QStringLiteral("idResultPanel"));
    panel->setColours(QColor(250, 252, 255), QColor(250, 252, 255));
    panel->setBorder(QColor(210, 222, 238));
    panel->setGeometry(20, PanelTop, 692, 270);
    auto* headBar = new KitPanel(panel);
    headBar->setColours(QColor(232, 242, 255), QColor(232, 242, 255));
    headBar->setGeometry(1, 1, 690, 32);
    auto* head =
        new KitLabel(QStringLiteral(" 身份证查询结果-以下信息来源于公民身份证查询系统数据"),
                     Fonts::yahei(11, true), Colours::highlight(), headBar);
    head->setObjectName(QStringLiteral("idResultHeading"));
    head->setGeometry(6, 0, 680, 32);

    m_photo = new QLabel(panel);
    m_photo->setObjectName(QStringLiteral("idPhotoBox"));
    m_photo->setAlignment(Qt::AlignCenter);
    m_photo->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid #c8ced6; background: #ffffff; }"));
    m_photo->setGeometry(24, 50, PhotoBoxSize.width(), PhotoBoxSize.height());
    auto* photoCaption =
        new KitLabel(QStringLiteral("身份证头像"), Fonts::yahei(10), Colours::caption(), panel);
    photoCaption->setAlignment(Qt::AlignCenter);
    photoCaption->setGeometry(24, 192, PhotoBoxSize.width(), 26);

    const auto value = [panel](const QString& name, const QString& caption, int left, int top) {
        auto* label = new KitLabel(caption, Fonts::yahei(11), Colours::caption(), panel);
        label->setGeometry(left, top, 84, 30);
        auto* shown = new KitLabel(QString(), Fonts::yahei(11), QColor(51, 51, 51), panel);
        shown->setObjectName(name);
        // The caption takes 84 px and the value follows it. The left column, left 160, gets a
        // value at 244 that is 190 wide; the right column, left 420, gets one at 504 that is 240
        // wide.
        shown->setGeometry(left + 84, top, left < 400 ? 190 : 240, 30);
        return shown;
    };
    m_nameValue = value(QStringLiteral("idNameValue"), QStringLiteral("姓名："), 160, 60);
    m_idValue = value(QStringLiteral("idNumberValue"), QStringLiteral("身份证号："), 160, 110);
    m_verdict = value(QStringLiteral("idVerdictValue"), QStringLiteral("真伪："), 160, 160);
    m_verdict->setColour(Colours::highlight());
    m_gender = value(QStringLiteral("idGenderValue"), QStringLiteral("性别："), 420, 60);
    m_birth = value(QStringLiteral("idBirthValue"), QStringLiteral("出生日期："), 420, 110);
    m_place = value(QStringLiteral("idPlaceValue"), QStringLiteral("发证机关："), 420, 160);
    // The issuing authority may run long, so it wraps in a 50-high label instead of the 30-high
    // row.
    m_place->setWordWrap(true);
    m_place->resize(m_place->width(), 50);

    auto* footer = new KitLabel(
        QStringLiteral(
            "禁止将本页面查询结果分享，为保护他人隐私，我司只保存查询扣费记录，不保存查询结果。"),
        Fonts::yahei(10), QColor(150, 150, 150), this);
    footer->setObjectName(QStringLiteral("idFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setGeometry(20, PanelTop + 280, 692, 30);

    // The box starts with the placeholder, so m_photoBytes is set and showsPlaceholder is true
    // before any photo arrives.
    showPlaceholder();
}

QByteArray IdCheckPage::placeholderBytes()
{
    return ArtLibrary::bytes(QStringLiteral("id_photo_placeholder.gif"));
}

bool IdCheckPage::showsPlaceholder() const
{
    const QByteArray placeholder = placeholderBytes();
    // A photo whose bytes are identical to the placeholder art also counts as the placeholder.
    return m_photoBytes.size() == placeholder.size() && m_photoBytes == placeholder;
}

void IdCheckPage::showPlaceholder()
{
    m_photoBytes = placeholderBytes();
    QImage picture;
    picture.loadFromData(m_photoBytes);
    showPicture(picture);
}

bool IdCheckPage::showPhoto(const QByteArray& bytes)
{
    QImage picture;
    // Empty or undecodable bytes fall back to the placeholder and report false; m_photoBytes is
    // replaced only on success.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        showPlaceholder();
        return false;
    }
    m_photoBytes = bytes;
    showPicture(picture);
    return true;
}

void IdCheckPage::showPicture(const QImage& picture)
{
    // A photo larger than the box shrinks to fit it; a smaller one keeps its size. Either
    // is drawn in the screen's own pixels.
    const QSize inner = PhotoBoxSize - QSize(2, 2);
    QSize shown = picture.size();
    if (shown.width() > inner.width() || shown.height() > inner.height())
        shown.scale(inner, Qt::KeepAspectRatio);
    m_photo->setPixmap(ArtLibrary::atScreenDensity(picture, shown));
}

void IdCheckPage::upperCaseId()
{
    const QString upper = m_id->text().toUpper();
    // An already upper-case number is left untouched. Otherwise 12x becomes 12X.
    if (upper != m_id->text())
        m_id->setText(upper);
}

void IdCheckPage::clearValues()
{
    // Only the six text values; the photo box keeps its picture until showPlaceholder or showPhoto
    // is called.
    for (KitLabel* label : {m_nameValue, m_idValue, m_gender, m_birth, m_place, m_verdict})
        label->clear();
}

bool IdCheckPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_id && event->type() == QEvent::FocusOut)
        upperCaseId();
    // The event is always passed on to VerifyPage, so focus handling is never swallowed here.
    return VerifyPage::eventFilter(watched, event);
}
