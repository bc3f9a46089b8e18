/*
 * Lays out the print settings dialog by hand and moves values between its controls and a shared
 * TPrintParamList. ShowModal builds the parameter panels, loads the settings and takes a snapshot
 * of the editors; the action buttons first write the controls back with CollectSettings and then
 * run fonPrintAction. While ShowSettings fills the controls, fShowing keeps the change handlers
 * from writing half-loaded values. ApplyPrintType then shows and enables controls from the stored
 * print type and the chosen kit. Closing ends in done, which decides whether the edits are kept.
 * The parameter list must be assigned before ShowModal.
 */
#include "print/engine/ui/PrintWindow.h"

#include "controls/lists/vhComboBox.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/messages/komunikaty.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "print/engine/ui/PrintWindowExt.h"
#include "print/engine/ui/PrintWindowFun.h"
#include "print/engine/ui/SelectDir.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include <memory>

namespace {

constexpr int PrintWindowMessageSize = 100;
// Screen height kept free when a long parameter list makes the scroll box grow; it limits the box,
// not the whole window.
constexpr int PrintWindowScreenReserve = 200;

QLabel* AddLabel(const QString& aText, QWidget* aParent, int aLeft, int aTop, int aWidth)
{
    auto* label = new QLabel(aText, aParent);
    label->setGeometry(aLeft, aTop, aWidth, 21);
    return label;
}

QFrame* AddPanel(QWidget* aParent, const QRect& aPlace)
{
    auto* panel = new QFrame(aParent);
    panel->setGeometry(aPlace);
    return panel;
}

} // namespace

// Needs no settings yet: these two combos have fixed contents, and ShowSettings later just selects
// an item in them.
TfPrintWindow::TfPrintWindow(QWidget* aOwner) : TcsEZForm(aOwner)
{
    BuildForm();
    FillPageOrderCombo(CBPageOrder);
    FillOrientationCombo(CBOrientacja);
}

void TfPrintWindow::BuildForm()
{
    setObjectName(QStringLiteral("fPrintWindow"));
    setWindowTitle(QStringLiteral("Ustawienia wydruku"));
    setFixedSize(521, 452);

    PBase = AddPanel(this, QRect(0, 0, 521, 408));
    Image1 = new QLabel(PBase);
    Image1->setGeometry(8, 12, 32, 32);
    Image1->setPixmap(QIcon::fromTheme(QStringLiteral("printer"), style()->standardIcon(QStyle::SP_ComputerIcon))
                          .pixmap(32, 32));
    GBRodzaj = new QGroupBox(QStringLiteral(" Wzorzec  wydruku "), PBase);
    GBRodzaj->setGeometry(48, 4, 465, 80);
    CBZestaw = new TvhComboBox(GBRodzaj);
    CBZestaw->setObjectName(QStringLiteral("CBZestaw"));
    CBZestaw->setGeometry(8, 20, 449, 23);
    CBRodzaj = new TvhComboBox(GBRodzaj);
    CBRodzaj->setObjectName(QStringLiteral("CBRodzaj"));
    CBRodzaj->setGeometry(8, 49, 180, 23);
    PPrinters = AddPanel(GBRodzaj, QRect(196, 49, 261, 23));
    CBPrinters = new TvhComboBox(PPrinters);
    CBPrinters->setObjectName(QStringLiteral("CBPrinters"));
    CBPrinters->setGeometry(0, 0, 235, 23);
    SBPrinter = new QToolButton(PPrinters);
    SBPrinter->setText(QStringLiteral("..."));
    SBPrinter->setGeometry(238, 0, 23, 23);
    // Lies on the same rectangle as PPrinters; ApplyPrintType shows the one that fits the print
    // type. PTxtSize and POrientacja share a place in the same way.
    PFiles = AddPanel(GBRodzaj, QRect(196, 49, 261, 23));
    QEKatalog = new QLineEdit(PFiles);
    QEKatalog->setObjectName(QStringLiteral("QEKatalog"));
    QEKatalog->setGeometry(0, 0, 235, 23);
    SBDirectory = new QToolButton(PFiles);
    SBDirectory->setText(QStringLiteral("..."));
    SBDirectory->setGeometry(238, 0, 23, 23);

    GBStrony = new QGroupBox(QStringLiteral(" Strony "), PBase);
    GBStrony->setGeometry(8, 88, 505, 106);
    RBWszystkie = new QRadioButton(QStringLiteral("Wszystkie"), GBStrony);
    RBWszystkie->setGeometry(8, 20, 110, 21);
    RBWymienione = new QRadioButton(QStringLiteral("Wymienione"), GBStrony);
    RBWymienione->setGeometry(8, 46, 110, 21);
    LOd = AddLabel(QStringLiteral("od"), GBStrony, 24, 74, 20);
    QEPageSince = new QSpinBox(GBStrony);
    QEPageSince->setGeometry(44, 72, 64, 23);
    LDo = AddLabel(QStringLiteral("do"), GBStrony, 114, 74, 20);
    QEPageTo = new QSpinBox(GBStrony);
    QEPageTo->setGeometry(134, 72, 64, 23);
    for (QSpinBox* edit : {QEPageSince, QEPageTo})
        edit->setRange(1, 999999);
    auto* line = new QFrame(GBStrony);
    line->setFrameShape(QFrame::VLine);
    line->setGeometry(206, 16, 2, 82);
    POrientacja = AddPanel(GBStrony, QRect(214, 18, 283, 25));
    LOrientacja = AddLabel(QStringLiteral("Orientacja"), POrientacja, 0, 2, 80);
    CBOrientacja = new TvhComboBox(POrientacja);
    CBOrientacja->setGeometry(84, 0, 199, 23);
    PTxtSize = AddPanel(GBStrony, QRect(214, 18, 283, 25));
    LPapier = AddLabel(QStringLiteral("Papier"), PTxtSize, 0, 2, 80);
    CBSheetSize = new TvhComboBox(PTxtSize);
    CBSheetSize->setGeometry(84, 0, 199, 23);
    PPageOrder = AddPanel(GBStrony, QRect(214, 45, 283, 25));
    LKolejnosc = AddLabel(QStringLiteral("Kolejność"), PPageOrder, 0, 2, 80);
    CBPageOrder = new TvhComboBox(PPageOrder);
    CBPageOrder->setGeometry(84, 0, 199, 23);
    CBOrginalKopia = new QCheckBox(QStringLiteral("Oryginał/Kopia"), GBStrony);
    CBOrginalKopia->setGeometry(214, 74, 130, 21);
    PIloscKopii = AddPanel(GBStrony, QRect(350, 72, 147, 25));
    LKopie = AddLabel(QStringLiteral("Kopie"), PIloscKopii, 0, 2, 60);
    QKopie = new QSpinBox(PIloscKopii);
    QKopie->setGeometry(64, 0, 83, 23);
    // Zero is allowed while the user types; CopiesLeft turns it into 1 when the edit is left or
    // the settings are collected.
    QKopie->setRange(0, 999);
    for (QFrame* panel : {PTxtSize, PIloscKopii, PPageOrder, POrientacja})
        panel->setFrameShape(QFrame::NoFrame);

    SBMain = new QScrollArea(PBase);
    SBMain->setFrameShape(QFrame::NoFrame);
    SBMain->setGeometry(0, 198, 521, 150);
    // Created without a parent because setWidget hands ownership to the scroll area. The area does
    // not resize it, so BuildParamPanels has to set its size.
    fPanelHost = new QWidget;
    fPanelHost->resize(505, 0);
    SBMain->setWidget(fPanelHost);

    // The buttons are children of the window, not of PBase, so they do not follow when PBase
    // changes height; PlaceButtons moves them.
    const auto button = [this](const QString& aCaption, int aLeft, int aWidth) {
        auto* result = new TvhBitBtn(aCaption, this);
        result->setGeometry(aLeft, 414, aWidth, 30);
        return result;
    };
    BBBrowsePZW = button(QString(), 8, 30);
    BBBrowsePZW->setToolTip(QStringLiteral("Pokaż zapisane do bazy PDF"));
    BBBrowsePZW->hide();
    BB_BrowsZest = button(QString(), 40, 30);
    BB_BrowsZest->setToolTip(QStringLiteral("Pokaż okno zestawienia"));
    BB_BrowsZest->hide();
    BBPreview = button(QStringLiteral("&Podgląd"), 80, 80);
    BBPrint = button(QStringLiteral("&Drukuj"), 165, 80);
    BBSave = button(QStringLiteral("&Zapisz"), 165, 80);
    BBSend = button(QStringLiteral("&Wyślij"), 250, 80);
    BBAdvanced = button(QStringLiteral("&Opcje"), 335, 80);
    BBClose = button(QStringLiteral("&Zamknij"), 433, 80);

    // Preview goes through RunAction and leaves the window open, while printing and sending may
    // close it afterwards.
    connect(BBPreview, &QPushButton::clicked, this, [this] { RunAction(paPreview); });
    connect(BBPrint, &QPushButton::clicked, this, [this] { RunClosingAction(paPrintWrite); });
    connect(BBSend, &QPushButton::clicked, this, [this] { RunClosingAction(paSendEmail); });
    connect(BBAdvanced, &QPushButton::clicked, this, &TfPrintWindow::AdvancedClick);
    connect(BBSave, &QPushButton::clicked, this, &TfPrintWindow::SaveClick);
    connect(BBClose, &QPushButton::clicked, this, [this] { done(ResultClose); });
    connect(BBBrowsePZW, &QPushButton::clicked, this, [this] {
        if (fPrintBaseSaverProvider)
            fPrintBaseSaverProvider->ShowBrowse(fPrintParamList->PrintID(), ptPDFBase);
    });
    connect(BB_BrowsZest, &QPushButton::clicked, this, [this] {
        if (fonBrowseZest)
            fonBrowseZest(this);
    });
    CBZestaw->OnChange = [this](QObject*) { KitChanged(); };
    CBRodzaj->OnChange = [this](QObject*) { PrintTypeChanged(); };
    CBPageOrder->OnChange = [this](QObject*) { PrintTypeChanged(); };
    connect(QEPageSince, &QSpinBox::valueChanged, this, &TfPrintWindow::PageEdited);
    connect(QEPageTo, &QSpinBox::valueChanged, this, &TfPrintWindow::PageEdited);
    connect(QEPageSince, &QSpinBox::editingFinished, this, &TfPrintWindow::PageSinceLeft);
    connect(QEPageTo, &QSpinBox::editingFinished, this, &TfPrintWindow::PageToLeft);
    connect(QKopie, &QSpinBox::valueChanged, this, &TfPrintWindow::CopiesChanged);
    connect(QKopie, &QSpinBox::editingFinished, this, &TfPrintWindow::CopiesLeft);
    connect(SBPrinter, &QToolButton::clicked, this, &TfPrintWindow::PrinterSetupClick);
    connect(SBDirectory, &QToolButton::clicked, this, &TfPrintWindow::DirectoryClick);
}

// The order matters: the panels must exist before ShowSettings fills them, and the snapshot comes
// after all filling, or the loaded values themselves would count as user edits in done.
int TfPrintWindow::ShowModal()
{
    ApplyOrientationLock();
    BuildParamPanels(true);
    ShowSettings();
    PlaceFilePanel();
    fShownValues = EditorValues();
    fSettingsChanged = false;
    return TcsEZForm::ShowModal();
}

// Flattens the editors' contents into one list that is good for an equality test and nothing else.
// A spin box also contributes its inner line edit, so its value appears twice, which does no harm.
// Adding or removing a panel changes the list too.
QStringList TfPrintWindow::EditorValues() const
{
    QStringList values;
    for (const QWidget* child : findChildren<QWidget*>()) {
        if (const auto* edit = qobject_cast<const QLineEdit*>(child))
            values << edit->text();
        else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(child))
            values << spin->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(child))
            values << combo->currentText();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && button->isCheckable())
            values << (button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(child))
            values << memo->toPlainText();
        else if (const auto* list = qobject_cast<const QListWidget*>(child)) {
            // A list's items and their order: a table's columns moved or taken off.
            values << QString::number(list->count());
            for (int i = 0; i < list->count(); ++i)
                values << list->item(i)->text();
        }
    }
    // A parameter's own window (a table's columns) writes into the parameter itself.
    for (int i = 0; i < fPrintParamList->Count(); ++i)
        values << fPrintParamList->ParamAt(i)->GetString();
    return values;
}

// The checks use isVisibleTo(this), which asks whether a button would be visible in this window,
// so they do not depend on the window already being on screen.
void TfPrintWindow::showEvent(QShowEvent* event)
{
    TcsEZForm::showEvent(event);
    if (fPrintBaseSaverProvider)
        BBBrowsePZW->setVisible(fPrintBaseSaverProvider->BrowseHasRows(fPrintParamList->PrintID(), ptPDFBase));
    if (BBPrint->isVisibleTo(this))
        SetActiveControl(BBPrint);
    BB_BrowsZest->setVisible(bool(fonBrowseZest));
    if (fonBrowseZest) {
        // Stays disabled after each show until an action has been run, when EnableBrowseZest opens
        // it.
        BB_BrowsZest->setEnabled(false);
        // Takes the free place at the left when the other browse button is hidden. With that
        // button at x 8 and 30 wide, right() is 37, so this one goes to 39; otherwise it goes to
        // 8.
        const int left = BBBrowsePZW->isVisibleTo(this) ? BBBrowsePZW->geometry().right() + 2 : BBBrowsePZW->x();
        BB_BrowsZest->move(left, BBBrowsePZW->y());
    }
}

// Esc clicks the close button and so ends in done(ResultClose), which collects the settings. The
// base dialog's own Esc handling would go through reject and leave the edits out.
void TfPrintWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BBClose->click();
        return;
    }
    // The dictionary key of the folder edit.
    if (event->key() == Qt::Key_F6 && event->modifiers() == Qt::NoModifier && focusWidget() == QEKatalog) {
        DirectoryClick();
        return;
    }
    TcsEZForm::keyPressEvent(event);
}

// Loads the settings into the controls and may be called again after a kit change or the options
// window. FillKits has to run before ApplyPrintType, because the kit lock is read from the kit
// combo.
void TfPrintWindow::ShowSettings()
{
    fShowing = true;
    fPanelPrintParamList.SetToPanel();
    setWindowTitle(fPrintParamList->Title());
    CBOrientacja->SetIntIndex(fPrintParamList->Orientation());
    FillPrintTypeCombo(CBRodzaj, fPrintParamList->TxtIsPossible(), fPrintParamList->CanWriteToTab(),
                       fPrintBaseSaverProvider != nullptr);
    CBRodzaj->SetIntIndex(fPrintParamList->PrintType());
    // A stored type that the combo does not offer falls back to ptGraphics. This changes the
    // combo; the settings get the value at the next CollectSettings.
    if (CBRodzaj->ItemIndex() < 0)
        CBRodzaj->SetIntIndex(ptGraphics);
    FillKits();
    FillPrinters();
    QEPageSince->setValue(fPrintParamList->PageRangeSince());
    QEPageTo->setValue(fPrintParamList->PageRangeTo());
    RBWszystkie->setChecked(fPrintParamList->PrintAllPage());
    // Qt does not let the checked button of an exclusive pair be unchecked directly. When single
    // pages are wanted, the line above may have no effect and this one makes the switch.
    RBWymienione->setChecked(!fPrintParamList->PrintAllPage());
    CBPageOrder->SetIntIndex(fPrintParamList->PageOrderType());
    QEKatalog->setText(fPrintParamList->DirectoryName());
    FillPaperSizes();
    CBSheetSize->SetIntIndex(fPrintParamList->TxtPaperSize());
    QKopie->setValue(fPrintParamList->CopyCount());
    CBOrginalKopia->setVisible(fPrintParamList->OrginalCopyPossible());
    CBOrginalKopia->setEnabled(fPrintParamList->CopyCount() > 1);
    CBOrginalKopia->setChecked(fPrintParamList->PrintOriginalCopy());
    fShowing = false;
    ApplyPrintType();
    // Read again on each load, so a value changed along with the kit or the options applies to the
    // next print or send.
    fCloseAfterPrintSend = fPrintParamList->afterPrintSendCloseWindow();
}

// With no kit list the combo ends up empty and disabled. Otherwise deleted kits are skipped, and
// those the user may not choose are counted but not listed.
void TfPrintWindow::FillKits()
{
    CBZestaw->Clear();
    TSaveParamList* kits = fPrintParamList->ListKitOfParams();
    // A kit deleted in the options window stays in the list, marked, until the settings are written.
    int held = 0;
    for (int i = 0; kits && i < kits->Count(); ++i) {
        auto* kit = static_cast<TKitOfParams*>(kits->GetParamFromIndex(i));
        if (kit->Deleted())
            continue;
        ++held;
        if (kit->UserEnabled())
            CBZestaw->AddInt(kit->Name(), kit->ID());
    }
    // Counts the kits not deleted, listed or not: of three kits with one deleted, two are held and
    // the combo is enabled. CollectSettings takes the kit from an enabled combo only.
    CBZestaw->setEnabled(held > 1);
    CBZestaw->SetIntIndex(fPrintParamList->KitOfParams());
}

// Each item's number is its position in the Printers() list, which is what PrinterIndex() is
// matched against. The selection comes from the global Printer(), not from the parameter list.
void TfPrintWindow::FillPrinters()
{
    CBPrinters->Clear();
    const QStringList printers = Printer().Printers();
    for (int i = 0; i < printers.size(); ++i)
        CBPrinters->AddInt(printers[i], i);
    CBPrinters->SetIntIndex(Printer().PrinterIndex());
}

// Clearing loses the selection, so ShowSettings selects the stored paper again right after this
// call. Deleted sizes stay in the parameter list but are not offered.
void TfPrintWindow::FillPaperSizes()
{
    CBSheetSize->Clear();
    TSaveParamList* sizes = fPrintParamList->TxtListPaperSize();
    for (int i = 0; i < sizes->Count(); ++i) {
        TSaveParam* size = sizes->GetParamFromIndex(i);
        if (!size->Deleted())
            CBSheetSize->AddInt(size->Name(), size->ID());
    }
}

// Writes the controls into the parameter list without checking them; the callers run PoprawneDane
// where a check is needed. Controls with no selection are handled one by one: the print type
// becomes ptGraphics, the printer name becomes empty, and paper and kit keep their stored values.
void TfPrintWindow::CollectSettings()
{
    fPanelPrintParamList.GetFromPanel();
    if (CBRodzaj->ItemIndex() < 0)
        CBRodzaj->SetIntIndex(ptGraphics);
    fPrintParamList->SetPrintType(TPrintType(CBRodzaj->IntIndex()));
    fPrintParamList->SetPrinterName(CBPrinters->ItemIndex() >= 0 ? CBPrinters->Items().Strings(CBPrinters->ItemIndex())
                                                                  : QString());
    fPrintParamList->SetPrintAllPage(RBWszystkie->isChecked());
    fPrintParamList->SetPageRangeSince(QEPageSince->value());
    fPrintParamList->SetPageRangeTo(QEPageTo->value());
    fPrintParamList->SetPageOrderType(TPageOrderType(CBPageOrder->IntIndex()));
    fPrintParamList->SetDirectoryName(QEKatalog->text());
    // Casts the item's position, not its number, so the order of the combo's items must match the
    // values of TPrinterOrientation.
    fPrintParamList->SetOrientation(TPrinterOrientation(CBOrientacja->ItemIndex()));
    if (CBSheetSize->ItemIndex() >= 0)
        fPrintParamList->SetTxtPaperSize(int32_t(CBSheetSize->IntIndex()));
    // The copies edit keeps its minimum of 1 also when an action or Esc comes before it is left.
    CopiesLeft();
    fPrintParamList->SetCopyCount(QKopie->value());
    if (fPrintParamList->OrginalCopyPossible())
        fPrintParamList->SetPrintOriginalCopy(CBOrginalKopia->isChecked() && QKopie->value() > 1);
    // The kit is set after all other values, so the calls above still run with the earlier kit
    // current.
    if (CBZestaw->isEnabled() && CBZestaw->ItemIndex() >= 0)
        fPrintParamList->SetKitOfParams(int32_t(CBZestaw->IntIndex()));
}

// Reads the print type from the parameter list and not from the combo, so a new choice must be
// stored there first, as PrintTypeChanged does.
void TfPrintWindow::ApplyPrintType()
{
    const bool printer = fPrintParamList->IsPrinterType();
    const bool file = fPrintParamList->IsFilePrintType();
    const bool text = fPrintParamList->IsTextPrintType();
    PPrinters->setVisible(printer);
    BBPrint->setVisible(printer);
    PFiles->setVisible(file);
    BBSave->setVisible(file);
    PTxtSize->setVisible(text);
    POrientacja->setVisible(!text);

    // Calculation output has no pages, so the whole group box is disabled. The loop further down
    // may enable its child controls again, but Qt keeps children of a disabled parent disabled.
    const bool pages = !fPrintParamList->IsCalcPrintType();
    for (QWidget* control : std::initializer_list<QWidget*>{GBStrony, RBWszystkie, RBWymienione, LOd, LDo, LOrientacja,
                                                           LKolejnosc, LKopie, LPapier})
        control->setEnabled(pages);

    // The kit lock: a form definition chosen as kit fixes the output.
    TSaveParamList* kits = fPrintParamList->ListKitOfParams();
    // GetParam looks a kit up by its number, unlike GetParamFromIndex, which takes a position. A
    // missing list or selection gives no kit and therefore no lock.
    const auto* kit = kits && CBZestaw->ItemIndex() >= 0
                          ? static_cast<TKitOfParams*>(kits->GetParam(int32_t(CBZestaw->IntIndex())))
                          : nullptr;
    const bool free = !(kit && kit->FormDefAsKit());
    // Enabling CBOrientacja here does not undo ApplyOrientationLock: that also disables
    // POrientacja, which is not in this list, and a disabled parent keeps the combo disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             CBRodzaj, CBPrinters, RBWszystkie, RBWymienione, QEPageSince, QEPageTo, CBOrientacja, CBOrginalKopia,
             CBPageOrder, QKopie, BBAdvanced, LOd, LDo, LOrientacja, LKolejnosc, LKopie})
        control->setEnabled(free);
    // The kit lock must not open "Oryginał/Kopia" for a single copy.
    CBOrginalKopia->setEnabled(free && QKopie->value() > 1);
}

void TfPrintWindow::ApplyOrientationLock()
{
    const bool locked = fPrintParamList->CantChangeOrientation();
    POrientacja->setEnabled(!locked);
    LOrientacja->setEnabled(!locked);
    CBOrientacja->setEnabled(!locked);
}

// Brings the panels in line with the parameters meant for the main window, then fits the window
// around them. A first build adds panels; later calls also refresh the ones that stay and remove
// the ones that moved elsewhere. The local height is the summed panel height, so the window's own
// height is written this->height().
void TfPrintWindow::BuildParamPanels(bool aFirstBuild)
{
    const int right = GBStrony->x() + GBStrony->width();
    int height = 0;
    for (int i = 0; i < fPanelPrintParamList.Count(); ++i)
        height += fPanelPrintParamList.GetPanel(i)->height();
    int count = fPanelPrintParamList.Count();
    const int line2 = PPrinters->x() - SBMain->x();

    for (int i = 0; i < fPrintParamList->Count(); ++i) {
        TPrintParam* param = fPrintParamList->ParamAt(i);
        const bool onMain = param->PrintParamOnWindow() == ppwMain;
        const bool shown = fPanelPrintParamList.Exists(param);
        if (!aFirstBuild && shown && onMain) {
            fPanelPrintParamList.GetPanel(param)->SetToPanel();
            continue;
        }
        // The height must be read before RemovePanel, since the panel cannot be asked for it
        // afterwards.
        if (!aFirstBuild && shown && !onMain) {
            height -= fPanelPrintParamList.GetPanel(param)->height();
            --count;
            fPanelPrintParamList.RemovePanel(param);
            continue;
        }
        if (!onMain || shown)
            continue;
        TPanelPrintParam* panel = fPanelPrintParamList.AddPanel(param, fPanelHost, false);
        if (!panel)
            continue;
        panel->setGeometry(0, height + 1, right, panel->height());
        panel->SetPositions(GBStrony->x(), line2, right);
        panel->show();
        height += panel->height();
        ++count;
    }
    // The panels stand one under another as top-aligned panels do: a panel taken out leaves no gap.
    int top = 0;
    // Two panels 30 and 40 high land at 1 and 31, and the host becomes 71 high.
    for (int i = 0; i < fPanelPrintParamList.Count(); ++i) {
        TPanelPrintParam* panel = fPanelPrintParamList.GetPanel(i);
        panel->move(0, top + 1);
        top += panel->height();
    }
    fPanelHost->resize(right, height + 1);

    const int rest = this->height() - SBMain->height();
    if (count > 0) {
        const int screenHeight = screen() ? screen()->availableGeometry().height() : 768;
        // The box takes the panels' height up to what the screen leaves. On a first build the rest
        // of the window is 452 - 150 = 302, so on a 768 high screen the limit is 768 - 302 - 200 =
        // 266, and panels 400 high get a box of 266 + 4 = 270 with a scroll bar.
        int boxHeight = height < SBMain->height() ? height : std::min(height, screenHeight - rest - PrintWindowScreenReserve);
        boxHeight += 4;
        SBMain->setGeometry(SBMain->x(), GBStrony->geometry().bottom() + 5, width(), boxHeight);
        PBase->resize(width(), SBMain->y() + SBMain->height() + 16);
        SBMain->show();
    } else {
        SBMain->hide();
        PBase->resize(width(), GBStrony->y() + GBStrony->height() + 16);
    }
    // Painting is held back because the window may be resized twice in a row here.
    setUpdatesEnabled(false);
    setFixedSize(width(), PBase->height() + 38);
    const QScrollBar* bar = SBMain->verticalScrollBar();
    // Widens the window when the scroll bar would cover the panels' right edge. With a bar 17
    // wide, 521 - 17 = 504 is less than 513, so the window grows by 9 to 530. A later call then
    // finds exactly 513 free and does not widen it again.
    if (count > 0 && height + 1 > SBMain->height() && SBMain->width() - bar->sizeHint().width() < right) {
        setFixedSize(width() + right - (SBMain->width() - bar->sizeHint().width()), this->height());
        // The panel and its scroll box span the window, so the panels clear the scroll bar.
        PBase->resize(width(), PBase->height());
        SBMain->resize(width(), SBMain->height());
    }
    setUpdatesEnabled(true);
    PlaceButtons();
}

// Keeps each button's x and puts the row 6 below PBase. The 38 added to the window height in
// BuildParamPanels covers this gap and the 30 high buttons.
void TfPrintWindow::PlaceButtons()
{
    for (TvhBitBtn* button : {BBBrowsePZW, BB_BrowsZest, BBPreview, BBPrint, BBSave, BBSend, BBAdvanced, BBClose})
        button->move(button->x(), PBase->height() + 6);
}

// Makes the file controls cover exactly the printer controls they replace, so switching the print
// type does not shift the layout. It runs after the buttons have been placed.
void TfPrintWindow::PlaceFilePanel()
{
    PFiles->setGeometry(PPrinters->geometry());
    QEKatalog->setGeometry(CBPrinters->geometry());
    BBSave->setGeometry(BBPrint->geometry());
}

// True means that the settings passed the check and the action did not fail. Refused settings skip
// the action, but the browse button is opened in either case.
bool TfPrintWindow::RunAction(TPrAction aPrintAction)
{
    CollectSettings();
    bool done = fPrintParamList->PoprawneDane();
    if (done)
        done = CallPrintAction(aPrintAction);
    EnableBrowseZest();
    return done;
}

// With no handler installed the action counts as done. EAbort ends it without a message; other
// standard exceptions are shown to the user. Both give false, which keeps RunClosingAction from
// closing the window.
bool TfPrintWindow::CallPrintAction(TPrAction aPrintAction)
{
    if (!fonPrintAction)
        return true;
    // The action's failure is told here and the window stays open, the user's settings in it.
    try {
        fonPrintAction(aPrintAction);
        return true;
    } catch (const EAbort&) {
        return false;
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), PrintWindowMessageSize);
        return false;
    }
}

void TfPrintWindow::RunClosingAction(TPrAction aPrintAction)
{
    // Settings refused by the check keep the window open in every mode.
    if (RunAction(aPrintAction) && fCloseAfterPrintSend)
        done(ResultClose);
}

// The controls are collected first so that the options window starts from what is on screen, as
// both windows work on the same parameter list. ShowSettings reloads them afterwards whatever
// button was used.
void TfPrintWindow::AdvancedClick()
{
    CollectSettings();
    // The options window has this window as parent, but the unique_ptr deletes it on leaving the
    // method; Qt then takes it off the parent's list, so it is not deleted twice.
    const std::unique_ptr<TfPrintWindowExt> options(new TfPrintWindowExt(this));
    fPrintWindowExt = options.get();
    options->fPrintParamList = fPrintParamList;
    options->fPrintBaseSaverProvider = fPrintBaseSaverProvider;
    options->SetDefinedParams();
    if (options->ShowModal() == TfPrintWindowExt::ResultOk)
        fSettingsChanged = true;
    CBSheetSize->Clear();
    ShowSettings();
}

void TfPrintWindow::SaveClick()
{
    CollectSettings();
    // Remembered so that a save which produced no new file name can be told apart: an empty or
    // unchanged name gives no message.
    const QString before = fPrintParamList->GeneratedFile();
    if (fPrintParamList->PoprawneDane() && !CallPrintAction(paPrintWrite))
        return;
    const TPrintType type = fPrintParamList->PrintType();
    if (type == ptPDFBase) {
        if (fPrintBaseSaverProvider)
            BBBrowsePZW->show();
        return;
    }
    // The user is told where the file went: a file of its own, or the folder of the pages and tables.
    const QString file = fPrintParamList->GeneratedFile();
    if (file.isEmpty() || file == before)
        return;
    const QFileInfo saved(file);
    // For /out/a.gif the message names the folder /out, as such output can consist of several
    // files; for other types it names the full path of the one file.
    if (type == ptGifFile || TPrintParamList::IsCalcPrintType(type))
        Inf(QStringLiteral("Wydruk zapisano w katalogu: %1").arg(saved.absolutePath()), PrintWindowMessageSize);
    else
        Inf(QStringLiteral("Wydruk zapisano w pliku: %1").arg(saved.absoluteFilePath()), PrintWindowMessageSize);
}

void TfPrintWindow::EnableBrowseZest()
{
    if (BB_BrowsZest->isVisibleTo(this))
        BB_BrowsZest->setEnabled(true);
}

// Does nothing while the combo is being filled, with no selection, or when the current kit is
// picked again. Otherwise it stores the edits, switches the kit and reloads; the panels are
// rebuilt last because another kit may place parameters differently.
void TfPrintWindow::KitChanged()
{
    if (fShowing || CBZestaw->ItemIndex() < 0 || CBZestaw->IntIndex() == fPrintParamList->KitOfParams())
        return;
    // Kept in a local because the combo is cleared and refilled during the reload.
    const int32_t kit = int32_t(CBZestaw->IntIndex());
    CollectSettings();
    fPrintParamList->SetKitOfParams(kit);
    fSettingsChanged = true;
    ShowSettings();
    BuildParamPanels(false);
}

// Also serves the page order combo. While ShowSettings fills the controls, it must not write a
// passing value back into the settings.
void TfPrintWindow::PrintTypeChanged()
{
    if (fShowing)
        return;
    fPrintParamList->SetPrintType(TPrintType(CBRodzaj->IntIndex()));
    ApplyPrintType();
}

// Changing a page number means the user wants a range, so the choice moves from all pages to the
// listed ones. Values set by ShowSettings do not count as such a change.
void TfPrintWindow::PageEdited()
{
    if (!fShowing && RBWszystkie->isChecked())
        RBWymienione->setChecked(true);
}

// The edit left last wins: with 7 to 3 after editing the start, the end becomes 7. It waits for
// the end of editing, so the first digit of a longer number does not move the other edit.
void TfPrintWindow::PageSinceLeft()
{
    if (QEPageTo->value() < QEPageSince->value())
        QEPageTo->setValue(QEPageSince->value());
}

// The reverse case: with 5 to 2 after editing the end, the start becomes 2.
void TfPrintWindow::PageToLeft()
{
    if (QEPageTo->value() < QEPageSince->value())
        QEPageSince->setValue(QEPageTo->value());
}

// An original and copy pair needs at least two copies. The box is hidden where the printout does
// not offer the choice, and is then left alone.
void TfPrintWindow::CopiesChanged()
{
    if (CBOrginalKopia->isVisibleTo(this))
        CBOrginalKopia->setEnabled(QKopie->value() > 1);
}

void TfPrintWindow::CopiesLeft()
{
    if (QKopie->value() <= 1)
        QKopie->setValue(1);
}

// Opens the system print dialog preset with the printer and orientation shown here. The global
// Printer() takes the new printer on acceptance, and FillPrinters then shows its current
// selection.
void TfPrintWindow::PrinterSetupClick()
{
    const QString name = CBPrinters->ItemIndex() >= 0 ? CBPrinters->Items().Strings(CBPrinters->ItemIndex()) : QString();
    Printer().SelectByName(name);
    QPrinter printer;
    printer.setPrinterName(Printer().PrinterName());
    // Position 1 in the combo is landscape, and the orientation is translated back the same way
    // after the dialog.
    printer.setPageOrientation(CBOrientacja->ItemIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Printer().SelectByName(printer.printerName());
    FillPrinters();
    CBOrientacja->SetIntIndex(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
}

void TfPrintWindow::DirectoryClick()
{
    QEKatalog->setText(WybierzKatalog(QEKatalog->text(), true, QStringLiteral("Katalog wysyłanych plików"),
                                      QStringLiteral("Wybór katalogu wysyłanych plików")));
}

// Reached when the window is closed from its title bar. Going through done with mrCancel means the
// controls are not collected, except where done asks the user.
void TfPrintWindow::reject()
{
    done(mrCancel);
}

// All ways of closing meet here. For the window with this one title the incoming result is
// ignored: it is replaced by what the user answers, or by ResultNotSaved when nothing changed. In
// other windows ResultClose collects the controls, and any other result leaves the settings as
// last collected.
void TfPrintWindow::done(int aResult)
{
    if (windowTitle().compare(QStringLiteral("Wydruki definiowane"), Qt::CaseInsensitive) == 0) {
        // Nothing to save is no question.
        if (!fSettingsChanged && EditorValues() == fShownValues) {
            aResult = ResultNotSaved;
        } else if (PytanieDomTak(QStringLiteral("Czy zapisać dane?"), PrintWindowMessageSize)) {
            aResult = ResultClose;
            CollectSettings();
        } else {
            aResult = ResultNotSaved;
        }
    } else if (aResult == ResultClose) {
        CollectSettings();
    }
    TcsEZForm::done(aResult);
}

// Connects the dialog to the print engine through a hook, so it must run before the engine wants
// to show the window. The fields are filled before ShowModal, which uses the parameter list at
// once. Capturing the job by reference is sound because the window lives on the stack and is gone
// before the hook returns.
void InstallPrintWindow()
{
    ShowPrintWindowHook = [](TPrintManager& aJob, bool) {
        TfPrintWindow window;
        window.fonPrintAction = [&aJob](TPrAction aAction) { aJob.DoPrintAction(aAction); };
        window.fPrintParamList = aJob.Params();
        window.fPrintObjectList = aJob.AllObjects();
        window.fPrintBaseSaverProvider = aJob.Provider();
        if (aJob.onBrowseZestShow()) {
            // The handler is copied into the lambda, which also drops the sender argument that the
            // job's handler does not take.
            const TonBrowseZest show = aJob.onBrowseZestShow();
            window.fonBrowseZest = [show](QObject*) { show(); };
        }
        return window.ShowModal();
    };
}
