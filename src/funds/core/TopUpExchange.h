#pragma once

#include "protocol/ServiceExchange.h"

#include <QString>
#include <QStringList>

// jiakuan.php: account, login password, method code, the normalised amount, "1".
struct TopUpOutcome : ServiceOutcome
{
    enum class Kind
    {
        Refused,        // a field held the separator; nothing was sent
        NetworkFailure, // empty reply
        Maintenance,    // the whole reply "维护"
        QrLink,         // weixin, qq: the whole reply is a payment link (a web address)
        BrowserLink,    // kuaijie, zhifubao: two fields, the second the payment page
        ServiceRefusal, // weixin, qq: any text but a link; the others: one field, no link
        Other           // anything else: nothing is shown
    };
    Kind kind = Kind::NetworkFailure;
    // QrLink: the reply; BrowserLink: the second field, still to be judged by the browser
    // rule when the user agrees to open it.
    QString link;
};

class TopUpExchange : public ServiceExchange<TopUpExchange, TopUpOutcome>
{
public:
    static QString script() { return QStringLiteral("jiakuan.php"); }

    // The method codes, as the service knows them.
    static QString weixin() { return QStringLiteral("weixin"); }
    static QString qq() { return QStringLiteral("qq"); }
    static QString kuaijie() { return QStringLiteral("kuaijie"); }
    static QString zhifubao() { return QStringLiteral("zhifubao"); }
    // weixin and qq show their link as a QR code; the others open it in the browser.
    static bool showsQrCode(const QString& method);

    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const QString& method, const QString& amountText);
    static TopUpOutcome judge(const QString& method, const ServiceReply& reply);
};
