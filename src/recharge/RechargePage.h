#pragma once

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class FaceValueTile;
class KitButton;
class KitLabel;
class QLabel;
class QLineEdit;
class RechargeView;
struct PendingOrder;
struct RechargeState;
struct Session;

// What the pages of the recharge view share: captions, number fields under the placeholder
// rule, face value tiles, the price line and the picture submit button. A page is the one
// place that knows its own controls: the view asks it for its number, its price lookup's
// fields, its order and "再充一次" through the functions below.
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

    // The field the page's number (or account) is typed in; its recent numbers are offered
    // there.
    virtual QLineEdit* numberEdit() const = 0;
    // Whether the page's choice may be priced now. When not, the page shows what is missing
    // (the focus goes to the number).
    virtual bool readyToPrice() { return true; }
    // The price lookup's fields after the keyword; by default what the kind's row reads from
    // the view's state and the number as typed.
    virtual QStringList priceFields() const;
    // The service has priced the page's choice.
    virtual void priced() {}
    // Whether the submit button may go on to the pay-password dialog; the page's own checks
    // (they show the field to correct). The order is captured from what it holds now.
    virtual bool readyToSubmit() { return true; }
    // Writes the page's order (number, face value, details) into the dialog's order and
    // returns what the page shows of the line (carrier, company, line type), kept with the
    // number among the recent numbers.
    virtual QString captureOrder(PendingOrder& order) const = 0;
    // "再充一次" from the records: the number and the face value filled in and priced as if
    // the user had typed and chosen them (broadband: the landline page's line type).
    virtual void rechargeAgain(const QString& number, const QString& faceValue, bool broadband);
    // One of the page's tiles has just been chosen.
    virtual void tileChosen() {}
    // Logged in or out: logged out, the tiles and the price line go back to how they were
    // built and the submit button waits for a price.
    virtual void switchLoggedIn(bool loggedOut);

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
    // Puts a number in a field as if typed (under the placeholder rule when it has one).
    static void fillIn(QLineEdit* edit, const QString& text);

private:
    RechargeView& m_view;
    int m_page;
    QLabel* m_priceLine = nullptr;
    KitButton* m_submit = nullptr;
    QList<FaceValueTile*> m_tiles;
    QString m_startPrice;
    FaceValueTile* m_startTile = nullptr;
};
