#pragma once

#include <QList>
#include <QString>

// One entry of the Tencent product list.
struct TencentProduct
{
    QString caption;
    QString code; // empty for the list's empty last entry
};

// The products of the "业务充值：" list, in list order; the last entry has neither caption
// nor code. Q币 have their own code.
class TencentProducts
{
public:
    static const QList<TencentProduct>& all();
    static QString qCoinCode() { return QStringLiteral("220612"); }
    // What an order of Q币 names as its product.
    static QString qCoinCaption() { return QStringLiteral("Q币充值"); }
};
