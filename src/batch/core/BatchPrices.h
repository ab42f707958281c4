#pragma once

#include "batch/core/BatchRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct PriceLookupOutcome;

// The prices of a batch's rows, from the price lookup ("chaxunjinhuojia.php"), asked once per
// kind, face value and carrier however many rows share them. A lookup the service refused
// makes its rows invalid with the service's reason; one that got no answer is asked again
// next time.
class BatchPrices
{
public:
    // What decides a row's price: its kind, face value and, for mobile data, the carrier.
    static QString keyOf(const BatchRow& row);
    // One row for each price still to ask for: the valid unsent rows whose key has neither a
    // price nor a refusal yet.
    QList<BatchRow> toLookUp(const QList<BatchRow>& rows) const;
    // The lookup's fields for the row's kind (mobile credit sends the row's number too).
    static QStringList requestFields(const QString& userName, const QString& loginPassword,
                                     const BatchRow& row);
    // The page whose reply table judges the row's lookup.
    static int pageOf(const BatchRow& row);

    // Keeps what the lookup for the row's key answered. A stale or lost answer keeps nothing.
    void store(const BatchRow& row, const PriceLookupOutcome& outcome);
    // Puts the known prices on the unsent rows; the rows of a refused key become invalid.
    void apply(QList<BatchRow>& rows) const;
    bool isKnown(const BatchRow& row) const;
    void clear();

private:
    QHash<QString, double> m_prices;
    QHash<QString, QString> m_refusals;
};
