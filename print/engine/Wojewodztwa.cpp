/*
 * Keeps one text list of the voivodeships and derives the lists of numbers and names from it, so
 * the three agree in order and length. WojewodztwaParts splits the entries; the two functions
 * returning references build their list on the first call and keep it for the life of the program.
 */
#include "print/engine/Wojewodztwa.h"

#include <QVariantList>

namespace {

// The spaces belong to the separator: they keep the plain hyphen in a name such as
// Kujawsko-Pomorskie from being taken for it.
constexpr QStringView WojSeparator = u" - ";

QVariant WojewodztwaParts(bool aNumbers)
{
    QVariantList result;
    for (const QString& item : Wojewodztwa()) {
        // For "14 - Warmińsko-Mazurskie" the separator is at 2, so the number is the first 2
        // characters and the name starts at 2 + 3 = 5. An entry must contain the separator, or
        // both parts come out wrong.
        const qsizetype at = item.indexOf(WojSeparator);
        if (aNumbers)
            result.append(item.left(at).toInt());
        else
            result.append(item.mid(at + WojSeparator.size()));
    }
    return result;
}

} // namespace

const QStringList& Wojewodztwa()
{
    // The entry at index i must carry the number i + 1, as callers may go from one to the other.
    static const QStringList list{
        QStringLiteral("1 - Dolnośląskie"),        QStringLiteral("2 - Kujawsko-Pomorskie"),
        QStringLiteral("3 - Lubelskie"),           QStringLiteral("4 - Lubuskie"),
        QStringLiteral("5 - Łódzkie"),             QStringLiteral("6 - Małopolskie"),
        QStringLiteral("7 - Mazowieckie"),         QStringLiteral("8 - Opolskie"),
        QStringLiteral("9 - Podkarpackie"),        QStringLiteral("10 - Podlaskie"),
        QStringLiteral("11 - Pomorskie"),          QStringLiteral("12 - Śląskie"),
        QStringLiteral("13 - Świętokrzyskie"),     QStringLiteral("14 - Warmińsko-Mazurskie"),
        QStringLiteral("15 - Wielkopolskie"),      QStringLiteral("16 - Zachodniopomorskie"),
    };
    return list;
}

QVariant KodyWojewodztw()
{
    return WojewodztwaParts(true);
}

QVariant NazwyWojewodztw()
{
    return WojewodztwaParts(false);
}

const QVariant& WojewodztwaKody()
{
    static const QVariant value = KodyWojewodztw();
    return value;
}

const QVariant& WojewodztwaNazwy()
{
    static const QVariant value = NazwyWojewodztw();
    return value;
}
