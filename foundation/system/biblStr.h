#pragma once

#include "platform/rtl/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

// Enumerations that many windows share, small value routines, the rewriting of stored list-window filters
// and single keys of the small settings file beside the executable. Several enumerations are stored by
// ordinal, so their order is fixed.
namespace biblStr {

// Result of a dictionary (lookup) window.
enum TDictionaryResult : uint8_t { drNone, drOk, drCancel, drClear };

// The database a window works on.
enum TRodzajBazyOkna : uint8_t { rboNone, rboFirma, rboSystem };

enum TScrollDirection : uint8_t { sdNone, sdPrior, sdNext };

// Result of choosing from a list window: cancelled, the current row, the marked rows, all rows, or one
// of ten user-defined actions.
enum TSelectFromListType : uint8_t {
    sftCancel, sftOneSelected, sftMarked, sftAll, sftUserDef,
    sftUserDef1, sftUserDef2, sftUserDef3, sftUserDef4, sftUserDef5,
    sftUserDef6, sftUserDef7, sftUserDef8, sftUserDef9,
};

// What to refresh: nothing, the current row, everything.
enum TRefreshTyp : uint8_t { rtNone, rtOne, rtAll };

// Whether row marking is allowed.
enum TMarkEnable : uint8_t { meDefault, meEnable, meDisable };

enum TOnMarkChangeType : uint8_t {
    mtMarkAllRows, mtUnMarkAllRows, mtMarkRow, mtUnMarkRow, mtReverseMarkRows, mtReverseMarkAllRows,
};

// When a summary is shown.
enum TPodsumowanieTyp : uint8_t { pt_NeverShow, pt_UserDepend, pt_AlwaysShow };

// The chosen print action: none, print, preview, send.
enum TWybSpDruk : uint8_t { wdwNic, wdwDruk, wdwPodglad, wdwWyslij };

// Mailing when an address is missing: not asked yet, do not send, send.
enum TWysylanieEmailemGdyBrakAdresu : uint8_t { weNieOdpytano, weNieWysylacBrakAdresu, weWysylacBrakAdresu };

// Kind of organisational unit.
enum TRodzajJednostki : uint8_t { rjOrganizacyjna, rjKadrowa };

// View kind: table, tree, table of equal-level rows.
enum TRodzajWidok : uint8_t { rwTabela, rwDrzewo, rwTabelaRownorzedne };

// Scope of service-order attributes.
enum TRodzajZLSERCechy : uint8_t { rzcWszystkie, rzcZlecenie, rzcPrzedmiot, rzcInne };

// Kind of an account statement document.
enum TStatusDokKKH : uint8_t { SKObroty, SKBO, SKBZ, SKBZKor };

// The record kind that user-defined attributes belong to.
enum TRodzajCech : uint8_t {
    rcPracownicy, rcKontrahenci, rcMiejscePracy, rcRozwUmowy, rcWarunkiUmowy, rcSrodkiTrwale,
    rcRodzajUmowy, rcWyposazenie, rcUmZlecWykonanie, rcPromTow, rcPodanieOPrace, rcTechnol, rcOPERTECH,
    rcCZYNTECH, rcSPISKPRTECH, rcNAGROD, rcUCZESTNIKOW, rcREKLAMACJI, rcOSOBAKONTRAH, rcINDTECHWSP,
    rcZaswiadczenia, rcSwiadPracy, rcMagazyny, rcMiejscaSprzedazy, rcBadaniaLekarskie, rcGniazPr,
    rcWarunkiSzkodliwe, rcSpecyfikacjaPoz, rcNarzedzie, rcMiejscaZakupu, rcOperator, rcWstRejDok,
    rcTechZlec, rcOperacja, rcProd, rcOdpad, rcMaterialDod, rcCzynnosc, rcMaterial, rcZasob, rcBom,
    rcBomItem, rcUmZlecTerminWypWynag, rcREKLAMACJIPOZ, rcKanbanTransportowy, rcMeldunek,
    rcLekarzNaSkierowaniu, rcSchematSerwisowy, rcOkreslenieStanowiska, rcCzynnikiFizyczne, rcPyly,
    rcCzynnikiChemiczne, rcCzynnikiBiologiczne, rcCzynnikiInne, rcDodDokumZew, rcSekDok,
    rcBadaniaLekarskieUwagi, rcMiesiecznaKartaEwidencjiCzasuPracyUwagi, rcUwagiUmowaGodzinowa,
};

using TArrayString = std::vector<QString>;

// Set by a hosting program that shows them (start-up, about and login windows); empty otherwise.
inline QString NazwaProgramu;
inline QString NazwaWOknieLogowania;
inline QString WersjaProgramu;
// The program's identifier from its version information ("PGID"); 0 when it has none. The services
// test -1 (administration), -2 (main program) and -13 (manager's panel).
inline int32_t IdentyfikatorProgramu = 0;
// The installation's shared folder; the main window sets it from the installation's settings.
inline QString GlobalSharedFolder;
// Reads the first row of a free SQL text on the system (true) or company browse transaction, for code
// below the database layer; installed by the system services, null until then.
using TGlobalQueryHook = void (*)(const QString& aSQL, bool aSystem, QVariant& aResult);
inline TGlobalQueryHook GlobalQueryHook = nullptr;

// True when the variant is neither Null nor Unassigned.
bool VarHasValue(const QVariant& value);
// The variant's text; empty for Null and Unassigned.
QString VarToStrEmpty(const QVariant& value);

// -1, 0 or 1 by the sign of the amount.
int CurrSign(Currency value);
// The amount as text with "." as the decimal separator whatever the settings.
QString CurrToStrDot(Currency value);

// The document-kind code of a status kind 0-3 ("700", "701", "702", "704"); empty for another kind.
QString RodzajDokStatusId(int kind);
// The tail of an SQL condition on the document kind for a status kind 0-3; empty for another kind.
QString RodzajDokStatusWarunek(int kind);

// The settings file: the executable's full path with its extension replaced by "set", or with ".set" added
// when it has none.
QString SetFileName();
// A key of section "MAIN" of the settings file; empty when it or the file is missing.
QString ReadSetString(const QString& key);
// Creates the file when needed; a refused write raises EInOutError.
void WriteSetString(const QString& key, const QString& value);

// A stored list-window filter with the raw value converted by each condition's field type into the
// value the condition compares with, and further values of a condition replaced by "OR".
QString ConvertFilterValues(const QString& filter);

} // namespace biblStr
