/*
 * Gives data set tests a record source over a plain vector, a link that counts notifications, and
 * a helper that fills an in-memory table. A test sets Rows before opening the source; each fetch
 * then copies the next chunk into records, and FNext carries the position from one fetch to the
 * next. The public counters and Log show afterwards which hooks ran. Posts and deletes are only
 * recorded there, so Rows keeps what the test put in it.
 */
#pragma once

#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/StdFields.h"

#include <QStringList>

// A record source over rows held in the test: columns ID (integer), NAME (text 20), AMOUNT (BCD, 2 decimals),
// fetched in chunks; posts and deletes are written back to the rows.
class TRowSource : public TDataSet {
public:
    struct TRow {
        int Id;
        QString Name;
        Currency Amount;
    };

    std::vector<TRow> Rows;
    int FetchCalls = 0;
    int Posts = 0;
    int Deletes = 0;
    QStringList Log;

protected:
    void InternalOpen() override
    {
        // Opening again would otherwise add the three columns a second time.
        FieldDefs().Clear();
        FieldDefs().Add(QStringLiteral("ID"), ftInteger, 0, true);
        FieldDefs().Add(QStringLiteral("NAME"), ftString, 20);
        FieldDefs().Add(QStringLiteral("AMOUNT"), ftBCD, 2);
        FNext = 0;
    }

    // Returns whether rows remain after this chunk. With 5 rows and a count of 2, three calls
    // append 2, 2 and 1 records and return true, true, false.
    bool InternalFetch(int count) override
    {
        ++FetchCalls;
        TField* id = FindField(QStringLiteral("ID"));
        TField* name = FindField(QStringLiteral("NAME"));
        TField* amount = FindField(QStringLiteral("AMOUNT"));
        for (int i = 0; i < count && FNext < Rows.size(); ++i, ++FNext) {
            TRecordBuffer record = AppendFetchedRecord();
            const TRow& row = Rows[FNext];
            // A column the data set has no field for is skipped.
            if (id)
                StoreInteger(record, *id, row.Id);
            // A null name is not stored, while an empty one is.
            if (name && !row.Name.isNull())
                StoreText(record, *name, row.Name);
            // Raw() counts ten-thousandths, hence scale 4 although the column declares 2 decimals:
            // 12.34 is passed as 123400.
            if (amount)
                StoreScaled(record, *amount, row.Amount.Raw(), 4);
        }
        return FNext < Rows.size();
    }

    void InternalClose() override { Log << QStringLiteral("close cursor"); }

    void InternalPost(TRecordBuffer, const std::byte* oldRecord) override
    {
        ++Posts;
        // A null oldRecord marks an insert.
        Log << (oldRecord ? QStringLiteral("update") : QStringLiteral("insert"));
    }

    void InternalDelete(const std::byte*) override { ++Deletes; }

private:
    std::size_t FNext = 0;
};

// Counts what a data-aware control hears.
class TCountingLink : public TDataLink {
public:
    int Activations = 0;
    int Changed = 0;
    int Scrolled = 0;
    int Records = 0;
    int EditChanges = 0;
    int LastDistance = 0;

protected:
    void ActiveChanged() override { ++Activations; }
    void DataSetChanged() override { ++Changed; }
    void DataSetScrolled(int distance) override
    {
        ++Scrolled;
        LastDistance = distance;
    }
    void RecordChanged(TField*) override { ++Records; }
    void EditingChanged() override { ++EditChanges; }
};

// An in-memory table ID integer, NAME text(30), filled with the given rows.
inline void FillNames(TMemDataSet& table, const std::vector<std::pair<int, QString>>& rows)
{
    // Columns are defined only on an inactive table, so a second call appends to the rows already
    // there.
    if (!table.Active()) {
        table.FieldDefs().Add(QStringLiteral("ID"), ftInteger);
        table.FieldDefs().Add(QStringLiteral("NAME"), ftString, 30);
        table.CreateDataSet();
    }
    for (const auto& [id, name] : rows) {
        table.Append();
        table.FieldByName(QStringLiteral("ID"))->SetAsInteger(id);
        if (!name.isNull())
            table.FieldByName(QStringLiteral("NAME"))->SetAsString(name);
        table.Post();
    }
}
