/*
 * Gives the settlement operations of TRRUtil neutral bodies and holds the global pointer to the
 * installed module. Create functions return null, actions do nothing, questions answer false, zero
 * or a default value, and arguments passed by reference are left untouched. The bodies ignore the
 * QObject they are given, so the null from a Create function can be passed on to the other
 * functions of its group. At program end a static object deletes whatever the pointer holds.
 */
#include "system/shared/zgRRUtil.h"

#include <memory>

// Null until a module is installed, so code that runs earlier must test it. The object must come
// from new, because it is deleted below, and assigning another one does not free the previous one.
TRRUtil* GlobalRRUtil = nullptr;

// A caller must be ready for null here, and must test it before using the result as an object of
// its own.
QObject* TRRUtil::ObrDokKBI_AutoUtargCreate(TRodzajKBI) { return nullptr; }
QObject* TRRUtil::ObrDokKBI_AutoZPotwGmCreate(TRodzajKBI) { return nullptr; }
// The setters of this group drop their value, so nothing set through them can be read back.
void TRRUtil::ObrDokKBI_AutoID_Splata(QObject*, int32_t) {}
void TRRUtil::ObrDokKBI_AutoID_DefDok(QObject*, int32_t) {}
void TRRUtil::ObrDokKBI_AutoKwota(QObject*, Currency) {}
void TRRUtil::ObrDokKBI_AutoKwotaPrzed(QObject*, Currency) {}
void TRRUtil::ObrDokKBI_AutoKwotaPLN_DlaRozliczWPLN(QObject*, Currency) {}
void TRRUtil::ObrDokKBI_Id_Nagl(QObject*, int32_t) {}
void TRRUtil::ObrDokKBI_AutoOpis(QObject*, const QString&) {}
void TRRUtil::ObrDokKBI_AutoID_Kontrah(QObject*, int32_t) {}
void TRRUtil::ObrDokKBI_AutoID_DaneKontrah(QObject*, int32_t) {}
void TRRUtil::ObrDokKBI_AutoData(QObject*, TDateTime) {}
void TRRUtil::ObrDokKBI_AutoMnSplaty(QObject*, Currency) {}
// False comes back for every key, and the last argument keeps the value the caller gave it.
bool TRRUtil::ObrDokKBI_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
void TRRUtil::ObrDokKBI_AutoUtarg_Id_SyntetykiRozrach(QObject*, int32_t) {}
QObject* TRRUtil::ObrDokKBI_AutoZPotwGmZmianaSplatyCreate(TRodzajKBI) { return nullptr; }
void TRRUtil::ObrDokKBI_AutoUstawWymusPln(QObject*, bool) {}
QObject* TRRUtil::fDokGmEdPotwPrzenRozrach_Create(QObject*) { return nullptr; }
// All the reference arguments keep the caller's values, so they need sensible contents before the
// call and mean nothing new after a false result.
bool TRRUtil::fDokGmEdPotwPrzenRozrach_Run(QObject*, Currency, TRodzajSposPlatn, Currency&, int32_t&, int32_t&,
    QString&, TDateTime&, TDateTime, bool, int32_t&)
{
    return false;
}
// Null, so a caller that wants to fill or read the combo box has to check first.
TvhComboBox* TRRUtil::fDokGmEdPotwPrzenRozrach_CB_SpPl(QObject*) { return nullptr; }
QObject* TRRUtil::ObrDokKBIPalecRozliczKarta_Create(TRodzajKBI) { return nullptr; }
void TRRUtil::ObrDokKBIPalecRozliczKarta_RodzajSplaty(QObject*, TRodzajSplaty) {}
void TRRUtil::ObrDokKBIPalecRozliczKarta_UstalLastRaportKBI(QObject*, int32_t) {}
// A default TDateTime, not the current date.
TDateTime TRRUtil::ObrDokKBIPalecRozliczKarta_DataWprowadzania(QObject*) { return TDateTime(); }
void TRRUtil::ObrDokKBIPalecRozliczKarta_KwotaRozl(QObject*, Currency) {}
void TRRUtil::ObrDokKBIPalecRozliczKarta_ID_Rozliczenie(QObject*, int32_t) {}
bool TRRUtil::ObrDokKBIPalecRozliczKarta_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
// Always 0, whatever was passed to the setters above.
int32_t TRRUtil::ObrDokKBIPalecRozliczKarta_ID_RaportKBI(QObject*) { return 0; }
QObject* TRRUtil::ObrDokKBIPalec_Create(TRodzajKBI) { return nullptr; }
bool TRRUtil::ObrDokKBIPalec_ObsKl(QObject*, Global::Tklawisz, int32_t, int32_t, int32_t&) { return false; }
// The transaction is neither used nor kept, so it remains entirely the caller's.
QObject* TRRUtil::DMRozrach_CreateRozrach(QObject*, TvhTransaction*) { return nullptr; }
// Nothing is written and nothing is reported: a caller cannot tell from this call that no payment
// was added.
void TRRUtil::DMRozrach_DodajSplateGM_KBI(
    QObject*, TvhTransaction*, int32_t, TDateTime, int32_t, int32_t, Currency, TRodzajSplaty)
{
}
void TRRUtil::DMRozrach_DodajSplateGM_Kompensata(
    QObject*, TvhTransaction*, int32_t, TDateTime, int32_t, int32_t, Currency, TRodzajSplaty)
{
}
void TRRUtil::DMRozrach_UsunSplate(QObject*, int32_t) {}
QObject* TRRUtil::ObrDokPrzenRozrachAutoPotwGm_Create() { return nullptr; }
// Returns null like the variant without a transaction, and leaves the given transaction alone.
QObject* TRRUtil::ObrDokPrzenRozrachAutoPotwGm_CreateTrans(TvhTransaction*) { return nullptr; }
QObject* TRRUtil::ObrDokPrzenRozrachAutoPotwGm_FaktoringCreate() { return nullptr; }
QObject* TRRUtil::ObrDokPrzenRozrachAutoPotwGm_UmowKredCreate() { return nullptr; }
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_ID_Nagl(QObject*, int32_t) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_ID_Kontrah(QObject*, int32_t) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_ID_SyntetykiRozrach(QObject*, int32_t) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_DataDok(QObject*, TDateTime) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_NrKarty(QObject*, const QString&) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_Kwota(QObject*, Currency) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_NrDokZew(QObject*, const QString&) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_SposPlatnosci(QObject*, int32_t) {}
void TRRUtil::ObrDokPrzenRozrachAutoPotwGm_TerminPlatnosci(QObject*, TDateTime) {}
// The identifier passed by reference is not filled in, so it must not be taken for a new
// document's.
bool TRRUtil::ObrDokPrzenRozrachAutoPotwGm_ObsKl(QObject*, Global::Tklawisz, int32_t&) { return false; }
QObject* TRRUtil::RozbijNaRaty_Create(QObject*) { return nullptr; }
QObject* TRRUtil::RozbijNaRaty_CreateWal(QObject*, bool) { return nullptr; }
// False with no instalments made; the document and the amount are not looked at.
bool TRRUtil::RozbijNaRaty_RozbijNaRaty(QObject*, int32_t, Currency) { return false; }
void TRRUtil::RozbijNaRaty_Zrodlo(QObject*, int32_t) {}
QObject* TRRUtil::myImpExpPlikTXTBORozrach_MMCreate(int32_t) { return nullptr; }
void TRRUtil::myImpExpPlikTXTBORozrach_QueryDane(QObject*, TvhQuery*) {}
// Neither export nor import touches a file or the query handed over before.
void TRRUtil::myImpExpPlikTXTBORozrach_RunExport(QObject*) {}
void TRRUtil::myImpExpPlikTXTBORozrach_RunImport(QObject*, int32_t) {}
// Preview, printing and sending all answer false without opening anything.
bool TRRUtil::oDrukDokGm_PodgladDokumentKBI(int32_t, int32_t) { return false; }
bool TRRUtil::oDrukDokGm_DrukujDokumentKBI(int32_t, int32_t) { return false; }
bool TRRUtil::oDrukDokGm_WyslijDokumentKBI(int32_t, int32_t, bool) { return false; }
// The bool reference is not assigned, so the caller must initialise it.
void TRRUtil::oNierozShow_PokazSplaty(Global::Tklawisz, int32_t, bool&, TZrodloDaneRozlicz, TvhTransaction*) {}
void TRRUtil::ObrDokGmInneRozl_DodajPrzedplatyWZdoFA(QObject*, int32_t) {}
void TRRUtil::oDokGmNierozDlaKontrah_ShowNierozPoTrem(QObject*, int32_t, bool) {}
// The identifier passed by reference stays as it was; only the false result says that nothing was
// chosen.
bool TRRUtil::oDokGmNierozDlaKontrah_GetDoKompensaty(QObject*, int32_t, bool, int32_t&, int32_t, bool) { return false; }
void TRRUtil::DodajPrzelew(int32_t, int32_t, const QString&, const QString&, const QString&, Currency, TDateTime) {}
void TRRUtil::UpdateRozZPRzenFaktoring(TvhTransaction*, int32_t, TDateTime) {}
// False means here that no document was settled; the amount is not divided among any.
bool TRRUtil::RozliczDokumentyPoDodNrDokSplac(QObject*, int32_t, const QString&, Currency, bool, bool) { return false; }
bool TRRUtil::RozliczDokumentyPoDodNrDokSplacKwoty(
    QObject*, int32_t, const QString&, const QString&, Currency, bool, bool)
{
    return false;
}
// An empty text, matching the settling functions above, which settle nothing.
QString TRRUtil::DajListeDokRozliczonychAutomatycznie(QObject*) { return QString(); }

namespace {

// Frees the installed module at program end.
struct TZwolnienieRRUtil {
    TZwolnienieRRUtil() = default;
    // A copy would delete the module as soon as it went out of scope, while the program still used
    // it.
    TZwolnienieRRUtil(const TZwolnienieRRUtil&) = delete;
    TZwolnienieRRUtil& operator=(const TZwolnienieRRUtil&) = delete;
    // Runs during static destruction, after main has returned, so the module's destructor cannot
    // count on objects that lived in main. With no module installed, deleting null does nothing.
    ~TZwolnienieRRUtil()
    {
        delete GlobalRRUtil;
        // Code that runs still later in the shutdown then finds null and not a dangling pointer.
        GlobalRRUtil = nullptr;
    }
} gZwolnienieRRUtil;

} // namespace
