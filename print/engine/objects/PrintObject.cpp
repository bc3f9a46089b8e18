/*
 * Supplies the default behaviour of pieces of a printout, the lists that hold them and a few
 * simple kinds such as rows, rules and blank space. Canvases, parameters and a width are handed to
 * an object first and passed down to its under-objects; height is measured and printing done from
 * that state, so those calls must come earlier. Under-objects are handed out one at a time by an
 * iterator whose position is kept in the object itself. A visibility parameter keeps a list of the
 * objects it drives and copies its flag to them or reads it back.
 */
#include "print/engine/objects/PrintObject.h"

#include "foundation/toolbox/GlobalNumbers.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/settings/PrintParamList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace {

constexpr Global::TColor WhiteColor = 0xFFFFFF;

} // namespace

TPrintObject::TPrintObject() = default;

TPrintObject::~TPrintObject() = default;

bool TPrintObject::GetVisible() { return fVisible; }

void TPrintObject::BeforePrinting()
{
    if (!fListUnderObject)
        return;
    fListUnderObject->BeforePrinting();
}

void TPrintObject::AvailableWidth(TPrintLength aWidth) { fAvailableWidth = aWidth; }

void TPrintObject::CopyFrom(TPrintObject*) {}

void TPrintObject::PrintEdit(TPrintLength, TPrintLength) {}

TPrintLength TPrintObject::Height() { return TPrintLength(); }

TPrintLength TPrintObject::Width() { return fAvailableWidth; }

TPrintLength TPrintObject::AbsoluteHeight() { return Height(); }

void TPrintObject::ClearAfterAction() {}

// Kinds that extend this call it first, so the grey background lies beneath what they draw. In the
// edit state the position passed to PrintEdit is shifted by the left and top margins.
void TPrintObject::Print(TPrintLength X, TPrintLength Y)
{
    if (fGreyBackGround)
        DrawGreyBackGround(X, Y, X + Width(), Y + Height());
    if (fParamList && fParamList->EditState())
        PrintEdit(X + fParamList->MarginesLewyFiz(), Y + fParamList->MarginesGornyFiz());
}

void TPrintObject::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    fPrintCanvas = aPrintCanvas;
    fBuforCanvas = aBuforCanvas;
    if (fListUnderObject)
        fListUnderObject->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintObject::AvailableHeight(TPrintLength aHeight) { fAvailableHeight = aHeight; }

bool TPrintObject::CanDivideOnPage() { return false; }

// An undivided object reports its full height as used, whatever height is available.
bool TPrintObject::ShareRowsOnPages(int32_t, TPrintLength& aUsedHeight, TPrintLength)
{
    aUsedHeight = Height();
    return true;
}

// Unlike the canvas and the parameters, the page and column numbers are not passed on to the
// under-objects.
void TPrintObject::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    fActPageNo = aPageNo;
    fActColumnNo = aColumnNo;
}

TPrintLength TPrintObject::AbsoluteWidth() { return fAvailableWidth; }

bool TPrintObject::VisibleProgramer() { return true; }

int32_t TPrintObject::ColumnCount() { return 1; }

void TPrintObject::SetParams(TPrintParamList* aParamList)
{
    fParamList = aParamList;
    if (fListUnderObject)
        fListUnderObject->SetParams(aParamList);
}

bool TPrintObject::CanWriteToTable() { return false; }

void TPrintObject::WriteToTable(TPrAction) {}

void TPrintObject::DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList)
{
    // The new parameter is read back as the last one in the list, so nothing may be added between
    // these two lines; the cast is unchecked and relies on that.
    aParamList->AddParam(new TPrintObjectParam(aParamNo, aCaption));
    fPrintParam = static_cast<TPrintObjectParam*>(aParamList->LastParam());
    fPrintParam->AddObject(this);
}

// A kind that does not override this has no copy to give, so callers must expect nil.
TPrintObject* TPrintObject::GetCopy() { return nullptr; }

void TPrintObject::SetMaxHeight(TPrintLength) {}

void TPrintObject::SetAvailableWidth(TPrintLength aWidth)
{
    // The object's own virtual hook runs before the under-objects get the same width, so an
    // override may still add under-objects and have them sized here.
    AvailableWidth(aWidth);
    if (!fListUnderObject)
        return;
    for (int i = 0; i < fListUnderObject->Count(); ++i)
        fListUnderObject->Items(i)->SetAvailableWidth(aWidth);
}

void TPrintObject::AddPrintParam(TPrintObjectParam* aParam)
{
    fPrintParam = aParam;
    aParam->AddObject(this);
    // The parameter's current flag overwrites the object's visibility here, whereas
    // DefaultPrintParam only links the two.
    aParam->SetParamToPrintObject(this);
}

void TPrintObject::AddUnderObject(TPrintObject* aObject)
{
    // The list is created on first use, so nil means there are no under-objects. An object added
    // after SetCanvas, SetParams or SetAvailableWidth has missed those values until they are set
    // again.
    if (!fListUnderObject)
        fListUnderObject = std::make_unique<TPrintObjectList>();
    fListUnderObject->Add(aObject);
}

// fContinueGetUnderObject means the item at fIndexUnderObject was already returned and its own
// under-objects come next. With A holding A1, followed by B, successive calls give A, A1, B, then
// nil. A walk dropped halfway resumes from the same place on the next call.
TPrintObject* TPrintObject::GetActUnderObject()
{
    if (!fListUnderObject)
        return nullptr;
    while (fIndexUnderObject < fListUnderObject->Count()) {
        TPrintObject* current = fListUnderObject->Items(fIndexUnderObject);
        if (!fContinueGetUnderObject) {
            fContinueGetUnderObject = true;
            return current;
        }
        if (TPrintObject* deeper = current->GetActUnderObject())
            return deeper;
        ++fIndexUnderObject;
        // The next sibling is returned with the flag still set, so the following call goes into
        // that sibling's under-objects instead of returning it twice.
        if (fIndexUnderObject < fListUnderObject->Count())
            return fListUnderObject->Items(fIndexUnderObject);
    }
    // Resetting before nil lets the next walk start over; nested objects reset the same way when
    // they run out.
    fIndexUnderObject = 0;
    fContinueGetUnderObject = false;
    return nullptr;
}

bool TPrintObject::VisitRemainingUnderObjects(const std::function<bool(TPrintObject*)>& aVisit) const
{
    if (!fListUnderObject)
        return false;
    for (int32_t i = fIndexUnderObject; i < fListUnderObject->Count(); ++i) {
        TPrintObject* o = fListUnderObject->Items(i);
        // Only the item at the current index can have been returned already; its under-objects may
        // still be waiting, so the descent below happens either way. After A and A1 from A, A1, B
        // were returned, only B is visited.
        const bool returned = i == fIndexUnderObject && fContinueGetUnderObject;
        if (!returned && aVisit(o))
            return true;
        if (o->VisitRemainingUnderObjects(aVisit))
            return true;
    }
    return false;
}

QString TPrintObject::ToString()
{
    int status = 0;
    // The demangled name is allocated with malloc, hence the free deleter. If demangling fails,
    // the raw type name is returned.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(*this).name());
}

QString TPrintObject::CurrToPrint(Currency aValue)
{
    return Global::CurrToStrRounded(aValue, 2, QString());
}

void TPrintObject::DrawGreyBackGround(TPrintLength X1, TPrintLength Y1, TPrintLength X2, TPrintLength Y2)
{
    // The grey shade comes from the parameter list, so without one no background is drawn.
    if (!fParamList)
        return;
    fPrintCanvas->SetBrushColor(fParamList->GreyColor());
    FillBackGround(X1, Y1, X2, Y2);
}

void TPrintObject::FillBackGround(TPrintLength X1, TPrintLength Y1, TPrintLength X2, TPrintLength Y2)
{
    // The pen is switched off so that the filled area gets no outline. Afterwards the pen is set
    // to solid and the brush to no fill, whatever they were before, so later shapes are not
    // filled.
    fPrintCanvas->SetPenStyle(Qt::NoPen);
    fPrintCanvas->RectangleBackRound(X1, Y1, X2, Y2);
    fPrintCanvas->SetPenStyle(Qt::SolidLine);
    ResetBrush();
}

void TPrintObject::ResetBrush()
{
    fPrintCanvas->SetBrushColor(WhiteColor);
    fPrintCanvas->SetBrushStyle(Qt::NoBrush);
}

TPrintObjectParam::TPrintObjectParam(int32_t aParamNo, const QString& aCaption)
    : TPrintParam(aParamNo), fCaption(aCaption)
{
    fPrintParamOnWindow = ppwKit;
    fPanelClass = PanelPrintParamHooks.Object;
}

QString TPrintObjectParam::GetString()
{
    return QStringLiteral("VISIBLE:") + (fVisible ? u'1' : u'0');
}

void TPrintObjectParam::SetString(const QString& aValue)
{
    // The prefix "VISIBLE:" takes 8 characters, so the flag sits at index 8 and a shorter text
    // leaves the old value. Only that position is read: "VISIBLE:1^Id_Naglowek:5" gives true, and
    // a character other than 1 there gives false.
    if (aValue.size() <= 8)
        return;
    fVisible = aValue.at(8) == u'1';
}

void TPrintObjectParam::GetParamFromPrintObject(TPrintObject* aPrintObject) { fVisible = aPrintObject->GetVisible(); }

void TPrintObjectParam::SetParamToPrintObject(TPrintObject* aPrintObject) { aPrintObject->SetVisible(fVisible); }

void TPrintObjectParam::GetParamFromObject()
{
    // The first object speaks for the whole group, while SetParamToObjects writes to all of them.
    // With no objects the parameter keeps its value.
    if (!fListenerList.isEmpty())
        GetParamFromPrintObject(fListenerList.first());
}

void TPrintObjectParam::SetParamToObjects()
{
    for (TPrintObject* object : fListenerList)
        SetParamToPrintObject(object);
}

// Sums heights for objects stacked one below another, while Height takes the greatest for objects
// side by side. Visible heights of 5 and 8 give 13 here and 8 there; a hidden object adds to
// neither.
TPrintLength TPrintListMeasures::TotalHeight(const QList<TPrintObject*>& list)
{
    TPrintLength total;
    for (TPrintObject* object : list)
        if (object && object->GetVisible())
            total += object->Height();
    return total;
}

TPrintLength TPrintListMeasures::Height(const QList<TPrintObject*>& list)
{
    TPrintLength highest;
    for (TPrintObject* object : list)
        if (object && object->GetVisible())
            highest = std::max(highest, object->Height());
    return highest;
}

TPrintLength TPrintListMeasures::AbsoluteWidth(const QList<TPrintObject*>& list)
{
    TPrintLength widest;
    for (TPrintObject* object : list)
        if (object && object->GetVisible())
            widest = std::max(widest, object->AbsoluteWidth());
    return widest;
}

TPrintObjectList::~TPrintObjectList() { Clear(); }

// Duplicates are not detected. A list that frees its objects must hold each one once, because
// Clear deletes every entry.
int TPrintObjectList::Add(TPrintObject* aObject)
{
    fItems.append(aObject);
    return int(fItems.size()) - 1;
}

void TPrintObjectList::Delete(int index)
{
    TPrintObject* object = fItems.takeAt(index);
    if (!fDontFreeObjects)
        delete object;
}

void TPrintObjectList::Clear()
{
    // The list is emptied before the objects are deleted, so a destructor that looks at it finds
    // no dying entries.
    const QList<TPrintObject*> items = std::exchange(fItems, {});
    if (!fDontFreeObjects)
        qDeleteAll(items);
}

// Ownership passes to the caller. Nil means the object was not in the list and nothing changed.
TPrintObject* TPrintObjectList::Extract(TPrintObject* aObject)
{
    return fItems.removeOne(aObject) ? aObject : nullptr;
}

void TPrintObjectList::SetAvailableWidth(TPrintLength aWidth)
{
    // The width is remembered but not applied to objects added later.
    fAvailableElemWidth = aWidth;
    for (TPrintObject* object : fItems)
        if (object)
            object->SetAvailableWidth(aWidth);
}

void TPrintObjectList::BeforePrinting()
{
    for (TPrintObject* object : fItems)
        if (object)
            object->BeforePrinting();
}

void TPrintObjectList::ClearAfterAction()
{
    for (TPrintObject* object : fItems)
        if (object)
            object->ClearAfterAction();
}

void TPrintObjectList::AvailableHeight(TPrintLength aHeight)
{
    for (TPrintObject* object : fItems)
        if (object)
            object->AvailableHeight(aHeight);
}

void TPrintObjectList::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    for (TPrintObject* object : fItems)
        if (object)
            object->SetCanvas(aPrintCanvas, aBuforCanvas);
}

void TPrintObjectList::SetPageNo(int32_t aPageNo, int32_t aColumnNo)
{
    for (TPrintObject* object : fItems)
        if (object)
            object->SetPageNo(aPageNo, aColumnNo);
}

void TPrintObjectList::SetParams(TPrintParamList* aParamList)
{
    for (TPrintObject* object : fItems)
        if (object)
            object->SetParams(aParamList);
}

bool TPrintObjectList::CanWriteToTab() const
{
    return std::any_of(fItems.begin(), fItems.end(), [](TPrintObject* o) { return o && o->CanWriteToTable(); });
}

int32_t TPrintObjectList::GetMaxColumnCount() const
{
    // Starting from 1 makes an empty list count as one column.
    int32_t most = 1;
    for (TPrintObject* object : fItems)
        if (object)
            most = std::max(most, object->ColumnCount());
    return most;
}

// Only direct entries that are text objects are changed, not their under-objects.
void TPrintObjectList::SetSize(int32_t aOldSize, int32_t aSize)
{
    for (TPrintObject* object : fItems)
        if (auto* text = dynamic_cast<TPrintTextObject*>(object); text && text->GetSize() == aOldSize)
            text->SetSize(aSize);
}

int TPrintList::Add(TPrintObject* aObject)
{
    fItems.append(aObject);
    return int(fItems.size()) - 1;
}

void TPrintList::SetVisible(bool value)
{
    for (TPrintObject* object : fItems)
        if (object)
            object->SetVisible(value);
}

bool TPrintEndOfPage::ShareRowsOnPages(int32_t, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight)
{
    // Claiming all the available height leaves no room for a following object on this page,
    // although Height itself is zero.
    aUsedHeight = aAvailableHeight;
    return true;
}

void TPrintEndOfPage::Print(TPrintLength, TPrintLength) { fPrintCanvas->VerticalSpace(fMoveHeight); }

TPrintListRow::TPrintListRow() : fPrintObjectList(std::make_unique<TPrintObjectList>()) {}

void TPrintListRow::AvailableWidth(TPrintLength aWidth)
{
    TPrintObject::AvailableWidth(aWidth);
    // Each element is offered the full row width, not a share of it.
    fPrintObjectList->SetAvailableWidth(aWidth);
}

TPrintLength TPrintListRow::Height() { return fPrintObjectList->Height(); }

void TPrintListRow::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    for (int i = 0; i < fPrintObjectList->Count(); ++i) {
        TPrintObject* element = fPrintObjectList->Items(i);
        element->Print(X, Y);
        // The next element starts where this one's Width ends: from X 10, widths 30 and 50 put the
        // elements at 10 and 40.
        X += element->Width();
    }
}

void TPrintListRow::SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas)
{
    fPrintObjectList->SetCanvas(aPrintCanvas, aBuforCanvas);
}

// The height is read from the buffer canvas, so SetCanvas must have run before measuring.
TPrintLength TPrintObjectLine::Height() { return fBuforCanvas->PodajParametr(cpWysokoscZnakuTab); }

void TPrintObjectLine::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    const TPrintLength shift = fBuforCanvas->PodajParametr(cpPrzesuniecieTabWysokosc);
    fPrintCanvas->Line(X, Y + shift, X + fAvailableWidth, Y + shift);
}

TPrintObjectSepare::TPrintObjectSepare(int32_t aLineCount, int32_t aSize) : fLineCount(aLineCount), fSize(aSize) {}

TPrintLength TPrintObjectSepare::Height()
{
    // The font must be set before the character height is read, and it stays set on the buffer
    // canvas afterwards. Three lines of a 4 mm character height give 12 mm.
    fBuforCanvas->ZmienFont(QStringLiteral("Times New Roman"), fSize, 0);
    return fBuforCanvas->PodajParametr(cpWysokoscZnakuTab) * Currency(fLineCount);
}

void TPrintObjectSepare::Print(TPrintLength X, TPrintLength Y)
{
    TPrintObject::Print(X, Y);
    fPrintCanvas->VerticalSpace(Height());
}

void TPrintRectanglePageMargin::Print(TPrintLength, TPrintLength)
{
    if (fParamList->IsTextPrintType())
        return;
    // The frame is inset by 1 mm on the left, top and right and by 4 mm at the bottom: a client
    // page of 190 by 270 puts the right edge at 189 and the bottom at 266.
    fPrintCanvas->Rectangle(fParamList->PrzesuniecieMarginesuPoziomego() + Currency(1),
                            fParamList->PrzesuniecieMarginesuPionowego() + Currency(1),
                            fParamList->ClientPageWidth() - Currency(1), fParamList->ClientPageHeight() - Currency(4));
}
