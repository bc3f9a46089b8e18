/*
 * Builds and runs the user-defined prints of list windows. The Create functions make a job on the
 * stack, copy the list's display texts into it and execute it; the Install functions put them into
 * the browse hooks. Each job's DefinePrint lays out the title, the table and the footers in that
 * order, which is also the order they enter the object list. The plain job prints the visible
 * fields of the window's query, while the join job picks its starting columns from those the tree
 * has already added.
 */
#include "print/dbjobs/PMIBTableDef.h"

#include "controls/grids/KrDBGrid.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "print/engine/objects/PrintMultiTextObject.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParam.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"
#include "windows/browse/BrowseHooks.h"
#include "windows/browse/fRE_formaBazyProsta.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace {

TPrintMultiTextObject* TextObject(int32_t aSize, int32_t aParamNo, const QString& aCaption, TPrintParamWindow aPage,
                                  TPrintParamList* aParams, const QString& aText = QString())
{
    auto* object = new TPrintMultiTextObject(paCenter, aSize);
    // An empty text adds no line, so the two footers start without content, while the title starts
    // with a default.
    if (!aText.isEmpty())
        object->AddText(aText, aSize, false);
    // DefaultPrintParam has to come first, since the next line works on the parameter it sets up.
    object->DefaultPrintParam(aParamNo, aCaption, aParams);
    object->PrintParam()->SetPrintParamOnWindow(aPage);
    return object;
}

// Sums on every page; the table's parameters on the main page, without a line or caption on top.
void SetUpTable(TPrintTable* aTable)
{
    aTable->SetSummation(stEveryPage);
    TPrintObjectParam* const tableParams[] = {aTable->PrintParam(), aTable->PrintParamSet()};
    for (TPrintObjectParam* param : tableParams) {
        param->SetPrintParamOnWindow(ppwMain);
        param->SetDrawtLineOnTop(false);
        param->SetDrawtCaptionOnTop(false);
    }
}

// The columns of the list that show their values through a delegate of their own print the text it shows.
void TekstyKolumnListy(TPMIBTable& aJob, const TfRE_formaBazyProsta& AWindow)
{
    // Without a grid TekstyKolumn stays as it was, and the columns print the fields' display
    // texts.
    const TKrDBGrid* grid = AWindow.DBGrid();
    if (!grid)
        return;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        // The callable stored below may outlive the delegate. QPointer turns null when the
        // delegate is destroyed, and the text then passes through unchanged.
        const QPointer<QStyledItemDelegate> delegat =
            qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForColumn(i));
        if (!delegat)
            continue;
        // The key is upper case because TPMIBTable looks texts up that way. The locale is copied
        // now, so the callable does not need the grid later.
        aJob.TekstyKolumn.insert(grid->Columns(i).FieldName.toUpper(),
                                 [delegat, locale = grid->locale()](const QString& tekst) {
                                     return delegat ? delegat->displayText(tekst, locale) : tekst;
                                 });
    }
}

} // namespace

// Must run before CreatePrintTable, because the header and title take their place by being listed
// first.
void TTekstyWydrukuDef::DodajTytul(TPrintManagerIB& aJob)
{
    if (ProgramGroupId == -2)
        aJob.AddNaglowek(true, false);
    fNaglPrintTextObject = TextObject(12, TPMIBFiltrTableDef::ParamTytul, QStringLiteral("Tytuł"), ppwMain,
                                      aJob.Params(), QStringLiteral("Wydruk definiowany"));
    aJob.AddObjectTop(fNaglPrintTextObject, false);
}

// Must run after the table is listed. The end footer goes into the same top list as the table and
// so follows it, while the page footer goes into the bottom list with the every-page flag set.
void TTekstyWydrukuDef::DodajStopki(TPrintManagerIB& aJob)
{
    fStopkaNaKazdejPrintTextObject = TextObject(10, TPMIBFiltrTableDef::ParamStopkaNaKazdej,
                                                QStringLiteral("Stopka na każdej stronie"), ppwOptions, aJob.Params());
    aJob.AddObjectBottom(fStopkaNaKazdejPrintTextObject, true);
    fStopkaPrintTextObject = TextObject(10, TPMIBFiltrTableDef::ParamStopkaNaKoniec,
                                        QStringLiteral("Stopka na koniec wydruku"), ppwOptions, aJob.Params());
    aJob.AddObjectTop(fStopkaPrintTextObject, false);
    aJob.AddKoniecWydruku();
}

void TPMIBFiltrTableDef::DefinePrint()
{
    TPMIBFiltrTable::DefinePrint();
    DodajTytul(*this);

    // The window's main query replaces the job's own one and remains the window's; the job does
    // not free it.
    SetPrintQuery(QueryMain());
    CreatePrintTable(7);
    SetUpTable(PrintTable());
    PrintTable()->AddLpColumn();
    // The order is a ';' list of column ids. With visible fields KOD and NAZWA and a hidden ID it
    // becomes "LP;KOD;NAZWA".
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

    DodajStopki(*this);
}

bool TPMIBFiltrTableDef::PrepareData()
{
    // The table is filled only when the base preparation succeeds; otherwise the failure goes
    // straight back to the caller.
    const bool prepared = TPMIBFiltrTable::PrepareData();
    if (prepared)
        FillPrintTable();
    return prepared;
}

void TPMJoinMakerDef::DefinePrint()
{
    TPMJoinMaker::DefinePrint();
    DodajTytul(*this);

    // This call also adds the ordinal column and the tree's columns through AddJoinColumns, so
    // unlike the plain job no AddLpColumn follows.
    CreatePrintTable(7);
    SetUpTable(PrintTable());
    // The columns the list shows are chosen first; the rest of the tree waits in the parameter window.
    QString order = QStringLiteral("LP");
    const TFields& fields = QueryMain()->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        if (!fields[i]->Visible())
            continue;
        // Ids may carry a table prefix, so the comparison uses the part after the dot and ignores
        // case. A list field LP picks "T.LP" but not the ordinal column, which IsLpColumn rules
        // out. There is no break, so every column with a matching name is taken.
        for (int32_t c = 0; c < PrintTable()->ListaKolumn()->Count(); ++c) {
            TPrintColumn* column = PrintTable()->ListaKolumn()->Items(c);
            if (!PrintTable()->IsLpColumn(column)
                && FieldNameOfColumn(column->ConstColumnName()).compare(fields[i]->FieldName(), Qt::CaseInsensitive) == 0)
                order += u';' + column->ConstColumnName();
        }
    }
    PrintTable()->SetColumnOrder(order);

    DodajStopki(*this);
}

void CreatePMFiltr(TfRE_formaBazyProsta* AWindow)
{
    // The print id is the negated window id: window 120 prints under -120. The job is a local
    // object, so it is destroyed on return from Execute.
    TPMIBFiltrTableDef job(AWindow, -AWindow->WindowId(), QStringLiteral("Wydruki definiowane"), AWindow->QueryMain(),
                           AWindow->GetPrintFiltrObject(), QString());
    TekstyKolumnListy(job, *AWindow);
    job.Execute(false);
}

void CreatePMJoinMakerFiltr(TfRE_formaBazyProsta* AWindow, TJoinMaker* AJoinMaker, TvhQuery* AQueryMain)
{
    // The query comes from the caller instead of from the window; the texts are still taken from
    // the window's grid, and before Execute, which uses them.
    TPMJoinMakerDef job(AWindow, -AWindow->WindowId(), QStringLiteral("Wydruki definiowane"), AQueryMain, AJoinMaker,
                        AWindow->GetPrintFiltrObject(), QString());
    TekstyKolumnListy(job, *AWindow);
    job.Execute(false);
}

// Must run before a list window calls the hook; the assignment replaces whatever the hook held.
void InstallBrowseDefinedPrint() { BrowseHooks.DrukDef = CreatePMFiltr; }

void InstallJoinMakerDefinedPrint() { BrowseHooks.DrukDefJoinMaker = CreatePMJoinMakerFiltr; }
