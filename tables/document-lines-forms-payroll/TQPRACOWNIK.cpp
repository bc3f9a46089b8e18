/*
 * Gives an employee unique numbers, posts the row and then passes the personal and address data on
 * to the linked contractor. DoAfterInsert proposes the numbers, and vhPost tries again with new
 * ones when the database reports that a number is taken. After the post the row is read again if
 * it has no contractor id yet, since the contractor data written at the end carries that id.
 */
#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhSQL.h"
#include "foundation/messages/komunikaty.h"
#include "tables/document-lines-forms-payroll/DaneKontrah.h"

#include <memory>

namespace {

// These phrases are looked up in the Polish error message, case-sensitively. They must stay equal
// to the text the database raises, or vhPost stops repeating the post for that error.
const QString kWyjatek44 = QStringLiteral("Wyjątek 44");
const QString kKontrahentONumerze = QStringLiteral("Kontrahent o takim numerze");
const QString kNumerRCP = QStringLiteral("Pracownik o takim numerze RCP już istnieje.");
const QString kNumerWKsiegowosci = QStringLiteral("Pozycja z takim numerem jest wykorzystywana w księgowości");

bool Zawiera(const QString& tekst, const QString& fraza) { return tekst.contains(fraza, Qt::CaseSensitive); }

} // namespace

// Expects a statement whose first column is the highest number in use. The result is not reserved:
// another session can take it before the post, which is why vhPost can repeat.
int32_t TQPRACOWNIK::PodajNastepny(const QString& aSql)
{
    auto polecenie = std::make_unique<TvhSQL>();
    polecenie->SetDatabase(Database());
    polecenie->SetTransaction(Transaction());
    polecenie->SQL() = QStringList{aSql};
    polecenie->vhExecQuery(QString());
    // max() over an empty table returns one row holding NULL, which counts as 0, so the first
    // number is 1. A highest number of 41 gives 42.
    const int32_t najwiekszy = polecenie->Eof() || polecenie->Field(0).IsNull() ? 0 : polecenie->Field(0).AsInteger();
    polecenie->vhClose(QString());
    return najwiekszy + 1;
}

int32_t TQPRACOWNIK::PodajNastepnyNRUNIK() { return PodajNastepny(QStringLiteral("select max(nrunik) from pracownik")); }

int32_t TQPRACOWNIK::PodajNastepnyNRRCP() { return PodajNastepny(QStringLiteral("select max(nrRCP) from pracownik")); }

void TQPRACOWNIK::DoAfterInsert()
{
    TvhQuery::DoAfterInsert();
    NRUNIK->SetAsInteger(PodajNastepnyNRUNIK());
    NRRCP->SetAsInteger(PodajNastepnyNRRCP());
    JEST_PIELEGNACYJNY->SetAsInteger(0);
}

bool TQPRACOWNIK::vhPost(const QString& param)
{
    // With NRUNIK 57 and an empty NRRCP, NRRCP becomes 57. This happens before the starting
    // numbers are noted, so it is not reported below as a change.
    if (NRRCP->AsString().isEmpty())
        NRRCP->SetAsString(NRUNIK->AsString());
    bool wynik = false;
    int32_t nrUnik = 0;
    int32_t nrRcp = 0;
    bool zmieniono = false;
    {
        // This error handling type holds for the posting attempts only and ends with the block,
        // before the address and contractor steps.
        TDbErrorHandlingTypeScope bezOkna(htBezOkna);
        nrUnik = NRUNIK->AsInteger();
        nrRcp = NRRCP->AsInteger();
        int nieudane = 0;
        for (;;) {
            try {
                // Computed again on each attempt, because NRUNIK is one of its inputs and may have
                // been replaced after the previous failure.
                NIPW->SetAsString(danekontrah::NipW(NIP->AsString(), NRUNIK->AsInteger()));
                wynik = TvhQuery::vhPost(param);
                break;
            } catch (const EVhDbError& e) {
                const QString& tekst = e.PolMessage();
                const bool numerZajety = Zawiera(tekst, kKontrahentONumerze) || Zawiera(tekst, kNumerWKsiegowosci);
                const bool rcpZajety = Zawiera(tekst, kNumerRCP);
                // An error that matches none of the phrases is no number conflict and goes on to
                // the caller.
                if (!numerZajety && !rcpZajety && !Zawiera(tekst, kWyjatek44))
                    throw;
                ++nieudane;
                zmieniono = true;
                // The first five failures lead to another attempt. The sixth shows the message and
                // passes the error on.
                if (nieudane > 5) {
                    Inf(QStringLiteral("Nie udało się nadać numeru unikalnego dla pracownika. Możesz spróbować ponownie "
                                       "zapisać - program spróbuje wygenerować numer unikalny dla tego pracownika."),
                        100);
                    throw;
                }
                // Only the number named in the message is replaced, so an RCP conflict leaves the
                // accounting number as it was.
                if (numerZajety)
                    NRUNIK->SetAsInteger(PodajNastepnyNRUNIK());
                if (rcpZajety)
                    NRRCP->SetAsInteger(PodajNastepnyNRRCP());
            }
        }
    }
    // The numbers are compared with those noted before the first attempt, so several replacements
    // give one message with the final number.
    if (zmieniono) {
        if (NRUNIK->AsInteger() != nrUnik && WolajO_NRUnik())
            Inf(QStringLiteral("Zmieniono numer księgowy na: ") + NRUNIK->AsString()
                    + QStringLiteral(" w celu zachowania unikalności."),
                100);
        if (NRRCP->AsInteger() != nrRcp)
            Inf(QStringLiteral("Zmieniono numer RCP na: ") + NRRCP->AsString()
                    + QStringLiteral(" w celu zachowania unikalności."),
                100);
    }
    // The id as posted: a statement that does not deliver the row leaves the object without it after the re-read.
    const int32_t idPracownika = ID_PRACOWNIK->AsInteger();
    if (ID_KONTRAH->AsInteger() == 0)
        danekontrah::OdczytajPonownie(*this, QStringLiteral("ID_pracownik"), idPracownika);

    auto adres = std::make_unique<TvhQuery>();
    adres->SetDatabase(Database());
    adres->SetTransaction(Transaction());
    // The address is taken from the employee's ADRES row with TYPADRESU 1, not from the employee
    // row itself.
    adres->SetSQL(QStringList{QStringLiteral("select * from adres where id_pracownik = ") + QString::number(idPracownika)
                              + QStringLiteral(" and TYPADRESU = 1")});
    adres->vhOpen(QString());
    danekontrah::TDaneKontrah dane;
    dane.IdKontrah = ID_KONTRAH->AsInteger();
    const int32_t kraj = adres->FieldByName(QStringLiteral("ID_KRAJ"))->AsInteger();
    // A country id of 0 becomes 1 here, while the IdWojewodztwo value goes through IdLubNull.
    dane.IdKraj = kraj == 0 ? QVariant(1) : QVariant(kraj);
    dane.IdWojewodztwo = danekontrah::IdLubNull(adres->FieldByName(QStringLiteral("ID_WOJEWODZTWO"))->AsInteger());
    dane.NazwaDl = NAZWISKO->AsString() + u' ' + IMIE->AsString();
    dane.Nip = NIP->AsString();
    dane.NipW = NIPW->AsString();
    for (size_t i = 0; i < danekontrah::AdresKolumny.size(); ++i)
        dane.Adres[i] = adres->FieldByName(QLatin1String(danekontrah::AdresKolumny[i]))->AsString();
    dane.Pesel = PESEL->AsString();
    danekontrah::Zapisz(*this, dane);
    adres->vhClose(QString());
    return wynik;
}
