/*
 * Lets a print job run in a test without a printer and leaves a text trace to compare. A TTestJob
 * defines its objects through a function, the job asks the hooked factory for canvases, and blocks
 * and canvases append what happens to string lists. The installed factory is a global hook, so a
 * TFakeCanvases object has to be alive while the job renders. Logs are held by plain pointer and
 * must outlive the blocks that write to them.
 */
#pragma once

#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/PrintManager.h"
#include "print/engine/objects/PrintFooterObjects.h"
#include "print/engine/tests/FakeCanvas.h"
#include "platform/rtl/Exception.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace printtest {

// A block of a fixed height that writes down where it was drawn.
class TBlock : public TPrintObject {
public:
    // The height is given in millimetres. A null log is allowed and makes the block draw without a
    // trace.
    TBlock(QString aName, double aHeight, QStringList* aLog = nullptr)
        : Name(std::move(aName)), fHeight(Mm(aHeight)), fLog(aLog)
    {
    }
    TPrintLength Height() override { return fHeight; }
    void Print(TPrintLength X, TPrintLength Y) override
    {
        TPrintObject::Print(X, Y);
        if (fLog)
            *fLog << QStringLiteral("%1@%2.%3").arg(Name).arg(fActPageNo).arg(fActColumnNo);
        if (Fail)
            throw Exception(QStringLiteral("drawing failed"));
    }
    int32_t ColumnCount() override { return Columns; }
    void SetMaxHeight(TPrintLength aHeight) override { MaxHeight = aHeight; }

    QString Name;
    TPrintLength MaxHeight;
    int32_t Columns = 1;
    bool Fail = false;

private:
    TPrintLength fHeight;
    QStringList* fLog;
};

// An output canvas that also writes down the document and page calls.
class TPageRecordingCanvas : public TRecordingPrintCanvas {
public:
    void BeginDoc() override { Calls << QStringLiteral("begindoc"); }
    void NewPage() override { Calls << QStringLiteral("newpage"); }
    void EndPage() override { Calls << QStringLiteral("endpage"); }
    void EndDoc() override { Calls << QStringLiteral("enddoc"); }
    int Count(const QString& call) const { return int(Calls.count(call)); }
};

// Serves the fixed measuring canvas and a recording output canvas for every type, and keeps a pointer
// to the output canvas made last.
class TFakeCanvasFactory : public IPrintCanvasFactory {
public:
    std::unique_ptr<IBuforCanvas> CreateBuforCanvas(TPrintManager&, TPrintType) override
    {
        return std::make_unique<TFixedBuforCanvas>();
    }
    std::unique_ptr<IPrintCanvas> CreatePrintCanvas(TPrintManager&, TPrintType, bool aDevice) override
    {
        auto canvas = std::make_unique<TPageRecordingCanvas>();
        // The caller owns the canvas; this plain pointer is good just as long as the job keeps it.
        // Read the calls before the job replaces or drops its canvas.
        LastCanvas = canvas.get();
        LastDevice = aDevice;
        ++Made;
        return canvas;
    }
    TPageRecordingCanvas* LastCanvas = nullptr;
    bool LastDevice = false;
    int Made = 0;
};

// Installs the fake factory for the life of the object.
class TFakeCanvases {
public:
    TFakeCanvases() { PrintCanvasFactoryHook = &Factory; }
    // Resets the hook to null and does not bring back an earlier factory, so these objects must
    // not be nested.
    ~TFakeCanvases() { PrintCanvasFactoryHook = nullptr; }
    TFakeCanvases(const TFakeCanvases&) = delete;
    TFakeCanvases& operator=(const TFakeCanvases&) = delete;
    TFakeCanvasFactory Factory;
};

// A job whose definition is a function; it writes the laid-out pages down before they are cleared.
class TTestJob : public TPrintManager {
public:
    // The 7 is the print id under which stored settings are found: the INI tests write them to the
    // section PRINTID_7. An empty definition function is allowed and adds no objects.
    explicit TTestJob(std::function<void(TTestJob&)> aDefine = {}, const QString& aTitle = QStringLiteral("Test"))
        : TPrintManager(nullptr, 7, aTitle, QString()), fDefine(std::move(aDefine))
    {
        SetNoProgress(true);
        // A4 with 5 mm margins, as on a machine without printers: 200 × 287 mm to print on.
        Params()->SetPageWidth(Currency(210));
        Params()->SetPageHeight(Currency(297));
    }
    void DefinePrint() override
    {
        if (fDefine)
            fDefine(*this);
    }
    // Summaries, Actions and Types grow by one entry per action, while Files is cleared first and
    // holds the latest action's files alone.
    void AfterPrintAction(TPrAction aPrintAction) override
    {
        Summaries << PageSummary();
        Actions << aPrintAction;
        Types << Params()->PrintType();
        Files.clear();
        for (int i = 0; i < Params()->FileParamList()->Count(); ++i)
            Files << Params()->FileParamList()->GetParam(i)->fFileName;
    }
    TPrintManager* createCopy() override { return Copy ? Copy() : nullptr; }

    // A page is written as number:real number/real count, then its top and bottom objects. Page 1
    // of 3 with block A and a footer reads "1:1/3 T[A] B[F]"; pages are joined with " | ".
    QString PageSummary() const
    {
        QStringList pages;
        for (int i = 0; i < PageList()->Count(); ++i) {
            TPageContainer* page = PageList()->Items(i);
            pages << QStringLiteral("%1:%2/%3 T[%4] B[%5]")
                         .arg(page->PageNo)
                         .arg(page->RealPageNo)
                         .arg(page->RealPageMax)
                         .arg(Names(page->PrintTopList()), Names(page->PrintBottomList()));
        }
        return pages.join(QStringLiteral(" | "));
    }

    QStringList Summaries;
    QList<TPrAction> Actions;
    QList<TPrintType> Types;
    QStringList Files;
    std::function<TPrintManager*()> Copy;

private:
    static QString Names(TPrintList* list)
    {
        QStringList names;
        for (int i = 0; i < list->Count(); ++i) {
            TPrintObject* o = list->Items(i);
            // A block goes by its own name and the engine's objects by one letter; R stands for
            // whatever matches none of the casts.
            if (auto* block = dynamic_cast<TBlock*>(o))
                names << block->Name;
            else if (dynamic_cast<TPrintMoveFooter*>(o))
                names << QStringLiteral("F");
            else if (dynamic_cast<TPrintEndOfPageNewPage*>(o))
                names << QStringLiteral("N");
            else if (dynamic_cast<TPrintEndOfPiece*>(o))
                names << QStringLiteral("P");
            else
                names << QStringLiteral("R");
        }
        return names.join(u',');
    }

    std::function<void(TTestJob&)> fDefine;
};

} // namespace printtest
