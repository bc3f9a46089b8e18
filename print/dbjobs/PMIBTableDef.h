#pragma once

#include "print/dbjobs/PMIBFiltrTable.h"
#include "print/dbjobs/PMJoinMaker.h"

class TJoinMaker;
class TPrintMultiTextObject;
class TfRE_formaBazyProsta;
class TvhQuery;

// The texts a defined print puts around its table: the title before it, the footer on every page and the end
// footer after it.
class TTekstyWydrukuDef {
public:
    TPrintMultiTextObject* NaglPrintTextObject() const { return fNaglPrintTextObject; }
    TPrintMultiTextObject* StopkaPrintTextObject() const { return fStopkaPrintTextObject; }
    TPrintMultiTextObject* StopkaNaKazdejPrintTextObject() const { return fStopkaNaKazdejPrintTextObject; }

protected:
    // Before the table: the report header in programs of kind -2, then the title.
    void DodajTytul(TPrintManagerIB& aJob);
    // After the table: the footer on every page, the end footer and the closing line of database prints.
    void DodajStopki(TPrintManagerIB& aJob);

private:
    TPrintMultiTextObject* fNaglPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaNaKazdejPrintTextObject = nullptr;
};

// The defined print of a list window: its main query's visible columns after "Lp", with a title, a
// footer on every page, an end footer and the closing line of database prints.
class TPMIBFiltrTableDef : public TPMIBFiltrTable, public TTekstyWydrukuDef {
    Q_OBJECT
public:
    static constexpr int32_t ParamTytul = 10001;
    static constexpr int32_t ParamStopkaNaKoniec = 10002;
    static constexpr int32_t ParamStopkaNaKazdej = 10003;

    using TPMIBFiltrTable::TPMIBFiltrTable;

    void DefinePrint() override;
    bool PrepareData() override;
};

// The defined print of a list built by a join tree: any column of the tree after "Lp", first those the
// list shows, with the texts of TPMIBFiltrTableDef.
class TPMJoinMakerDef : public TPMJoinMaker, public TTekstyWydrukuDef {
    Q_OBJECT
public:
    using TPMJoinMaker::TPMJoinMaker;

    void DefinePrint() override;
};

// "Wydruki definiowane" of a list window: its defined print, run and freed.
void CreatePMFiltr(TfRE_formaBazyProsta* AWindow);
// "Wydruki definiowane" of a list whose main query the join tree builds.
void CreatePMJoinMakerFiltr(TfRE_formaBazyProsta* AWindow, TJoinMaker* AJoinMaker, TvhQuery* AQueryMain);
// Gives list windows their defined print.
void InstallBrowseDefinedPrint();
// Gives list windows built by a join tree their defined print.
void InstallJoinMakerDefinedPrint();
