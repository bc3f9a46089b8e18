#pragma once

#include "print/devices/preview/PrintEditList.h"
#include "print/devices/text/PrintPodgladTekstCanvasOld.h"
#include "print/engine/GraphicsPrintCanvas.h"

#include <QList>

#include <memory>

class QPainter;
class QWidget;
class TEkranForm;
class TPrintEditPopupMenu;
class TPrintManager;
class TPrintParamList;
class TPreviewCanvas;
class TPreviewTxtCanvas;
class TEditCanvas;

// What the preview window needs of a print-engine canvas and its job: a page is rendered by pointing the
// canvas at a painter and asking the job for the page.
class TABSPreviewCanvas {
public:
    TABSPreviewCanvas(TPrintManager* aPrintManager);
    virtual ~TABSPreviewCanvas() = default;
    TPrintManager* PrintManager() const { return fPrintManager; }
    TPrintParamList* ParamList() const { return fParamList; }
    virtual void SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) = 0;

private:
    TPrintManager* fPrintManager;
    TPrintParamList* fParamList;
};

class TIPreviewCanvas : public TABSPreviewCanvas {
public:
    TIPreviewCanvas(TPreviewCanvas* aCanvas, TPrintManager* aPrintManager);
    void SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) override;

private:
    TPreviewCanvas* fPreviewCanvas;
};

class TIEditCanvas : public TABSPreviewCanvas {
public:
    TIEditCanvas(TEditCanvas* aCanvas, TPrintManager* aPrintManager);
    void SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) override;

private:
    TEditCanvas* fEditCanvas;
};

class TIPreviewTxtCanvas : public TABSPreviewCanvas {
public:
    TIPreviewTxtCanvas(TPreviewTxtCanvas* aCanvas, TPrintManager* aPrintManager);
    void SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) override;

private:
    TPreviewTxtCanvas* fPreviewTxtCanvas;
};

// The graphics preview: the whole showing of the window runs inside BeginDoc; the zoom the user leaves
// goes back into the settings.
class TPreviewCanvas : public TGraphicsPrintCanvas {
public:
    explicit TPreviewCanvas(TPrintManager* aOwner);
    ~TPreviewCanvas() override;
    void BeginDoc() override;
    void SetParams(TPrintParamList* aParamList) override;
    TEkranForm* EkranForm() const { return fEkranForm.get(); }

private:
    TPrintManager* fOwner;
    std::unique_ptr<TIPreviewCanvas> fIPreviewCanvas;
    std::unique_ptr<TEkranForm> fEkranForm;
};

// The text-mode preview; it offers no printing from the window.
class TPreviewTxtCanvas : public TPrintPodgladTekstCanvasOld {
public:
    explicit TPreviewTxtCanvas(TPrintManager* aOwner);
    ~TPreviewTxtCanvas() override;
    void BeginDoc() override;
    TEkranForm* EkranForm() const { return fEkranForm.get(); }

private:
    TPrintManager* fOwner;
    std::unique_ptr<TIPreviewTxtCanvas> fIPreviewTxtCanvas;
    std::unique_ptr<TEkranForm> fEkranForm;
};

// The on-page edit state: every page laid out at once, with the print objects' edit controls on them.
class TEditCanvas : public TGraphicsPrintCanvas {
public:
    explicit TEditCanvas(TPrintManager* aOwner);
    ~TEditCanvas() override;
    void BeginDoc() override;
    void AddPrintEdit(IPrintEdit* aEdit) override;

    // The controls of one page and column go onto aParent.
    void SetComponents(QWidget* aParent, int aPageNo, int aColNo);
    // Nil detaches them all.
    void SetComponentsParent(QWidget* aParent);
    void SetScale(int aScale);
    TEkranForm* EkranForm() const { return fEkranForm.get(); }

private:
    void OdswiezTylkoOdczyt();

    TPrintManager* fOwner;
    std::unique_ptr<TIEditCanvas> fIEditCanvas;
    TPrintEditList fComponentList;
    std::unique_ptr<TPrintEditPopupMenu> fPopup;
    std::unique_ptr<TPrintEditPopupMenu> fPopupSB;
    std::unique_ptr<TEkranForm> fEkranForm;
};
