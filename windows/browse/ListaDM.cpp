/*
 * Handles two kinds of edit modules through one list, finding the kind of each by a cast and
 * passing the call to it. Searches by edited id compare in the list's width, 32 or 64 bits, and an
 * index they return leads to the other calls.
 */
#include "windows/browse/ListaDM.h"

#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"

namespace {

TDmEdycjaV2* V2(QObject* module) { return qobject_cast<TDmEdycjaV2*>(module); }
TREDmEdycja* V1(QObject* module) { return qobject_cast<TREDmEdycja*>(module); }

} // namespace

int TListaDM::IndexOf(const QObject* AModule) const
{
    for (int i = 0; i < Count(); ++i)
        if (Item(i) == AModule)
            return i;
    return -1;
}

int64_t TListaDM::IdWew(int AIndex) const
{
    QObject* module = Item(AIndex);
    if (TDmEdycjaV2* v2 = V2(module))
        return FId64 ? v2->ID_WeEd64 : v2->ID_WeEd;
    // A module that is not V2 must be a TREDmEdycja, as the pointer is used unchecked.
    TREDmEdycja* v1 = V1(module);
    return FId64 ? v1->ID_WeEd64 : v1->ID_WeEd;
}

bool TListaDM::IdWewEqueel(int AIndex, int32_t AValueInteger, int64_t AValueInt64) const
{
    // Only the argument of the list's width counts: a 32-bit list given (5, 900) compares with 5.
    return IdWew(AIndex) == (FId64 ? AValueInt64 : AValueInteger);
}

bool TListaDM::IdWewGreater(int AIndex, int32_t AValueInteger, int64_t AValueInt64) const
{
    return IdWew(AIndex) > (FId64 ? AValueInt64 : AValueInteger);
}

int TListaDM::GetIndexByIdWew(int32_t AValueInteger, int64_t AValueInt64) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (IdWewEqueel(i, AValueInteger, AValueInt64))
            return i;
    return -1;
}

int TListaDM::GetLastGreaterIndexByIdWew(int32_t AValueInteger, int64_t AValueInt64) const
{
    // With edited ids -2, 41, -1, asking for greater than -2 gives index 2, a module that is not
    // idle; greater than 0 gives index 1, a saved row.
    for (int i = Count() - 1; i >= 0; --i)
        if (IdWewGreater(i, AValueInteger, AValueInt64))
            return i;
    return -1;
}

void TListaDM::CloseMdiWindow(int AIndex) const
{
    QObject* module = Item(AIndex);
    if (TDmEdycjaV2* v2 = V2(module))
        v2->CloseMdiWindow();
    else
        V1(module)->CloseMdiWindow();
}

QString TListaDM::GetNameShowEdWindowOpen(int AIndex) const
{
    // Accepts the -1 of a failed search, on which Item would throw.
    if (AIndex < 0 || AIndex >= Count())
        return QString();
    QObject* module = Item(AIndex);
    if (TDmEdycjaV2* v2 = V2(module))
        return v2->GetNameShowEdWindowOpen();
    return V1(module)->GetNameShowEdWindowOpen();
}

Global::Tklawisz TListaDM::GetKlEd(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return Global::F0;
    QObject* module = Item(AIndex);
    if (TDmEdycjaV2* v2 = V2(module))
        return v2->KlEd();
    return V1(module)->Kl();
}

void TListaDM::Zwolnij(int AIndex) const
{
    QObject* module = Item(AIndex);
    if (TDmEdycjaV2* v2 = V2(module)) {
        // Both widths are set so the module reads as idle whichever one the list compares. It
        // stays in the list and keeps its index.
        v2->ID_WeEd = -2;
        v2->ID_WeEd64 = -2;
    } else if (TREDmEdycja* v1 = V1(module)) {
        v1->ID_WeEd = -2;
        v1->ID_WeEd64 = -2;
    }
}

void TListaDM::SetProperDataModule(int AIndex, TREDmEdycja*& ADMedycja, TDmEdycjaV2*& ADmEdycjaV2) const
{
    QObject* module = Item(AIndex);
    // One of the two pointers comes back null, which tells the caller the kind of module.
    ADmEdycjaV2 = V2(module);
    ADMedycja = V1(module);
}
