#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>

// An ordered list of 32-bit ids, as windows hand chosen rows to each other and to SQL conditions.
// Duplicates are allowed unless the ids are added with a check.
class TvhListaID {
public:
    void Add(int32_t AID) { FItems.append(AID); }
    // Adds only an id not yet on the list; the former position of the id, -1 when it was added.
    int32_t AddWithCheck(int32_t AID);
    // The 0-based position of the first equal id, -1 when absent.
    int32_t CheckID(int32_t AID) const { return int32_t(FItems.indexOf(AID)); }
    // 0 for a position out of range.
    int32_t Get(int32_t AIndex) const;
    // Nothing for a position out of range.
    void Delete(int32_t AIndex);
    void Clear() { FItems.clear(); }
    int32_t Count() const { return int32_t(FItems.size()); }
    void Sort();
    // Every id followed by ";".
    QString GetStr() const;
    // The ids joined with ASeparator.
    QString GetStr(const QString& ASeparator) const;
    // "(ANazwaPola in (ids))"; empty for an empty list.
    QString GetWhere(const QString& ANazwaPola) const;
    // As GetWhere, in lists of at most 500 ids joined with " OR ", which the server always accepts.
    QString GetWhereExt(const QString& ANazwaPola) const;
    // Adds the ids of a separated list (trimmed; empty items and -1 skipped; no repeats). An item that
    // is not an integer makes it add nothing and answer false.
    bool AddStr(const QString& ALista, QChar ASeparator);

    const QList<int32_t>& Items() const { return FItems; }

private:
    QList<int32_t> FItems;
};

// Pairs of ids kept as two columns of equal length.
class TTwoColumnsListaId {
public:
    void Add(int32_t AId1, int32_t AId2);
    // Adds when the first id is not yet in column 1.
    void AddWithCheck(int32_t AId1, int32_t AId2);
    // Adds when neither the first id is in column 1 nor the second in column 2.
    void AddWithCheckTwo(int32_t AId1, int32_t AId2);
    int32_t CheckID1(int32_t AID1) const { return FColumn1.CheckID(AID1); }
    void Clear();
    // Column 1 or 2 (0 for another column number or a position out of range).
    int32_t Get(int32_t AIndex, int32_t AColumn) const;
    void GetTwoValues(int32_t AIndex, int32_t& AId1, int32_t& AId2) const;
    int32_t Count() const { return FColumn1.Count(); }

private:
    TvhListaID FColumn1;
    TvhListaID FColumn2;
};
