#pragma once

#include "payment/core/PlacedOrder.h"
#include "session/core/Session.h"

#include <QObject>

class ReplyFields;

// The logged-in account: one per process, observable, changed only through the events
// below. Views read it through session() and follow its signals; nobody writes a field.
//
// Every login has an identity, its generation: login, logout and a forced re-login
// each start a new one. A request captures the generation it was made under; an event that
// carries a reply's effect takes that generation and changes nothing once it has ended, so
// a late reply never reaches another login.
//
// Figures never go back in time: each capture also records when its request started, and
// a reply whose request started before the one whose figures are shown leaves the figures
// alone and asks for one refresh instead (repliesCrossed), since the service may have
// handled the two in either order.
//
// Figures and forms apart: figuresChanged redraws what the views show of the account (it
// may come at any time, also from background work); formsReset puts the forms back to
// their starting choices and empties their typed inputs, and comes only from the user's
// own login and refresh.
class AccountState : public QObject
{
    Q_OBJECT
public:
    // What a request captures when it starts. Two captures are equal when they belong to
    // the same login; started orders the requests of one login.
    struct Generation
    {
        Generation(quint64 loginGeneration = 0, quint64 startedAt = 0)
            : login(loginGeneration), started(startedAt)
        {
        }
        friend bool operator==(const Generation& a, const Generation& b)
        {
            return a.login == b.login;
        }
        friend bool operator!=(const Generation& a, const Generation& b) { return !(a == b); }

        quint64 login = 0;
        quint64 started = 0;
    };
    // Who asked for a refresh: the user's 刷新 also resets the forms; a background one
    // (the order follow-up, a crossed reply) changes the figures only.
    enum class RefreshCause
    {
        User,
        Background
    };

    explicit AccountState(QObject* parent = nullptr);

    const Session& session() const { return m_session; }
    bool isLoggedIn() const { return m_session.loggedIn; }
    // Captures the current login for a request about to start.
    Generation generation() const { return {m_generation, ++m_started}; }
    // The current login's number, for the client that drops replies of an ended one.
    quint64 loginGeneration() const { return m_generation; }
    bool isCurrent(Generation generation) const { return generation.login == m_generation; }

    // A successful login: the name and password as typed, the login reply and the avatar
    // picture (empty: the built-in default). Emits figuresChanged, then loggedIn.
    void logIn(const QString& userName, const QString& loginPassword, const ReplyFields& loginReply,
               const QByteArray& avatar);
    // Logout after "zx.php": the whole record is forgotten.
    void logOut();
    // After a level opening or upgrade (asked under request): logged out without a logout
    // exchange, so that the next login loads the new level.
    void forceRelogin(Generation request);

    // Reply effects; each is ignored under another generation than its request's.
    void applyRefresh(Generation request, const ReplyFields& refreshReply,
                      RefreshCause cause = RefreshCause::User);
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
    // Anything the views show of the account changed: the figures, level, sign-in line,
    // card and names are redrawn; no choice, typed input or tick is touched.
    void figuresChanged();
    // The user's own login or refresh: the forms go back to their starting choices and
    // their typed inputs are emptied (after figuresChanged).
    void formsReset();
    // A reply came back older than the figures shown and was not applied: the figures
    // should be fetched once more.
    void repliesCrossed();
    // Only the sign-in mode changed: the sign-in line and its button.
    void signInLineChanged();
    void signInStatisticsChanged();
    void avatarChanged();
    void moodChanged();
    // The service accepted a recharge order of this login (it answers the order later).
    void rechargeOrderPlaced(const PlacedOrder& order);
    // The switch between the logged-in and logged-out forms of the views.
    void loggedIn();
    void loggedOut();

private:
    void startGeneration();
    // A reply effect applies only to the login its request was made under.
    bool accepts(Generation request) const { return isCurrent(request) && isLoggedIn(); }
    // A reply effect on the figures applies when its request started no earlier than the
    // one whose figures are shown; otherwise repliesCrossed is emitted and nothing changes.
    bool takesFigures(Generation request);
    // Today's sign-in amount as shown: nothing to claim reads "0".
    void settleSignInAmount();

    Session m_session;
    quint64 m_generation = 1;
    // Requests are numbered as they start; the figures shown come from m_figuresFrom.
    mutable quint64 m_started = 0;
    quint64 m_figuresFrom = 0;
};
