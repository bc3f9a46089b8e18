/*
 * Runs a printout from its definition to its output. Execute makes the settings saver, lets
 * PrepareDefinition collect objects, kits and settings, and then opens the print window or, in the
 * edit state, the preview. DoPrintAction renders once and, when the provider accepts the printout,
 * a second time as PDF for the base; a render prepares the data, lays out the pages, prints them
 * and clears up. The state passed along is fPrintParamList, fPageList and fPrintAction, so an
 * action must follow the definition. saveAsPdf works on a copy, while RunPreviewPrint prints pages
 * already laid out.
 */
#include "print/engine/PrintManager.h"

#include "foundation/forms/oPostep.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/NaglowekPostepu.h"
#include "print/engine/PrintCanvasFactory.h"
#include "print/engine/objects/PrintFooterObjects.h"
#include "print/engine/settings/PrintSaver.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <exception>

TShowPrintWindowHook ShowPrintWindowHook;

namespace {

const QString PreparingData = QStringLiteral("Przygotowanie danych");

struct TClassWide {
    TPrintSaverClass SaverClass;
    TPrintBaseSaverProviderClass ProviderClass;
    QString CommonDirectory;
    QString LocalDirectory;
    bool SuperVisor = true;
};

TClassWide& ClassWide()
{
    // Built on first use, so the setters may be called at any point of start-up; the values are
    // shared by all printouts of the process.
    static TClassWide settings;
    return settings;
}

// Settings the INI files cannot give leave the printout with its defaults; the administrator learns why.
void ZglosBrakUstawien(const QString& aLine)
{
    if (ServerHelper)
        ServerHelperDoLog(aLine, 0);
    else
        qWarning().noquote() << aLine;
}

} // namespace

TPrintManager::TPrintManager(QObject* aOwner, int32_t aPrintId, const QString& aTitle, const QString& aFileName)
    : IPrintManager(aOwner),
      fGlobalParam(std::make_unique<TGlobalParams>()),
      fPrintAllObjectList(std::make_unique<TPrintObjectList>()),
      fPrintParamList(std::make_unique<TPrintParamList>(fGlobalParam.get())),
      fPageList(std::make_unique<TPageContainerList>())
{
    fPrintParamList->SetPrintID(aPrintId);
    fPrintParamList->SetTitle(aTitle);
    fPrintParamList->SetFileName(aFileName.isEmpty() ? aTitle : aFileName);
    fPrintParamList->SetPageContenerList(fPageList.get());
    if (ClassWide().ProviderClass)
        fPrintBaseSaverProvider = ClassWide().ProviderClass(aPrintId);
    AfterCreate();
}

TPrintManager::~TPrintManager()
{
    // The settings hold a bare pointer to the list, so it is taken back before the linked
    // managers, which this one owns, are deleted.
    fPrintParamList->SetPrintManagerList(nullptr);
    if (fPrintManagerList)
        qDeleteAll(*fPrintManagerList);
    if (!fNoProgress) {
        TZarzadcaPostep* progress = PodajZarzadcePostepu();
        // A progress window still active belongs to some outer task, whose progress manager must
        // stay; it is freed only when none is active.
        if (!progress->AktProgress())
            ZwolnijZarzadcePostepu();
    }
}

void TPrintManager::SetPrintSaver(const TPrintSaverClass& aSaverClass) { ClassWide().SaverClass = aSaverClass; }

void TPrintManager::SetPrintBaseSaverProviderClass(const TPrintBaseSaverProviderClass& aProviderClass)
{
    ClassWide().ProviderClass = aProviderClass;
}

void TPrintManager::SetCommonDirectory(const QString& aDirectory) { ClassWide().CommonDirectory = aDirectory; }

void TPrintManager::SetLocalDirectory(const QString& aDirectory) { ClassWide().LocalDirectory = aDirectory; }

void TPrintManager::SetSuperVisor(bool aSuperVisor) { ClassWide().SuperVisor = aSuperVisor; }

// Answers of a printout that supplies none of its own: printing is allowed, the data counts as
// ready and the texts are empty. A null createCopy makes ExecuteOnEdit do nothing and saveAsPdf
// throw.
bool TPrintManager::CanPrint(TPrAction) { return true; }
QString TPrintManager::GetDodatkowyOpis() { return QString(); }
QString TPrintManager::GetPodmiotWydrukuTabela() { return QString(); }
void TPrintManager::BeforeSaveToBase() {}
void TPrintManager::DefineObjects() {}
void TPrintManager::DefineKits() {}
bool TPrintManager::PrepareData() { return true; }
QString TPrintManager::GetFooterText() { return QString(); }
void TPrintManager::AfterPrintAction(TPrAction) {}
void TPrintManager::AfterCreate() {}
void TPrintManager::AfterDefine() {}
void TPrintManager::AfterSetCanvas() {}
void TPrintManager::AfterDefineFromParent(TPrintManager*) {}
void TPrintManager::BeforeDefineFromParent(TPrintManager*) {}
void TPrintManager::FillListaWydrukow(QMenu*) {}
void TPrintManager::FillTematyPomocPrawna(QMenu*) {}
bool TPrintManager::OnFormClose() { return true; }
QString TPrintManager::SetOpisPrzyciskuNastMiesiac() { return QString(); }
QString TPrintManager::SetOpisPrzyciskuPoprzMiesiac() { return QString(); }
QString TPrintManager::SetOpisPrzyciskuWydrukiDodatkowe() { return QString(); }
bool TPrintManager::czyKorekta() { return false; }
QString TPrintManager::getOkresRozl() { return QString(); }
TPrintManager* TPrintManager::createCopy() { return nullptr; }

// The object enters the flow and the list of all objects, through which it gets canvases, settings
// and width. With aEveryPage it is in a third list too: page 1 takes it from the flow, later pages
// from fPrintEveryPageTop. A null object is ignored.
void TPrintManager::AddObjectTop(TPrintObject* aObject, bool aEveryPage)
{
    if (!aObject)
        return;
    fPrintAllObjectTop.Add(aObject);
    fPrintAllObjectList->Add(aObject);
    if (aEveryPage)
        fPrintEveryPageTop.Add(aObject);
}

void TPrintManager::AddObjectBottom(TPrintObject* aObject, bool aEveryPage)
{
    if (!aObject)
        return;
    fPrintAllObjectBottom.Add(aObject);
    fPrintAllObjectList->Add(aObject);
    if (aEveryPage)
        fPrintEveryPageBottom.Add(aObject);
}

bool TPrintManager::Interrupted() const { return !fNoProgress && PodajZarzadcePostepu()->Przerwano(); }

void TPrintManager::RunAsTask(const std::function<void()>& aStep)
{
    if (fNoProgress) {
        aStep();
        return;
    }
    const TNaglowekPostepuWydruku naglowek(GetTitle());
    PodajZarzadcePostepu()->DodajOknoPostepu(PreparingData, 0, true, false, aStep);
}

void TPrintManager::Execute(bool aWithOutWindow)
{
    TClassWide& wide = ClassWide();
    if (!fPrintSaver && wide.SaverClass.Create) {
        fPrintParamList->SetSuperVisor(wide.SuperVisor);
        if (wide.SaverClass.IniSaver) {
            // A failed INI saver does not stop the printout: the cause is kept for WriteSettings,
            // which throws it when the settings are to be saved. The other kind of saver lets its
            // exception out of Execute.
            try {
                fPrintSaver = wide.SaverClass.Create(this, wide.LocalDirectory, wide.CommonDirectory);
                fPrintSaverBlad.clear();
            } catch (const std::exception& e) {
                fPrintSaver = nullptr;
                fPrintSaverBlad = SettingsFailureCause(e);
                ZglosBrakUstawien(QStringLiteral("Nie można utworzyć zapisu ustawień wydruku w folderze \"%1\": %2 "
                                                 "Wydruk użyje ustawień domyślnych.")
                                      .arg(wide.LocalDirectory, fPrintSaverBlad));
            }
            fPrintSaverIni = fPrintSaver != nullptr;
        } else {
            fPrintSaver = wide.SaverClass.Create(this, QString(), QString());
        }
    }
    fWithOutWindow = aWithOutWindow;
    RunAsTask([this] { PrepareDefinition(); });
    // The edit state goes straight to the preview whatever aWithOutWindow says; otherwise an
    // interrupted definition opens no window.
    if (fPrintParamList->EditState())
        DoPrintAction(paPreview);
    else if (!fDefineIsBreak)
        ShowPrintWindow();
}

void TPrintManager::PrepareDefinition()
{
    // Runs on each way out, an exception or an interruption included. A provider whose set holds
    // psYes and nothing else leaves no choice, so saving is forced in the settings; with any
    // further kind in the set they stay as they are.
    TFinally finish([this] {
        if (fPrintBaseSaverProvider && fPrintBaseSaverProvider->PrintSaveToRegisterKindSet == std::set{psYes})
            WymusZapisPdfToBazy();
        if (!fNoProgress) {
            TZarzadcaPostep* progress = PodajZarzadcePostepu();
            if (progress->Przerwano())
                fDefineIsBreak = true;
            progress->EndStepIt();
        }
    });
    fDefineIsBreak = false;
    // The order matters: table capability is asked of objects that must be defined by then, linked
    // managers are executed before the basic kits are set, and the settings are read after the
    // kits, so that AfterDefine works with the values read. An interruption after any step leaves
    // out the rest.
    const std::function<void()> steps[] = {
        [this] {
            if (fParentPM)
                BeforeDefineFromParent(fParentPM);
        },
        [this] {
            DefinePrint();
            DefineObjects();
        },
        [this] { DefineTableCapability(); },
        [this] { DefineKits(); },
        [this] { ExecuteAdditionalManagers(); },
        [this] { fPrintParamList->SetBasicKits(); },
        [this] { ReadSettings(); },
        [this] { AfterDefine(); },
        [this] {
            if (fParentPM)
                AfterDefineFromParent(fParentPM);
        },
    };
    for (const auto& step : steps) {
        step();
        if (Interrupted())
            return;
    }
}

void TPrintManager::DefineTableCapability()
{
    fPrintParamList->SetCanWriteToTabObj(fPrintAllObjectList->CanWriteToTab());
    fPrintParamList->WriteProgramerDefinition();
}

void TPrintManager::ExecuteAdditionalManagers()
{
    if (!fPrintManagerList)
        return;
    for (IPrintManager* job : *fPrintManagerList)
        static_cast<TPrintManager*>(job)->Execute(true);
}

void TPrintManager::ReadSettings()
{
    if (!fPrintSaver)
        return;
    if (!fPrintSaverIni) {
        fPrintSaver->Read(fPrintParamList.get());
        return;
    }
    // Shared files the user may not reach (a folder closed to him, a read-only disk) do not stop the printout. The
    // saver stays: a save the user asks for tells him why it cannot be done.
    try {
        fPrintSaver->Read(fPrintParamList.get());
    } catch (const Exception& e) {
        ZglosBrakUstawien(QStringLiteral("Nie można odczytać ustawień wydruku: %1 Wydruk użyje ustawień domyślnych.")
                              .arg(SettingsFailureCause(e)));
    }
}

void TPrintManager::WriteSettings()
{
    if (fPrintSaver)
        fPrintSaver->Write(fPrintParamList.get());
    else if (!fPrintSaverBlad.isEmpty())
        // The user asked to keep the settings: he learns why they are not kept.
        throw Exception(SettingsNotSavedText(*fPrintParamList, fPrintSaverBlad));
}

void TPrintManager::ShowPrintWindow()
{
    if (fWithOutWindow)
        return;
    if (!ShowPrintWindowHook)
        throw Exception(QStringLiteral("Okno wydruku nie jest dostępne w tym programie."));
    if (ShowPrintWindowHook(*this, false) == PrintWindowKeepSettings)
        WriteSettings();
}

void TPrintManager::ShowSlaveWindow()
{
    if (!ShowPrintWindowHook)
        throw Exception(QStringLiteral("Okno wydruku nie jest dostępne w tym programie."));
    ShowPrintWindowHook(*this, true);
}

void TPrintManager::ExecutePreview()
{
    Execute(true);
    DoPrintAction(paPreview);
}

void TPrintManager::ExecutePrint()
{
    Execute(true);
    DoPrintAction(paPrintWrite);
}

void TPrintManager::ExecuteSendEmail()
{
    Execute(true);
    DoPrintAction(paSendEmail);
}

void TPrintManager::ExecuteEdit(bool aIsReadOnly)
{
    // Set before Execute, which looks at EditState to choose the preview. fNoProgress takes away
    // the progress window, and with it the means to interrupt, and is not put back here.
    fPrintParamList->SetEditState(true);
    fPrintParamList->SetEditStateReadOnly(aIsReadOnly);
    fNoProgress = true;
    fZapisanoPit = false;
    Execute(false);
}

void TPrintManager::ExecuteOnEdit()
{
    // The copy lives only until this method returns, so whatever Execute opens must be finished
    // when it comes back. Through SetParentPM the copy's definition calls BeforeDefineFromParent
    // and AfterDefineFromParent with this printout.
    std::unique_ptr<TPrintManager> copy(createCopy());
    if (!copy)
        return;
    copy->SetNoProgress(true);
    copy->SetJuzTylkoWydruk(true);
    copy->SetParentPM(this);
    copy->Execute(false);
}

void TPrintManager::AddAdditionalManager(TPrintManager* aManager)
{
    if (!fPrintManagerList) {
        fPrintManagerList = std::make_unique<QList<IPrintManager*>>();
        fPrintParamList->SetPrintManagerList(fPrintManagerList.get());
    }
    // From here the manager belongs to this one, whose destructor deletes it, so it must come from
    // new and be added once. Sharing the file list puts the files of both jobs together, for one
    // mail.
    fPrintManagerList->append(aManager);
    aManager->Params()->SetFileParamList(fPrintParamList->FileParamList());
}

void TPrintManager::WymusZapisPdfToBazy()
{
    fPrintParamList->SetSaveToRegisterKind(psYes);
    if (fPrintBaseSaverProvider)
        fPrintBaseSaverProvider->PrintSaveToRegisterKindSet = {psYes};
}

void TPrintManager::DoPrintAction(TPrAction aPrintAction)
{
    fPrintAction = aPrintAction;
    if (!CanPrint(aPrintAction))
        return;
    const TPrAction action = aPrintAction;
    const TPrintType printType = fPrintParamList->PrintType();
    // The second pass switches the type to ptPDFBase, and SaveToBase still needs the one chosen at
    // first.
    fTempPrintType = printType;
    // Both passes share these fields, so they are put back also when a render throws.
    TFinally restore([this, action, printType] {
        fPrintAction = action;
        fPrintParamList->SetPrintType(printType);
    });
    RunAsTask([this] { Render(); });
    // Takes a second pass to keep the printout in the base, after mail as well as after printing.
    // A ptGraphics print that CanSave accepts is rendered again with paPrintWrite and ptPDFBase,
    // which ends in SaveToBase with fTempPrintType still ptGraphics. A preview is not saved, and a
    // first pass that was already ptPDFBase has done it.
    if (fPrintAction != paPreview && !(fPrintAction == paPrintWrite && printType == ptPDFBase)
        && fPrintBaseSaverProvider && fPrintBaseSaverProvider->CanSave(fPrintParamList.get())) {
        fPrintAction = paPrintWrite;
        fPrintParamList->SetPrintType(ptPDFBase);
        RunAsTask([this] { Render(); });
    }
}

void TPrintManager::Render()
{
    // Pages and the file list last only to the end of the render; a PrintPage call after it finds
    // no page.
    TFinally clear([this] {
        ClearAfterAction();
        if (!fNoProgress)
            PodajZarzadcePostepu()->EndStepIt();
    });
    fPrintParamList->SetPrintAction(fPrintAction);
    RenderSteps();
}

void TPrintManager::RenderSteps()
{
    TPrintParamList* p = fPrintParamList.get();
    p->SetParamToObject();
    if (!PrepareData() || Interrupted())
        return;
    SetFooter();
    const bool email = fPrintAction == paSendEmail;
    const TPrintType type = email ? p->PrintTypeToEmail() : p->PrintType();
    if (PrintCanvasFactory::IsTableType(type)) {
        for (int i = 0; i < fPrintAllObjectList->Count(); ++i) {
            TPrintObject* object = fPrintAllObjectList->Items(i);
            object->BeforePrinting();
            object->SetParams(p);
            if (object->CanWriteToTable())
                object->WriteToTable(fPrintAction);
        }
    } else {
        TakeCanvases(type, fPrintAction != paPreview);
        ShareObjectsOnPages();
        // A printer-type preview draws no pages here, it only opens and closes the document; a
        // file-type preview writes its pages first and opens the files below.
        if (fPrintAction != paPreview || !p->IsPrinterType()) {
            int32_t from = 1;
            int32_t to = p->PageCount();
            // The range is used only when not all pages are wanted. Of 10 pages, 3 to 25 prints 3
            // to 10, since an end beyond the last page is ignored.
            if (!p->PrintAllPage()) {
                if (p->PageRangeSince() > 0)
                    from = p->PageRangeSince();
                if (p->PageRangeTo() <= p->PageCount())
                    to = p->PageRangeTo();
            }
            if (p->IsPrinterType() && !email && p->PrintType() != ptPDFBase)
                PrintPagesToPrinter(from, to);
            else
                PrintRange(from, to);
        } else {
            p->SetCopyNo(1);
            fPrintCanvas->BeginDoc();
            fPrintCanvas->EndDoc();
        }
        PrintAdditionalManagers(fPrintAction);
    }
    if (fPrintAction == paPreview && p->IsFilePrintType() && !p->EditState()) {
        TPrintFileParamList* files = p->FileParamList();
        for (int i = 0; i < files->Count(); ++i)
            DesktopLauncher::OpenDocument(files->GetParam(i)->fFileName);
    }
    // The mail goes last, when the linked managers have added their files to the shared list and
    // ClearAfterAction has not yet emptied it.
    if (email)
        SendEmail();
    else if (fPrintAction == paPrintWrite && p->PrintType() == ptPDFBase)
        SaveToBase();
    AfterPrintAction(fPrintAction);
}

void TPrintManager::TakeCanvases(TPrintType aPrintType, bool aDevice)
{
    // New canvases are added and earlier ones kept, so pointers the objects still hold stay valid.
    // A table type must not come here, as the factory would return null for it.
    fBuforCanvases.push_back(PrintCanvasFactory::CreateBuforCanvas(*this, aPrintType));
    fBuforCanvas = fBuforCanvases.back().get();
    fPrintCanvases.push_back(PrintCanvasFactory::CreatePrintCanvas(*this, aPrintType, aDevice));
    fPrintCanvas = fPrintCanvases.back().get();
    fBuforCanvas->SetParams(fPrintParamList.get());
    fPrintCanvas->SetParams(fPrintParamList.get());
    AfterSetCanvas();
}

void TPrintManager::PrintRange(int32_t aFrom, int32_t aTo)
{
    fPrintCanvas->BeginDoc();
    {
        TFinally endDoc([this] { fPrintCanvas->EndDoc(); });
        // The column runs slowest: 2 pages in 2 columns give pages 1 and 2 of column 1, then pages
        // 1 and 2 of column 2.
        for (int32_t column = 1; column <= fPrintParamList->PageColumnCount(); ++column)
            for (int32_t page = aFrom; page <= aTo; ++page)
                PrintOnePage(page, column);
    }
}

void TPrintManager::PrintOnePage(int32_t aPageNo, int32_t aColumnNo)
{
    fPrintCanvas->NewPage();
    TFinally endPage([this] { fPrintCanvas->EndPage(); });
    PrintPage(aPageNo, aColumnNo);
}

void TPrintManager::PrintPagesOfColumn(int32_t aColumn, int32_t aFrom, int32_t aTo, int32_t aStep)
{
    fPrintCanvas->BeginDoc();
    TFinally endDoc([this] { fPrintCanvas->EndDoc(); });
    for (int32_t page = aFrom; page <= aTo; page += aStep)
        PrintOnePage(page, aColumn);
}

void TPrintManager::PrintPagesToPrinter(int32_t aFrom, int32_t aTo)
{
    TPrintParamList* p = fPrintParamList.get();
    const int32_t columns = p->PageColumnCount();
    const QList<TKomButtonType> buttons{TKomButtonType::kOK, TKomButtonType::kNie, TKomButtonType::kAnuluj};
    const auto ask = [&buttons](const QString& text) {
        return Komunikat(text, buttons, TKomButtonType::kOK, TKomRodzajOkna::kPytanie, QString(), QString(), -1,
                         TArrayKDodIkony(), 100);
    };
    // Each copy is printed in full before the next one starts, as one document for potNormal and
    // potDownto; a copy count of 0 prints nothing.
    for (int32_t copy = 1; copy <= p->CopyCount(); ++copy) {
        p->SetCopyNo(copy);
        switch (p->PageOrderType()) {
        case potNormal:
            fPrintCanvas->BeginDoc();
            {
                TFinally endDoc([this] { fPrintCanvas->EndDoc(); });
                for (int32_t column = 1; column <= columns; ++column)
                    for (int32_t page = aFrom; page <= aTo; ++page)
                        PrintOnePage(page, column);
            }
            break;
        case potDownto:
            fPrintCanvas->BeginDoc();
            {
                TFinally endDoc([this] { fPrintCanvas->EndDoc(); });
                // Columns run backwards along with the pages: 3 pages in 2 columns begin with page
                // 3 of column 2 and end with page 1 of column 1.
                for (int32_t column = columns; column >= 1; --column)
                    for (int32_t page = aTo; page >= aFrom; --page)
                        PrintOnePage(page, column);
            }
            break;
        case potFirstOdd:
            for (int32_t column = 1; column <= columns; ++column) {
                // A range from 2 to 7 prints 3, 5, 7 and, after the answer kOK, 2, 4, 6. The odd
                // pages are a closed document before the question is asked. Any other answer ends
                // the job, further columns and copies included.
                const int32_t firstOdd = aFrom % 2 == 1 ? aFrom : aFrom + 1;
                PrintPagesOfColumn(column, firstOdd, aTo, 2);
                if (ask(QStringLiteral("Wydrukowano nieparzyste strony. Kontynuować parzyste?")) != TKomButtonType::kOK)
                    return;
                const int32_t firstEven = aFrom % 2 == 0 ? aFrom : aFrom + 1;
                PrintPagesOfColumn(column, firstEven, aTo, 2);
            }
            break;
        case potAscEveryPage:
            for (int32_t column = 1; column <= columns; ++column)
                for (int32_t page = aFrom; page <= aTo; ++page) {
                    QString text = QStringLiteral("Drukuję %1 stronę z %2").arg(page).arg(p->PageCount());
                    if (columns > 1)
                        text += QStringLiteral(", %1 kolumnę z %2").arg(column).arg(columns);
                    text += QStringLiteral(" . Włóż nową kartkę.");
                    // kOK prints the page as a document of its own, kNie skips it and kAnuluj ends
                    // the whole job, later copies included.
                    const TKomButtonType answer = ask(text);
                    if (answer == TKomButtonType::kAnuluj)
                        return;
                    if (answer == TKomButtonType::kOK)
                        PrintPagesOfColumn(column, page, page, 1);
                }
            break;
        }
    }
}

void TPrintManager::PrintAdditionalManagers(TPrAction aPrintAction)
{
    if (aPrintAction == paPreview || !fPrintManagerList)
        return;
    // For mail the linked managers get paPrintWrite too, not paSendEmail: with the mail's type set
    // they write their output, and this printout sends one message with the shared file list.
    for (IPrintManager* linked : *fPrintManagerList) {
        auto* job = static_cast<TPrintManager*>(linked);
        if (aPrintAction == paSendEmail)
            job->Params()->SetPrintType(fPrintParamList->PrintTypeToEmail());
        job->DoPrintAction(paPrintWrite);
    }
}

void TPrintManager::ClearAfterAction()
{
    fPageList->Clear();
    fPrintAllObjectList->ClearAfterAction();
    // Emptied so that the next action does not open or mail files of this one.
    if (fPrintParamList->FileParamListCreated())
        fPrintParamList->FileParamList()->Clear();
}

void TPrintManager::SetFooter()
{
    QString text = GetFooterText();
    if (fPrintParamList->DateAndTimeOnFooter())
        text += QStringLiteral("(data i czas wydruku: ") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                + QStringLiteral(")  ");
    if (!fMoveFooter)
        fMoveFooter = std::make_unique<TPrintMoveFooter>(text);
    else
        fMoveFooter->SetLeftText(text);
}

void TPrintManager::SendEmail()
{
    TMailWydrukow mail;
    for (const QString& part : EmailAdress().split(u';')) {
        const QString recipient = part.trimmed();
        if (!recipient.isEmpty())
            mail.Adresaci << recipient;
    }
    mail.Temat = GetTitle();
    TPrintFileParamList* list = fPrintParamList->FileParamList();
    for (int i = 0; i < list->Count(); ++i)
        mail.Zalaczniki << list->GetParam(i)->fFileName;
    mail.PokazOkno = true;
    mail.UsunZalaczniki = true;
    WyslijMailWydrukowHook(mail);
}

void TPrintManager::SaveToBase()
{
    if (!fPrintBaseSaverProvider)
        return;
    BeforeSaveToBase();
    FGetLast_ID_DODDOKUMWYDRUK = fPrintBaseSaverProvider->SaveToBase(fPrintParamList.get(), fTempPrintType,
                                                                     GetPodmiotWydrukuTabela(), GetDodatkowyOpis());
}

void TPrintManager::saveAsPdf(const QString& fileDirectory, const QString& fileName)
{
    std::unique_ptr<TPrintManager> copy(createCopy());
    if (!copy)
        throw Exception(QStringLiteral("Wydruku %1 nie można zapisać jako PDF: nie tworzy kopii.").arg(GetTitle()));
    copy->SetNoProgress(true);
    copy->SetJuzTylkoWydruk(true);
    copy->SetParentPM(this);
    // PrepareDefinition is called directly, not through Execute, so no window opens and no saver
    // is made here. The settings below come after it, because defining the printout may set the
    // same values.
    copy->PrepareDefinition();
    TPrintParamList* p = copy->Params();
    p->SetPrintType(ptPDFFile);
    p->SetPrintAllPage(true);
    p->SetPageRangeSince(0);
    p->SetPageRangeTo(0);
    p->SetPageOrderType(potNormal);
    p->SetDirectoryName(fileDirectory);
    p->SetOrientation(poPortrait);
    p->SetTxtPaperSize(1);
    p->SetCopyCount(0);
    p->SetEditState(false);
    p->SetEditStateReadOnly(false);
    if (!p->PoprawneDane())
        return;
    {
        // Without a provider DoPrintAction makes no second pass, so saving a file does not enter
        // the printout in the base as well; the provider goes back even if printing fails.
        std::unique_ptr<TPrintBaseSaverProvider> provider = std::move(copy->fPrintBaseSaverProvider);
        TFinally putBack([&copy, &provider] { copy->fPrintBaseSaverProvider = std::move(provider); });
        copy->DoPrintAction(paPrintWrite);
    }
    const QString target = QDir(fileDirectory).filePath(fileName);
    const QString generated = p->GeneratedFile();
    // The file is already in its place; going on would copy it onto itself and then remove it.
    if (QFileInfo(generated).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return;
    // The earlier file is written over, not replaced by the generated one: it keeps its mode, owner and group,
    // and stays whole until the copy is.
    QFile source(generated);
    if (const int error = TWholeFile::OpenToRead(source); error != 0)
        throw EInOutError(QStringLiteral("Nie można przenieść pliku %1 do %2: %3")
                              .arg(generated, target, TWholeFile::ErrorText(error, TWholeFile::TUse::Read)));
    // Set up only once the generated file could be opened, so an unreadable one stays; from here
    // it is removed on failure too.
    const TFinally removeGenerated([&source] { source.remove(); });
    if (QFileInfo::exists(target) && !Global::SetFileReadOnly(target, false))
        throw EInOutError(QStringLiteral("Nie można zapisać pliku \"%1\": %2.").arg(target, TWholeFile::ErrorText(int(errno))));
    TWholeFile file(target, TWholeFile::TAccess::Usual);
    file.WriteFrom(source);
    file.Commit();
}

// Objects and footer keep their own canvas pointers, so these must be handed again after each
// change of fPrintCanvas.
void TPrintManager::HandCanvases()
{
    fPrintAllObjectList->SetCanvas(fPrintCanvas, fBuforCanvas);
    if (fMoveFooter)
        fMoveFooter->SetCanvas(fPrintCanvas, fBuforCanvas);
}

// Prints pages already laid out for an open preview: the measuring canvas and fPageList stay, only
// the output canvas is changed. The preview's canvas comes back at the end, also on failure. A
// refusal by CanPrint aborts.
void TPrintManager::RunPreviewPrint(TPrAction aAsked, int32_t aFrom, int32_t aTo)
{
    if (!CanPrint(aAsked))
        Abort();
    IPrintCanvas* previous = fPrintCanvas;
    TFinally restore([this, previous] {
        fPrintCanvas = previous;
        HandCanvases();
    });
    fPrintCanvases.push_back(PrintCanvasFactory::CreatePrintCanvas(*this, fPrintParamList->PrintType(), true));
    fPrintCanvas = fPrintCanvases.back().get();
    fPrintCanvas->SetParams(fPrintParamList.get());
    AfterSetCanvas();
    HandCanvases();
    PrintPagesToPrinter(aFrom, aTo);
    AfterPrintAction(paPrintWrite);
}

// The page is both ends of the range, and since the column number is not used, all page columns of
// it are printed.
void TPrintManager::onPrintPage(int32_t APage, int32_t, QPainter*) { RunPreviewPrint(paPrintWrite, APage, APage); }

void TPrintManager::onPrintAll() { RunPreviewPrint(paPrintWrite, 1, fPrintParamList->PageCount()); }

void TPrintManager::onPrintEmail() { RunPreviewPrint(paSendEmail, 1, fPrintParamList->PageCount()); }
