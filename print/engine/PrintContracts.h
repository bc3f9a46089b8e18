#pragma once

#include "platform/rtl/Object.h"
#include "print/engine/PrintTypes.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QPainter;
class QWidget;
class TPrintEditPopupMenu;
class TPitValueABS;
namespace Global {
class TlistObject;
}

// Draws one page and page column of a printout on a painter (the preview's page event).
using TDrukStr = std::function<void(int32_t aNrStr, int32_t aNrKol, QPainter* aCanvas)>;
using TEndDokEvent = std::function<void()>;

// The print job as the preview sees it.
class IPrintManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Draws one laid-out page and page column on the current output canvas.
    virtual void PrintPage(int32_t aPageNo, int32_t aColumnNo) = 0;
};

// Reads and writes a printout's settings; the list is the printout's TPrintParamList.
class IPrintSaver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void Read(Global::TlistObject* aPrintParamList) = 0;
    virtual void Write(Global::TlistObject* aPrintParamList) = 0;
};

// An on-page edit control of a form printout in the preview's edit state.
class IPrintEdit : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Zoom in percent: the font resolution becomes round(aScale × 96 / 100), then SetSizes; shows the edit.
    virtual void SetScale(int32_t aScale) = 0;
    virtual void SetParentEdit(QWidget* aParent) = 0;
    virtual void SetBoundsMM(TPrintLength aLeft, TPrintLength aTop, TPrintLength aWidth, TPrintLength aHeight) = 0;
    virtual void SetPageNo(int32_t aPageNo, int32_t aColNo) = 0;
    virtual void SetSizes() = 0;
    virtual QWidget* GetParentEdit() = 0;
    virtual int32_t GetPageNo() = 0;
    virtual int32_t GetColumnNo() = 0;
    virtual void SetPitValue(TPitValueABS* aPitValue) = 0;
    virtual void ChangeState() = 0;
    virtual void SetReadOnly(bool aReadOnly) = 0;
    virtual void AddPopupMenu(TPrintEditPopupMenu* aPopupMenu, TPrintEditPopupMenu* aPopupMenuForSB) = 0;
    virtual void OnPopupMenuClick(TPrintEditPopupClickType aPrintEditPopupClickType) = 0;
};

// The value of a form field shown in an on-page edit control.
class TPitValueABS : public TObject {
public:
    bool AvaibleFormula() const { return fAvaibleFormula; }
    void SetAvaibleFormula(bool value) { fAvaibleFormula = value; }
    bool ValueSolved() const { return fValueSolved; }
    void SetValueSolved(bool value) { fValueSolved = value; }
    bool IsReadOnly() const { return fIsReadOnly; }

    virtual void ChangeState() = 0;
    virtual void SetIsReadOnly(bool aValue) { fIsReadOnly = aValue; }
    virtual void ValueChangedOnEdit() = 0;
    virtual bool IsForceValue() = 0;
    virtual bool IsFormula() { return false; }
    virtual void OnEditWzor() {}

protected:
    bool fAvaibleFormula = false;
    bool fValueSolved = false;
    bool fIsReadOnly = false;
};

// Makes the printer at aIndex of the installed list current, with a full device selection; does nothing
// while the current printer is still the one selected last. A bad index means the current printer.
void SelectPrinterByIndex(int32_t aIndex);
