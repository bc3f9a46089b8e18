/*
 * Records on each setting whether it is unchanged, new, changed or deleted, so that a saver can
 * tell what to store. The setters of names, sizes and codes compare first and reach MarkChanged
 * only on a real difference, while the list hands out ids and sets the new and deleted states.
 * Constructors fill items through the same setters and then put the state back to spsNorm. Printer
 * codes sit in slots counted from 1, can be turned into one line of text and back, and are looked
 * up when a CPI is chosen.
 */
#include "print/engine/settings/SaveParam.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalText.h"
#include "platform/rtl/Exception.h"
#include "print/engine/DecimalInteger.h"

namespace {

constexpr int32_t FirstUserId = 10001;
// Id 10000 falls between the two ranges: SetID does not count it as predefined, and AddNew never
// gives it out.
constexpr int32_t FirstUserRange = 10000;

} // namespace

TSaveParam::TSaveParam(int32_t aID) { SetID(aID); }

void TSaveParam::SetName(const QString& value)
{
    if (value == fName)
        return;
    fName = value;
    MarkChanged();
}

void TSaveParam::SetID(int32_t value)
{
    fID = value;
    fPredefined = value < FirstUserRange;
}

void TSaveParam::MarkChanged()
{
    if (fState != spsNew)
        fState = spsChanged;
}

int TSaveParamList::Add(TSaveParam* Item) { return TlistObject::Add(Item); }

int32_t TSaveParamList::AddNew(TSaveParam* Item)
{
    // Worked out before the item joins the list, so the id it arrives with has no influence. Items
    // marked deleted still count: ids 3, 10001 and 10004 give 10005, even when 10004 is deleted.
    int32_t next = FirstUserId;
    for (int i = 0; i < Count(); ++i)
        next = std::max(next, GetParamFromIndex(i)->ID() + 1);
    TlistObject::Add(Item);
    fChanged = true;
    Item->SetID(next);
    Item->SetState(spsNew);
    return next;
}

void TSaveParamList::Delete(int32_t aID)
{
    for (int i = 0; i < Count(); ++i) {
        TSaveParam* item = GetParamFromIndex(i);
        if (item->ID() != aID)
            continue;
        // A new item has no stored copy to remove, so it can go at once. An unknown id changes
        // nothing, not even fChanged.
        if (item->State() == spsNew)
            MyDelete(i);
        else
            item->SetState(spsDeleted);
        fChanged = true;
        return;
    }
}

TSaveParam* TSaveParamList::GetParam(int32_t aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetParamFromIndex(i)->ID() == aID)
            return GetParamFromIndex(i);
    return nullptr;
}

TSaveParam* TSaveParamList::GetParamFromIndex(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        return nullptr;
    return static_cast<TSaveParam*>(Items(aIndex));
}

TSaveParam* TSaveParamList::LastParam() const { return GetParamFromIndex(Count() - 1); }

bool TSaveParamList::NameAlreadyExists(const QString& aName, int32_t aID) const
{
    return IndexOfNameAlreadyExists(aName, aID) != -1;
}

int TSaveParamList::IndexOfNameAlreadyExists(const QString& aName, int32_t aID) const
{
    for (int i = 0; i < Count(); ++i) {
        const TSaveParam* item = GetParamFromIndex(i);
        if (item->ID() != aID && !item->Deleted() && Global::SameTextAnsi(item->Name(), aName))
            return i;
    }
    return -1;
}

bool TSaveParamList::Changed() const
{
    // Looks at states only: adding an item and then deleting it while still new leaves this false,
    // though ListChanged stays true.
    for (int i = 0; i < Count(); ++i)
        if (GetParamFromIndex(i)->State() != spsNorm)
            return true;
    return false;
}

TTxtPaperSize::TTxtPaperSize(int32_t aID, const QString& aName, TPrintLength aWidth, TPrintLength aHeight)
    : TSaveParam(aID), fWidth(aWidth), fHeight(aHeight)
{
    SetName(aName);
    // SetName has just marked the item changed; without this reset a freshly built size would look
    // as if it needed writing.
    SetState(spsNorm);
}

void TTxtPaperSize::SetWidth(TPrintLength value)
{
    if (value == fWidth)
        return;
    fWidth = value;
    MarkChanged();
}

void TTxtPaperSize::SetHeight(TPrintLength value)
{
    if (value == fHeight)
        return;
    fHeight = value;
    MarkChanged();
}

TTxtCodePrinter::TTxtCodePrinter(int32_t aID, const QString& aName) : TSaveParam(aID)
{
    SetName(aName);
    SetState(spsNorm);
}

void TTxtCodePrinter::CheckIndex(int index)
{
    // Must run before the cast to size_t: index 0 would otherwise become a huge offset into an
    // array that operator[] does not check.
    if (index < 1 || index > MaxCode)
        throw ERangeError(QStringLiteral("Kod drukarki poza zakresem 1..40: %1").arg(index));
}

const QString& TTxtCodePrinter::LPI(int index) const
{
    CheckIndex(index);
    return fLPI[size_t(index - 1)];
}

const QString& TTxtCodePrinter::CPI(int index) const
{
    CheckIndex(index);
    return fCPI[size_t(index - 1)];
}

void TTxtCodePrinter::SetLPI(int aLPI, const QString& aCode)
{
    CheckIndex(aLPI);
    SetCode(fLPI[size_t(aLPI - 1)], aCode);
}

void TTxtCodePrinter::SetCPI(int aCPI, const QString& aCode)
{
    CheckIndex(aCPI);
    SetCode(fCPI[size_t(aCPI - 1)], aCode);
}

void TTxtCodePrinter::SetCode(QString& field, const QString& value)
{
    if (value == field)
        return;
    field = value;
    MarkChanged();
}

QString TTxtCodePrinter::ToMemo(const TArrayCode& codes)
{
    // Empty slots are left out and the number keeps each code's place: "#18" in slot 10 and "#15"
    // in slot 12 give "10:#18;12:#15".
    QStringList items;
    for (int n = 1; n <= MaxCode; ++n)
        if (!codes[size_t(n - 1)].isEmpty())
            items << QString::number(n) + u':' + codes[size_t(n - 1)];
    return items.join(u';');
}

void TTxtCodePrinter::FromMemo(const QString& text, TArrayCode& codes)
{
    // Fills the slots directly, so the state does not change. Slots the text does not name keep
    // their codes, and entries without a number from 1 to 40 are skipped.
    const int count = Global::GetIloscPol(text, u';');
    for (int i = 1; i <= count; ++i) {
        const QString item = Global::GetNazwaPola(text, i, u';');
        int32_t n = 0;
        if (TryDecimalInteger(Global::GetNazwaPola(item, 1, u':'), n) && n >= 1 && n <= MaxCode)
            codes[size_t(n - 1)] = Global::GetNazwaPola(item, 2, u':');
    }
}

int32_t TTxtCodePrinter::GetCPIForSize(int32_t aSize)
{
    // The limits are inclusive and tested in rising order: size 8 gives 17, size 10 gives 12, and
    // 19 or more gives 5.
    if (aSize <= 6)
        return 20;
    if (aSize <= 8)
        return 17;
    if (aSize <= 9)
        return 15;
    if (aSize <= 11)
        return 12;
    if (aSize <= 18)
        return 10;
    return 5;
}

int32_t TTxtCodePrinter::GetNearestCPI(int32_t aCPI) const
{
    if (aCPI == 10)
        return 10;
    // Also the range check: CPI raises ERangeError outside 1..40, which lets the loop below index
    // the array directly.
    if (!CPI(aCPI).isEmpty())
        return aCPI;
    if (aCPI < 10)
        return aCPI == 5 && !fWideOn.isEmpty() ? 5 : 10;
    // Steps down to the closest denser-than-10 code, or 10 itself: for 17 with only 12 and 15 set
    // the result is 15. With none set, 17 comes back.
    for (int n = aCPI - 1; n >= 10; --n)
        if (!fCPI[size_t(n - 1)].isEmpty())
            return n;
    return aCPI;
}
