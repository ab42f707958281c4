#pragma once

#include "payment/core/OrderSource.h"
#include "payment/core/PaidQueryBranch.h"
#include "session/core/AccountState.h"
#include "shell/ViewBase.h"
#include "ui/FormDefaults.h"

#include <qcoro/qcorotask.h>

#include <optional>

class EnterprisePage;
class IdCheckPage;
class QStackedWidget;
class ThreeElementPage;
class VerificationStrip;

// The verification queries (886 × 477): a strip of four entries and their pages — the ID
// card check (a free lookup of what the number encodes, and the paid check of name and
// number with the photo), the bank card and phone three-element checks and the enterprise
// registration lookup. The paid checks go through the pay-password dialog: this view is
// the order's source and sends the query.
class VerificationView : public ViewBase, public OrderSource, public PaidQueryBranch
{
    Q_OBJECT
public:
    static constexpr QSize ViewSize{886, 477};
    enum Page
    {
        IdPage = 1,
        BankPage = 2,
        PhonePage = 3,
        EnterpriseLookupPage = 4
    };

    VerificationView(AppContext& context, Shell& shell, QWidget* parent = nullptr);

    // The logged-in and logged-out forms; the shell connects this to the account state.
    void switchLoggedIn(bool loggedOut);

    int currentPage() const;
    QString pendingQueryKind() const { return m_pendingQueryKind; }

    // Entry n of the strip: page n, the strip recoloured, the focus on the free lookup button.
    void selectPage(int page);
    // "免费查询基础信息".
    QCoro::Task<> lookUpIdBasics();
    // The four query buttons: the level, the fields, the credit, then the dialog.
    void startPaidCheck(const QString& kind);

    // The pay dialog opened for a query: the pending kind and the page's fields.
    void captureOrder(PendingOrder& order) override;
    // The paid ID check and the three "点击查询".
    QList<QWidget*> orderButtons() const override;
    PaidQueryBranch* queryBranch() override { return this; }
    QCoro::Task<> submitQuery(PayPasswordDialog& dialog, QString payPassword) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The login switch: logged out, every query button off; logged in, the free lookup
    // and the three "点击查询" on (the paid ID check waits for a free lookup).
    // The page's query inputs in the order the request sends them.
    QStringList queryFields(const QString& kind) const;
    bool requiredFieldsPresent(const QString& kind) const;
    // A reply with a result: the balance, the refresh and the dialog's end; with a notice
    // (the query's summary) the "信息查询成功" box.
    void settleCharge(AccountState::Generation askedUnder, std::optional<double> creditBalance,
                      PayPasswordDialog* dialog, const QString& notice);

    VerificationStrip* m_strip = nullptr;
    QStackedWidget* m_pages = nullptr;
    IdCheckPage* m_idPage = nullptr;
    ThreeElementPage* m_bankPage = nullptr;
    ThreeElementPage* m_phonePage = nullptr;
    EnterprisePage* m_enterprisePage = nullptr;
    QString m_pendingQueryKind;
    // The inputs as built, put back at logout.
    FormDefaults m_defaults;
};
