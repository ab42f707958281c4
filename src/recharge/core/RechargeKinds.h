#pragma once

#include "recharge/core/NumberBook.h"
#include "recharge/core/PriceLookupExchange.h"

#include <QList>
#include <QString>
#include <QStringList>

struct RechargeState;

// One recharge kind: everything the client sends, shows and reads back for it. The table
// (RechargeKinds::all) has one row per kind, in the order of the navigation strip.
struct RechargeKind
{
    // What the service answers to a price it will not give, and what the page says then.
    struct PriceRefusal
    {
        QString status; // field 1 of the reply, or the whole reply when wholeReply is set
        bool wholeReply = false;
        PriceLookupOutcome::Kind kind = PriceLookupOutcome::Kind::Other;
        // The box; an Error's code follows it. Empty: the price goes back to "--" silently.
        QString message;
    };

    int page = 0;     // 1 to RechargeKinds::pageCount(): the row's place in the table
    QString pageName; // the page's controls are named after it ("mobile": "mobilePriceLine")
    QString business; // the order's business kind ("话费充值")
    QString lookup;   // the price lookup's keyword ("话费")
    // The navigation strip's entry and the page's tab.
    QString stripCaption;
    QString stripIcon; // built-in picture (assets/)
    QString stripName; // objectName of the entry
    QString tabCaption;
    // Which recent numbers its number box offers (NumberBook).
    NumberBook::Family numbers = NumberBook::Family::Mobile;
    // Where the page keeps the value its tiles choose; null when it has no tiles or keeps
    // its choices itself.
    QString RechargeState::*chosenValue = nullptr;
    // The face values the kind offers, as they travel to the service (empty: the page's
    // own choice, not a fixed list).
    QStringList faceValues = {};
    // How a face value reads in the recent numbers and the tiles ("100元"); null: the value
    // followed by "元". The product is what the order names besides (detail 1).
    QString (*faceText)(const QString& denomination, const QString& product) = nullptr;
    // The price lookup's fields after the keyword, from the page's choices and the number
    // as typed; null when the page gives them itself.
    QStringList (*priceFields)(const RechargeState& state, const QString& numberText) = nullptr;
    PriceRefusal priceRefusal;
    // A price lookup that got no answer leaves the submit button as it was (the price line
    // still shows the last price).
    bool lostPriceKeepsSubmit = false;
    // How many of the order's details (detail 1, detail 2) follow its price: 0 to 2.
    int orderDetails = 0;
    // The record types its orders are listed under in "缴费充值记录".
    QStringList recordTypes;
    // Put before the service's error code when an order is answered "错误".
    QString orderError;
    // Two orders of the same number, face value and price are still told apart by their
    // detail 2 (the landline's line type: landline or broadband).
    bool detail2TellsApart = false;
};

// The recharge kinds and the texts that name them towards the service. Pages are numbered
// 1 to pageCount() as the navigation strip orders them; the strip's entries after them,
// gamePage() and the batch page, lay views of their own over the pages.
class RechargeKinds
{
public:
    // The pages other code names. A kind nothing else names needs no value here: its page is
    // its row's place in the table.
    enum Page
    {
        MobilePage = 1,
        DataPage = 2,
        TencentPage = 3,
        FuelPage = 4,
        LandlinePage = 5
    };
    static const QList<RechargeKind>& all();
    // The table's rows; the game page comes after them.
    static int pageCount() { return static_cast<int>(all().size()); }
    static int gamePage() { return pageCount() + 1; }

    // The row of a page, a business kind, a lookup keyword or a record type; null when
    // nothing names one.
    static const RechargeKind* ofPage(int page);
    static const RechargeKind* ofBusiness(const QString& kind);
    static const RechargeKind* ofLookup(const QString& kind);
    static const RechargeKind* ofRecordType(const QString& type);

    // "话费充值", "流量充值", "腾讯充值", "油卡充值", "固话充值"; empty for another number.
    static QString businessKind(int page);
    // "话费", "流量", "腾讯系列", "加油卡", "固话"; empty for another number.
    static QString priceLookupKind(int page);
    // The page of a business kind or a price lookup keyword; 0 when it names none.
    static int pageOfBusinessKind(const QString& kind);
    static int pageOfPriceLookupKind(const QString& kind);

    static bool isRechargeKind(const QString& kind) { return ofBusiness(kind) != nullptr; }

    // The face values a page offers, as they travel to the service: mobile credit's small
    // values "1" to "5", then its tiles "10" to "500"; mobile data's sizes in megabytes, "1"
    // for 1G and "2048" for 2G. Empty for the pages whose values are not a fixed list.
    static const QStringList& faceValues(int page);

    // The text put before the service's error code when an order is answered "错误".
    static QString orderErrorPrefix(const QString& kind);
};
