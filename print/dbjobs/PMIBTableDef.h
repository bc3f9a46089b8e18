#pragma once

#include "print/dbjobs/PMIBFiltrTable.h"

class TPrintMultiTextObject;
class TfRE_formaBazyProsta;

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

// "Wydruki definiowane" of a list window: its defined print, run and freed.
void CreatePMFiltr(TfRE_formaBazyProsta* AWindow);
// Gives list windows their defined print.
void InstallBrowseDefinedPrint();
