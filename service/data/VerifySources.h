#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The reference data the demo service checks the paid queries against: registered
// persons (with the colours of their ID photo), mobile number owners, bank card holders
// and enterprise registrations. Fixed in the program; the answers are deterministic.
class VerifySources
{
public:
    struct Person
    {
        QString name;
        QString idNumber;
        QColor photoBackground;
        QColor photoFigure;
    };
    struct Line // a mobile number or a bank card and its holder
    {
        QString number;
        QString holder;
        QString idNumber;
        QString issuer; // carrier or bank
    };
    struct Enterprise
    {
        QString name;
        QString regNo;
        QString record; // key:"value" pairs separated by ","
    };

    static const QList<Person>& persons();
    static const QList<Line>& phones();
    static const QList<Line>& bankCards();
    static const QList<Enterprise>& enterprises();

    static const Person* personById(const QString& idNumber);
    static const Line* phone(const QString& number);
    static const Line* bankCard(const QString& number);
    // By exact name or licence number.
    static const Enterprise* enterprise(const QString& nameOrRegNo);
};
