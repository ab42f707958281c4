#pragma once

#include "verify/VerifyPage.h"

#include <QByteArray>

class QImage;
class QLabel;

// The ID card page: the notice bar, "姓名：" and "身份证号：" (upper-cased when it loses the
// focus), "免费查询基础信息", the price, "付费查询真伪与照片", and the result panel with the
// photo box, the left column (姓名, 身份证号, 真伪), the right column (性别, 出生日期, 发证机关)
// and the footer.
class IdCheckPage : public VerifyPage
{
    Q_OBJECT
public:
    static constexpr QSize PhotoBoxSize{111, 138};

    explicit IdCheckPage(QWidget* parent = nullptr);

    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* idEdit() const { return m_id; }
    KitButton* freeButton() const { return m_free; }
    KitButton* paidButton() const { return m_paid; }
    KitLabel* nameValue() const { return m_nameValue; }
    KitLabel* idValue() const { return m_idValue; }
    KitLabel* verdictValue() const { return m_verdict; }
    KitLabel* genderValue() const { return m_gender; }
    KitLabel* birthValue() const { return m_birth; }
    KitLabel* placeValue() const { return m_place; }

    // The bytes of the built-in placeholder GIF.
    static QByteArray placeholderBytes();
    // The bytes of the picture the photo box shows.
    QByteArray photoBytes() const { return m_photoBytes; }
    // No photo: the box's bytes are the placeholder's (same length, same bytes).
    bool showsPlaceholder() const;
    void showPlaceholder();
    // Shows the image; bytes that are no image give the placeholder. False then.
    bool showPhoto(const QByteArray& bytes);

    // The ID field's rule on losing the focus: its text in upper case.
    void upperCaseId();
    // The five value labels and the verdict emptied.
    void clearValues();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPicture(const QImage& picture);

    QLineEdit* m_name = nullptr;
    QLineEdit* m_id = nullptr;
    KitButton* m_free = nullptr;
    KitButton* m_paid = nullptr;
    QLabel* m_photo = nullptr;
    QByteArray m_photoBytes;
    KitLabel* m_nameValue = nullptr;
    KitLabel* m_idValue = nullptr;
    KitLabel* m_verdict = nullptr;
    KitLabel* m_gender = nullptr;
    KitLabel* m_birth = nullptr;
    KitLabel* m_place = nullptr;
};
