/*
 * Builds the texts of a form's header from stored data: the tax office line, the addresses, the
 * tax number and the name line. The methods only read fields, which the concrete form has to fill
 * first. The name lines choose between a person and a company by fOsobowoscFizyczna.
 */
#include "declarations/job/PitDanePodstawowe.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalText.h"

// Gives for example "Office, Polna 5/2, 00-001 Town". House and flat numbers appear only with a
// street, and the postal code only with a town.
QString OpisUrzedu(const TUrzadSkarbowy& aUrzad)
{
    QString opis = aUrzad.Nazwa;
    if (!aUrzad.Ulica.isEmpty()) {
        opis += QStringLiteral(", ") + aUrzad.Ulica + u' ' + aUrzad.NrDomu;
        if (!aUrzad.NrLokalu.isEmpty())
            opis += u'/' + aUrzad.NrLokalu;
    }
    if (!aUrzad.Miejscowosc.isEmpty())
        opis += QStringLiteral(", ") + aUrzad.KodPoczt + u' ' + aUrzad.Miejscowosc;
    return opis;
}

// "PL 123-45" becomes "123-45": separators after the first digit stay. A text without digits gives
// an empty result.
QString TPitDanePodstawowe::Nip() const
{
    qsizetype i = 0;
    while (i < fNip.size() && (fNip[i] < u'0' || fNip[i] > u'9'))
        ++i;
    return fNip.mid(i);
}

QString TPitDanePodstawowe::GetAdres() const
{
    return Global::AdresPelny(fKodPoczt, fPoczta, fMiejscowosc, fUlica, fNrDom, fNrLokal);
}

QString TPitDanePodstawowe::GetAdresUS() const
{
    const TUrzadSkarbowy& us = fUrzadSkarbowy;
    return Global::AdresPelny(us.KodPoczt, us.Poczta, us.Miejscowosc, us.Ulica, us.NrDomu, us.NrLokalu);
}

QString TPitDanePodstawoweFirma::OsobaZData() const
{
    return fNazwisko + u' ' + fFirstImie + QStringLiteral(", ") + Global::DateToStrDMY(fBirthDate);
}

QString TPitDanePodstawoweFirma::NazwaPelnaDoPit() const
{
    if (fOsobowoscFizyczna)
        return OsobaZData() + QStringLiteral(", ") + fPesel;
    return fNazwaPelna + QStringLiteral(", ") + fRegon;
}

QString TPitDanePodstawoweFirma::NazwaPelnaDoPitKDPL() const
{
    if (fOsobowoscFizyczna)
        return OsobaZData() + QStringLiteral(", ") + fPesel;
    return fNazwaPelnaBezCiecia + QStringLiteral(", ") + fRegon;
}

// Differs from NazwaPelnaDoPitKDPL only for a person, whose PESEL is left out.
QString TPitDanePodstawoweFirma::NazwaPelnaDoPitKDPLBezPesel() const
{
    if (fOsobowoscFizyczna)
        return OsobaZData();
    return fNazwaPelnaBezCiecia + QStringLiteral(", ") + fRegon;
}

QString TPitDanePodstawoweFirma::NazwaPelnaDoPitVAT7() const
{
    if (fOsobowoscFizyczna)
        return OsobaZData();
    return fNazwaPelna + QStringLiteral(", ") + fRegon;
}
