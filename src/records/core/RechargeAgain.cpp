#include "records/core/RechargeAgain.h"

namespace {

const char* const RechargeTypes[] = {"手机充值", "流量充值", "腾讯充值",
                                     "油卡充值", "固话充值", "宽带充值"};

} // namespace

int RechargeAgain::page() const
{
    for (int index = 0; index < 6; ++index) {
        if (type == QString::fromUtf8(RechargeTypes[index]))
            return index < 5 ? index + 1 : 5;
    }
    return 0;
}

std::optional<RechargeAgain> RechargeAgain::of(const QList<RecordKinds::Column>& columns,
                                               const QStringList& cells)
{
    RechargeAgain again;
    for (int index = 0; index < columns.size() && index < cells.size(); ++index) {
        const QString& title = columns.at(index).title;
        if (title == QStringLiteral("类型"))
            again.type = cells.at(index).trimmed();
        else if (title == QStringLiteral("号码"))
            again.number = cells.at(index).trimmed();
        else if (title == QStringLiteral("面额"))
            again.faceValue = cells.at(index).trimmed();
    }
    if (again.page() == 0 || again.number.isEmpty())
        return std::nullopt;
    return again;
}
