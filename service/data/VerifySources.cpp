/*
 * Holds the fixed reference data for the paid verification queries in function-local static lists
 * built on first use, and answers lookups by exact match over them. Persons, phone lines and bank
 * cards share the two ID numbers produced by IdNumber::complete, so one holder matches across all
 * three sources. Enterprise records are built ahead of time as text in key:"value" form. Each
 * lookup returns a pointer into its const static list, which stays valid for the rest of the
 * program, or null when nothing matches.
 */
#include "data/VerifySources.h"

#include "data/IdNumber.h"

namespace {

// Two persons share the reference data: 张明远 (Beijing, male) and 李晓燕 (Shanghai,
// female). Their numbers get their check characters computed.
QString zhangId()
{
    return IdNumber::complete(QStringLiteral("11010519850612301"));
}

QString liId()
{
    return IdNumber::complete(QStringLiteral("31010419920218402"));
}

// Joins each pair as the key, a double quote, the value and a double quote, with commas between
// pairs. For example, {"regCap:", "500"} and {"regCapCur:", "人民币"} give
// regCap:"500",regCapCur:"人民币". An empty value still yields its key followed by two quotes, as
// revokeDate: does. Keys are read as Latin-1, so they must stay ASCII.
QString record(const QList<std::pair<const char*, QString>>& pairs)
{
    QStringList items;
    for (const auto& [key, value] : pairs)
        items << QString::fromLatin1(key) + QLatin1Char('"') + value + QLatin1Char('"');
    return items.join(QLatin1Char(','));
}

} // namespace

const QList<VerifySources::Person>& VerifySources::persons()
{
    static const QList<Person> list = {
        {QStringLiteral("张明远"), zhangId(), QColor(67, 142, 219), QColor(58, 58, 70)},
        {QStringLiteral("李晓燕"), liId(), QColor(235, 240, 248), QColor(92, 64, 51)},
    };
    return list;
}

const QList<VerifySources::Line>& VerifySources::phones()
{
    static const QList<Line> list = {
        {QStringLiteral("13912345678"), QStringLiteral("张明远"), zhangId(),
         QStringLiteral("移动")},
        {QStringLiteral("18611112222"), QStringLiteral("李晓燕"), liId(), QStringLiteral("联通")},
    };
    return list;
}

const QList<VerifySources::Line>& VerifySources::bankCards()
{
    static const QList<Line> list = {
        {QStringLiteral("6222020200112233445"), QStringLiteral("张明远"), zhangId(),
         QStringLiteral("中国工商银行")},
        {QStringLiteral("6217000010002223334"), QStringLiteral("李晓燕"), liId(),
         QStringLiteral("中国建设银行")},
    };
    return list;
}

// The second record does have a cancelDate: pair, and a comma is appended after its regOrg: value.
// Between them the two records cover both endings.
const QList<VerifySources::Enterprise>& VerifySources::enterprises()
{
    // The first record has no cancelDate: key, and its last value (regOrg:) is followed by
    // no comma, as the records of the real registry often are.
    static const QList<Enterprise> list = {
        {QStringLiteral("北京远航科技有限公司"), QStringLiteral("110105012345678"),
         record(
             {{"enterpriseName:", QStringLiteral("北京远航科技有限公司")},
              {"frName:", QStringLiteral("张明远")},
              {"regNo:", QStringLiteral("110105012345678")},
              {"regCap:", QStringLiteral("500")},
              {"regCapCur:", QStringLiteral("人民币")},
              {"esDate:", QStringLiteral("2012-05-18")},
              {"openFrom:", QStringLiteral("2012-05-18")},
              {"openTo:", QStringLiteral("2042-05-17")},
              {"enterpriseType:", QStringLiteral("有限责任公司(自然人投资或控股)")},
              {"enterpriseStatus:", QStringLiteral("在营（开业）企业")},
              {"revokeDate:", QString()},
              {"address:", QStringLiteral("北京市朝阳区建国路88号12层1208")},
              {"abuItem:", QStringLiteral("无")},
              {"cbuItem:", QStringLiteral("技术开发、技术咨询、技术服务")},
              {"operateScope:", QStringLiteral("技术开发；技术咨询；计算机系统服务；销售电子产品")},
              {"industryPhyName:", QStringLiteral("科学研究和技术服务业")},
              {"regOrg:", QStringLiteral("北京市朝阳区市场监督管理局")}})},
        {QStringLiteral("上海明川贸易有限公司"), QStringLiteral("310104000456789"),
         record({{"enterpriseName:", QStringLiteral("上海明川贸易有限公司")},
                 {"frName:", QStringLiteral("李晓燕")},
                 {"regNo:", QStringLiteral("310104000456789")},
                 {"regCap:", QStringLiteral("100")},
                 {"regCapCur:", QStringLiteral("人民币")},
                 {"esDate:", QStringLiteral("2008-09-01")},
                 {"openFrom:", QStringLiteral("2008-09-01")},
                 {"openTo:", QStringLiteral("2028-08-31")},
                 {"enterpriseType:", QStringLiteral("有限责任公司")},
                 {"enterpriseStatus:", QStringLiteral("注销")},
                 {"cancelDate:", QStringLiteral("2021-11-30")},
                 {"revokeDate:", QString()},
                 {"address:", QStringLiteral("上海市徐汇区漕溪北路18号")},
                 {"abuItem:", QStringLiteral("无")},
                 {"cbuItem:", QStringLiteral("日用百货、五金交电的销售")},
                 {"operateScope:", QStringLiteral("日用百货、五金交电的批发与零售")},
                 {"industryPhyName:", QStringLiteral("批发和零售业")},
                 {"regOrg:", QStringLiteral("上海市徐汇区市场监督管理局")}}) +
             QLatin1Char(',')},
    };
    return list;
}

// Compares the full ID number exactly, check character included, so a number whose last character
// differs finds no one.
const VerifySources::Person* VerifySources::personById(const QString& idNumber)
{
    for (const Person& person : persons()) {
        if (person.idNumber == idNumber)
            return &person;
    }
    return nullptr;
}

namespace {

// A linear scan with exact string comparison. Unlike the enterprise lookup, the number is not
// trimmed, so surrounding spaces make it miss.
const VerifySources::Line* find(const QList<VerifySources::Line>& lines, const QString& number)
{
    for (const VerifySources::Line& line : lines) {
        if (line.number == number)
            return &line;
    }
    return nullptr;
}

} // namespace

const VerifySources::Line* VerifySources::phone(const QString& number)
{
    return find(phones(), number);
}

const VerifySources::Line* VerifySources::bankCard(const QString& number)
{
    return find(bankCards(), number);
}

// The key is trimmed first. An empty or all-space key matches nothing, because the emptiness test
// inside the loop fails for every entry.
const VerifySources::Enterprise* VerifySources::enterprise(const QString& nameOrRegNo)
{
    const QString key = nameOrRegNo.trimmed();
    for (const Enterprise& e : enterprises()) {
        if (!key.isEmpty() && (e.name == key || e.regNo == key))
            return &e;
    }
    return nullptr;
}
