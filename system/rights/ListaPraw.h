#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "foundation/forms/WindowRights.h"

#include <QString>
#include <cstdint>

enum TElPrawType : uint8_t { elpRoot, elpStandard, elpProgram, elpModul, elpTabela };

class TListaPraw;

// One element of the rights tree: a program, module, window, table or action.
class TElPraw : public TObject {
public:
    TElPraw();
    ~TElPraw() override;
    TElPraw(const TElPraw&) = delete;
    TElPraw& operator=(const TElPraw&) = delete;

    bool HasChildren() const;

    int32_t FActionId = 0;
    int32_t FPoziom = 0;
    int32_t FWindowId = 0;
    QString FTable_Name;
    QString FTable_IdColumn;
    QString FTable_DisplayColumns;
    QString FTable_Where;
    QString FDisplayLabel;
    TElPrawType FElType = elpStandard;
    TElPraw* FPrevSibling = nullptr;
    TElPraw* FNextSibling = nullptr;
    TElPraw* FParent = nullptr;
    TListaPraw* FChildren;
    QString FNazwaExe;
    QString FTable_DisplayAllLabel;
    QString FTable_Wybor;
};

// The children of one element; owns them.
class TListaPraw : public Global::TlistObject {
public:
    void AddEl(TElPraw* ElPraw) { Add(ElPraw); }
    // 0-based.
    TElPraw* GetEl(int No) const { return static_cast<TElPraw*>(Items(No)); }

    TElPraw* FParent = nullptr;
};

// The rights tree of the program, built from its indented definition lines.
class TDefPraw {
public:
    TDefPraw();
    ~TDefPraw();
    TDefPraw(const TDefPraw&) = delete;
    TDefPraw& operator=(const TDefPraw&) = delete;

    // A line of an element that is not an action.
    void AddEl(const QString& ciagPrawa);
    // A line of actions: "$$" the four actions 1 to 4, "$" the five actions 1 to 5, else one action.
    void AddEd(const QString& ciagPrawa);
    // The first element in pre-order with both ids; nullptr when none.
    TElPraw* GetElement(int32_t WindowId, int32_t ActionId) const;

    TListaPraw* ListaPraw() const { return FListaPraw; }

private:
    void AddLine(const QString& ciagPrawa, bool AAkcja);

    int32_t FlastPoziom = 0;
    TElPraw* FLastEl = nullptr;
    TListaPraw* FListaPraw;
};

extern TDefPraw* GlobalDefPraw;

// The standard action of an edit key; 0 for any other key.
using WindowRights::IdAkcjiZKlawisza;

// The key of one permission and the answer found for it.
class TPrawoData : public TObject {
public:
    int32_t GetID_O(int Inx) const;
    void SetID_O(int Inx, int32_t Value);
    int32_t GetID_WO(int Inx) const;
    void SetID_WO(int Inx, int32_t Value);
    // The highest level whose object id is not 0; 0 when none is.
    int LastAssigned() const;
    // The firm identifier and the ten ids, and the element when withDef.
    void Assign(const TPrawoData& Source, bool withDef);

    int32_t FID_O1 = 0, FID_O2 = 0, FID_O3 = 0, FID_O4 = 0, FID_O5 = 0;
    int32_t FID_WO1 = 0, FID_WO2 = 0, FID_WO3 = 0, FID_WO4 = 0, FID_WO5 = 0;
    bool FPozwolenie = false;
    TElPraw* FDef = nullptr;
    bool FFirmaLoaded = false;
    QString FFirmaIdent;

private:
    int32_t* O(int Inx);
    int32_t* WO(int Inx);
};

// The current row value of one rights object.
class TstanObjPraw : public TObject {
public:
    int32_t IdO = 0;
    int32_t IdWO = 0;
};

// The current value of every rights object of the run.
class TListaStanowObjPraw : public Global::TlistObject {
public:
    void SetStanObjPraw(int32_t IdO, int32_t IdWO);
    // -1 for an object never set.
    int32_t GetStanObjPraw(int32_t IdO) const;

private:
    TstanObjPraw* Find(int32_t IdO) const;
};
