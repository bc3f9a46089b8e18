#include "print/dbjobs/PMIBTableDef.h"

#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParam.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_formaBazyProsta.h"

namespace {

TPrintMultiTextObject* TextObject(int32_t aSize, int32_t aParamNo, const QString& aCaption, TPrintParamWindow aPage,
                                  TPrintParamList* aParams, const QString& aText = QString())
{
    auto* object = new TPrintMultiTextObject(paCenter, aSize);
    if (!aText.isEmpty())
        object->AddText(aText, aSize, false);
    object->DefaultPrintParam(aParamNo, aCaption, aParams);
    object->PrintParam()->SetPrintParamOnWindow(aPage);
    return object;
}

} // namespace

void TPMIBFiltrTableDef::DefinePrint()
{
    TPMIBFiltrTable::DefinePrint();
    if (ProgramGroupId == -2)
        AddNaglowek(true, false);
    fNaglPrintTextObject = TextObject(12, ParamTytul, QStringLiteral("Tytuł"), ppwMain, Params(),
                                      QStringLiteral("Wydruk definiowany"));
    AddObjectTop(fNaglPrintTextObject, false);

    SetPrintQuery(QueryMain());
    CreatePrintTable(7);
    PrintTable()->SetSummation(stEveryPage);
    TPrintObjectParam* const tableParams[] = {PrintTable()->PrintParam(), PrintTable()->PrintParamSet()};
    for (TPrintObjectParam* param : tableParams) {
        param->SetPrintParamOnWindow(ppwMain);
        param->SetDrawtLineOnTop(false);
        param->SetDrawtCaptionOnTop(false);
    }
    PrintTable()->AddLpColumn();
    QString order = QStringLiteral("LP");
    const TFields& fields = QueryMain()->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        TField* field = fields[i];
        if (!field->Visible())
            continue;
        AddColumnForField(field, field->FieldName(), field->DisplayLabel());
        order += u';' + field->FieldName();
    }
    PrintTable()->SetColumnOrder(order);

    fStopkaNaKazdejPrintTextObject = TextObject(10, ParamStopkaNaKazdej, QStringLiteral("Stopka na każdej stronie"),
                                                ppwOptions, Params());
    AddObjectBottom(fStopkaNaKazdejPrintTextObject, true);
    fStopkaPrintTextObject = TextObject(10, ParamStopkaNaKoniec, QStringLiteral("Stopka na koniec wydruku"),
                                        ppwOptions, Params());
    AddObjectTop(fStopkaPrintTextObject, false);
    AddKoniecWydruku();
}

bool TPMIBFiltrTableDef::PrepareData()
{
    const bool prepared = TPMIBFiltrTable::PrepareData();
    if (prepared)
        FillPrintTable();
    return prepared;
}

void CreatePMFiltr(TfRE_formaBazyProsta* AWindow)
{
    TPMIBFiltrTableDef job(AWindow, -AWindow->WindowId(), QStringLiteral("Wydruki definiowane"), AWindow->QueryMain(),
                           AWindow->GetPrintFiltrObject(), QString());
    job.Execute(false);
}

void InstallBrowseDefinedPrint() { BrowseHooks.DrukDef = CreatePMFiltr; }
