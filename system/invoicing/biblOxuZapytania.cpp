/*
 * Answers the invoicing module's small database questions, one SQL statement per question.
 * Executed statements have their fields read straight after the run, while queries are opened,
 * tested for a row and closed within the same call. Both kinds get their text from an overridden
 * setter, take parameters by position and pass through Wykonaj or Otworz, which turn a failure
 * into an Exception, so the asking methods deal with answers only. The simplified-print check, the
 * production warehouse check and the item cache build on these statements and make theirs on first
 * need.
 */
#include "system/invoicing/biblOxuZapytania.h"

#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/rights/DM_prawa.h"

namespace {

// Raises the statement's own error text when execution reports failure, so callers read Field
// right after it without a test.
void Wykonaj(TvhSQL& AStatement)
{
    if (!AStatement.vhExecQuery(QString()))
        throw Exception(AStatement.LastErrorStr());
}

// Leaves the query open on success; the caller reads what it needs and then closes it.
void Otworz(TvhQuery& AQuery)
{
    if (!AQuery.vhOpen(QString()))
        throw Exception(QStringLiteral("Nie udało się odczytać danych."));
}

// Opens the query for one key and answers whether it found no row.
bool BrakWierszy(TvhQuery& AQuery, int32_t AId)
{
    // The key goes in before the open, and Eof is kept in a local before the close, because the
    // answer belongs to the open result.
    AQuery.Params().Items(0).SetAsInteger(AId);
    Otworz(AQuery);
    const bool brak = AQuery.Eof();
    AQuery.vhClose(QString());
    return brak;
}

// The plain columns here must also stand in GroupByRezSM, so change the two together. The group
// text carries the Having clause too: with 5 available and deliveries of 3 and 4, 5 < 7 gives a
// row; with 7 available there is none.
const QString SelectRezSM = QStringLiteral("First 1 SM.Id_Magazyn, SM.Id_Kartoteka, SM.StanDostepny, Sum(D.Iloscdost)");
const QString GroupByRezSM =
    QStringLiteral("SM.Id_Magazyn, SM.Id_Kartoteka, SM.StanDostepny Having SM.StanDostepny < Sum(D.Iloscdost)");

} // namespace

void TGetId_RodzDok::SetSQLText() { SetSQL(QStringLiteral("SELECT Id_RodzajDok FROM DefDok WHERE (Id_DefDok = :Id)")); }

int32_t TGetId_RodzDok::GetId_RodzDok(int32_t AId_DefDok)
{
    Param(0).SetAsInteger(AId_DefDok);
    Wykonaj(*this);
    return Field(0).AsInteger();
}

void TGetAktualneDaneKontrah::SetSQLText()
{
    // Nothing orders the rows, so the answer is definite only while one data row per contractor
    // has BazaDaneKontrah = 1.
    SetSQL(QStringLiteral("SELECT DK.Id_DaneKontrah FROM DANEKONTRAH DK WHERE (DK.BazaDaneKontrah = ") +
           QStringLiteral("1") + QStringLiteral(") ") + QStringLiteral("and (DK.Id_Kontrah = :IdKontrah)"));
}

int32_t TGetAktualneDaneKontrah::GetAktualneID_DaneKontrah(int32_t AId_Kontrah)
{
    Param(0).SetAsInteger(AId_Kontrah);
    Wykonaj(*this);
    return Field(0).AsInteger();
}

void TGetKontrahZNagl::SetSQLText() { SetSQL(QStringLiteral("SELECT N.Id_Kontrah FROM Nagl N WHERE N.Id_Nagl = :IdNagl")); }

int32_t TGetKontrahZNagl::GetID_Kontrah(int32_t AId_Nagl)
{
    Param(0).SetAsInteger(AId_Nagl);
    Wykonaj(*this);
    return Field(0).AsInteger();
}

void TGetNaglMoznaWydrukUproszczony::SetSQLText()
{
    // The columns are read by position: 1 and 2 are the identifiers, 3 the document kind. Moving
    // one changes the decision without any error.
    SetSQL(QStringLiteral("SELECT N.SUMAOG, dk.nip, dk.pesel, dd.id_rodzajdok FROM NAGL N JOIN DANEKONTRAH DK ON "
                          "DK.id_danekontrah = N.id_danekontrah JOIN DEFDOK DD ON DD.id_defdok = N.id_defdok WHERE "
                          "(N.ID_NAGL = :parID_NAGL)"));
}

// Refuses in steps: the configuration switch first, which needs no database, then the amount
// limit, the document kind, and last the need for a nip or a pesel.
bool TGetNaglMoznaWydrukUproszczony::GetNaglMoznaWydrukUproszczony(int32_t AId_Nagl)
{
    if (KonfOxu == nullptr || !KonfOxu->GetWydrukUproszczony())
        return false;
    // The helper is made on first use and kept, on this statement's transaction, so both read the
    // document within the same one.
    if (!FPonadProg)
        FPonadProg = TvhSQLLMK::Create<TGetNaglSumaOgPonadProgWydrukUproszczony>(nullptr, dynamic_cast<TvhTransaction*>(Transaction()));
    // Only an amount strictly above the limit refuses; one equal to it goes on to the next tests.
    if (FPonadProg->GetNaglSumaOgPonadProgWydrukUproszczony(AId_Nagl))
        return false;
    Param(0).SetAsInteger(AId_Nagl);
    Wykonaj(*this);
    const int32_t rodzaj = Field(3).AsInteger();
    if (rodzaj != 5 && rodzaj != 10 && rodzaj != 15 && rodzaj != 190)
        return false;
    return !Field(1).AsString().isEmpty() || !Field(2).AsString().isEmpty();
}

void TGetNaglSumaOgPonadProgWydrukUproszczony::SetSQLText()
{
    // The outer joins keep the document's row when it has no naglimpexp record or no currency;
    // inner joins would lose the row and with it SUMAOG.
    SetSQL(QStringLiteral("SELECT N.SUMAOG, n.id_waluta, nie.wartwaln, w.skrot FROM NAGL N left outer join naglimpexp "
                          "nie on nie.id_nagl = n.id_nagl left outer join waluta w on w.id_waluta = n.id_waluta WHERE "
                          "N.ID_NAGL = :parID_NAGL"));
}

// A document in EUR, in whatever letter case, is judged by wartwaln against the currency limit;
// every other one, in another foreign currency too, by SUMAOG against the main limit. Without a
// configuration the limits are 100 and 450: EUR 100.00 answers false, EUR 100.01 true.
bool TGetNaglSumaOgPonadProgWydrukUproszczony::GetNaglSumaOgPonadProgWydrukUproszczony(int32_t AId_Nagl)
{
    Param(0).SetAsInteger(AId_Nagl);
    Wykonaj(*this);
    const Currency progWaluta = KonfOxu != nullptr ? KonfOxu->GetProgWydrukUproszczonyWaluta() : Currency(100);
    const Currency prog = KonfOxu != nullptr ? KonfOxu->GetProgWydrukUproszczony() : Currency(450);
    if (Field(3).AsString().compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0)
        return Field(2).AsCurrency() > progWaluta;
    return Field(0).AsCurrency() > prog;
}

void TGetNaglDaneKontrahPodanoTylkoNipLubPesel::SetSQLText()
{
    SetSQL(QStringLiteral("SELECT dk.nip, dk.pesel, dk.miejscowosc, dk.nazwadl FROM NAGL N JOIN DANEKONTRAH DK ON "
                          "DK.id_danekontrah = N.id_danekontrah WHERE N.ID_NAGL = :parID_NAGL"));
}

// True when a nip or a pesel is filled in while both town and name are empty; a nip with a town
// already answers false.
bool TGetNaglDaneKontrahPodanoTylkoNipLubPesel::GetNaglDaneKontrahPodanoTylkoNipLubPesel(int32_t AId_Nagl)
{
    Param(0).SetAsInteger(AId_Nagl);
    Wykonaj(*this);
    return (!Field(0).AsString().isEmpty() || !Field(1).AsString().isEmpty()) && Field(2).AsString().isEmpty() &&
           Field(3).AsString().isEmpty();
}

void TGetFrmsNaglUpr::SetSQLText() { SetSQL(QStringLiteral("SELECT dokuproszczony FROM frmsnagl WHERE id_frmsnagl = :id")); }

// Only the value 1 counts as yes; any other number answers false.
bool TGetFrmsNaglUpr::JestUpr(int32_t AID_FrmsNagl)
{
    Param(0).SetAsInteger(AID_FrmsNagl);
    Wykonaj(*this);
    return Field(0).AsInteger() == 1;
}

void TGetFormDefUpr::SetSQLText()
{
    SetSQL(QStringLiteral("select dokuproszczony from defdok_formdef where (id_defdok = :id_defdok) AND (item_id = "
                          ":id_formdef)"));
}

// The positions follow the order of the names in the SQL text: 0 is :id_defdok, 1 is :id_formdef.
bool TGetFormDefUpr::JestUpr(int32_t AID_DefDok, int32_t AID_FormDef)
{
    Param(0).SetAsInteger(AID_DefDok);
    Param(1).SetAsInteger(AID_FormDef);
    Wykonaj(*this);
    return Field(0).AsInteger() == 1;
}

void TMagazynProdukcyjny::SetQuerySQLText() { SetSQL({QStringLiteral("SELECT PRODUKCJA FROM Magazyn WHERE Id_Magazyn = :ID")}); }

bool TMagazynProdukcyjny::GetMagazynProdukcyjny(int32_t AID_MAGAZYN)
{
    Params().Items(0).SetAsInteger(AID_MAGAZYN);
    Otworz(*this);
    // Eof is tested before the field is touched, so an unknown warehouse answers false. The result
    // is taken before the close.
    const bool wynik = !Eof() && Fields().Fields(0)->AsInteger() == 1;
    vhClose(QString());
    return wynik;
}

void TGetKartIdent::SetQuerySQLText()
{
    SetSqlSelect(QStringLiteral("K.TypObsNrDostaw, K.TypObsTermWaznosci"));
    SetSqlFrom(QStringLiteral("Kartoteka K"));
    SetSqlWhereProg(QStringLiteral("(K.Id_Kartoteka = :IdKartoteka)"));
}

// Each of the two columns counts only when it equals 3: 3 and 3 give kiNumerTermin, 3 and 1
// kiNumerPartii, 1 and 3 kiTerminWaznosci. Other pairs, and an item that is not found, give kiNie.
TKartIdent TGetKartIdent::Get(int32_t AId_Kartoteka)
{
    Params().Items(0).SetAsInteger(AId_Kartoteka);
    Otworz(*this);
    TKartIdent wynik = kiNie;
    if (!Eof()) {
        const bool numer = Fields().Fields(0)->AsInteger() == 3;
        const bool termin = Fields().Fields(1)->AsInteger() == 3;
        wynik = numer && termin ? kiNumerTermin : (numer ? kiNumerPartii : (termin ? kiTerminWaznosci : kiNie));
    }
    vhClose(QString());
    return wynik;
}

void TRezDostaw::SetQuerySQLText()
{
    // One row is enough, as only the existence of a reservation on the document's deliveries
    // matters.
    SetSqlSelect(QStringLiteral("First 1 R.Id_Rez"));
    SetSqlFrom(QStringLiteral(
        "Poz P Join Dostawa D On (D.Id_Poz = P.Id_Poz) Join Rez R On (R.Id_Dostawa = D.Id_Dostawa)"));
    SetSqlWhereProg(QStringLiteral("(P.Id_Nagl = :Id)"));
}

// A single reserved delivery in any position of the document refuses the deletion; a document
// without deliveries passes.
bool TRezDostaw::MoznaUsunacDok(int32_t AId_Nagl) { return BrakWierszy(*this, AId_Nagl); }

void TRezDostawPoz::SetQuerySQLText()
{
    SetSqlSelect(QStringLiteral("First 1 R.Id_Rez"));
    SetSqlFrom(QStringLiteral("Dostawa D Join Rez R On (R.Id_Dostawa = D.Id_Dostawa)"));
    SetSqlWhereProg(QStringLiteral("(D.Id_Poz = :Id)"));
}

bool TRezDostawPoz::MoznaUsunacPoz(int32_t AId_Poz) { return BrakWierszy(*this, AId_Poz); }

void TRezSM::SetQuerySQLText()
{
    SetSqlSelect(SelectRezSM);
    // Joining on warehouse and item together compares each delivery with its own stock. Positions
    // sharing both are summed: two of 4 need 8 available, though each alone would pass with 5.
    SetSqlFrom(QStringLiteral("Poz P Join Dostawa D On (D.Id_Poz = P.Id_Poz) Join StanMag SM On (SM.Id_Magazyn = "
                              "D.Id_Magazyn) and (SM.Id_Kartoteka = D.Id_Kartoteka)"));
    SetSqlWhereProg(QStringLiteral("(P.Id_Nagl = :Id)"));
    SetSqlGroupBy(GroupByRezSM);
}

bool TRezSM::MoznaUsunacDok(int32_t AId_Nagl) { return BrakWierszy(*this, AId_Nagl); }

void TRezSMPoz::SetQuerySQLText()
{
    SetSqlSelect(SelectRezSM);
    SetSqlFrom(QStringLiteral(
        "Dostawa D Join StanMag SM On (SM.Id_Magazyn = D.Id_Magazyn) and (SM.Id_Kartoteka = D.Id_Kartoteka)"));
    SetSqlWhereProg(QStringLiteral("(D.Id_Poz = :Id)"));
    SetSqlGroupBy(GroupByRezSM);
}

// Sums the deliveries of this position only, so it can allow a deletion that TRezSM refuses for
// the whole document.
bool TRezSMPoz::MoznaUsunacPoz(int32_t AId_Poz) { return BrakWierszy(*this, AId_Poz); }

// The variant decides first: mzpNowaPP accepts every warehouse and mzpObiePP asks the warehouse's
// own flag. The rest, a missing configuration included, answer false without touching the
// database.
bool TMagazynUzywanyWProdukcji3::GetResult(int32_t AId_Magazyn)
{
    const TModulZarzadzaniaProdukcja modul = KonfOxu != nullptr ? KonfOxu->GetModulZarzadzaniaProdukcja() : mzpPoprzedniaPP;
    if (modul == mzpNowaPP)
        return true;
    if (modul != mzpObiePP)
        return false;
    auto& instancja = Global::TSingleton::Instance<TMagazynUzywanyWProdukcji3>();
    // The shared query follows the default company transaction when another company is connected.
    if (!instancja.FMagazynProdukcyjny || instancja.FMagazynProdukcyjny->Transaction() != GlobalFirmaTransaction)
        instancja.FMagazynProdukcyjny = TvhQrLMK::Create<TMagazynProdukcyjny>();
    return instancja.FMagazynProdukcyjny->GetMagazynProdukcyjny(AId_Magazyn);
}

// Looks in the dictionary first and stores each answer, kiNie too, so a later change of the item
// stays unseen by this object. A read that raises stores nothing, and the next call asks again.
TKartIdent TKartIdentAdmin::Get(int32_t AId_Kartoteka)
{
    if (const auto it = FDictKart.find(AId_Kartoteka); it != FDictKart.end())
        return it->second;
    if (!FGetKartIdent)
        FGetKartIdent = TvhQrLMK::Create<TGetKartIdent>();
    const TKartIdent wynik = FGetKartIdent->Get(AId_Kartoteka);
    FDictKart.emplace(AId_Kartoteka, wynik);
    return wynik;
}

bool TDrukJestPrawoPC::JestPrawoEmail() { return JestPrawoDoAkcji(34620, 0, true, -1, QString()); }
