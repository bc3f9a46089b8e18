#pragma once

#include "platform/xls/BiffRecords.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

// The workbook's shared string table: every distinct cell text once, referred to by index from the cells.
class TSharedStringTable {
public:
    // The index of the text, adding it when new; every call counts as one reference.
    uint32_t Add(const QString& text);
    // The index of a text already added.
    uint32_t IndexOf(const QString& text) const { return FIndexes.value(text); }
    // SST with its CONTINUE records, then EXTSST.
    void Write(Biff::TBiffStream& stream) const;

private:
    QStringList FStrings;
    QHash<QString, uint32_t> FIndexes;
    uint32_t FReferences = 0;
};
