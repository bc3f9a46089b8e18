/*
 * Classifies a document definition by the number of its document kind, narrows the query to the
 * kinds of a given status, and lists the features that apply to a definition. The classifying
 * methods read the current row, so the object must stand on the right definition first.
 * GetListaIDCechDok takes the definition's id instead and works through the shared cached queries.
 */
#include "tables/generated/shared.h"

#include "database/FibToFDExtender.h"
#include "database/vhFields.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/sales-goods-warehouse.h"

#include <algorithm>

bool TQDEFDOK::RodzajDokJestW(std::initializer_list<int> rodzaje) const
{
    return std::ranges::find(rodzaje, ID_RODZAJDOK->AsInteger()) != rodzaje.end();
}

bool TQDEFDOK::ToDostawcaNabywca() const { return RodzajDokJestW({207, 307, 272, 372}); }
bool TQDEFDOK::ToEksport() const { return RodzajDokJestW({30, 130, 40, 41, 17, 160, 118, 117, 80, 180}); }
bool TQDEFDOK::ToImport_FaImport() const { return RodzajDokJestW({230, 330, 274, 331}); }
bool TQDEFDOK::ToImport_NW() const { return RodzajDokJestW({240, 271, 340, 371}); }
bool TQDEFDOK::ToImport() const { return ToImport_FaImport() || ToImport_NW() || ToDostawcaNabywca(); }

void TQDEFDOK::WybierzStatus(biblStr::TStatusDokKKH Status)
{
    SetSqlWhereUser(QStringLiteral("AktywnyKH=1 and ID_RodzajDOK=") + biblStr::RodzajDokStatusId(Status));
}

void TQDEFDOK::WybierzStatusKKH(biblStr::TStatusDokKKH Status)
{
    // No operator stands after the column name, so RodzajDokStatusWarunek has to supply the
    // operator together with the values.
    SetSqlWhereUser(QStringLiteral("AktywnyKH=1 and ID_SPISDOK") + biblStr::RodzajDokStatusWarunek(Status));
}

std::unique_ptr<Global::TIntList> TQDEFDOK::GetListaIDCechDok(int aId_DefDok, int aDotyczy)
{
    if (!Active())
        vhOpen(QString());
    // Scope 3 reads the header switch; every other scope reads the one for positions.
    const QString przelacznik =
        aDotyczy == 3 ? QStringLiteral("CECHYDOKLISTANAGL") : QStringLiteral("CECHYDOKLISTAPOZ");
    // The switch decides the source: set, only features assigned to this definition count; not
    // set, all features of the scope do.
    const bool wlasneCechy = FibToFDExtender::AsBoolean(*GetQDEFDOK(0)->vhLookup(aId_DefDok, przelacznik));
    auto lista = std::make_unique<Global::TIntList>();
    // Inactive features are dropped in both branches. The scope test is optional because the
    // second branch starts from a list already filtered by DOTYCZY.
    const auto aktywnaWZakresie = [aDotyczy](int idCechy, bool sprawdzZakres) {
        const TQCECHADOKK* cechy = GetQCECHADOKK(idCechy);
        return (!sprawdzZakres || cechy->DOTYCZY->AsInteger() == aDotyczy) &&
               FibToFDExtender::AsBoolean(*cechy->AKTYWNY);
    };
    if (wlasneCechy) {
        TQWYSTCECHDEFDOK* wystapienia = GetQWYSTCECHDEFDOK(0);
        wystapienia->OpenCached();
        for (bool more = wystapienia->vhFirst(QString()); more; more = wystapienia->vhNext(QString())) {
            if (wystapienia->ID_DEFDOK->AsInteger() != aId_DefDok)
                continue;
            const int idCechy = wystapienia->ID_CECHADOKK->AsInteger();
            if (aktywnaWZakresie(idCechy, true))
                lista->Add(idCechy);
        }
    } else {
        TQCECHADOKK* cechy = GetQCECHADOKK(0);
        const std::unique_ptr<Global::TIntList> wZakresie = cechy->GetFiltrInteger(cechy->DOTYCZY, aDotyczy);
        for (int i = 0; i < wZakresie->Count(); ++i)
            if (aktywnaWZakresie(wZakresie->GetValue(i), false))
                lista->Add(wZakresie->GetValue(i));
    }
    // Both branches collect ids in the order of their source, so the order by LP is set once here.
    // The list may be empty and belongs to the caller.
    GetQCECHADOKK(0)->SortujListePoPolachInt(QStringLiteral("LP"), *lista);
    return lista;
}
