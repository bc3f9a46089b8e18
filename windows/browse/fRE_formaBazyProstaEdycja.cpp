#include "windows/browse/fRE_formaBazyProsta.h"

#include "controls/grids/DataSetTableModel.h"
#include "database/vhQuery.h"
#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "windows/browse/ListaDM.h"
#include "windows/edit/DmEdycjaV2.h"
#include "windows/edit/REDmEdycja.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

void TfRE_formaBazyProsta::TimerShowMdiChildTimer()
{
    FTimerShowMdiChild->stop();
    PokazOknoEdMDI(-1);
}

void TfRE_formaBazyProsta::InitEditDM()
{
    if (!DMedycjaClass)
        return;
    if (!GetOknaEdModalne()) {
        if (ZnajdzDMDlaWiersza(FKlEd, false))
            return;
        std::unique_ptr<QObject> module = DMedycjaClass();
        if (auto* v2 = qobject_cast<TDmEdycjaV2*>(module.get()))
            v2->IsMdi = true;
        else if (auto* v1 = qobject_cast<TREDmEdycja*>(module.get()))
            v1->IsMdi = true;
        else
            throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
        FListaDMV2->Add(std::move(module));
        SetProperDataModule(FListaDMV2->Count() - 1);
        return;
    }
    if (FEditModule)
        return;
    FEditModule = DMedycjaClass();
    FDmEdycjaV2 = qobject_cast<TDmEdycjaV2*>(FEditModule.get());
    FDMedycja = qobject_cast<TREDmEdycja*>(FEditModule.get());
    if (FDmEdycjaV2 == nullptr && FDMedycja == nullptr) {
        FEditModule.reset();
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    }
}

namespace {

template <class T>
void UtworzModul(QObject* AOwner, const TfRE_formaBazyProsta::TDMedycjaClass& AClass, T*& Reference)
{
    Reference = nullptr;
    std::unique_ptr<QObject> module = AClass();
    auto* typed = qobject_cast<T*>(module.get());
    if (typed == nullptr)
        throw Exception(QStringLiteral("Nieznana klasa modułu edycji okna."));
    module.release()->setParent(AOwner);
    Reference = typed;
}

} // namespace

void TfRE_formaBazyProsta::CreateDM(const TDMedycjaClass& InstanceClass, TREDmEdycja*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

void TfRE_formaBazyProsta::CreateDMv2(const TDMedycjaClass& InstanceClass, TDmEdycjaV2*& Reference)
{
    UtworzModul(this, InstanceClass, Reference);
}

void TfRE_formaBazyProsta::CreateListaDM()
{
    if (FListaDMV2)
        return;
    FListaDMV2 = std::make_unique<TListaDM>();
    // The kind of the modules is known from the first one made; a probe module would open queries.
    FListaDMV2->SetId64(fID64);
}

bool TfRE_formaBazyProsta::ZnajdzDMDlaWiersza(Global::Tklawisz Key, bool NoFallback)
{
    if (GetOknaEdModalne())
        return false;
    CreateListaDM();
    const int64_t id = AktId();
    const auto id32 = static_cast<int32_t>(id);
    int index = -1;
    if (Key != Global::F0) {
        if (Key != Global::F3)
            index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetIndexByIdWew(-2, -2);
    } else {
        index = FListaDMV2->GetIndexByIdWew(id32, id);
        if (index < 0 && !NoFallback)
            index = FListaDMV2->GetLastGreaterIndexByIdWew(-2, -2);
    }
    if (index < 0)
        return false;
    SetProperDataModule(index);
    return true;
}

void TfRE_formaBazyProsta::SetProperDataModule(int AIndex)
{
    FListaDMV2->SetProperDataModule(AIndex, FDMedycja, FDmEdycjaV2);
    FListaDMV2->SetIsDmV2(FDmEdycjaV2 != nullptr);
}

bool TfRE_formaBazyProsta::PokazOtwarteOknoEd(Global::Tklawisz Key)
{
    if (GetOknaEdModalne())
        return false;
    if ((Key == Global::F2 || Key == Global::F5 || Key == Global::F8) && JestAktualnyWiersz()
        && ZnajdzDMDlaWiersza(Global::F0, true)) {
        ShowMdiEdWindow();
        return true;
    }
    return PozwolKolejneOknoEd(Key);
}

bool TfRE_formaBazyProsta::PozwolKolejneOknoEd(Global::Tklawisz) { return false; }

void TfRE_formaBazyProsta::ShowMdiEdWindow()
{
    if (GetOknaEdModalne())
        return;
    if (FDmEdycjaV2 != nullptr)
        FDmEdycjaV2->ShowMdiWindow();
    else if (FDMedycja != nullptr && FDMedycja->IsMdi)
        FDMedycja->ShowMdiWindow();
}

void TfRE_formaBazyProsta::PokazOknoEdMDI(int AIndex)
{
    if (GetOknaEdModalne())
        return;
    if (AIndex == -1) {
        if (ZnajdzDMDlaWiersza(Global::F0, false))
            ShowMdiEdWindow();
        return;
    }
    if (AIndex < 0 || AIndex >= FListaDMV2->Count())
        return;
    SetProperDataModule(AIndex);
    ShowMdiEdWindow();
}

int TfRE_formaBazyProsta::LiczbaOtwartychOkienEd() const
{
    if (!FListaDMV2)
        return 0;
    int count = 0;
    for (int i = 0; i < FListaDMV2->Count(); ++i)
        if (FListaDMV2->IdWewGreater(i, -2, -2))
            ++count;
    return count;
}

void TfRE_formaBazyProsta::OdswiezMenuOkienEd()
{
    FPM_ShowEdWindows->clear();
    if (!FListaDMV2)
        return;
    for (int i = FListaDMV2->Count() - 1; i >= 0; --i) {
        QString caption;
        if (FListaDMV2->IdWewEqueel(i, -1, -1))
            caption = QStringLiteral("Dodaj    (F3) ");
        else if (FListaDMV2->IdWewGreater(i, -2, -2))
            caption = FListaDMV2->GetKlEd(i) == Global::F2 ? QStringLiteral("Pokaż    (F2) ")
                                                           : QStringLiteral("Popraw (F5) ");
        else
            continue;
        QAction* item = FPM_ShowEdWindows->addAction(caption + QStringLiteral(": ")
                                                     + FListaDMV2->GetNameShowEdWindowOpen(i));
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { PokazOknoEdMDI(i); });
    }
}

bool TfRE_formaBazyProsta::OdswiezaPrzyZamknieciu() const
{
    return !GetOknaEdModalne() && FDmEdycjaV2 == nullptr && FDMedycja != nullptr
           && FDMedycja->IsOnCloseMDIImplemended();
}

void TfRE_formaBazyProsta::ZwolnijDM()
{
    if (!FListaDMV2)
        return;
    QObject* current = FDmEdycjaV2 != nullptr ? static_cast<QObject*>(FDmEdycjaV2) : FDMedycja;
    const int index = FListaDMV2->IndexOf(current);
    if (index >= 0)
        FListaDMV2->Zwolnij(index);
    AW_ShowEdWindow->setEnabled(LiczbaOtwartychOkienEd() > 0);
}

void TfRE_formaBazyProsta::PrzedObsKl(Global::Tklawisz Key)
{
    if (Key == Global::F8)
        PrintRBReportsF3F5F8(Key);
    if (!OdswiezaPrzyZamknieciu())
        return;
    TREDmEdycja* module = FDMedycja;
    const Global::Tklawisz key = FKlEd;
    // The list that bound the module hears of the closing, whichever module is current by then.
    module->OnCloseWhenIfMDI_ReFormaBazyProsta = [this, module, key](bool& AResult, int32_t AID) {
        SetProperDataModule(FListaDMV2->IndexOf(module));
        FKlEd = key;
        CloseWhenIfMDI(AResult, AID);
    };
}

void TfRE_formaBazyProsta::PoEdycji(Global::Tklawisz Key)
{
    if (Key == Global::F3 || Key == Global::F5)
        PrintRBReportsF3F5F8(Key);
}

bool TfRE_formaBazyProsta::ObsKlModulu(Global::Tklawisz Key, int64_t& Id)
{
    const auto wasko = [](int64_t id) {
        if (id < INT32_MIN || id > INT32_MAX)
            throw Exception(QStringLiteral("Identyfikator wiersza poza zakresem: ") + QString::number(id));
        return static_cast<int32_t>(id);
    };
    if (FDmEdycjaV2 != nullptr) {
        // A version 2 module takes 32-bit ids: a 64-bit list passes those that fit.
        int32_t id32 = wasko(Id);
        FDmEdycjaV2->SetNoAbortInObsKl(true);
        const bool changed = FDmEdycjaV2->ObsKl(Key, id32, FDodFunkcjaEd);
        Id = id32;
        return changed;
    }
    if (FDMedycja == nullptr)
        return false;
    if (fID64)
        return FDMedycja->ObsKl64(Key, Id);
    int32_t id32 = wasko(Id);
    const bool changed = FDMedycja->ObsKl(Key, id32);
    Id = id32;
    return changed;
}

bool TfRE_formaBazyProsta::WywolajEdycje(Global::Tklawisz Key)
{
    if (!GetOknaEdModalne())
        return WywolajEdycjeMdi(Key);
    const auto editing = ValueForScope(FKlEd, Key, Global::F0);
    InitEditDM();
    int64_t id = FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : -1;
    bool changed = false;
    {
        const auto active = ValueForScope(FEditWindowActive, true, false);
        PrzedObsKl(Key);
        changed = ObsKlModulu(Key, id);
    }
    if (changed && Key != Global::F2) {
        OdswiezPoEdycji(Key, id);
        PoEdycji(Key);
        FDataModified = true;
    }
    FLastDodFunkcjaEd = FDodFunkcjaEd;
    return changed;
}

bool TfRE_formaBazyProsta::WywolajEdycjeMdi(Global::Tklawisz Key)
{
    if (PokazOtwarteOknoEd(Key))
        return false;
    // A window that refreshes the list when it closes keeps its module and key until then (CloseWhenIfMDI).
    bool staysBound = false;
    FKlEd = Key;
    const TFinally forget([this, &staysBound] {
        if (!staysBound)
            FKlEd = Global::F0;
    });
    InitEditDM();
    // Freeing the module can fail as well; after a failed edit the edit's error is the one reported.
    const TFinally release([this, &staysBound] {
        if (!staysBound)
            ZwolnijDM();
    });
    const bool counted = Key == Global::F3 || Key == Global::F5;
    if (counted)
        ++LicznikEdycji;
    const TFinally uncount([counted] {
        if (counted)
            --LicznikEdycji;
    });
    int64_t id = FQueryMain->Active() ? FQueryMain->IdValue().toLongLong() : -1;
    bool changed = false;
    {
        const auto active = ValueForScope(FEditWindowActive, true, false);
        PrzedObsKl(Key);
        AW_ShowEdWindow->setEnabled(true);
        changed = ObsKlModulu(Key, id);
    }
    staysBound = OdswiezaPrzyZamknieciu();
    if (changed && Key != Global::F2 && !staysBound) {
        OdswiezPoEdycji(Key, id);
        PoEdycji(Key);
        FDataModified = true;
    }
    FLastDodFunkcjaEd = FDodFunkcjaEd;
    return changed;
}

void TfRE_formaBazyProsta::CloseWhenIfMDI(bool& AResult, int32_t AID)
{
    // Freeing the module can fail as well; after a failed refresh the refresh's error is the one reported.
    const TFinally release([this] {
        ZwolnijDM();
        FKlEd = Global::F0;
    });
    if (AResult && FKlEd != Global::F2) {
        OdswiezPoEdycji(FKlEd, AID);
        PoEdycji(FKlEd);
        FDataModified = true;
    }
    FLastDodFunkcjaEd = FDodFunkcjaEd;
}

void TfRE_formaBazyProsta::OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id)
{
    if (FQueryMain->NullUpdatableQuery())
        FQueryMain->ReQueryNullUpdate(Key, QVariant::fromValue(Id), QString());
    else
        FQueryMain->ReQuery(Key, QVariant::fromValue(Id), QString());
    FModel->Reset();
    LocateNewRow(Key, Id);
    SyncGridRow();
}

void TfRE_formaBazyProsta::LocateNewRow(Global::Tklawisz Key, int64_t Id)
{
    if (Key != Global::F3 || !FQueryMain->Active() || Id <= 0 || FQueryMain->IdValue().toLongLong() == Id)
        return;
    if (!FQueryMain->Locate(FQueryMain->IdColumns(), QVariant::fromValue(Id)))
        Inf(QStringLiteral("Dodany wiersz nie znalazł się w spisie. ^Wiersz nie spełnia warunków wyświetlania "
                           "określonych dla aktualnego spisu."),
            100);
}

void TfRE_formaBazyProsta::WykonajAkcjeEdycji(Global::Tklawisz Key)
{
    if (Key != Global::F3 && !JestAktualnyWiersz())
        return;
    WywolajEdycje(Key);
}
