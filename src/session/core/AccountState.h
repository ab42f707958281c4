#pragma once

#include "payment/core/PlacedOrder.h"
#include "session/core/Session.h"

#include <QObject>

class ReplyFields;

// The signed-in account: one per process, observable, changed only through the events
// below. Views read it through session() and follow its signals; nobody writes a field.
//
// Every sign-in has an identity, its generation: sign-in, sign-out and a forced re-login
// each start a new one. A request captures the generation it was made under; an event that
// carries a reply's effect takes that generation and changes nothing once it has ended, so
// a late reply never reaches another sign-in.
class AccountState : public QObject
{
    Q_OBJECT
public:
    using Generation = quint64;

    explicit AccountState(QObject* parent = nullptr);

    const Session& session() const { return m_session; }
    bool isSignedIn() const { return m_session.loggedIn; }
    Generation generation() const { return m_generation; }
    bool isCurrent(Generation generation) const { return generation == m_generation; }

    // A successful login: the name and password as typed, the login reply and the avatar
    // picture (empty: the built-in default). Emits figuresChanged, then signedIn.
    void signIn(const QString& userName, const QString& loginPassword,
                const ReplyFields& loginReply, const QByteArray& avatar);
    // Sign-out after "zx.php": name, password and level are forgotten.
    void signOut();
    // After a level opening or upgrade (asked under request): signed out without a sign-out
    // exchange, so that the next login loads the new level.
    void forceRelogin(Generation request);

    // Reply effects; each is ignored under another generation than its request's.
    void applyRefresh(Generation request, const ReplyFields& refreshReply);
    void setCreditAfterQuery(Generation request, double creditBalance);
    // A recharge order was accepted: its new balances. Emits figuresChanged, then
    // rechargeOrderPlaced with the order.
    void setCreditAfterOrder(Generation request, double creditBalance, double frozenCredit,
                             const PlacedOrder& order);
    void setBalancesAfterTransfer(Generation request, double fundsBalance, double creditBalance);
    void setWithdrawal(Generation request, double fundsBalance, double withdrawingFunds,
                       const QString& dueTime);
    void setBankCard(Generation request, const QString& number, const QString& bankName,
                     const QString& remark);
    void recordClaim(Generation request, double creditBalance, const QString& amount);
    void setSignInMode(Generation request, bool automatic);
    void setSignInStatistics(Generation request, int count, double income, const QString& bestDay,
                             const QString& bestDayNote);
    void setAvatar(Generation request, const QByteArray& picture);
    void setMood(Generation request, const QString& text);

Q_SIGNALS:
    // Anything the views fill from the account changed (the whole projection runs).
    void figuresChanged();
    // Only the sign-in mode changed: the sign-in line and its button.
    void signInLineChanged();
    void signInStatisticsChanged();
    void avatarChanged();
    void moodChanged();
    // The service accepted a recharge order of this sign-in (it answers the order later).
    void rechargeOrderPlaced(const PlacedOrder& order);
    // The switch between the signed-in and signed-out forms of the views.
    void signedIn();
    void signedOut();

private:
    void startGeneration();
    // A reply effect applies only to the sign-in its request was made under.
    bool accepts(Generation request) const { return isCurrent(request) && isSignedIn(); }
    // Today's sign-in amount as shown: nothing to claim reads "0".
    void settleSignInAmount();

    Session m_session;
    Generation m_generation = 1;
};
