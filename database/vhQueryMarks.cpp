/*
 * Remembers marked rows by id, so marks do not depend on the cursor or on row positions. Prepare
 * picks one of three sets by the type of the id, and BindFields ties it to the fields of the open
 * query, from which the id of the current row is read. Single marks go through ApplyMark and mass
 * marks through MarkWalk, after which DoMarkChanged tells the handler and the listeners. The list
 * methods collect ids or texts of the current, marked or all rows, using ForEachRow for the walk.
 */
#include "database/vhQueryMarks.h"

#include "database/vhQuery.h"
#include "foundation/forms/oPostep.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Finally.h"

#include <algorithm>

// Row marks: the ids of the rows the user marked, their notifications and the lists of chosen ids.

namespace {

// Decides in Prepare whether a single id column is kept as text; a type not listed here ends up in
// one of the integer sets.
bool IsStringField(const TField& field)
{
    switch (field.DataType()) {
    case ftString: case ftFixedChar: case ftWideString: case ftFixedWideChar:
        return true;
    default:
        return false;
    }
}

// The progress window needs more rows than this: 100 rows are walked without it, 101 with it.
constexpr int MarkProgressThreshold = 100;

} // namespace

void TvhQueryMarks::Prepare(const QString& aIdColumnName)
{
    // A repeated Prepare starts with an empty set; earlier marks are not carried over.
    UnPrepare();
    QString name = aIdColumnName;
    if (name.isEmpty() && !FQuery.IdColumns().contains(u';'))
        name = FQuery.IdColumns();
    // The test for several columns comes first, so FieldByName is not asked for a name such as
    // "A;B". Several columns or a text id use the string set, a 64-bit id its own set, and the
    // rest the 32-bit one.
    if (name.contains(u';') || IsStringField(*FQuery.FieldByName(name)))
        FMarkedRowsStr = std::make_unique<TvhBitSetStr>();
    else if (FQuery.FieldByName(name)->DataType() == ftLargeint)
        FMarkedRows64 = std::make_shared<TvhBitSet64>();
    else
        FMarkedRows = std::make_shared<TvhBitSet>();
    // Stored before BindFields, which finds the fields by this name.
    FIdColumnName = name;
    BindFields();
}

// Can be repeated, since it unbinds first. With the query closed the set stays but no field is
// bound, so marking has no effect until this is called again on the open query.
void TvhQueryMarks::BindFields()
{
    UnbindFields();
    if (FIdColumnName.isEmpty() || !FQuery.Active())
        return;
    if (FMarkedRowsStr) {
        // The fields are gathered before the first is added, so a missing column leaves the set
        // without fields instead of with part of a key.
        QList<TField*> fields;
        for (const QString& column : FIdColumnName.split(u';')) {
            TField* field = FQuery.FindField(column);
            if (!field)
                return;
            fields.append(field);
        }
        for (TField* field : fields)
            FMarkedRowsStr->AddField(field);
    } else if (FMarkedRows64) {
        FMarkField64 = FQuery.FindField(FIdColumnName);
    } else if (FMarkedRows) {
        FMarkFieldInt = FQuery.FindField(FIdColumnName);
    }
}

// Drops the links to the query's fields and keeps the set objects, so they can be bound again.
void TvhQueryMarks::UnbindFields()
{
    FMarkFieldInt = nullptr;
    FMarkField64 = nullptr;
    if (FMarkedRowsStr)
        FMarkedRowsStr->ClearFields();
}

// Releases only this object's hold on the integer sets; one shared through ShareFrom lives on
// while the other side uses it.
void TvhQueryMarks::UnPrepare()
{
    FMarkedRows.reset();
    FMarkedRows64.reset();
    FMarkedRowsStr.reset();
    FMarkFieldInt = nullptr;
    FMarkField64 = nullptr;
    fOutsideMark = false;
}

bool TvhQueryMarks::Enabled() const
{
    return FMarkedRows || FMarkedRows64 || FMarkedRowsStr;
}

// Works on the row under the cursor and does nothing while no field is bound. BindFields sets a
// field pointer only when its set exists, which is why the sets are used here without a test.
void TvhQueryMarks::ApplyMark(TMarkOp op)
{
    if (FMarkedRowsStr) {
        if (FMarkedRowsStr->FieldList().isEmpty())
            return;
        switch (op) {
        case TMarkOp::Mark: FMarkedRowsStr->Zaznacz(); break;
        case TMarkOp::UnMark: FMarkedRowsStr->Odznacz(); break;
        case TMarkOp::Reverse: FMarkedRowsStr->Odwroc(); break;
        }
    } else if (FMarkField64) {
        const int64_t id = FMarkField64->AsLargeInt();
        switch (op) {
        case TMarkOp::Mark: FMarkedRows64->Zaznacz(id); break;
        case TMarkOp::UnMark: FMarkedRows64->Odznacz(id); break;
        case TMarkOp::Reverse: FMarkedRows64->Odwroc(id); break;
        }
    } else if (FMarkFieldInt) {
        const int32_t id = FMarkFieldInt->AsInteger();
        switch (op) {
        case TMarkOp::Mark: FMarkedRows->Zaznacz(id); break;
        case TMarkOp::UnMark: FMarkedRows->Odznacz(id); break;
        case TMarkOp::Reverse: FMarkedRows->Odwroc(id); break;
        }
    }
}

void TvhQueryMarks::MarkRow()
{
    if (!Enabled())
        return;
    ApplyMark(TMarkOp::Mark);
    // ApplyMark reports nothing back, so the notification goes out even if the row was already
    // marked.
    DoMarkChanged(biblStr::mtMarkRow);
}

void TvhQueryMarks::UnMarkRow()
{
    if (!Enabled())
        return;
    ApplyMark(TMarkOp::UnMark);
    DoMarkChanged(biblStr::mtUnMarkRow);
}

void TvhQueryMarks::ReverseMarkRow()
{
    if (!Enabled())
        return;
    ApplyMark(TMarkOp::Reverse);
    DoMarkChanged(biblStr::mtReverseMarkRows);
}

// Needs a bound field as well as a set: while unbound it answers false, even if Count is above
// zero.
bool TvhQueryMarks::RowMarked() const
{
    if (FMarkedRowsStr)
        return !FMarkedRowsStr->FieldList().isEmpty() && FMarkedRowsStr->JestZaznaczony();
    if (FMarkedRows64 && FMarkField64)
        return FMarkedRows64->JestZaznaczony(FMarkField64->AsLargeInt());
    if (FMarkedRows && FMarkFieldInt)
        return FMarkedRows->JestZaznaczony(FMarkFieldInt->AsInteger());
    return false;
}

// Counts the ids in the set, not rows, so it needs no open query and includes ids whose rows are
// not in the result set.
int32_t TvhQueryMarks::Count() const
{
    if (FMarkedRowsStr)
        return FMarkedRowsStr->IloscZaznaczonych();
    if (FMarkedRows64)
        return FMarkedRows64->IloscZaznaczonych();
    if (FMarkedRows)
        return FMarkedRows->IloscZaznaczonych();
    return 0;
}

// Goes from the first row until perRow returns false or the rows end, then returns to the starting
// row if its bookmark is still valid. perRow must not move the cursor, or rows would be skipped or
// repeated.
void TvhQueryMarks::ForEachRow(const std::function<bool()>& perRow)
{
    TDataSet::TControlsDisabledScope disabled(FQuery);
    const TBookmark position = FQuery.GetBookmark();
    FQuery.First();
    while (!FQuery.Eof() && perRow())
        FQuery.Next();
    if (FQuery.BookmarkValid(position))
        FQuery.GotoBookmark(position);
}

int32_t TvhQueryMarks::VisibleCount()
{
    const int32_t marked = Count();
    // Without marks the walk over the rows is spared.
    if (marked == 0)
        return 0;
    int32_t count = 0;
    ForEachRow([&] {
        if (RowMarked())
            ++count;
        // Stops once as many marked rows are found as there are marks. With 3 marks the walk ends
        // at the third hit; if one of those ids is not in the result set, it runs to the end and
        // gives 2.
        return count < marked;
    });
    return count;
}

void TvhQueryMarks::MarkWalk(const QString& AOpis, TMarkOp op)
{
    TDataSet::TControlsDisabledScope disabled(FQuery);
    const TBookmark position = FQuery.GetBookmark();
    // Going to the last row first gets the rows fetched, so that RecordCount is complete for the
    // threshold and the progress window.
    FQuery.vhLast(QString());
    TZarzadcaPostep* postep = FQuery.RecordCount() > MarkProgressThreshold ? PodajZarzadcePostepu() : nullptr;
    if (postep)
        postep->DodajOknoPostepu(AOpis, FQuery.RecordCount(), false, true, {});
    {
        // Ends the progress when the block is left, also by an exception, and before the cursor
        // goes back to its place.
        const TFinally endSteps([postep] {
            if (postep)
                postep->EndStepIt();
        });
        FQuery.First();
        while (!FQuery.Eof()) {
            ApplyMark(op);
            if (postep)
                postep->StepIt(QString());
            FQuery.Next();
        }
    }
    if (FQuery.BookmarkValid(position))
        FQuery.GotoBookmark(position);
}

void TvhQueryMarks::MarkAllRows()
{
    if (!Enabled())
        return;
    MarkWalk(QStringLiteral("Zaznaczanie ..."), TMarkOp::Mark);
    // One notification after the whole walk, not one for each row.
    DoMarkChanged(biblStr::mtMarkAllRows);
}

// With OnlyExisting just the rows of the current result set lose their marks; otherwise the whole
// set is emptied without a walk. For marks 1, 2, 3 and loaded rows 2 and 3, the first way leaves 1
// and the second leaves nothing.
void TvhQueryMarks::UnMarkAllRows(bool OnlyExisting)
{
    if (!Enabled())
        return;
    if (OnlyExisting) {
        MarkWalk(QStringLiteral("Odznaczanie ..."), TMarkOp::UnMark);
    } else if (FMarkedRowsStr) {
        FMarkedRowsStr->OdznaczAll();
    } else if (FMarkedRows64) {
        FMarkedRows64->OdznaczAll();
    } else {
        // Enabled has passed and the other two sets are absent, so this one exists.
        FMarkedRows->OdznaczAll();
    }
    DoMarkChanged(biblStr::mtUnMarkAllRows);
}

// Flips the rows of the current result set; marks on ids outside it stay as they are.
void TvhQueryMarks::ReverseMarkAllRows()
{
    if (!Enabled())
        return;
    MarkWalk(QStringLiteral("Odwracanie zaznaczenia ..."), TMarkOp::Reverse);
    DoMarkChanged(biblStr::mtReverseMarkAllRows);
}

void TvhQueryMarks::DoMarkChanged(biblStr::TOnMarkChangeType MarkType)
{
    if (FOnMarkCahnged)
        FOnMarkCahnged(&FQuery);
    // A listener may change the list while it is told.
    QList<IMarkListener*> listeners;
    // The loop below runs over copied pointers, so a listener taken off the list during the round
    // is still called and has to live until the round ends.
    for (const auto& entry : FOnMarkChangedEventList)
        listeners << entry->Listener();
    for (IMarkListener* listener : listeners)
        listener->MarkChanged(&FQuery, MarkType);
}

// A listener added twice is told twice; RemoveListener then takes off both entries in one call.
void TvhQueryMarks::AddListener(IMarkListener* Sender)
{
    FOnMarkChangedEventList.push_back(std::make_unique<TMarkListenerOb>(Sender));
}

void TvhQueryMarks::RemoveListener(IMarkListener* Sender)
{
    if (!Sender)
        return;
    std::erase_if(FOnMarkChangedEventList, [Sender](const auto& entry) { return entry->Listener() == Sender; });
}

// Both objects then hold the same integer set, so a mark made through one is seen by the other,
// but only the listeners of the object used are told. The string set has a single owner and is not
// taken over. The fields bound are those of this object's own query, found by the other's column
// name.
void TvhQueryMarks::ShareFrom(const TvhQueryMarks& other)
{
    FMarkedRows = other.FMarkedRows;
    FMarkedRows64 = other.FMarkedRows64;
    fOutsideMark = true;
    FIdColumnName = other.FIdColumnName;
    BindFields();
}

// Gives a bracketed list that can stand after IN; with no set, "(0)" keeps such a condition well
// formed.
QString TvhQueryMarks::GetMarkedRows() const
{
    if (!Enabled())
        return QStringLiteral("(0)");
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString() + u')';
    if (FMarkedRows64)
        return u'(' + FMarkedRows64->GetMarkRowsAsString() + u')';
    return u'(' + FMarkedRows->GetMarkRowsAsString() + u')';
}

// The column name matters only to the 32-bit set; the other sets return their plain list.
QString TvhQueryMarks::GetMarkedRows(const QString& aIdColumn) const
{
    if (FMarkedRows)
        return u'(' + FMarkedRows->GetMarkRowsAsString(aIdColumn) + u')';
    return GetMarkedRows();
}

// The column number matters only to the string set, whose ids can have several columns; an integer
// set returns its plain list.
QString TvhQueryMarks::GetMarkedRows(int32_t aCol) const
{
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString(aCol) + u')';
    return GetMarkedRows();
}

QString TvhQueryMarks::GetMarkedRows(int32_t aIndex, int32_t aCol) const
{
    if (FMarkedRowsStr)
        return u'(' + FMarkedRowsStr->GetMarkRowsAsString(aIndex, aCol) + u')';
    return GetMarkedRows();
}

QString TvhQueryMarks::GetMarkedRowsasString(biblStr::TSelectFromListType ASelectFromListType,
                                             const QString& AFieldName)
{
    TField* field = FQuery.FindField(AFieldName);
    if (!field)
        return QString();
    if (ASelectFromListType == biblStr::sftOneSelected) {
        TDataSet::TControlsDisabledScope disabled(FQuery);
        return field->AsString();
    }
    if (ASelectFromListType != biblStr::sftMarked && ASelectFromListType != biblStr::sftAll)
        return QString();
    QStringList texts;
    ForEachRow([&] {
        if (ASelectFromListType == biblStr::sftAll || RowMarked()) {
            const QString text = field->AsString();
            // Each text is taken once, in the order of its first row: rows A, B, A give "A,B".
            // Texts are joined without quotes.
            if (!texts.contains(text))
                texts << text;
        }
        return true;
    });
    return texts.join(u',');
}

// Repeated values stay, unlike in GetMarkedRowsasString: rows 4, 7, 4 give three entries. An
// unknown field or another selection type gives an empty list.
QList<int32_t> TvhQueryMarks::GetMarkedRowsAsList(biblStr::TSelectFromListType ASelectFromListType,
                                                  const QString& AFieldName)
{
    TField* field = FQuery.FindField(AFieldName);
    QList<int32_t> values;
    if (!field)
        return values;
    if (ASelectFromListType == biblStr::sftOneSelected) {
        values << field->AsInteger();
    } else if (ASelectFromListType == biblStr::sftMarked || ASelectFromListType == biblStr::sftAll) {
        ForEachRow([&] {
            if (ASelectFromListType == biblStr::sftAll || RowMarked())
                values << field->AsInteger();
            return true;
        });
    }
    return values;
}

int32_t TvhQueryMarks::RowIdForList() const
{
    // A one-column query without id columns (a list of ids) is its own id.
    if (FQuery.IdColumns().isEmpty() && FQuery.FieldCount() == 1)
        return FQuery.Fields()[0]->AsInteger();
    // The result is cut to 32 bits, so ids must fit that range. With one id column and no rows,
    // IdValue makes this -1.
    return int32_t(VarToInt64(FQuery.IdValue()));
}

// Common source of the PobierzListe methods. sftUserDef is treated as the current row, and types
// not handled give an empty list. Ids come in row order, with repeats kept, unless sorting is
// asked for.
QList<int32_t> TvhQueryMarks::ChosenIds(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
{
    QList<int32_t> ids;
    switch (ASelectFromListType) {
    case biblStr::sftOneSelected:
    case biblStr::sftUserDef:
        ids << RowIdForList();
        break;
    case biblStr::sftMarked:
    case biblStr::sftAll:
        ForEachRow([&] {
            if (ASelectFromListType == biblStr::sftAll || RowMarked())
                ids << RowIdForList();
            return true;
        });
        break;
    default:
        break;
    }
    if (ASortuj)
        std::sort(ids.begin(), ids.end());
    return ids;
}

// The new list belongs to the caller and is filled in the order ChosenIds gives.
std::unique_ptr<TvhListaID> TvhQueryMarks::PobierzListeID(biblStr::TSelectFromListType ASelectFromListType,
                                                         bool ASortuj)
{
    auto list = std::make_unique<TvhListaID>();
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        list->Add(id);
    return list;
}

std::unique_ptr<Global::TIntegerList>
TvhQueryMarks::PobierzListeIDInt(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj)
{
    auto list = std::make_unique<Global::TIntegerList>();
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        list->Add(id);
    return list;
}

QList<int32_t> TvhQueryMarks::PobierzListeIDGeneric(biblStr::TSelectFromListType ASelectFromListType,
                                                    bool ASortuj)
{
    return ChosenIds(ASelectFromListType, ASortuj);
}

// Ids 12 and 5 with sorting and a comma as separator give "5,12"; with no chosen rows the text is
// empty.
QString TvhQueryMarks::PobierzListeIDStr(biblStr::TSelectFromListType ASelectFromListType, bool ASortuj,
                                         const QString& ASeparator)
{
    QStringList items;
    for (int32_t id : ChosenIds(ASelectFromListType, ASortuj))
        items << QString::number(id);
    return items.join(ASeparator);
}
