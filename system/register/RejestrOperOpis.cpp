/*
 * Turns a recorded text into a key and display lines, and builds the SQL condition that selects
 * one record's entries. Opis splits the text and passes each item of a keyed entry to Linia, which
 * lines up columns through Dopelnij. Warunek works apart from these and puts the caller's id lists
 * into the condition only after ListaId has checked them.
 */
#include "system/register/RejestrOperOpis.h"

#include "platform/rtl/Exception.h"

#include <QRegularExpression>

namespace RejestrOperOpis {

namespace {

constexpr int Szerokosc = 25;

bool KluczEdycji(const QString& AKlawisz)
{
    return AKlawisz == QStringLiteral("F5") || AKlawisz == QStringLiteral("CtrlF5");
}

QString Linia(const QString& AKlawisz, const QString& AItem)
{
    const qsizetype dwukropek = AItem.indexOf(u':');
    if (dwukropek < 0)
        return AItem;
    const QStringList czesci = AItem.split(u':');
    // Only an edit item with exactly three parts gets the two-value form: "Kod:A:B" under F5 gives
    // padded "Kod*", "z: " with padded "A", a tab and "na: B". A value with a colon of its own
    // makes more parts and falls through to the plain form.
    if (KluczEdycji(AKlawisz) && czesci.size() == 3)
        return Dopelnij(czesci[0] + u'*', true) + QStringLiteral("z: ") + Dopelnij(czesci[1], false) + u'\t'
               + QStringLiteral("na: ") + czesci[2];
    return Dopelnij(AItem.left(dwukropek), true) + QStringLiteral(":  ") + AItem.mid(dwukropek + 1);
}

// Ids separated by the separator, checked and joined with ",".
QString ListaId(const QString& AText, QChar ASeparator)
{
    static const QRegularExpression Liczba(QStringLiteral("^-?\\d{1,18}$"));
    QStringList ids;
    // The split keeps empty items and they fail the match, so "1,,2" raises, while "4; 5" split at
    // ";" comes out as "4,5".
    for (const QString& item : AText.split(ASeparator)) {
        const QString id = item.trimmed();
        if (!Liczba.match(id).hasMatch())
            throw Exception(QStringLiteral("Niepoprawna lista identyfikatorów rejestru operacji: \"%1\"").arg(AText));
        ids << id;
    }
    return ids.join(u',');
}

} // namespace

QString Dopelnij(const QString& AText, bool ANazwaPola)
{
    if (AText.size() < Szerokosc)
        return AText.leftJustified(Szerokosc, u' ');
    return ANazwaPola ? AText.left(Szerokosc) : AText;
}

TOpisOperacji Opis(const QString& ACoRobiono)
{
    TOpisOperacji opis;
    const qsizetype dwukropek = ACoRobiono.indexOf(u':');
    // A text without ":" names no key, even when it starts with "F": it is shown whole.
    if (dwukropek >= 0 && (ACoRobiono.startsWith(u'F') || ACoRobiono.startsWith(QStringLiteral("CtrlF5")))) {
        opis.Klawisz = ACoRobiono.left(dwukropek);
        for (const QString& item : ACoRobiono.mid(dwukropek + 1).split(u';'))
            opis.Linie << Linia(opis.Klawisz, item.trimmed());
        return opis;
    }
    opis.Klawisz = QStringLiteral("-");
    opis.Linie = ACoRobiono.contains(u'^') ? ACoRobiono.split(u'^') : QStringList{ACoRobiono};
    return opis;
}

// The caller's query must use the aliases R and ZR. Row 7, window 3, no window list and sources
// "4;5" give (R.ID_GDZIE = 7) AND (ZR.WINDOWID = 3) AND (ZR.ID_REJESTROPER_ZRODLO IN (4,5)).
QString Warunek(int64_t ARowId, int32_t AWindowId, const QString& AWindowsIds, const QString& AZrodla)
{
    QString warunek = QStringLiteral("(R.ID_GDZIE = ") + QString::number(ARowId) + u')';
    // A window id of zero or less drops the window condition, even when a window list is given.
    if (AWindowId > 0) {
        warunek += AWindowsIds.isEmpty()
                       ? QStringLiteral(" AND (ZR.WINDOWID = ") + QString::number(AWindowId) + u')'
                       : QStringLiteral(" AND (ZR.WINDOWID in (") + ListaId(AWindowsIds, u',') + QStringLiteral("))");
    }
    if (!AZrodla.isEmpty()) {
        const QString zrodla = ListaId(AZrodla, u';');
        warunek += zrodla.contains(u',') ? QStringLiteral(" AND (ZR.ID_REJESTROPER_ZRODLO IN (") + zrodla + QStringLiteral("))")
                                         : QStringLiteral(" AND (ZR.ID_REJESTROPER_ZRODLO = ") + zrodla + u')';
    }
    return warunek;
}

} // namespace RejestrOperOpis
