#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <cstdint>
#include <memory>

class QObject;
class TDmEdycjaV2;
class TListaDM;
class TREDmEdycja;
class TfRE_formaBazyProsta;

// The edit dispatch of a list window: an edit key goes to the window's edit data module, modal with one
// module for the window's life, or non-modal with a module per open edit window, and a saved change
// re-reads the list standing on the affected row. The window's hooks around it are called as the window
// overrides them.
class TBrowseEdycja {
public:
    explicit TBrowseEdycja(TfRE_formaBazyProsta& AOkno);
    // The modules' queries work in the window's transaction: the modules go before the list of them.
    ~TBrowseEdycja();

    TREDmEdycja* DMedycja() const { return FDMedycja; }
    TDmEdycjaV2* DmEdycjaV2() const { return FDmEdycjaV2; }
    TListaDM* ListaDMV2() const { return FListaDMV2.get(); }
    Global::Tklawisz KlEd() const { return FKlEd; }
    bool EditWindowActive() const { return FEditWindowActive; }
    bool DataModified() const { return FDataModified; }
    void SetDataModified(bool Value) { FDataModified = Value; }

    // With modal edit windows: makes the edit data module once. With non-modal ones: takes the module
    // working on the current row, or an idle one, or makes another.
    void InitEditDM();
    // Runs an edit key through the edit data module; true when the module reports a change.
    bool WywolajEdycje(Global::Tklawisz Key);
    // An action of the window: the edit keys need a row (except add).
    void WykonajAkcjeEdycji(Global::Tklawisz Key);
    // Before the module handles the key: the automatic printing before delete, and a version 1 module whose
    // window refreshes the list when it closes is told to come back here.
    void PrzedObsKl(Global::Tklawisz Key);
    void CloseWhenIfMDI(bool& AResult, int32_t AID);
    void OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id);
    void LocateNewRow(Global::Tklawisz Key, int64_t Id);

    // The non-modal edit windows.
    bool PokazOtwarteOknoEd(Global::Tklawisz Key);
    void ShowMdiEdWindow();
    void SetProperDataModule(int AIndex);
    void PokazOknoEdMDI(int AIndex);
    void OdswiezMenuOkienEd();
    int LiczbaOtwartychOkienEd() const;
    // A newly activated list brings up its edit window after the window's timer.
    void Aktywacja();
    // False, with the notice, while an edit other than show is open; else the show windows are closed.
    bool ZamknijOknaEd();

private:
    void CreateListaDM();
    // Makes the module of the list working on the current row (or, unless NoFallback, a fitting other
    // one) the current one; false when there is none.
    bool ZnajdzDMDlaWiersza(Global::Tklawisz Key, bool NoFallback);
    // The key through the current module; Id is the current row's and receives the module's answer.
    bool ObsKlModulu(Global::Tklawisz Key, int64_t& Id);
    // A version 1 module that refreshes the list itself when its non-modal window closes.
    bool OdswiezaPrzyZamknieciu() const;
    // Marks the current module of the list idle again.
    void ZwolnijDM();
    bool WywolajEdycjeMdi(Global::Tklawisz Key);

    TfRE_formaBazyProsta& FOkno;
    std::unique_ptr<QObject> FEditModule;
    std::unique_ptr<TListaDM> FListaDMV2;
    TREDmEdycja* FDMedycja = nullptr;
    TDmEdycjaV2* FDmEdycjaV2 = nullptr;
    Global::Tklawisz FKlEd = Global::F0;
    bool FEditWindowActive = false;
    bool FDataModified = false;
};
