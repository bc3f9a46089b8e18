#pragma once

#include "print/engine/PrintTypes.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParam.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>

// One option chosen from a list; its value text is the 0-based option index.
class TPrintParamRadio : public TPrintParam {
public:
    TPrintParamRadio(int32_t aParamNo, const QString& aCaption, int32_t aDefault);

    const QString& Caption() const { return fCaption; }
    int32_t Value() const { return fValue; }
    void SetValue(int32_t value) { fValue = value; }
    int32_t Columns() const { return fColumns; }
    void SetColumns(int32_t value) { fColumns = value; }
    const QStringList& List() const { return fList; }
    void Add(const QString& aName) { fList.append(aName); }
    int ParamCount() const { return int(fList.size()); }

    QString GetString() override;
    void SetString(const QString& aValue) override;

private:
    int32_t fValue;
    QString fCaption;
    QStringList fList;
    int32_t fColumns = 1;
};

// Items switched on and off. The value text is ";"-separated, one field per item: "id=1"/"id=0" for an
// item with an id above 0, else the bare "1"/"0".
class TPrintParamCheckList : public TPrintParam {
public:
    TPrintParamCheckList(int32_t aParamNo, const QString& aCaption, const QString& aDefault);

    const QString& Caption() const { return fCaption; }
    const QString& Values() const { return fValues; }
    void SetValues(const QString& value) { fValues = value; }
    const QStringList& List() const { return fList; }
    int32_t ItemId(int aIndex) const { return fIds.at(aIndex); }
    void Add(const QString& aName, int32_t aId);
    // The last field naming the id decides.
    bool CheckedForId(int32_t aId) const;
    bool CheckedForIndex(int aIndex) const;

    QString GetString() override { return fValues; }
    void SetString(const QString& aValue) override { fValues = aValue; }

private:
    QString fCaption;
    QStringList fList;
    QList<int32_t> fIds;
    QString fValues;
};

// A parameter shown as a caption beside one value control.
class TPrintParamCaption : public TPrintParam {
public:
    TPrintParamCaption(int32_t aParamNo, const QString& aCaption);
    const QString& Caption() const { return fCaption; }

private:
    QString fCaption;
};

class TPrintParamEdit : public TPrintParamCaption {
public:
    TPrintParamEdit(int32_t aParamNo, const QString& aCaption, const QVariant& aDefault);

    const QVariant& Value() const { return fValue; }
    void SetValue(const QVariant& value) { fValue = value; }
    int32_t EditWidth() const { return fEditWidth; }
    void SetEditWidth(int32_t value) { fEditWidth = value; }

protected:
    QVariant fValue;

private:
    int32_t fEditWidth = 100;
};

class TPrintParamEditStr : public TPrintParamEdit {
public:
    TPrintParamEditStr(int32_t aParamNo, const QString& aCaption, const QString& aDefault);
    QString GetString() override { return fValue.toString(); }
    void SetString(const QString& aValue) override { fValue = aValue; }
};

// A whole number; a value text that is no integer reads as 1.
class TPrintParamEditInt : public TPrintParamEdit {
public:
    TPrintParamEditInt(int32_t aParamNo, const QString& aCaption, int32_t aDefault);
    QString GetString() override { return QString::number(fValue.toInt()); }
    void SetString(const QString& aValue) override { fValue = StrToIntDef(aValue, 1); }
};

// A choice from a drop-down list: the item index, or the key of the chosen item when items have keys.
class TPrintParamCombo : public TPrintParamCaption {
public:
    TPrintParamCombo(int32_t aParamNo, const QString& aCaption, int32_t aDefault);

    int32_t Value() const { return fValue; }
    void SetValue(int32_t value) { fValue = value; }
    int32_t ComboWidth() const { return fComboWidth; }
    void SetComboWidth(int32_t value) { fComboWidth = value; }
    const QStringList& ListStrings() const { return fListStrings; }
    const QList<int64_t>& ListObjects() const { return fListObjects; }
    void AddStr(const QString& aString) { fListStrings.append(aString); }
    void AddStrInt(const QString& aString, int32_t aInt);

    QString GetString() override { return QString::number(fValue); }
    void SetString(const QString& aValue) override { fValue = StrToIntDef(aValue, 0); }

private:
    int32_t fValue;
    int32_t fComboWidth = 150;
    QStringList fListStrings;
    QList<int64_t> fListObjects;
};

// The marked-up text of multi-style text objects, which the user may switch off and rewrite. Its value
// text is the print-object text, "^Text:" and the marked-up text.
class TPrintParamTextHTML : public TPrintObjectParam {
public:
    TPrintParamTextHTML(int32_t aParamNo, const QString& aCaption);

    const QString& Text() const { return fText; }
    void SetText(const QString& value) { fText = value; }

    QString GetString() override;
    void SetString(const QString& aValue) override;
    void GetParamFromPrintObject(TPrintObject* aPrintObject) override;
    void SetParamToPrintObject(TPrintObject* aPrintObject) override;

private:
    QString fText;
};

// Shifts in millimetres per form page: [page 1..10][1 from the left, 2 from the top].
using TPrzesuniecie = std::array<std::array<TPrintLength, 2>, 10>;

// Whether data go onto the original tax form, with a shift per page. Its value text is the yes/no
// text, ";" and the pages "n=left=top" joined by "|".
class TPrintParamPityPrzesun : public TPrintParamBool {
public:
    static constexpr int32_t MaxStron = 10;

    // A form may have any number of pages; only the first 10 have a shift, later pages print unshifted.
    TPrintParamPityPrzesun(int32_t aParamNo, const QString& aCaption, int32_t aIloscStron, bool aDefault);

    int32_t IloscStron() const { return fIloscStron; }
    // The pages that have a shift of their own.
    int32_t StronyZPrzesunieciem() const { return std::min(fIloscStron, MaxStron); }
    TPrzesuniecie Przesuniecie{};

    QString GetString() override;
    void SetString(const QString& aValue) override;

private:
    int32_t fIloscStron;
};
