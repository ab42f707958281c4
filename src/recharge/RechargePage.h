#pragma once

#include <QList>
#include <QRect>
#include <QWidget>

class FaceValueTile;
class KitButton;
class KitLabel;
class QLabel;
class QLineEdit;
class RechargeView;
struct RechargeState;
struct Session;

// What the five pages of the recharge view share: captions, number fields under the
// placeholder rule, face value tiles, the price line and the picture submit button.
class RechargePage : public QWidget
{
    Q_OBJECT
public:
    // Left edge of the captions and of the inputs beside them.
    static constexpr int CaptionLeft = 40;
    static constexpr int InputLeft = 140;

    RechargePage(RechargeView& view, int page, QWidget* parent = nullptr);

    int page() const { return m_page; }
    QLabel* priceLine() const { return m_priceLine; }
    KitButton* submitButton() const { return m_submit; }
    const QList<FaceValueTile*>& tiles() const { return m_tiles; }
    // The tile holding this value, if any.
    FaceValueTile* tileOf(const QString& value) const;
    // Draws this tile selected and every other tile of the page unselected (none: all off).
    void highlightOnly(FaceValueTile* chosen);
    // The page no longer has a price: "--", flag false, submit button disabled.
    void forgetPrice();
    // Takes the tiles' choice as the page now shows it; restoreStart() puts it back with the
    // price line's first text (the choices of one account are not offered to the next).
    void captureStart();
    void restoreStart();

protected:
    RechargeView& view() const { return m_view; }
    // An object name unique in the view: the page's prefix ("mobile", "data", "tencent",
    // "fuel", "landline") followed by this part ("PriceLine" gives "mobilePriceLine").
    QString nameOf(const QString& part) const;
    RechargeState& state() const;
    const Session& session() const;

    KitLabel* addCaption(const QString& text, int top, int left = CaptionLeft, int width = 96);
    // An edit field under the placeholder rule with this focused text colour.
    QLineEdit* addEdit(const QString& name, const QString& placeholder, const QRect& geometry,
                       const QColor& focusedColour);
    KitLabel* addNote(const QString& name, const QString& text, const QRect& geometry);
    // A tile whose press runs the view's choice of a value.
    FaceValueTile* addTile(const QString& name, const QString& caption, const QString& value,
                           int left, int top);
    // "充值价格：" and the price line beside it.
    void addPriceLine(const QString& name, const QString& initialText, int top);
    void addSubmitButton(const QString& name, int top);

private:
    RechargeView& m_view;
    int m_page;
    QLabel* m_priceLine = nullptr;
    KitButton* m_submit = nullptr;
    QList<FaceValueTile*> m_tiles;
    QString m_startPrice;
    FaceValueTile* m_startTile = nullptr;
};
