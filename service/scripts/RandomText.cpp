/*
 * Builds length characters, each picked from alphabet by Qt's system random generator.
 */
#include "scripts/RandomText.h"

#include <QRandomGenerator>

QString RandomText::draw(const QString& alphabet, int length)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    return text;
}
