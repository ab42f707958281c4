/*
 * Keeps the logged-in account record and applies a reply's effect only when the reply belongs to
 * the current login and, for most figures, is no older than the figures shown. startGeneration
 * bumps the login number on login and logout, so accepts() refuses every reply captured under an
 * earlier login. m_started numbers requests as they are captured, and m_figuresFrom holds the
 * number of the request whose figures are shown. Each setter checks accepts, then usually
 * takesFigures, writes its fields and emits its change signals.
 */
#include "session/core/AccountState.h"

#include "protocol/ReplyFields.h"
#include "session/core/SignInLine.h"

AccountState::AccountState(QObject* parent) : QObject(parent) {}

void AccountState::startGeneration()
{
    ++m_generation;
}

bool AccountState::takesFigures(Generation request)
{
    // A reply whose request started earlier than the shown figures' request is dropped. With
    // m_figuresFrom at 7, a reply from request 6 emits repliesCrossed and returns false. A reply
    // from request 7 or 8 passes and moves m_figuresFrom to its own number.
    if (request.started < m_figuresFrom) {
        Q_EMIT repliesCrossed();
        return false;
    }
    m_figuresFrom = request.started;
    return true;
}

void AccountState::settleSignInAmount()
{
    m_session.signInAmount = SignInLine::of(m_session).amount;
}

void AccountState::logIn(const QString& userName, const QString& loginPassword,
                         const ReplyFields& loginReply, const QByteArray& avatar)
{
    // The generation is bumped before the record is replaced, so replies still pending from an
    // earlier login fail accepts. The fresh record is then moved in whole, so no field of that
    // login survives.
    startGeneration();
    Session fresh;
    fresh.userName = userName;
    fresh.loginPassword = loginPassword;
    fresh.readLoginReply(loginReply);
    fresh.avatarImage = avatar;
    fresh.loggedIn = true;
    m_session = std::move(fresh);
    settleSignInAmount();
    // The login takes the next request number as the figures' start, so requests captured
    // afterwards, numbered higher, can take figures.
    m_figuresFrom = ++m_started;
    Q_EMIT figuresChanged();
    Q_EMIT formsReset();
    Q_EMIT loggedIn();
}

void AccountState::logOut()
{
    // When already logged out, nothing happens: no new generation and no loggedOut signal.
    if (!m_session.loggedIn)
        return;
    // Bumping the generation keeps replies in flight from applying after any later login.
    startGeneration();
    // Nothing of the account outlives its login in memory.
    m_session = Session();
    Q_EMIT loggedOut();
}

void AccountState::forceRelogin(Generation request)
{
    // A request from an earlier login leaves the current one alone; logOut then starts the new
    // generation.
    if (isCurrent(request))
        logOut();
}

void AccountState::applyRefresh(Generation request, const ReplyFields& refreshReply,
                                RefreshCause cause)
{
    if (!accepts(request))
        return;
    // A crossed refresh skips only the figures, and takesFigures has already asked for another
    // refresh.
    if (takesFigures(request)) {
        m_session.readRefreshReply(refreshReply);
        settleSignInAmount();
        Q_EMIT figuresChanged();
    }
    // The user's 刷新 starts the forms afresh even when newer figures were already shown.
    if (cause == RefreshCause::User)
        Q_EMIT formsReset();
}

void AccountState::setCreditAfterQuery(Generation request, double creditBalance)
{
    if (!accepts(request))
        return;
    if (!takesFigures(request))
        return;
    m_session.creditBalance = creditBalance;
    Q_EMIT figuresChanged();
}

void AccountState::setCreditAfterOrder(Generation request, double creditBalance,
                                       double frozenCredit, const PlacedOrder& order)
{
    if (!accepts(request))
        return;
    // The order was accepted whatever figures are shown: it is followed in any case.
    if (takesFigures(request)) {
        m_session.creditBalance = creditBalance;
        m_session.frozenCredit = frozenCredit;
        Q_EMIT figuresChanged();
    }
    Q_EMIT rechargeOrderPlaced(order);
}

void AccountState::setBalancesAfterTransfer(Generation request, double fundsBalance,
                                            double creditBalance)
{
    if (!accepts(request))
        return;
    if (!takesFigures(request))
        return;
    m_session.fundsBalance = fundsBalance;
    m_session.creditBalance = creditBalance;
    Q_EMIT figuresChanged();
}

void AccountState::setWithdrawal(Generation request, double fundsBalance, double withdrawingFunds,
                                 const QString& dueTime)
{
    if (!accepts(request))
        return;
    if (!takesFigures(request))
        return;
    m_session.fundsBalance = fundsBalance;
    m_session.withdrawingFunds = withdrawingFunds;
    m_session.withdrawalDueTime = dueTime;
    Q_EMIT figuresChanged();
}

void AccountState::setBankCard(Generation request, const QString& number, const QString& bankName,
                               const QString& remark)
{
    if (!accepts(request))
        return;
    // Card details are checked only against the login, not against the age of the shown figures.
    m_session.bankCardNumber = number;
    m_session.bankName = bankName;
    m_session.bankCardRemark = remark;
    Q_EMIT figuresChanged();
}

void AccountState::recordClaim(Generation request, double creditBalance, const QString& amount)
{
    if (!accepts(request))
        return;
    if (!takesFigures(request))
        return;
    m_session.creditBalance = creditBalance;
    m_session.signedInToday = true;
    m_session.signInAmount = amount;
    // The amount just stored is then recomputed through SignInLine from the updated record.
    settleSignInAmount();
    Q_EMIT figuresChanged();
}

void AccountState::setSignInMode(Generation request, bool automatic)
{
    if (!accepts(request))
        return;
    if (!takesFigures(request))
        return;
    m_session.autoSignIn = automatic;
    settleSignInAmount();
    // Only the sign-in line is redrawn, not every figure.
    Q_EMIT signInLineChanged();
}

void AccountState::setSignInStatistics(Generation request, int count, double income,
                                       const QString& bestDay, const QString& bestDayNote)
{
    if (!accepts(request))
        return;
    // Statistics, like the card, avatar and mood, need only the current login.
    m_session.signInCount = count;
    m_session.signInIncome = income;
    m_session.signInStatAmount = bestDay;
    m_session.signInStatNote = bestDayNote;
    Q_EMIT signInStatisticsChanged();
}

void AccountState::setAvatar(Generation request, const QByteArray& picture)
{
    if (!accepts(request))
        return;
    m_session.avatarImage = picture;
    Q_EMIT avatarChanged();
}

void AccountState::setMood(Generation request, const QString& text)
{
    if (!accepts(request))
        return;
    m_session.moodText = text;
    Q_EMIT moodChanged();
}
