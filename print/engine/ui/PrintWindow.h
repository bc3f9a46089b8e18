#pragma once

#include "print/engine/PrintManager.h"
#include "print/engine/PrintTypes.h"
#include "print/engine/ui/PanelPrintParam.h"
#include "windows/forms/csEZForm.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class TPrintObjectList;
class TPrintParamList;
class TfPrintWindowExt;
class TvhBitBtn;
class TvhComboBox;

using TPrintActionEvent = std::function<void(TPrAction aPrintAction)>;

// The window a print job shows before it acts: kit, output kind, printer or folder, pages, order,
// orientation, paper and copies, and the parameters placed on the main window. Every action writes the
// window into the settings and calls the job's action handler; the window prints nothing itself.
class TfPrintWindow : public TcsEZForm {
    Q_OBJECT

public:
    // The result of "&Zamknij": the job writes its settings.
    static constexpr int ResultClose = 13;
    // A defined printout whose data the user chose not to save.
    static constexpr int ResultNotSaved = 3;

    explicit TfPrintWindow(QWidget* aOwner = nullptr);

    int ShowModal() override;
    void done(int aResult) override;
    void reject() override;

    void ShowSettings();
    void CollectSettings();
    void ApplyPrintType();
    void ApplyOrientationLock();
    void BuildParamPanels(bool aFirstBuild);
    void PlaceFilePanel();

    TPrintActionEvent fonPrintAction;
    TPrintParamList* fPrintParamList = nullptr;      // not owned
    TPrintObjectList* fPrintObjectList = nullptr;    // not owned
    TPrintBaseSaverProvider* fPrintBaseSaverProvider = nullptr;  // not owned; may be null
    std::function<void(QObject* aSender)> fonBrowseZest;
    // The options window while it is open; cleared when it goes.
    QPointer<TfPrintWindowExt> fPrintWindowExt;

    QFrame* PBase = nullptr;
    QLabel* Image1 = nullptr;
    QGroupBox* GBRodzaj = nullptr;
    TvhComboBox* CBZestaw = nullptr;
    TvhComboBox* CBRodzaj = nullptr;
    QFrame* PPrinters = nullptr;
    TvhComboBox* CBPrinters = nullptr;
    QToolButton* SBPrinter = nullptr;
    QFrame* PFiles = nullptr;
    QLineEdit* QEKatalog = nullptr;
    QToolButton* SBDirectory = nullptr;
    QGroupBox* GBStrony = nullptr;
    QRadioButton* RBWszystkie = nullptr;
    QRadioButton* RBWymienione = nullptr;
    QLabel* LOd = nullptr;
    QSpinBox* QEPageSince = nullptr;
    QLabel* LDo = nullptr;
    QSpinBox* QEPageTo = nullptr;
    QFrame* POrientacja = nullptr;
    QLabel* LOrientacja = nullptr;
    TvhComboBox* CBOrientacja = nullptr;
    QFrame* PTxtSize = nullptr;
    QLabel* LPapier = nullptr;
    TvhComboBox* CBSheetSize = nullptr;
    QFrame* PPageOrder = nullptr;
    QLabel* LKolejnosc = nullptr;
    TvhComboBox* CBPageOrder = nullptr;
    QCheckBox* CBOrginalKopia = nullptr;
    QFrame* PIloscKopii = nullptr;
    QLabel* LKopie = nullptr;
    QSpinBox* QKopie = nullptr;
    QScrollArea* SBMain = nullptr;
    TvhBitBtn* BBBrowsePZW = nullptr;
    TvhBitBtn* BBSave = nullptr;
    TvhBitBtn* BB_BrowsZest = nullptr;
    TvhBitBtn* BBPreview = nullptr;
    TvhBitBtn* BBPrint = nullptr;
    TvhBitBtn* BBSend = nullptr;
    TvhBitBtn* BBAdvanced = nullptr;
    TvhBitBtn* BBClose = nullptr;

    const TPanelPrintParamList& Panels() const { return fPanelPrintParamList; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildForm();
    void FillKits();
    void FillPrinters();
    void FillPaperSizes();
    void PlaceButtons();
    // True when the action ran: the settings were valid and the action did not fail.
    bool RunAction(TPrAction aPrintAction);
    // Runs the window's action handler; a failure is shown to the user and answers false.
    bool CallPrintAction(TPrAction aPrintAction);
    // "&Drukuj" and "&Wyślij": in the close-after-action mode the window then closes with 13.
    void RunClosingAction(TPrAction aPrintAction);
    void AdvancedClick();
    void SaveClick();
    void KitChanged();
    void PrintTypeChanged();
    void PageEdited();
    void PageSinceLeft();
    void PageToLeft();
    void CopiesChanged();
    void CopiesLeft();
    void PrinterSetupClick();
    void DirectoryClick();
    void EnableBrowseZest();

    // What the window's editors show, in their order, and the values of the printout's parameters.
    QStringList EditorValues() const;

    TPanelPrintParamList fPanelPrintParamList;
    QWidget* fPanelHost = nullptr;
    bool fShowing = false;
    bool fCloseAfterPrintSend = false;
    // The editors as the window was shown, and whether the options or a kit changed the settings since.
    QStringList fShownValues;
    bool fSettingsChanged = false;
};

// Fills the job's hook: every print job then shows this window.
void InstallPrintWindow();
