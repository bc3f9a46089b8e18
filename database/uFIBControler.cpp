/*
 * Collects how often and how long database operations ran, split by kind and by plain or prepare.
 * The kind is not a parameter of Dodaj: it comes from the two globals below, which must be set
 * before the call that books the time. Two private selectors map a kind to its counter and its
 * duration, and both writing and reading go through them. The rest turns the figures into report
 * text and sorts the entries.
 */
#include "database/uFIBControler.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"

TypOperacji CurrentOperationType = toInne;
bool CurrentOperationPrepare = false;
TStringList* OperationStats = nullptr;

namespace {

// Signed overflow is undefined in C++, so the builtin detects it: 2147483647 + 1 raises EOverflow
// and gives no wrapped sum.
int32_t CheckedAdd(int32_t a, int32_t b)
{
    int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw EOverflow(QStringLiteral("Integer overflow"));
    return sum;
}

} // namespace

// The members already hold their zero defaults here, so the first amount is simply added under the
// kind current at construction.
TDataIlosc::TDataIlosc(int32_t aIlosc, TDateTime aTime) { Dodaj(aIlosc, aTime); }

// Returns a reference so that Dodaj can write through it. The cases must match those of Time, or a
// count and its duration would land under different kinds.
int32_t& TDataIlosc::Ilosc(TypOperacji aType, bool aPrepare)
{
    switch (aType) {
    case toOpen:
        return aPrepare ? IloscPrepareOpen : IloscOpen;
    case toPost:
        return aPrepare ? IloscPreparePOST : IloscPOST;
    case toLockRow:
        return aPrepare ? IloscPrepareLockRow : IloscLockRow;
    default:
        return aPrepare ? IloscPrepareInne : IloscInne;
    }
}

TDateTime& TDataIlosc::Time(TypOperacji aType, bool aPrepare)
{
    switch (aType) {
    case toOpen:
        return aPrepare ? TimePrepareOpen : TimeOpen;
    case toPost:
        return aPrepare ? TimePreparePost : TimePost;
    case toLockRow:
        return aPrepare ? TimePrepareLockRow : TimeLockRow;
    default:
        return aPrepare ? TimePrepareInne : TimeInne;
    }
}

void TDataIlosc::Dodaj(int32_t aIlosc, TDateTime aTime)
{
    int32_t& count = Ilosc(CurrentOperationType, CurrentOperationPrepare);
    // The checked sum comes before the time is touched, so an overflow leaves both the count and
    // the duration as they were.
    count = CheckedAdd(count, aIlosc);
    TDateTime& time = Time(CurrentOperationType, CurrentOperationPrepare);
    time = TDateTime(time.Value() + aTime.Value());
}

int32_t TDataIlosc::GetIlosc(TypOperacji aType, bool aPrepare) const
{
    // The selector is shared with Dodaj; reading through it changes nothing.
    return const_cast<TDataIlosc*>(this)->Ilosc(aType, aPrepare);
}

TDateTime TDataIlosc::GetTime(TypOperacji aType, bool aPrepare) const
{
    return const_cast<TDataIlosc*>(this)->Time(aType, aPrepare);
}

int32_t TDataIlosc::GetAllIlosc() const
{
    int32_t sum = 0;
    // Eight counts that each fit can still overflow together, so the total is checked at every
    // step too.
    for (const int32_t count : {IloscOpen, IloscPOST, IloscLockRow, IloscInne, IloscPrepareOpen, IloscPreparePOST,
                                IloscPrepareLockRow, IloscPrepareInne})
        sum = CheckedAdd(sum, count);
    return sum;
}

QString TDataIlosc::GetAllText() const
{
    QStringList parts;
    for (const bool prepare : {false, true}) {
        // Gives 16 fields: two passes of four kinds, each a count and a duration. The order is
        // fixed by this list and differs from the enum's.
        for (const TypOperacji kind : {toOpen, toPost, toLockRow, toInne}) {
            parts << QString::number(GetIlosc(kind, prepare));
            parts << DurationText(GetTime(kind, prepare));
        }
    }
    return parts.join(u'\t');
}

QString ZeroPad(uint16_t value, int width) { return QString::number(value).rightJustified(width, u'0'); }

// Once a larger unit is shown, the smaller ones are padded and shown even when zero: 1 h 0 min 5 s
// 4 ms gives "01 g 00 m 05,004 s.", and a zero duration gives "0,000 s.".
QString DurationText(TDateTime duration)
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int msecs = 0;
    duration.DecodeTime(hours, minutes, seconds, msecs);
    const auto word = [](int value) { return static_cast<uint16_t>(value); };
    QString text;
    if (hours != 0)
        text += ZeroPad(word(hours), 2) + QStringLiteral(" g ");
    if (minutes != 0 || hours != 0)
        text += (hours != 0 ? ZeroPad(word(minutes), 2) : QString::number(minutes)) + QStringLiteral(" m ");
    text += (minutes != 0 || hours != 0) ? ZeroPad(word(seconds), 2) : QString::number(seconds);
    text += u',' + ZeroPad(word(msecs), 3) + QStringLiteral(" s.");
    return text;
}

// Every entry's object must be a TDataIlosc, as the cast does not check. The inner loop starts at
// 0 on purpose: each pass inserts entry i into the ordered part before it. Totals 1, 3, 2 become
// 3, 1, 2 at i = 1 and 3, 2, 1 at i = 2.
void SortByAllIlosc(TStringList& list)
{
    const auto total = [&list](int index) {
        return static_cast<const TDataIlosc*>(list.Objects(index))->GetAllIlosc();
    };
    for (int i = 0; i < list.Count(); ++i)
        for (int j = 0; j < list.Count(); ++j)
            if (total(j) < total(i))
                list.Exchange(i, j);
}
