#pragma once

#include "print/dbjobs/PMIBFiltrTable.h"
#include "print/dbjobs/PMJoinMaker.h"

class TJoinMaker;
class TPrintMultiTextObject;
class TfRE_formaBazyProsta;
class TvhQuery;

// The defined print of a list window: its main query's visible columns after "Lp", with a title, a
// footer on every page, an end footer and the closing line of database prints.
class TPMIBFiltrTableDef : public TPMIBFiltrTable {
    Q_OBJECT
public:
    static constexpr int32_t ParamTytul = 10001;
    static constexpr int32_t ParamStopkaNaKoniec = 10002;
    static constexpr int32_t ParamStopkaNaKazdej = 10003;

    using TPMIBFiltrTable::TPMIBFiltrTable;

    void DefinePrint() override;
    bool PrepareData() override;

    TPrintMultiTextObject* NaglPrintTextObject() const { return fNaglPrintTextObject; }
    TPrintMultiTextObject* StopkaPrintTextObject() const { return fStopkaPrintTextObject; }
    TPrintMultiTextObject* StopkaNaKazdejPrintTextObject() const { return fStopkaNaKazdejPrintTextObject; }

private:
    TPrintMultiTextObject* fNaglPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaNaKazdejPrintTextObject = nullptr;
};

// The defined print of a list built by a join tree: any column of the tree after "Lp", first those the
// list shows, with the texts of TPMIBFiltrTableDef.
class TPMJoinMakerDef : public TPMJoinMaker {
    Q_OBJECT
public:
    using TPMJoinMaker::TPMJoinMaker;

    void DefinePrint() override;

    TPrintMultiTextObject* NaglPrintTextObject() const { return fNaglPrintTextObject; }
    TPrintMultiTextObject* StopkaPrintTextObject() const { return fStopkaPrintTextObject; }
    TPrintMultiTextObject* StopkaNaKazdejPrintTextObject() const { return fStopkaNaKazdejPrintTextObject; }

private:
    TPrintMultiTextObject* fNaglPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaPrintTextObject = nullptr;
    TPrintMultiTextObject* fStopkaNaKazdejPrintTextObject = nullptr;
};

// "Wydruki definiowane" of a list window: its defined print, run and freed.
void CreatePMFiltr(TfRE_formaBazyProsta* AWindow);
// "Wydruki definiowane" of a list whose main query the join tree builds.
void CreatePMJoinMakerFiltr(TfRE_formaBazyProsta* AWindow, TJoinMaker* AJoinMaker, TvhQuery* AQueryMain);
// Gives list windows their defined print.
void InstallBrowseDefinedPrint();
// Gives list windows built by a join tree their defined print.
void InstallJoinMakerDefinedPrint();
