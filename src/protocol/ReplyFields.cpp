/*
 * Splits a reply on the frame separator; field n is list index n - 1, and Amount's readers convert
 * it.
 */
#include "protocol/ReplyFields.h"

#include "protocol/Amount.h"
#include "protocol/RequestFrame.h"

ReplyFields::ReplyFields(const QString& reply) : m_fields(reply.split(RequestFrame::separator())) {}

QString ReplyFields::text(int number) const
{
    return has(number) ? m_fields.at(number - 1) : QString();
}

bool ReplyFields::flag(int number) const
{
    // Only the exact text "1" counts, so "01" or " 1" read as false.
    return text(number) == QLatin1String("1");
}

double ReplyFields::decimal(int number) const
{
    return Amount::readDecimal(text(number));
}

int ReplyFields::whole(int number) const
{
    return Amount::readWhole(text(number));
}
