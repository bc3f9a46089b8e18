/*
 * Joins the print engine's canvases to the preview window. Each canvas owns a window and a small
 * adapter; the window gets a raw pointer to the adapter, whose SetPreviewCanvas points the canvas
 * at a painter, while UstawObsluge routes the window's printing to the job. BeginDoc hands over
 * the page counts before showing the window. The graphics and edit canvases then store the final
 * zoom in the job's parameters, which the text canvas does not do.
 */
#include "print/devices/ui/PreviewCanvas.h"

#include "print/devices/preview/PodgladFormularza.h"
#include "print/devices/ui/EkranForm.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/ui/PrintEditPopupMenu.h"
#include "print/engine/PrintManager.h"
#include "print/engine/settings/PrintParamList.h"

#include <QPainter>

namespace {

// The window runs the job's printing handlers; the preview canvas is put back by the job itself.
void UstawObsluge(TEkranForm& aForm, TPrintManager* aJob)
{
    // Both lambdas hold the raw job pointer, so the job has to outlive the window's use of them.
    aForm.fonPrintAll = [aJob] { aJob->onPrintAll(); };
    aForm.SetonPrintDruk([aJob](int aNrStr, int aNrKol, QPainter* aCanvas) { aJob->onPrintPage(aNrStr, aNrKol, aCanvas); });
}

} // namespace

// The job is dereferenced here, so it must not be null, and its parameter list is fetched once and
// kept for the adapter's lifetime.
TABSPreviewCanvas::TABSPreviewCanvas(TPrintManager* aPrintManager)
    : fPrintManager(aPrintManager), fParamList(aPrintManager->Params())
{
}

TIPreviewCanvas::TIPreviewCanvas(TPreviewCanvas* aCanvas, TPrintManager* aPrintManager)
    : TABSPreviewCanvas(aPrintManager), fPreviewCanvas(aCanvas)
{
}

void TIPreviewCanvas::SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) { fPreviewCanvas->SetCanvas(aCanvas, aPktPerInch); }

TIEditCanvas::TIEditCanvas(TEditCanvas* aCanvas, TPrintManager* aPrintManager)
    : TABSPreviewCanvas(aPrintManager), fEditCanvas(aCanvas)
{
}

void TIEditCanvas::SetPreviewCanvas(QPainter* aCanvas, int aPktPerInch) { fEditCanvas->SetCanvas(aCanvas, aPktPerInch); }

TIPreviewTxtCanvas::TIPreviewTxtCanvas(TPreviewTxtCanvas* aCanvas, TPrintManager* aPrintManager)
    : TABSPreviewCanvas(aPrintManager), fPreviewTxtCanvas(aCanvas)
{
}

// The text canvas takes no resolution, so the pixels-per-inch argument is dropped.
void TIPreviewTxtCanvas::SetPreviewCanvas(QPainter* aCanvas, int) { fPreviewTxtCanvas->SetCanvas(aCanvas); }

// The class declares the adapter before the window, so the window is destroyed first and its raw
// pointer to the adapter stays valid until then.
TPreviewCanvas::TPreviewCanvas(TPrintManager* aOwner)
    : fOwner(aOwner), fIPreviewCanvas(std::make_unique<TIPreviewCanvas>(this, aOwner)),
      fEkranForm(std::make_unique<TEkranForm>())
{
    fEkranForm->SetPreviewCanvas(fIPreviewCanvas.get());
    UstawObsluge(*fEkranForm, aOwner);
    fEkranForm->UstawKontrolkiWydruku();
}

// Defined here because the header only forward-declares TEkranForm, and unique_ptr needs the
// complete type to delete it.
TPreviewCanvas::~TPreviewCanvas() = default;

void TPreviewCanvas::SetParams(TPrintParamList* aParamList)
{
    TGraphicsPrintCanvas::SetParams(aParamList);
    fEkranForm->UstawSkale(aParamList->PreviewScale(), false);
}

void TPreviewCanvas::BeginDoc()
{
    TGraphicsPrintCanvas::BeginDoc();
    TPrintParamList* p = fOwner->Params();
    // The last two arguments are the current column and then the current page, the reverse of the
    // order in UstawStrone.
    fEkranForm->SetIloscStron(p->PageCount(), p->PageColumnCount(), 1, 1);
    fEkranForm->PokaZEkran();
    // Has to follow PokaZEkran, which returns after the window closes: read earlier, a zoom
    // changed from 100 to 150 would be stored as 100.
    p->SetPreviewScale(fEkranForm->Skala());
}

TPreviewTxtCanvas::TPreviewTxtCanvas(TPrintManager* aOwner)
    : fOwner(aOwner), fIPreviewTxtCanvas(std::make_unique<TIPreviewTxtCanvas>(this, aOwner)),
      fEkranForm(std::make_unique<TEkranForm>())
{
    fEkranForm->SetPreviewCanvas(fIPreviewTxtCanvas.get());
    UstawObsluge(*fEkranForm, aOwner);
}

TPreviewTxtCanvas::~TPreviewTxtCanvas() = default;

void TPreviewTxtCanvas::BeginDoc()
{
    TPrintPodgladTekstCanvasOld::BeginDoc();
    TPrintParamList* p = fOwner->Params();
    fEkranForm->SetIloscStron(p->PageCount(), p->PageColumnCount(), 1, 1);
    fEkranForm->PokaZEkran();
}

TEditCanvas::TEditCanvas(TPrintManager* aOwner)
    : fOwner(aOwner), fIEditCanvas(std::make_unique<TIEditCanvas>(this, aOwner)),
      fPopup(std::make_unique<TPrintEditPopupMenu>(nullptr)), fPopupSB(std::make_unique<TPrintEditPopupMenu>(nullptr))
{
    // For a job that does not implement IPodgladFormularza the cast gives null and both menus keep
    // their default setting.
    if (auto* formularz = dynamic_cast<IPodgladFormularza*>(aOwner)) {
        fPopup->SetIfReadOnlyCustomActionEnabled(formularz->IfReadOnlyCustomActionEnabled());
        fPopupSB->SetIfReadOnlyCustomActionEnabled(formularz->IfReadOnlyCustomActionEnabled());
    }
}

TEditCanvas::~TEditCanvas()
{
    // Detaches the edit controls while the window still exists, because Qt deletes child widgets
    // together with their parent.
    if (fEkranForm)
        SetComponentsParent(nullptr);
}

void TEditCanvas::OdswiezTylkoOdczyt()
{
    const bool tylkoOdczyt = fOwner->Params()->EditStateReadOnly();
    fPopup->SetReadOnly(tylkoOdczyt);
    fPopupSB->SetReadOnly(tylkoOdczyt);
}

void TEditCanvas::BeginDoc()
{
    TGraphicsPrintCanvas::BeginDoc();
    TPrintParamList* p = fOwner->Params();
    p->SetOnSetEditStateReadOnly([this](TPrintParamList*) { OdswiezTylkoOdczyt(); });
    // Sets both menus from the current flag at once, without waiting for the handler just
    // registered.
    OdswiezTylkoOdczyt();
    // The window is built on the first BeginDoc and reused by later ones; the page counts below
    // are passed each time.
    if (!fEkranForm) {
        fEkranForm = std::make_unique<TEkranEditForm>();
        fEkranForm->SetPreviewCanvas(fIEditCanvas.get());
        fEkranForm->SetEditCanvas(this);
        UstawObsluge(*fEkranForm, fOwner);
        fEkranForm->UstawKontrolkiWydruku();
    }
    fEkranForm->SetIloscStron(p->PageCount(), p->PageColumnCount(), 1, 1);
    fEkranForm->PokaZEkran();
    p->SetPreviewScale(fEkranForm->Skala());
}

void TEditCanvas::AddPrintEdit(IPrintEdit* aEdit)
{
    // An edit already in the list does not get the popup menus a second time.
    if (fComponentList.AddIfNotExists(aEdit))
        aEdit->AddPopupMenu(fPopup.get(), fPopupSB.get());
}

void TEditCanvas::SetComponents(QWidget* aParent, int aPageNo, int aColNo)
{
    fComponentList.SetParentPage(aParent, aPageNo, aColNo);
}

void TEditCanvas::SetComponentsParent(QWidget* aParent) { fComponentList.SetParent(aParent); }

void TEditCanvas::SetScale(int aScale) { fComponentList.SetScale(aScale); }
