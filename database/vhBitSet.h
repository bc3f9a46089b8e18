#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/StringList.h"

#include <QList>
#include <QString>
#include <cstdint>

class TField;

// The marks of a query whose rows have 32-bit integer ids, kept in the order of marking, without
// duplicates. Searches are linear: mark sets are small compared with what a user marks by hand.
class TvhBitSet {
public:
    void Zaznacz(int32_t BitNr);
    void Odznacz(int32_t BitNr);
    void Odwroc(int32_t BitNr);
    void OdznaczAll() { FItems.clear(); }
    bool JestZaznaczony(int32_t BitNr) const { return FItems.contains(BitNr); }
    // All marks for doElementu <= 0, else the marked ids not greater than doElementu.
    int32_t IloscZaznaczonych(int32_t doElementu = 0) const;
    // The id at a 0-based position in the order of marking.
    int32_t GetItem(int Index) const { return FItems.at(Index); }
    // The ids in decimal, separated by ",".
    QString GetMarkRowsAsString() const;
    // The same, split into IN lists on AIdColumn so that no list exceeds what the server accepts:
    // the caller wraps it as "AIdColumn in (" ... ")".
    QString GetMarkRowsAsString(const QString& AIdColumn) const;
    // Marks every ","-separated decimal item; earlier marks stay. A bad item raises EConvertError.
    void SetMarkRowsAsString(const QString& Value);

private:
    QList<int32_t> FItems;
};

// The marks of a query whose rows have 64-bit ids, as boxed values in an owning list.
class TvhBitSet64 {
public:
    void Zaznacz(int64_t BitNr);
    void Odznacz(int64_t BitNr);
    void Odwroc(int64_t BitNr);
    void OdznaczAll() { FItems.Clear(); }
    bool JestZaznaczony(int64_t BitNr) const { return IndexOfValue(BitNr) >= 0; }
    int32_t IloscZaznaczonych() const { return FItems.Count(); }
    // Frees the box at the 0-based position and removes it.
    void Delete(int Index) { FItems.MyDelete(Index); }
    int IndexOfValue(int64_t BitNr) const;
    QString GetMarkRowsAsString() const;
    void SetMarkRowsAsString(const QString& Value);

private:
    Global::TlistObject FItems;
};

// The marks of a query whose rows are identified by several fields (or a text field): each mark is
// the row's key, the text of every key field followed by "^". Keys compare without regard to case.
class TvhBitSetStr {
public:
    TvhBitSetStr() = default;
    TvhBitSetStr(const TvhBitSetStr&) = delete;
    TvhBitSetStr& operator=(const TvhBitSetStr&) = delete;

    // Appends a key field; the field is not owned.
    void AddField(TField* aField) { fFieldList.append(aField); }
    void ClearFields() { fFieldList.clear(); }
    const QList<TField*>& FieldList() const { return fFieldList; }
    // The key of the current row of the key fields' data set.
    QString CurrentKey() const;

    void Zaznacz();
    void Odznacz();
    void Odwroc();
    bool JestZaznaczony() const { return FKeys.IndexOf(CurrentKey()) >= 0; }
    int32_t IloscZaznaczonych() const { return FKeys.Count(); }
    void OdznaczAll() { FKeys.Clear(); }
    // Every key without its "^" marks, in single quotes, separated by ",".
    QString GetMarkRowsAsString() const;
    // The aCol-th (1-based, 0 counts as 1) part of every key; the non-empty parts separated by ",".
    QString GetMarkRowsAsString(int32_t aCol) const;
    // The aCol-th part of the key at the 0-based position aIndex.
    QString GetMarkRowsAsString(int32_t aIndex, int32_t aCol) const;

private:
    TStringList FKeys;
    QList<TField*> fFieldList;
};
