/*
 * Prints a form's amounts with their formulas as a landscape table, and supplies the cell that
 * sets the names of a broken-down formula beside their amounts. DefinePrint creates the parameter
 * and the table, DefineKits stores further column layouts of that table, and PrepareData fills it
 * from the list of values, so the last two rely on pointers set by the first. The two-column cell
 * pairs its texts by index and needs its canvases, then its width, before it prints.
 */
#include "declarations/job/PMPitList.h"

#include "declarations/forms/PitValues.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/tables/PrintColumn.h"
#include "print/tables/PrintParamTable.h"
#include "print/tables/PrintTable.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Order of the first kit. WARTOSCROZBITA is not named here, which keeps that column out of the
// printout although it is defined and filled.
const QString KolejnoscWzory = QStringLiteral("NR;NAZWA;WZOR;WARTOSC");

// An empty text gives no lines at all, where a plain split would give one empty line. "\r\n"
// stands first in the pattern so that it counts as one break, and blank lines are kept so that
// names and amounts stay paired by line number.
QStringList Linie(const QString& aText)
{
    if (aText.isEmpty())
        return {};
    static const QRegularExpression koniecLinii(QStringLiteral("\r\n|\r|\n"));
    return aText.split(koniecLinii);
}

void Wypelnij(TPrintObjectList& aList, const QStringList& aTexts, int32_t aSize, TPrintAlign aAlign)
{
    for (const QString& text : aTexts)
        aList.Add(new TPrintTextObject(text, aSize, false, aAlign));
}

} // namespace

// Unlike a text passed through Linie, an empty string here still makes one line.
TTwoColPrintObject::TTwoColPrintObject(const QString& AStr1, const QString& AStr2, int32_t aSize, TPrintAlign aAlign1,
                                       TPrintAlign aAlign2)
    : TTwoColPrintObject(QStringList{AStr1}, QStringList{AStr2}, aSize, aAlign1, aAlign2)
{
}

TTwoColPrintObject::TTwoColPrintObject(const QStringList& AStrList1, const QStringList& AStrList2, int32_t aSize,
                                       TPrintAlign aAlign1, TPrintAlign aAlign2)
    : fSize(aSize), fAlign1(aAlign1), fAlign2(aAlign2)
{
    Wypelnij(PrintObjectList1, AStrList1, aSize, aAlign1);
    Wypelnij(PrintObjectList2, AStrList2, aSize, aAlign2);
}

// The right column gets its natural width plus a gap of two spaces and the left one the rest: of
// 100, with amounts 30 wide and a gap of 2, the right takes 32 and the left 68. Print needs the
// fLeftWidth set here.
void TTwoColPrintObject::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    TPrintLength right = PrintObjectList2.AbsoluteWidth();
    if (fBuforCanvas) {
        // The width of the gap depends on the font size, so the size is set before measuring.
        fBuforCanvas->ZmienSize(fSize);
        right += fBuforCanvas->TextWidth(QStringLiteral("  "));
    }
    PrintObjectList2.SetAvailableWidth(right);
    fLeftWidth = aWidth - right;
    PrintObjectList1.SetAvailableWidth(fLeftWidth);
}

TPrintLength TTwoColPrintObject::Height()
{
    return std::max(PrintObjectList1.TotalHeight(), PrintObjectList2.TotalHeight());
}

TPrintLength TTwoColPrintObject::Width() { return fAvailableWidth; }

void TTwoColPrintObject::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    // Runs to the longer list: with three names and two amounts the third name prints alone. Both
    // texts of a row start at the same Y, and the taller one moves the next row down.
    const int rows = std::max(PrintObjectList1.Count(), PrintObjectList2.Count());
    for (int i = 0; i < rows; ++i) {
        TPrintLength height;
        if (i < PrintObjectList1.Count()) {
            TPrintObject* left = PrintObjectList1.Items(i);
            left->Print(X, Y);
            height = left->Height();
        }
        if (i < PrintObjectList2.Count()) {
            TPrintObject* right = PrintObjectList2.Items(i);
            right->Print(X + fLeftWidth, Y);
            height = std::max(height, right->Height());
        }
        Y += height;
    }
}

void TTwoColPrintObject::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    // The base class does not know the two lists, so the canvases are passed on to them
    // separately.
    TPrintObject::SetCanvas(aPrintCanvas, aBuforCanvas);
    PrintObjectList1.SetCanvas(aPrintCanvas, aBuforCanvas);
    PrintObjectList2.SetCanvas(aPrintCanvas, aBuforCanvas);
}

TPrintLength TTwoColPrintObject::AbsoluteWidth()
{
    return PrintObjectList1.AbsoluteWidth() + PrintObjectList2.AbsoluteWidth();
}

// The list is kept as a pointer and read in PrepareData, so it must outlive the last preparation.
TPMPitList::TPMPitList(QObject* aOwner, const QString& aFileName, TPitList* aPitList, const QString& aTitle,
                       int32_t aPrintId)
    : TPrintManager(aOwner, aPrintId, aTitle, aFileName), fPitList(aPitList)
{
}

void TPMPitList::DefinePrint()
{
    // Off by default, so amounts with no formula chosen stay out until it is switched on.
    fPrintEmptyFormula = new TPrintParamBool(ParamDrukujBezWzorow, QStringLiteral("Drukuj pola bez wzorów"), false);
    Params()->AddParam(fPrintEmptyFormula);
    Params()->SetOrientation(poLandscape);
    AddObjectTop(new TPrintTextObject(GetTitle(), 12, true, paCenter), true);
    AddObjectTop(new TPrintObjectSepare(3, 7), true);
    fPrintTable = TPrintTable::CreateMainTable(8, Params()).release();
    AddObjectTop(fPrintTable, false);
    const auto kolumna = [this](TPrintColumn* aColumn, int aMinWidth) { aColumn->SetMinWidth(Currency(aMinWidth)); };
    // PrepareData adds its cells in the order of these definitions, with the value before the
    // formula. The printed order is set apart from it by SetColumnOrder, so a column added or
    // moved here needs the same change there.
    kolumna(fPrintTable->AddTextColumn(QStringLiteral("NR"), QStringLiteral("Nr"), paLeft), 3);
    kolumna(fPrintTable->AddTextColumn(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), paLeft), 20);
    kolumna(fPrintTable->AddCurrColumn(QStringLiteral("WARTOSC"), QStringLiteral("Wartość")), 20);
    kolumna(fPrintTable->AddTextColumn(QStringLiteral("WZOR"), QStringLiteral("Wzór"), paLeft), 90);
    kolumna(fPrintTable->AddTextColumn(QStringLiteral("WARTOSCROZBITA"), QStringLiteral("Wartość rozbita"), paLeft),
            90);
    fPrintTable->SetColumnOrder(KolejnoscWzory);
}

// Sets the table's own parameters to the wanted layout, writes them into a new kit and puts the
// old order and underlining back, so that one kit's layout does not leak into the next.
void TPMPitList::DodajZestaw(int32_t aId, const QString& aName, const QString& aColumnOrder)
{
    auto* tabela = static_cast<TPrintParamTable*>(fPrintTable->PrintParam());
    TPrintParamTableSet* wyglad = fPrintTable->PrintParamSet();
    const QString kolejnosc = tabela->ColumnOrder;
    const TUnderlineType podkreslenie = wyglad->UnderLineRow;
    Params()->SetOrientation(poLandscape);
    tabela->ColumnOrder = aColumnOrder;
    wyglad->UnderLineRow = utAlways;
    tabela->SetIsSaved(true);
    wyglad->SetIsSaved(true);
    // The kit is added before the write, which goes to the last kit.
    Params()->AddKitOfParams(aId, aName);
    Params()->WriteToLastKitOfParams();
    tabela->ColumnOrder = kolejnosc;
    wyglad->UnderLineRow = podkreslenie;
    tabela->SetIsSaved(false);
    wyglad->SetIsSaved(false);
}

void TPMPitList::DefineKits()
{
    // Must come first: the next line renames the active kit, and the added kits continue with ids
    // 2 and 3.
    TPrintManager::DefineKits();
    Params()->GetActKitOfParams()->SetName(QStringLiteral("Wzory"));
    DodajZestaw(2, QStringLiteral("Wartości rozbite"), QStringLiteral("NR;NAZWA;WARTOSC;WARTOSCROZBITA"));
    DodajZestaw(3, QStringLiteral("Wzory i wartości rozbite"), QStringLiteral("NR;NAZWA;WZOR;WARTOSC;WARTOSCROZBITA"));
}

bool TPMPitList::PrepareData()
{
    if (!TPrintManager::PrepareData())
        return false;
    // Without this a second preparation would repeat the rows of the first.
    fPrintTable->ClearData();
    for (int i = 0; i < fPitList->Count(); ++i) {
        auto* kwota = dynamic_cast<TPitValueCurr*>(fPitList->Value(i));
        // Values that are not amounts or may not have a formula are skipped whatever the parameter
        // says. For formula ids 5, 0 and 7 the parameter decides only about the 0.
        if (!kwota || !kwota->AvaibleFormula() || !(fPrintEmptyFormula->Value() || kwota->Id_Wzor > 0))
            continue;
        fPrintTable->NewRow(true, false);
        fPrintTable->AddText(QString::number(kwota->FieldNo()));
        fPrintTable->AddText(kwota->Caption);
        fPrintTable->AddCurr(kwota->Value());
        fPrintTable->AddText(kwota->OpisWzoru());
        fPrintTable->AddCell(new TTwoColPrintObject(Linie(kwota->OpisWzoruRozbityNaz()),
                                                    Linie(kwota->OpisWzoruRozbityKw()), fPrintTable->Size(),
                                                    paLeft, paRight));
    }
    return true;
}
