/*
 * Posts the owner row and then writes the same personal and address data to the linked contractor.
 * Unlike the employee's, the address columns are read from the row itself.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "tables/document-lines-forms-payroll/DaneKontrah.h"

bool TQWLASCICIEL::vhPost(const QString& param)
{
    // Set before the post so that the value is saved with the row.
    NIPW->SetAsString(danekontrah::NipW(NIP->AsString(), NRUNIK->AsInteger()));
    const bool wynik = TvhQuery::vhPost(param);
    // Without a contractor id the row is read again by its key, because the id is needed for the
    // data below.
    if (ID_KONTRAH->AsInteger() == 0)
        danekontrah::OdczytajPonownie(*this, QStringLiteral("ID_wlasciciel"), ID_WLASCICIEL->AsInteger());
    danekontrah::TDaneKontrah dane;
    dane.IdKontrah = ID_KONTRAH->AsInteger();
    dane.IdKraj = danekontrah::IdLubNull(ID_KRAJ->AsInteger());
    dane.IdWojewodztwo = danekontrah::IdLubNull(ID_WOJEWODZTWO->AsInteger());
    dane.NazwaDl = NAZWISKO->AsString() + u' ' + IMIE->AsString();
    dane.Nip = NIP->AsString();
    dane.NipW = NIPW->AsString();
    for (size_t i = 0; i < danekontrah::AdresKolumny.size(); ++i)
        dane.Adres[i] = FieldByName(QLatin1String(danekontrah::AdresKolumny[i]))->AsString();
    danekontrah::Zapisz(*this, dane);
    return wynik;
}
