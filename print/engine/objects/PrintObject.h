#pragma once

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Object.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/PrintTypes.h"
#include "print/engine/settings/PrintParam.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TPrintObjectList;
class TPrintObjectParam;
class TPrintParamList;

// A piece of a printout: knows its size for a width, whether it may be split over pages, and draws itself
// through the output canvas. Lengths are millimetres from the top left corner of the printable area.
class TPrintObject : public TObject {
public:
    TPrintObject();
    ~TPrintObject() override;

    virtual bool GetVisible();
    virtual void BeforePrinting();
    virtual void AvailableWidth(TPrintLength aWidth);
    virtual void CopyFrom(TPrintObject* aSource);
    virtual void PrintEdit(TPrintLength X, TPrintLength Y);
    virtual TPrintLength Height();
    virtual TPrintLength Width();
    virtual TPrintLength AbsoluteHeight();
    virtual void ClearAfterAction();
    virtual void Print(TPrintLength X, TPrintLength Y);
    virtual void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas);
    virtual void AvailableHeight(TPrintLength aHeight);
    virtual bool CanDivideOnPage();
    virtual bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight);
    virtual void SetPageNo(int32_t aPageNo, int32_t aColumnNo);
    virtual TPrintLength AbsoluteWidth();
    virtual bool VisibleProgramer();
    virtual int32_t ColumnCount();
    virtual void SetParams(TPrintParamList* aParamList);
    virtual bool CanWriteToTable();
    virtual void WriteToTable(TPrAction aPrintAction);
    virtual void DefaultPrintParam(int32_t aParamNo, const QString& aCaption, TPrintParamList* aParamList);
    virtual TPrintObject* GetCopy();
    virtual void SetMaxHeight(TPrintLength aHeight);

    bool Visible() { return GetVisible(); }
    void SetVisible(bool value) { fVisible = value; }
    bool GreyBackGround() const { return fGreyBackGround; }
    void SetGreyBackGround(bool value) { fGreyBackGround = value; }
    TPrintLength AditionalSpaceY() const { return FAditionalSpaceY; }
    void SetAditionalSpaceY(TPrintLength value) { FAditionalSpaceY = value; }
    TPrintParamList* ParamList() const { return fParamList; }
    TObject* GetObject() const { return fObject; }
    void SetObject(TObject* value) { fObject = value; }
    int32_t Tag() const { return fTag; }
    void SetTag(int32_t value) { fTag = value; }
    TPrintObjectParam* PrintParam() const { return fPrintParam; }
    TPrintObjectList* ListUnderObject() const { return fListUnderObject.get(); }

    // The object's width, then every under-object's, recursively.
    void SetAvailableWidth(TPrintLength aWidth);
    // Makes the parameter drive this object and applies it at once.
    void AddPrintParam(TPrintObjectParam* aParam);
    // The object owns its under-objects.
    void AddUnderObject(TPrintObject* aObject);
    // The next under-object, depth first; nil once all were returned, after which it starts again.
    TPrintObject* GetActUnderObject();
    // Visits, in order and without moving the iterator, the under-objects that GetActUnderObject has still
    // to return; stops and gives true as soon as aVisit does.
    bool VisitRemainingUnderObjects(const std::function<bool(TPrintObject*)>& aVisit) const;
    virtual QString ToString();
    // An amount with two decimals and thousand separators.
    static QString CurrToPrint(Currency aValue);

protected:
    // The parameter a kind made for the object in DefaultPrintParam.
    void SetPrintParam(TPrintObjectParam* value) { fPrintParam = value; }
    void DrawGreyBackGround(TPrintLength X1, TPrintLength Y1, TPrintLength X2, TPrintLength Y2);
    void FillBackGround(TPrintLength X1, TPrintLength Y1, TPrintLength X2, TPrintLength Y2);
    void ResetBrush();

    bool fVisible = true;
    int32_t fIndexUnderObject = 0;
    bool fContinueGetUnderObject = false;
    bool fGreyBackGround = false;
    TPrintLength FAditionalSpaceY;
    IPrintCanvas* fPrintCanvas = nullptr;
    IBuforCanvas* fBuforCanvas = nullptr;
    TPrintLength fAvailableHeight;
    TPrintLength fAvailableWidth;
    int32_t fActPageNo = 0;
    int32_t fActColumnNo = 0;
    TPrintParamList* fParamList = nullptr;
    TObject* fObject = nullptr;
    int32_t fTag = 0;
    TPrintObjectParam* fPrintParam = nullptr;
    std::unique_ptr<TPrintObjectList> fListUnderObject;
};

// The user parameter that switches printing of print objects on and off. Its value text is "VISIBLE:"
// and 1 or 0. Lives in the printout's parameter list; its objects are not owned.
class TPrintObjectParam : public TPrintParam {
public:
    TPrintObjectParam(int32_t aParamNo, const QString& aCaption);

    bool Visible() const { return fVisible; }
    void SetVisible(bool value) { fVisible = value; }
    bool CanChangeVisible() const { return fCanChangeVisible; }
    void SetCanChangeVisible(bool value) { fCanChangeVisible = value; }
    const QString& Caption() const { return fCaption; }
    void SetCaption(const QString& value) { fCaption = value; }
    bool DrawtLineOnTop() const { return fDrawtLineOnTop; }
    void SetDrawtLineOnTop(bool value) { fDrawtLineOnTop = value; }
    bool DrawtCaptionOnTop() const { return fDrawtCaptionOnTop; }
    void SetDrawtCaptionOnTop(bool value) { fDrawtCaptionOnTop = value; }
    const QList<TPrintObject*>& ListenerList() const { return fListenerList; }

    QString GetString() override;
    // Texts of 8 characters or fewer are ignored.
    void SetString(const QString& aValue) override;
    virtual void GetParamFromPrintObject(TPrintObject* aPrintObject);
    virtual void SetParamToPrintObject(TPrintObject* aPrintObject);

    void AddObject(TPrintObject* aPrintObject) { fListenerList.append(aPrintObject); }
    void ClearListenerList() { fListenerList.clear(); }
    void GetParamFromObject();
    void SetParamToObjects();

private:
    bool fVisible = true;
    bool fCanChangeVisible = true;
    QString fCaption;
    bool fDrawtLineOnTop = false;
    bool fDrawtCaptionOnTop = true;
    QList<TPrintObject*> fListenerList;
};

// Measures of a list of print objects; nil entries are skipped, only visible objects count.
class TPrintListMeasures {
public:
    static TPrintLength TotalHeight(const QList<TPrintObject*>& list);
    static TPrintLength Height(const QList<TPrintObject*>& list);
    static TPrintLength AbsoluteWidth(const QList<TPrintObject*>& list);
};

// An owning list of print objects with broadcast operations; DontFreeObjects makes it a plain list.
class TPrintObjectList {
public:
    TPrintObjectList() = default;
    ~TPrintObjectList();
    TPrintObjectList(const TPrintObjectList&) = delete;
    TPrintObjectList& operator=(const TPrintObjectList&) = delete;

    int Count() const { return int(fItems.size()); }
    TPrintObject* Items(int index) const { return fItems.at(index); }
    int Add(TPrintObject* aObject);
    // Removes and frees unless DontFreeObjects.
    void Delete(int index);
    void Clear();
    // Takes the object out without freeing it.
    TPrintObject* Extract(TPrintObject* aObject);

    TPrintLength AvailableElemWidth() const { return fAvailableElemWidth; }
    bool DontFreeObjects() const { return fDontFreeObjects; }
    void SetDontFreeObjects(bool value) { fDontFreeObjects = value; }

    void SetAvailableWidth(TPrintLength aWidth);
    void BeforePrinting();
    void ClearAfterAction();
    void AvailableHeight(TPrintLength aHeight);
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas);
    void SetPageNo(int32_t aPageNo, int32_t aColumnNo);
    void SetParams(TPrintParamList* aParamList);
    bool CanWriteToTab() const;
    int32_t GetMaxColumnCount() const;
    TPrintObject* LastObject() const { return fItems.isEmpty() ? nullptr : fItems.last(); }
    // Text objects of the old font size get the new one.
    void SetSize(int32_t aOldSize, int32_t aSize);
    TPrintLength TotalHeight() const { return TPrintListMeasures::TotalHeight(fItems); }
    TPrintLength Height() const { return TPrintListMeasures::Height(fItems); }
    TPrintLength AbsoluteWidth() const { return TPrintListMeasures::AbsoluteWidth(fItems); }

private:
    QList<TPrintObject*> fItems;
    TPrintLength fAvailableElemWidth;
    bool fDontFreeObjects = false;
};

// A non-owning list of print objects: the flow lists of a print job and the cells of grids.
class TPrintList {
public:
    int Count() const { return int(fItems.size()); }
    TPrintObject* Items(int index) const { return fItems.at(index); }
    int Add(TPrintObject* aObject);
    void Clear() { fItems.clear(); }
    TPrintObject* LastObject() const { return fItems.isEmpty() ? nullptr : fItems.last(); }
    void SetVisible(bool value);
    TPrintLength TotalHeight() const { return TPrintListMeasures::TotalHeight(fItems); }
    TPrintLength Height() const { return TPrintListMeasures::Height(fItems); }
    TPrintLength AbsoluteWidth() const { return TPrintListMeasures::AbsoluteWidth(fItems); }

private:
    QList<TPrintObject*> fItems;
};

// Ends the current page: takes the whole rest of it.
class TPrintEndOfPage : public TPrintObject {
public:
    TPrintLength Height() override { return TPrintLength(); }
    bool CanDivideOnPage() override { return true; }
    bool ShareRowsOnPages(int32_t aPageNo, TPrintLength& aUsedHeight, TPrintLength aAvailableHeight) override;
    void Print(TPrintLength X, TPrintLength Y) override;

protected:
    TPrintLength fMoveHeight;
};

// A page end after which the page numbering starts again (a new document inside one job).
class TPrintEndOfPageNewPage : public TPrintEndOfPage {};

// Marks the start of a piece that the layout keeps on one page.
class TPrintEndOfPiece : public TPrintObject {};

// Objects printed side by side in one row.
class TPrintListRow : public TPrintObject {
public:
    TPrintListRow();
    void Add(TPrintObject* aObject) { fPrintObjectList->Add(aObject); }
    TPrintObjectList* PrintObjectList() const { return fPrintObjectList.get(); }

    void AvailableWidth(TPrintLength aWidth) override;
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
    void SetCanvas(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas) override;

private:
    std::unique_ptr<TPrintObjectList> fPrintObjectList;
};

// A horizontal rule across the object's width.
class TPrintObjectLine : public TPrintObject {
public:
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;
};

// Empty space of a number of lines of a font size.
class TPrintObjectSepare : public TPrintObject {
public:
    TPrintObjectSepare(int32_t aLineCount, int32_t aSize);
    TPrintLength Height() override;
    void Print(TPrintLength X, TPrintLength Y) override;

private:
    int32_t fLineCount;
    int32_t fSize;
};

// A frame along the printable area of every page it is printed on.
class TPrintRectanglePageMargin : public TPrintObject {
public:
    TPrintLength Height() override { return TPrintLength(); }
    void Print(TPrintLength X, TPrintLength Y) override;
};
