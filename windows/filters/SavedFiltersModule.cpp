/*
 * Adds, edits, deletes and reorders the saved filters of one list window. ObsKl gets the key;
 * Dodaj and Popraw build the filter window with UtworzOkno, run it through Pokaz and pass the
 * TSavedFilterInput it filled to TSavedFilters, which does the database work. QueryW, QueryWAll
 * and WindowIdW are read at each operation, so they must be set before the first key or move.
 */
#include "windows/filters/SavedFiltersModule.h"

#include "controls/edits/QEdit.h"
#include "database/DefFields.h"
#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"
#include "tables/KonfigHooks.h"
#include "windows/filters/FilterShortCut.h"
#include "windows/filters/FilterWindow.h"

#include <QCheckBox>
#include <QKeySequenceEdit>
#include <QPlainTextEdit>
#include <QScrollArea>

using namespace UserFilter;

namespace {

QList<TFilterColumn> Columns(const TvhQuery* query)
{
    return query == nullptr ? QList<TFilterColumn>() : OfferedColumns(*query);
}

bool Administrator() { return tables::AktGrupa() == 1; }

} // namespace

TDMFiltry::TDMFiltry(QObject* AOwner, TRodzajBazyOkna ARodzajBazy)
    : TREDmEdycja(AOwner), FDatabase(ARodzajBazy == rboSystem ? GlobalSystemDatabase : GlobalFirmaDatabase)
{
    TransactionEdit()->SetDefaultDatabase(FDatabase);
}

// Built anew for each operation, so a WindowIdW changed in between takes effect. Throws when the
// chosen database pointer is null.
TSavedFilters TDMFiltry::Filtry() const
{
    if (FDatabase == nullptr)
        throw Exception(QStringLiteral("Brak połączenia z bazą danych"));
    return TSavedFilters(FDatabase, WindowIdW, tables::AktUser());
}

bool TDMFiltry::ObsKl(Global::Tklawisz AKl, int32_t& Id)
{
    TREDmEdycja::ObsKl(AKl, Id);
    switch (AKl) {
    // The applied id is passed as 0 because TfFiltry::WywolajEdycje turns down F8 on the applied
    // filter before the key gets here.
    case Global::F8: return Filtry().Delete(Id, 0, Administrator());
    case Global::F5: return Popraw(Id);
    case Global::F3: return Dodaj(Id);
    default: return false;
    }
}

// Field names are compared in upper case, and the first one not found ends the search with true.
// Without QueryW, or with a definition that names no fields, the answer is false.
bool TDMFiltry::PotrzebaWszystkichKolumn(const QString& DefFiltru) const
{
    if (QueryW == nullptr)
        return false;
    QStringList names;
    for (const auto& field : QueryW->Fields())
        names << GetFieldSqlName(field.get());
    const QString available = names.join(u';').toUpper();
    for (const QString& name : Global::FilterFieldNames(DefFiltru).split(u';', Qt::SkipEmptyParts))
        if (!available.contains(name.toUpper()))
            return true;
    return false;
}

// The window has no parent, so the caller owns it; Dodaj and Popraw hold it in a unique_ptr.
TformaParPol* TDMFiltry::UtworzOkno(bool WszystkieKolumny, TSavedFilterInput& Input)
{
    auto* okno = new TformaParPol(nullptr, Columns(QueryW), Columns(QueryWAll), WszystkieKolumny);
    okno->SchowajFiltruj();
    // The handler writes through a reference, so Input must outlive the window. Both callers
    // declare it before the window for that reason.
    okno->SetZapiszClick([&Input](const QString& Nazwa, const QString& Opis, const QString& Ustawienia,
                                  const QKeySequence& HotKey, bool wywolaj, bool pozwolWyl, bool dlamnie) {
        Input.Nazwa = Nazwa;
        Input.Opis = Opis;
        Input.Ustawienia = Ustawienia;
        Input.SkrotKlawisz = ShortCutFromKeys(HotKey);
        Input.Wywolaj = wywolaj;
        Input.PozwolWylaczyc = pozwolWyl;
        Input.DlaMnie = dlamnie;
    });
    return okno;
}

bool TDMFiltry::Pokaz(TformaParPol& Okno, const TSavedFilterInput& Input)
{
    FformaFiltr = &Okno;
    const int result = Okno.ShowModal();
    FformaFiltr = nullptr;
    // Input is the object the save handler fills, so its name is read only after the window has
    // closed. An empty name counts as not saved.
    return result == mrOk && !Input.Nazwa.isEmpty();
}

bool TDMFiltry::Popraw(int32_t Id)
{
    const TSavedFilters filtry = Filtry();
    const TSavedFilter filtr = filtry.Read(Id);
    if (filtr.Id == 0)
        return false;
    TSavedFilterInput input;
    const std::unique_ptr<TformaParPol> okno(
        UtworzOkno(QueryWAll != nullptr && PotrzebaWszystkichKolumn(filtr.DefFiltru), input));
    okno->SetUstawienia(filtr.DefFiltru);
    okno->QNazwa()->setText(filtr.Nazwa);
    okno->MOpis()->setPlainText(filtr.Opis);
    okno->HotKey()->setKeySequence(KeysFromShortCut(filtr.SkrotKlawisz));
    okno->Zapytaj()->setChecked(filtr.Wywolaj);
    okno->CB_Pozwol()->setChecked(filtr.PozwolWylaczyc);
    okno->CB_dlamnie()->setChecked(filtr.WywolajDlaMnie);
    // The loop below only ever takes access away: a control that the window itself has disabled
    // stays disabled for the owner too.
    const bool wlasciciel = Administrator() || filtr.Owner == tables::AktUser();
    // Only the owner or an administrator rewrites the definition, so only they change what it holds; the
    // others keep the own flag "tylko dla aktualnego Użytkownika".
    for (QWidget* control : QList<QWidget*>{okno->QNazwa(), okno->MOpis(), okno->HotKey(), okno->Zapytaj(),
                                            okno->CB_Pozwol(), okno->SBpol()})
        control->setEnabled(wlasciciel && control->isEnabled());
    if (!Pokaz(*okno, input))
        return false;
    // The rights are passed on because Change decides by them whether the definition or just the
    // user's flag is written.
    filtry.Change(Id, input, Administrator());
    return true;
}

bool TDMFiltry::Dodaj(int32_t& Id)
{
    TSavedFilterInput input;
    const std::unique_ptr<TformaParPol> okno(UtworzOkno(false, input));
    if (!Pokaz(*okno, input))
        return false;
    try {
        // Id is assigned only when Add returns, so after a failure the caller's value is
        // unchanged. Filtry() stands inside the try, so a missing connection ends in the same
        // message.
        Id = Filtry().Add(input);
    } catch (const std::exception&) {
        BladOk(QStringLiteral("Bład podczas dodawania filtru"), 100);
        return false;
    }
    return true;
}

void TDMFiltry::PrzesunWDol(int32_t aAktId, int32_t aNastId, int32_t aktLP)
{
    Filtry().MoveDown(aAktId, aNastId, aktLP);
}

void TDMFiltry::PrzesunWGore(int32_t aAktId, int32_t aPoprzId, int32_t aktLP)
{
    Filtry().MoveUp(aAktId, aPoprzId, aktLP);
}
