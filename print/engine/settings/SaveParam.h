#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "print/engine/PrintTypes.h"

#include <QString>

#include <array>
#include <cstdint>

enum TSaveParamState : uint8_t { spsNorm, spsNew, spsDeleted, spsChanged };

// A named, numbered printout setting the user may add, change and delete: ids below 10000 are the
// program's own (predefined, never stored), ids from 10001 on the user's.
class TSaveParam : public TObject {
public:
    explicit TSaveParam(int32_t aID);

    bool Predefined() const { return fPredefined; }
    void SetPredefined(bool value) { fPredefined = value; }
    bool CanChange() const { return fCanChange; }
    void SetCanChange(bool value) { fCanChange = value; }
    const QString& Name() const { return fName; }
    void SetName(const QString& value);
    int32_t ID() const { return fID; }
    // Also decides Predefined.
    void SetID(int32_t value);
    TSaveParamState State() const { return fState; }
    void SetState(TSaveParamState value) { fState = value; }
    bool Deleted() const { return fState == spsDeleted; }

protected:
    // A stored item that changes must be written again; a new one stays new.
    void MarkChanged();

private:
    bool fPredefined = false;
    bool fCanChange = true;
    QString fName;
    int32_t fID = 0;
    TSaveParamState fState = spsNorm;
};

// The owning list of saved items of one kind.
class TSaveParamList : public Global::TlistObject {
public:
    int Add(TSaveParam* Item);
    // Appends the item as new with the next free user id (10001, or one above the highest such id).
    int32_t AddNew(TSaveParam* Item);
    // A new item is freed at once; a stored one stays, marked deleted, until the savers remove it.
    void Delete(int32_t aID);
    TSaveParam* GetParam(int32_t aID) const;
    TSaveParam* GetParamFromIndex(int aIndex) const;
    TSaveParam* LastParam() const;
    bool NameAlreadyExists(const QString& aName, int32_t aID) const;
    // The first item other than aID, not deleted, with the name (ignoring case); -1 when none.
    int IndexOfNameAlreadyExists(const QString& aName, int32_t aID) const;
    // Any item not in spsNorm.
    bool Changed() const;
    bool ListChanged() const { return fChanged; }

private:
    bool fChanged = false;
};

class TTxtPaperSize : public TSaveParam {
public:
    TTxtPaperSize(int32_t aID, const QString& aName, TPrintLength aWidth, TPrintLength aHeight);

    TPrintLength Width() const { return fWidth; }
    void SetWidth(TPrintLength value);
    TPrintLength Height() const { return fHeight; }
    void SetHeight(TPrintLength value);

private:
    TPrintLength fWidth;
    TPrintLength fHeight;
};

// Codes indexed 1 to 40; each a text of "#" and a decimal byte code, repeated.
using TArrayCode = std::array<QString, 40>;

// The control codes of one text printer.
class TTxtCodePrinter : public TSaveParam {
public:
    static constexpr int MaxCode = 40;

    TTxtCodePrinter(int32_t aID, const QString& aName);

    // Indexes 1 to 40; any other raises ERangeError.
    const QString& LPI(int index) const;
    const QString& CPI(int index) const;
    void SetLPI(int aLPI, const QString& aCode);
    void SetCPI(int aCPI, const QString& aCode);

    const QString& BoldOn() const { return fBoldOn; }
    void SetBoldOn(const QString& value) { SetCode(fBoldOn, value); }
    const QString& BoldOff() const { return fBoldOff; }
    void SetBoldOff(const QString& value) { SetCode(fBoldOff, value); }
    const QString& ItalicOff() const { return fItalicOff; }
    void SetItalicOff(const QString& value) { SetCode(fItalicOff, value); }
    const QString& ItalicOn() const { return fItalicOn; }
    void SetItalicOn(const QString& value) { SetCode(fItalicOn, value); }
    const QString& WideOff() const { return fWideOff; }
    void SetWideOff(const QString& value) { SetCode(fWideOff, value); }
    const QString& WideOn() const { return fWideOn; }
    void SetWideOn(const QString& value) { SetCode(fWideOn, value); }
    const QString& NextPage() const { return fNextPage; }
    void SetNextPage(const QString& value) { SetCode(fNextPage, value); }
    const QString& Init() const { return fInit; }
    void SetInit(const QString& value) { SetCode(fInit, value); }

    // Marks a predefined set as filled.
    void ReadIsFinished() { SetState(spsChanged); }
    QString CPIToMemo() const { return ToMemo(fCPI); }
    QString LPIToMemo() const { return ToMemo(fLPI); }
    void FromMemoCPI(const QString& aCodes) { FromMemo(aCodes, fCPI); }
    void FromMemoLPI(const QString& aCodes) { FromMemo(aCodes, fLPI); }

    static int32_t GetCPIForSize(int32_t aSize);
    // The CPI the printer is asked for.
    int32_t GetNearestCPI(int32_t aCPI) const;

private:
    static void CheckIndex(int index);
    static QString ToMemo(const TArrayCode& codes);
    static void FromMemo(const QString& text, TArrayCode& codes);
    void SetCode(QString& field, const QString& value);

    TArrayCode fLPI;
    TArrayCode fCPI;
    QString fBoldOn;
    QString fBoldOff;
    QString fItalicOff;
    QString fItalicOn;
    QString fWideOff;
    QString fWideOn;
    QString fNextPage;
    QString fInit;
};
