/*
 * Lists the register entries of one record in a modal window and opens a single entry for viewing.
 * Utworz, behind both creation methods, picks the database, opens the filtered query and creates
 * the data module for the detail view. It has to come before Run, which checks access by the
 * database kind stored there. ZainstalujRejestrOper puts that sequence behind the EditRegister
 * hook, and WywolajEdycje leads from the list to the detail view.
 */
#include "system/register/ui/RE_RejestrOper.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/register/ui/DM_RejestrOper.h"
#include "system/register/RejestrOperOpis.h"
#include "windows/edit/RegisterHooks.h"

#include <QKeyEvent>
#include <QTableView>

namespace {

constexpr int32_t OknoRejestru = 60070;
// The right is checked under this id, not under the window's own OknoRejestru.
constexpr int32_t OknoPrawRejestru = 60400;

} // namespace

// When the company register is configured as droGrupaAdminIPrawa, the window right alone decides,
// for an administrator too. Otherwise only an administrator passes, and without Konfig access is
// refused.
bool DostepDoRejestruOper(biblStr::TRodzajBazyOkna ARodzajBazy, const std::function<bool()>& APrawoOkna)
{
    if (ARodzajBazy == biblStr::rboFirma && Konfig && Konfig->DostepRejestrOper() == droGrupaAdminIPrawa)
        return APrawoOkna();
    if (Konfig && Konfig->AktUserAdmin())
        return true;
    Inf(QStringLiteral("Brak dostępu. Tylko administrator może przeglądać rejestr operacji."), 100);
    return false;
}

void ZainstalujRejestrOper()
{
    EditRegister::PokazRejestrOper = [](biblStr::TRodzajBazyOkna ARodzajBazy, int32_t AWindowId, int32_t ARowId) {
        TfRE_RejestrOper window;
        window.Mcreate(ARodzajBazy, AWindowId, ARowId, false, QString());
        window.Run();
    };
}

TfRE_RejestrOper::TfRE_RejestrOper(QWidget* AOwner) : TfRE_formaBazyProsta(AOwner)
{
    setObjectName(QStringLiteral("fRE_RejestrOper"));
    setWindowTitle(QStringLiteral("Rejestr operacji"));
}

TfRE_RejestrOper::~TfRE_RejestrOper() = default;

void TfRE_RejestrOper::Mcreate(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, int64_t ARowId, bool Dictionary,
                               const QString& AZrodla)
{
    Utworz(ARodzajBazyOkna, AWindowId, QString(), ARowId, Dictionary, AZrodla);
}

void TfRE_RejestrOper::McreateZWieluOkien(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, const QString& AWindowsIds,
                                          int64_t ARowId, bool Dictionary, const QString& AZrodla)
{
    Utworz(ARodzajBazyOkna, AWindowId, AWindowsIds, ARowId, Dictionary, AZrodla);
}

void TfRE_RejestrOper::Utworz(biblStr::TRodzajBazyOkna ARodzajBazyOkna, int32_t AWindowId, const QString& AWindowsIds,
                              int64_t ARowId, bool Dictionary, const QString& AZrodla)
{
    SetWindowId(OknoRejestru);
    FRodzajBazy = ARodzajBazyOkna;
    FRO_WindowId = AWindowId;
    FRO_RowId = ARowId;
    TfRE_formaBazyProsta::Mcreate(Dictionary);
    // Any kind other than rboFirma reads the system database; the transaction and the detail
    // module follow the same choice.
    const bool firma = ARodzajBazyOkna == biblStr::rboFirma;
    TvhDatabase* database = firma ? GlobalFirmaDatabase : GlobalSystemDatabase;
    TvhQuery* q = QueryMain();
    q->SetDatabase(database);
    q->SetTransaction(firma ? GlobalFirmaTransaction : GlobalSystemTransaction);
    // The fields come from the statement: the register's tables have no table definitions.
    q->SqlSet(QStringLiteral("R.ID_REJESTROPER, R.ID_REJESTROPER_ZRODLO, R.DATAGODZ, R.COROBIONO, UZ.ID_UZYTKOWNIK, "
                             "UZ.NAZWISKOIMIE"),
              QStringLiteral("REJESTROPER R JOIN REJESTROPER_ZRODLO ZR ON (R.ID_REJESTROPER_ZRODLO = "
                             "ZR.ID_REJESTROPER_ZRODLO) JOIN UZYTKOWNIK UZ ON (R.ID_UZYTKOWNIK = UZ.ID_UZYTKOWNIK)"),
              RejestrOperOpis::Warunek(ARowId, AWindowId, AWindowsIds, AZrodla));
    q->SetIdColumns(QStringLiteral("ID_REJESTROPER"));
    if (!q->vhOpen(QString()))
        throw Exception(q->LastErrorStr());
    if (TField* uzytkownik = q->FindField(QStringLiteral("NAZWISKOIMIE")))
        uzytkownik->SetDisplayLabel(QStringLiteral("Użytkownik"));
    RefreshGrid();
    // The module starts on the system database, so it is moved to the one the list reads;
    // otherwise ids picked here would be looked up in a different register.
    FDMrejestrOper = std::make_unique<TDMrejestrOper>();
    FDMrejestrOper->SetCurrDatabase(database);
    setWindowTitle(QStringLiteral("Rejestr operacji"));
}

bool TfRE_RejestrOper::Run()
{
    if (!DostepDoRejestruOper(FRodzajBazy, [this] { return SprawdzPrawo(OknoPrawRejestru, 0, true); }))
        return false;
    ShowModalWindow();
    return true;
}

bool TfRE_RejestrOper::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the key before the base class and the grid see it. With a modifier, as
    // in Ctrl+F5, the event goes on to the base filter.
    if (watched == DBGrid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier
            && (key->key() == Qt::Key_F3 || key->key() == Qt::Key_F5 || key->key() == Qt::Key_F8))
            return true;
    }
    return TfRE_formaBazyProsta::eventFilter(watched, event);
}

bool TfRE_RejestrOper::WywolajEdycje(Global::Tklawisz Key)
{
    // The base result is ignored: whatever the key, a non-empty list shows its current entry, and
    // the return value is false either way.
    TfRE_formaBazyProsta::WywolajEdycje(Key);
    TvhQuery* q = QueryMain();
    if (q->Active() && !q->IsEmpty())
        FDMrejestrOper->ObsKlHis(q->FieldByName(QStringLiteral("ID_REJESTROPER"))->AsLargeInt());
    return false;
}
