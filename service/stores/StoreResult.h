#pragma once

// What a change asked of a store came to. The first four are shared by every store that moves
// money; the others are the refusals of one store each.
enum class StoreResult
{
    Done,
    UnknownAccount,
    BalanceTooLow, // the balance the change draws on (credit points or cash) is too low
    Failed,        // the transaction could not be made; nothing changed
    // FundsLedger
    PendingWithdrawal,
    NoCard,
    UnknownOrder,
    AlreadyPaid,
    // MembershipStore
    WrongLevel,     // the operation is not open to the account's level
    VoucherInvalid, // unknown or already used voucher
    AlreadyClaimed, // today's sign-in is taken
    NotAvailable,   // no sign-in reward today, or the automatic mode is on
};
