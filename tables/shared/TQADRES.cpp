/*
 * Builds printable address lines from the fields of the current row. The street line comes from
 * Ulica, which two wrappers call with a different flag, and AdresPelny joins that line to the
 * postal code and post town.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"
#include "foundation/toolbox/GlobalText.h"

QString TQADRES::AdresPoczta() const { return KODPOCZTOWY->AsString() + u' ' + POCZTA->AsString(); }

QString TQADRES::AdresPocztaPocztaZMiejscowosc() const
{
    const QString poczta = POCZTA->AsString();
    return KODPOCZTOWY->AsString() + u' ' + (poczta.isEmpty() ? MIEJSCOWOSC->AsString() : poczta);
}

QString TQADRES::Ulica(bool tylkoZPoczta) const
{
    const QString ulica = ULICA->AsString();
    const QString miejscowosc = MIEJSCOWOSC->AsString();
    const QString poczta = POCZTA->AsString();
    const QString lokal = NRLOKALU->AsString();
    QString wynik = (ulica.isEmpty() ? miejscowosc : ulica) + u' ' + NRDOMU->AsString();
    if (!lokal.isEmpty())
        wynik += u'/' + lokal;
    // The town follows only a street name, and only when it differs from the post town: Polna, 5,
    // flat 2, Zalesie with post town Piaseczno gives "Polna 5/2 Zalesie".
    if (!ulica.isEmpty() && !Global::SameTextAnsi(miejscowosc, poczta) && (!tylkoZPoczta || !poczta.isEmpty()))
        wynik += u' ' + miejscowosc;
    // A lone space means that street, town and house number were all empty.
    return wynik == QStringLiteral(" ") ? QString() : wynik;
}

QString TQADRES::AdresUlica() const { return Ulica(false); }

QString TQADRES::AdresUlicaPocztaZMiejscowosc() const { return Ulica(true); }

QString TQADRES::AdresPelny() const
{
    const QString ulica = AdresUlica();
    return ulica.isEmpty() ? ulica : ulica + QStringLiteral(", ") + AdresPoczta();
}
