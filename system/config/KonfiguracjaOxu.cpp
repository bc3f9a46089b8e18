/*
 * Supplies number precisions and format masks, service addresses for the production or test
 * environment, and the TkonfOxu object. The object registers itself in the global KonfOxu, and its
 * hooks let other units read settings without holding a reference to it. After a change of company
 * PoZmianieFirmy has to run, because it refreshes the global precisions, the masks built from them
 * and the dated document parameters.
 */
#include "system/config/KonfiguracjaOxu.h"

#include "database/DefFields.h"
#include "database/vhQuery.h"
#include "foundation/system/biblStr.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "system/config/KonfigType.h"
#include "system/documents/DefDokIParametryNaDate.h"
#include "system/invoicing/biblOxu.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/TreeList.h"

#include <QDir>
#include <QFileInfo>

// These are numbers of decimal places. The starting values apply until PoZmianieFirmy reads the
// company's own.
int32_t PrecyzjaCenyZakupu = 0;
int32_t PrecyzjaCenyEwid = 2;
int32_t PrecyzjaIlosci = 0;
int32_t PrecyzjaCenySprzUmProm = 0;
int32_t PrecyzjaIlosciKPCzynnosci = 0;

// Set by the constructor and cleared by the destructor, so it can be null; the hooks check for
// that on each call.
TkonfOxu* KonfOxu = nullptr;

namespace {

// Hosts of the production and the test endpoints; the paths are the services' own.
const QString HostIntrastat = QStringLiteral("https://ws.puesc.gov.pl");
const QString HostIntrastatTest = QStringLiteral("https://te-ws.puesc.gov.pl");
const QString HostEDeklaracje = QStringLiteral("https://bramka.e-deklaracje.mf.gov.pl");
const QString HostEDeklaracjeTest = QStringLiteral("https://test-bramka.edeklaracje.gov.pl");
const QString HostEDeklaracjeZbiorcze = QStringLiteral("https://bramka-zbiorcze.e-deklaracje.mf.gov.pl");
const QString HostEDeklaracjeZbiorczeTest = QStringLiteral("https://test-bramka-zbiorcze.edeklaracje.gov.pl");
const QString SciezkaKanaluCelnego = QStringLiteral("/seap_wsChannel/DocumentHandlingPort");

// Sets both masks of each kind from the same precision, so that display and editing show the same
// number of decimals.
void UstawFormaty(int32_t precyzja, std::initializer_list<TrodzajWysw> kinds)
{
    for (const TrodzajWysw kind : kinds) {
        FormatyWysw().SetDisplayFormat(kind, MaskaWyswietlania(precyzja));
        FormatyWysw().SetEditFormat(kind, MaskaEdycji(precyzja));
    }
}

} // namespace

// Precision 2 gives "##0.00" and 3 gives "##0.000". Zero and negative values give "##0", without a
// decimal point.
QString MaskaEdycji(int32_t precyzja)
{
    return precyzja > 0 ? QStringLiteral("##0.") + QString(precyzja, u'0') : QStringLiteral("##0");
}

// Adds a leading comma to the edit mask, so precision 2 gives ",##0.00".
QString MaskaWyswietlania(int32_t precyzja) { return u',' + MaskaEdycji(precyzja); }

bool SrodowiskoTestoweEDeklaracji()
{
    // Surrounding spaces and letter case do not matter: " test ", "1" and "t" select the test
    // environment. Any other text, empty included, means production.
    const QString wartosc = biblStr::ReadSetString(KluczSrodowiskaEDeklaracji).trimmed().toUpper();
    return wartosc == u"TEST" || wartosc == u"1" || wartosc == u"T";
}

QString GetAdresIntrastatWsChannel()
{
    return (SrodowiskoTestoweEDeklaracji() ? HostIntrastatTest : HostIntrastat) + SciezkaKanaluCelnego;
}

// Gives the test address whatever the environment setting says.
QString GetAdresIntrastatWsChannelTestowy() { return HostIntrastatTest + SciezkaKanaluCelnego; }

QString GetAdresEDeklaracje(bool flag)
{
    const bool test = SrodowiskoTestoweEDeklaracji();
    // The flag picks the gateway for collective documents and the setting picks test or
    // production; the path is the same for all four hosts. The reference binds to one of the
    // constants above, so it stays valid.
    const QString& host = flag ? (test ? HostEDeklaracjeZbiorczeTest : HostEDeklaracjeZbiorcze)
                               : (test ? HostEDeklaracjeTest : HostEDeklaracje);
    return host + QStringLiteral("/uslugi/dokumenty");
}

TkonfOxu::TkonfOxu() : FDefDokIParametryNaDate(std::make_unique<TDefDokIParametryNaDate>())
{
    // The object created last becomes the current one. The hooks capture nothing and go through
    // KonfOxu, so they follow it, and with no object they fall back to 3, ":" or false.
    KonfOxu = this;
    DlugoscSyntetykiHook = [] { return KonfOxu ? KonfOxu->GetDlugoscSyntetykiKonta() : 3; };
    tables::KonfigHooks.GetRzutujCechy = [] { return KonfOxu && KonfOxu->GetRzutujCechy(); };
    tables::KonfigHooks.GetDomyslnieJakoAnalitykaFK = [] { return KonfOxu && KonfOxu->GetDomyslnieJakoAnalitykaFK() == 1; };
    tables::KonfigHooks.SaKolumnyRozszerzone = ::SaKolumnyRozszerzone;
    KonfigRaportyHooks.GmWydrDefTxtSeparator = [] { return KonfOxu ? KonfOxu->GetGmWydrDefTxtSeparator() : QStringLiteral(":"); };
    KonfigRaportyHooks.UseDatabaseForRB = [] { return KonfOxu && KonfOxu->GetUseDatabaseForRB(); };
    KonfigRaportyHooks.NieWykonujProcDef = [] { return KonfOxu && KonfOxu->GetNieWykonujProcDef(); };
}

TkonfOxu::~TkonfOxu()
{
    // If a newer object has taken over KonfOxu, the hooks now serve that one and must stay in
    // place.
    if (KonfOxu != this)
        return;
    KonfOxu = nullptr;
    DlugoscSyntetykiHook = nullptr;
    tables::KonfigHooks.GetRzutujCechy = nullptr;
    tables::KonfigHooks.GetDomyslnieJakoAnalitykaFK = nullptr;
    tables::KonfigHooks.SaKolumnyRozszerzone = nullptr;
    KonfigRaportyHooks.GmWydrDefTxtSeparator = nullptr;
    KonfigRaportyHooks.UseDatabaseForRB = nullptr;
    KonfigRaportyHooks.NieWykonujProcDef = nullptr;
}

int32_t TkonfOxu::GetDlugoscSyntetykiKonta()
{
    // 0 marks a value not read yet, and a nonzero one is cached.
    if (fDlugoscSyntetykiKonta == 0)
        fDlugoscSyntetykiKonta = KonfFirma->GetParamInt(108, 3);
    // Just 2 and 3 are valid lengths; a stored 4, for example, is reported as 3.
    return fDlugoscSyntetykiKonta == 2 || fDlugoscSyntetykiKonta == 3 ? fDlugoscSyntetykiKonta : 3;
}

QString TkonfOxu::GetKatalogDokZew()
{
    // The configured folder counts if it exists at this moment. An unset or vanished one leads to
    // the user's own folder, with the message handed over for that lookup.
    const QString folder = KonfUser->GetParamStr(48, QString());
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return KatalogUzytkownika::Wlasny(
        QStringLiteral("dokument nie został zapisany. Wskaż katalog dokumentów zewnętrznych w konfiguracji użytkownika."));
}

void TkonfOxu::PoZmianieFirmy()
{
    PrecyzjaCenyZakupu = KonfFirma->GetParamInt(159, 2);
    PrecyzjaCenyEwid = KonfFirma->GetParamInt(2131, PrecyzjaCenyEwid);
    PrecyzjaCenySprzUmProm = KonfFirma->GetParamInt(591, 2);
    PrecyzjaIlosci = KonfFirma->GetParamInt(160, 2);
    PrecyzjaIlosciKPCzynnosci = KonfFirma->GetParamInt(691, 0);
    // Masks are texts built from the numbers at this moment, so they have to be set after the
    // precisions are read and again whenever those change.
    UstawFormaty(PrecyzjaCenyZakupu, {rwCenaZakupuKart});
    UstawFormaty(PrecyzjaCenyEwid, {rwCenaEwid});
    UstawFormaty(PrecyzjaCenySprzUmProm, {rwCenaSprzUmProm});
    UstawFormaty(PrecyzjaIlosci, {rwIloscGM, rwIloscZeroGM});
    UstawFormaty(PrecyzjaIlosciKPCzynnosci, {rwIloscKPCzynnosci});
    FDefDokIParametryNaDate->CreateParameters();
}

int32_t TkonfOxu::GetParam1027NaDzien(TDateTime AData)
{
    // Creating the parameters here lets the lookup work even if PoZmianieFirmy has not run.
    FDefDokIParametryNaDate->CreateParameters();
    const int32_t wartosc = FDefDokIParametryNaDate->FindParamValue(1027, 0, AData, 0);
    // -1 for the day means that the general setting decides; 0, also the default when nothing is
    // found, is returned as it stands.
    return wartosc == -1 ? GetParam1027() : wartosc;
}

void TkonfOxu::PoZmianieUzytkownika() {}

// Returns the number under which JestPrawoUserDoJakiegosModulu checks the right to a module.
// Module 13 has two, depending on the production variant in use; modules without an entry, such as
// 5 or 15, give 0.
int32_t TkonfOxu::OknoModulu(int32_t NrMod)
{
    switch (NrMod) {
    case 1: return 6600;
    case 2: return 6610;
    case 3: return 6620;
    case 4: return 6640;
    case 6: return 6630;
    case 7: return 7800;
    case 8: return 7810;
    case 9: return 32880;
    case 10: return 33980;
    case 11: return 32200;
    case 12: return 32530;
    case 13: return AktywnaNowaProdukcja() ? 62760 : 33990;
    case 14: return 38510;
    case 18: return 63900;
    default: return 0;
    }
}

bool TkonfOxu::JestPrawoUserDoJakiegosModulu()
{
    // Without an installed handler there is nothing to ask, so access is granted.
    if (!JestPrawoDoAkcjiHandler)
        return true;
    // The first module with a right ends the search; false means the handler refused them all.
    for (int32_t module = 1; module <= IloscModulow; ++module)
        if (JestPrawoDoAkcjiHandler(OknoModulu(module), 0, false))
            return true;
    return false;
}
