#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <cstdint>

class TStringList;

// The kind of database operation running now; the operation statistics add each timed call to it.
enum TypOperacji : uint8_t { toInne = 0, toOpen = 1, toPost = 2, toLockRow = 3 };

extern TypOperacji CurrentOperationType;
// Chooses the prepare counters of the statistics.
extern bool CurrentOperationPrepare;
// Named counters (objects: TDataIlosc) for the statistics report; null while statistics are off, which is
// how this program runs.
extern TStringList* OperationStats;

// Marks an operation kind for the life of the object and puts "other" back afterwards, also after a failure.
class TOperationTypeScope {
public:
    explicit TOperationTypeScope(TypOperacji AType) { CurrentOperationType = AType; }
    ~TOperationTypeScope() { CurrentOperationType = toInne; }
    TOperationTypeScope(const TOperationTypeScope&) = delete;
    TOperationTypeScope& operator=(const TOperationTypeScope&) = delete;
};

// Counts and total durations of one named entry, per operation kind, plain and prepare. Counts that would
// overflow raise EOverflow.
class TDataIlosc : public TObject {
public:
    TDataIlosc(int32_t aIlosc, TDateTime aTime);

    // Adds to the kind in CurrentOperationType (the prepare counters when CurrentOperationPrepare is set).
    void Dodaj(int32_t aIlosc, TDateTime aTime);
    int32_t GetIlosc(TypOperacji aType, bool aPrepare) const;
    TDateTime GetTime(TypOperacji aType, bool aPrepare) const;
    int32_t GetAllIlosc() const;
    // Count and duration of every kind, plain kinds first, joined by tabs.
    QString GetAllText() const;

    int32_t IloscOpen = 0;
    TDateTime TimeOpen;
    int32_t IloscPOST = 0;
    TDateTime TimePost;
    int32_t IloscLockRow = 0;
    TDateTime TimeLockRow;
    int32_t IloscInne = 0;
    TDateTime TimeInne;
    int32_t IloscPrepareOpen = 0;
    TDateTime TimePrepareOpen;
    int32_t IloscPreparePOST = 0;
    TDateTime TimePreparePost;
    int32_t IloscPrepareLockRow = 0;
    TDateTime TimePrepareLockRow;
    int32_t IloscPrepareInne = 0;
    TDateTime TimePrepareInne;

private:
    int32_t& Ilosc(TypOperacji aType, bool aPrepare);
    TDateTime& Time(TypOperacji aType, bool aPrepare);
};

// The decimal text of value with "0" in front up to width characters.
QString ZeroPad(uint16_t value, int width);
// "01 g 02 m 03,004 s.", "1 m 02,004 s.", "5,123 s.": only the leading units that are not zero.
QString DurationText(TDateTime duration);
// Orders a list of TDataIlosc objects by their total count, largest first.
void SortByAllIlosc(TStringList& list);
