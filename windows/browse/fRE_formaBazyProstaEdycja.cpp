/*
 * Gives the window its editing interface while FEdycja does most of the work. The actions for F2,
 * F3, F5 and F8 enter through WykonajAkcjeEdycji and are passed on to it. What is done here
 * directly is the creation of the edit data modules, the delayed showing of an edit window and the
 * step that follows an edit.
 */
#include "windows/browse/fRE_formaBazyProsta.h"

#include "platform/rtl/Exception.h"
#include "windows/browse/BrowseEdycja.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"

#include <QTimer>

void TfRE_formaBazyProsta::TimerShowMdiChildTimer()
{
    // A QTimer repeats unless told otherwise, so it is stopped before the window is shown;
    // otherwise it could fire again if showing the window runs an event loop.
    FTimerShowMdiChild->stop();
    PokazOknoEdMDI(-1);
}

void TfRE_formaBazyProsta::InitEditDM() { FEdycja->InitEditDM(); }

namespace {

// Reference is cleared first and set last, so after a failure it is null and never points to a
// destroyed module. The factory's result stays in the unique_ptr until its type is confirmed: a
// null or a module of another class ends in the exception, and the module is destroyed on the way
// out. A module that Reference held before is not deleted here.
template <class T>
void UtworzModul(QObject* AOwner, const TfRE_formaBazyProsta::TDMedycjaClass& AClass, T*& Reference)
{
    Reference = nullptr;
    std::unique_ptr<QObject> module = AClass();
    auto* typed = qobject_cast<T*>(module.get());
    if (typed == nullptr)
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    // From here the window owns the module as its QObject parent and destroys it together with
    // itself.
    module.release()->setParent(AOwner);
    Reference = typed;
}

} // namespace

// Differs from CreateDMv2 only in the class the module must have; a factory making the other kind
// ends in the exception.
void TfRE_formaBazyProsta::CreateDM(const TDMedycjaClass& InstanceClass, TREDmEdycja*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

void TfRE_formaBazyProsta::CreateDMv2(const TDMedycjaClass& InstanceClass, TDmEdycjaV2*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

TREDmEdycja* TfRE_formaBazyProsta::DMedycja() const { return FEdycja->DMedycja(); }

TDmEdycjaV2* TfRE_formaBazyProsta::DmEdycjaV2() const { return FEdycja->DmEdycjaV2(); }

TListaDM* TfRE_formaBazyProsta::ListaDMV2() const { return FEdycja->ListaDMV2(); }

Global::Tklawisz TfRE_formaBazyProsta::KlEd() const { return FEdycja->KlEd(); }

bool TfRE_formaBazyProsta::EditWindowActive() const { return FEdycja->EditWindowActive(); }

bool TfRE_formaBazyProsta::DataModified() const { return FEdycja->DataModified(); }

void TfRE_formaBazyProsta::SetProperDataModule(int AIndex) { FEdycja->SetProperDataModule(AIndex); }

bool TfRE_formaBazyProsta::PokazOtwarteOknoEd(Global::Tklawisz Key) { return FEdycja->PokazOtwarteOknoEd(Key); }

bool TfRE_formaBazyProsta::PozwolKolejneOknoEd(Global::Tklawisz) { return false; }

void TfRE_formaBazyProsta::ShowMdiEdWindow() { FEdycja->ShowMdiEdWindow(); }

void TfRE_formaBazyProsta::PokazOknoEdMDI(int AIndex) { FEdycja->PokazOknoEdMDI(AIndex); }

int TfRE_formaBazyProsta::LiczbaOtwartychOkienEd() const { return FEdycja->LiczbaOtwartychOkienEd(); }

void TfRE_formaBazyProsta::OdswiezMenuOkienEd() { FEdycja->OdswiezMenuOkienEd(); }

void TfRE_formaBazyProsta::PrzedObsKl(Global::Tklawisz Key) { FEdycja->PrzedObsKl(Key); }

// Only adding and amending lead to printing; viewing with F2 and deleting with F8 pass without
// effect.
void TfRE_formaBazyProsta::PoEdycji(Global::Tklawisz Key)
{
    if (Key == Global::F3 || Key == Global::F5)
        PrintRBReportsF3F5F8(Key);
}

bool TfRE_formaBazyProsta::WywolajEdycje(Global::Tklawisz Key) { return FEdycja->WywolajEdycje(Key); }

void TfRE_formaBazyProsta::CloseWhenIfMDI(bool& AResult, int32_t AID) { FEdycja->CloseWhenIfMDI(AResult, AID); }

void TfRE_formaBazyProsta::OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id) { FEdycja->OdswiezPoEdycji(Key, Id); }

void TfRE_formaBazyProsta::LocateNewRow(Global::Tklawisz Key, int64_t Id) { FEdycja->LocateNewRow(Key, Id); }

void TfRE_formaBazyProsta::WykonajAkcjeEdycji(Global::Tklawisz Key) { FEdycja->WykonajAkcjeEdycji(Key); }
