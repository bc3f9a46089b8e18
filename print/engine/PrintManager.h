#pragma once

#include "print/engine/PageContainer.h"
#include "print/engine/PrintCanvas.h"
#include "print/engine/PrintContracts.h"
#include "print/engine/objects/PrintObject.h"
#include "print/engine/settings/PrintParamList.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QMenu;
class QPainter;
class TPrintManager;
class TPrintMoveFooter;

// Keeps printouts as PDF documents in the database; the PDF to store is the settings' GeneratedFile.
class TPrintBaseSaverProvider : public TObject {
public:
    std::set<TPrintSaveToRegisterKind> PrintSaveToRegisterKindSet;

    virtual int32_t SaveToBase(TPrintParamList* aPrintParams, TPrintType aPrintType,
                               const QString& aPodmiotWydrukuTabela, const QString& aDodatkowyOpis) = 0;
    virtual bool CanSave(TPrintParamList* aParams) = 0;
    virtual void ShowBrowse(int32_t aPrintID, int32_t aPrintType) = 0;
    virtual bool BrowseHasRows(int32_t aPrintID, int32_t aPrintType) = 0;
};

// The provider class: makes a provider for a printout id.
using TPrintBaseSaverProviderClass = std::function<std::unique_ptr<TPrintBaseSaverProvider>(int32_t aPrintID)>;

// A settings saver class as the application registers it. The INI saver gets the workstation and
// common folders and may fail quietly; any other class gets empty folders and its failure propagates.
struct TPrintSaverClass {
    std::function<IPrintSaver*(QObject* aOwner, const QString& aLocalDirectory, const QString& aCommonDirectory)> Create;
    bool IniSaver = false;
};

// Shows the print window for a job (main or slave) modally and returns its modal result; the window
// calls the job's DoPrintAction for its buttons. Filled by the print windows.
using TShowPrintWindowHook = std::function<int(TPrintManager& aJob, bool aSlave)>;
extern TShowPrintWindowHook ShowPrintWindowHook;

using TonBrowseZest = std::function<void()>;

// One printout from definition to output: a concrete job defines its parameters and objects, the base
// reads and writes the settings, shows the print window and renders every action (layout on the
// measuring canvas, drawing on the output canvas) in the chosen page order and copy count.
class TPrintManager : public IPrintManager {
    Q_OBJECT
public:
    static constexpr int PrintWindowKeepSettings = 13;

    TPrintManager(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName);
    ~TPrintManager() override;

    // Class-wide settings.
    static void SetPrintSaver(const TPrintSaverClass& aSaverClass);
    static void SetPrintBaseSaverProviderClass(const TPrintBaseSaverProviderClass& aProviderClass);
    static void SetCommonDirectory(const QString& aDirectory);
    static void SetLocalDirectory(const QString& aDirectory);
    static void SetSuperVisor(bool aSuperVisor);

    void PrintPage(int32_t aPageNo, int32_t aColumnNo) override;
    virtual void PrintPagesToPrinter(int32_t aFrom, int32_t aTo);
    virtual void DoPrintAction(TPrAction aPrintAction);
    virtual bool CanPrint(TPrAction aPrintAction);
    virtual QString GetDodatkowyOpis();
    virtual QString GetPodmiotWydrukuTabela();
    virtual void BeforeSaveToBase();
    virtual void DefinePrint() = 0;
    virtual void DefineObjects();
    virtual void DefineKits();
    virtual bool PrepareData();
    virtual QString GetFooterText();
    virtual void SetFooter();
    virtual void AfterPrintAction(TPrAction aPrintAction);
    virtual void ClearAfterAction();
    virtual void AfterCreate();
    virtual void AfterDefine();
    virtual void AfterSetCanvas();
    virtual void AfterDefineFromParent(TPrintManager* aParent);
    virtual void BeforeDefineFromParent(TPrintManager* aParent);
    // Add the job's extra printouts and its legal help topics to the preview window's menus, which the window
    // empties first; nothing here.
    virtual void FillListaWydrukow(QMenu* aPopupMenu);
    virtual void FillTematyPomocPrawna(QMenu* aMenuItem);
    virtual bool OnFormClose();
    virtual QString SetOpisPrzyciskuNastMiesiac();
    virtual QString SetOpisPrzyciskuPoprzMiesiac();
    virtual QString SetOpisPrzyciskuWydrukiDodatkowe();
    virtual bool czyKorekta();
    virtual QString getOkresRozl();
    // A new job of the same kind and content; nil when the job cannot be copied.
    virtual TPrintManager* createCopy();

    // Objects. The job owns every object added; nil is ignored.
    void AddObjectTop(TPrintObject* aObject, bool aEveryPage);
    void AddObjectBottom(TPrintObject* aObject, bool aEveryPage);
    TPrintObject* LastObject() const { return fPrintAllObjectList->LastObject(); }

    // Running.
    void Execute(bool aWithOutWindow);
    void ExecutePreview();
    void ExecutePrint();
    void ExecuteSendEmail();
    void ExecuteEdit(bool aIsReadOnly);
    void ExecuteOnEdit();
    void ShowSlaveWindow();
    // The job takes ownership of the linked job.
    void AddAdditionalManager(TPrintManager* aManager);
    void saveAsPdf(const QString& fileDirectory, const QString& fileName);
    void WymusZapisPdfToBazy();
    TPrAction getPrintAction() const { return fPrintAction; }

    // Preview handlers.
    void onPrintPage(int32_t APage, int32_t aCol, QPainter* aCanvas);
    void onPrintAll();
    void onPrintEmail();

    // Page layout.
    void ShareObjectsOnPages();
    bool IsFramed() const;
    TPrintLength FrameWidth() const;
    TPrintLength FrameHeight() const;
    TPrintLength HorizontalMarginShift() const { return fPrintParamList->PrzesuniecieMarginesuPoziomego(); }
    TPrintLength VerticalMarginShift() const { return fPrintParamList->PrzesuniecieMarginesuPionowego(); }
    bool IsEndlessPaper() const;
    bool IsEveryPageTop(TPrintObject* aObject) const;

    // Properties.
    TPrintParamList* Params() const { return fPrintParamList.get(); }
    TGlobalParams* Global() const { return fGlobalParam.get(); }
    QString GetTitle() const { return fPrintParamList->Title(); }
    void SetTitle(const QString& value) { fPrintParamList->SetTitle(value); }
    QString EmailAdress() const { return fPrintParamList->EmailAdress(); }
    void SetEmailAdress(const QString& value) { fPrintParamList->SetEmailAdress(value); }
    int32_t GetID_PodmiotWydruku() const { return fPrintParamList->ID_PodmiotWydruku(); }
    bool ZapisanoPit() const { return fZapisanoPit; }
    void SetZapisanoPit(bool value) { fZapisanoPit = value; }
    bool NoProgress() const { return fNoProgress; }
    void SetNoProgress(bool value) { fNoProgress = value; }
    bool JuzTylkoWydruk() const { return fJuzTylkoWydruk; }
    void SetJuzTylkoWydruk(bool value) { fJuzTylkoWydruk = value; }
    const TonBrowseZest& onBrowseZestShow() const { return fonBrowseZestShow; }
    void SetonBrowseZestShow(const TonBrowseZest& value) { fonBrowseZestShow = value; }
    int32_t GetLast_ID_DODDOKUMWYDRUK() const { return FGetLast_ID_DODDOKUMWYDRUK; }
    TPrintBaseSaverProvider* Provider() const { return fPrintBaseSaverProvider.get(); }
    IPrintSaver* Saver() const { return fPrintSaver; }
    TPrintObjectList* AllObjects() const { return fPrintAllObjectList.get(); }
    TPageContainerList* PageList() const { return fPageList.get(); }
    TPrintMoveFooter* MoveFooter() const { return fMoveFooter.get(); }
    bool PomijamyStopki() const { return fPomijamyStopki; }
    bool DefineIsBreak() const { return fDefineIsBreak; }
    IBuforCanvas* BuforCanvas() const { return fBuforCanvas; }
    IPrintCanvas* PrintCanvas() const { return fPrintCanvas; }
    TPrintManager* ParentPM() const { return fParentPM; }
    void SetParentPM(TPrintManager* value) { fParentPM = value; }

    void PrepareDefinition();

private:
    // The state of one layout run.
    struct TLayoutState {
        TPrintLength FooterReservation;
        TPrintLength EveryPageTopHeight;
        TPrintLength EveryPageBottomHeight;
        TPrintLength EveryPageHeight;
        TPrintLength Remaining;
        TPageContainer* Page = nullptr;
        bool Fresh = true;
        int32_t SectionPage = 0;
        int32_t SectionPages = 0;
    };

    bool Interrupted() const;
    void RunAsTask(const std::function<void()>& aStep);
    void ShowPrintWindow();
    void ReadSettings();
    void WriteSettings();
    void DefineTableCapability();
    void ExecuteAdditionalManagers();
    void PrintAdditionalManagers(TPrAction aPrintAction);
    void Render();
    void RenderSteps();
    void SendEmail();
    void SaveToBase();
    void TakeCanvases(TPrintType aPrintType, bool aDevice);
    void HandCanvases();
    void PrintRange(int32_t aFrom, int32_t aTo);
    // One page inside its own document; EndPage and EndDoc run also when drawing fails.
    void PrintPagesOfColumn(int32_t aColumn, int32_t aFrom, int32_t aTo, int32_t aStep);
    void PrintOnePage(int32_t aPageNo, int32_t aColumnNo);
    void RunPreviewPrint(TPrAction aAsked, int32_t aFrom, int32_t aTo);

    // Layout steps.
    void SetObjectWidths();
    TPrintLength PageAvailableHeight() const;
    TPrintObject* NextObject();
    TPrintLength PieceHeight();
    void NewPage();
    void EndPage();
    void EndClosingPage();
    void SetSectionPageCount();
    void PlaceObject(TPrintObject* aObject);
    void PlaceDivisible(TPrintObject* aObject);
    void PrintList(TPrintList* aList, int32_t aPageNo, int32_t aColumnNo, TPrintLength X, TPrintLength& Y);
    void PositionBottomList(TPageContainer* aPage, TPrintLength& Y);
    bool FooterInLists() const;

    std::unique_ptr<TGlobalParams> fGlobalParam;
    std::unique_ptr<TPrintObjectList> fPrintAllObjectList;
    TPrintList fPrintAllObjectTop;
    TPrintList fPrintEveryPageTop;
    TPrintList fPrintAllObjectBottom;
    TPrintList fPrintEveryPageBottom;
    std::unique_ptr<TPrintParamList> fPrintParamList;
    IBuforCanvas* fBuforCanvas = nullptr;
    IPrintCanvas* fPrintCanvas = nullptr;
    std::unique_ptr<TPrintBaseSaverProvider> fPrintBaseSaverProvider;
    std::unique_ptr<TPageContainerList> fPageList;
    bool fPomijamyStopki = false;
    std::unique_ptr<TPrintMoveFooter> fMoveFooter;
    bool fWithOutWindow = false;
    int32_t fIndexOfObject = 0;
    bool fStartGettingObject = true;
    bool fDefineIsBreak = false;
    bool fZapisanoPit = false;
    bool fNoProgress = false;
    bool fJuzTylkoWydruk = false;
    TPrintType fTempPrintType = ptGraphics;
    TonBrowseZest fonBrowseZestShow;
    int32_t FGetLast_ID_DODDOKUMWYDRUK = 0;
    TPrAction fPrintAction = paPreview;
    std::unique_ptr<QList<IPrintManager*>> fPrintManagerList;
    IPrintSaver* fPrintSaver = nullptr;
    // The saver is the INI one, whose failures leave the printout with its defaults.
    bool fPrintSaverIni = false;
    // Why the INI saver could not be made, for a save the user asks for.
    QString fPrintSaverBlad;
    TPrintManager* fParentPM = nullptr;
    // The canvases of every render, kept until the job goes.
    std::vector<std::unique_ptr<IBuforCanvas>> fBuforCanvases;
    std::vector<std::unique_ptr<IPrintCanvas>> fPrintCanvases;
    std::unique_ptr<TLayoutState> fLayout;
};
