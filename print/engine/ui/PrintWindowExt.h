#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "print/engine/settings/PrintParam.h"
#include "print/engine/ui/PanelPrintParam.h"
#include "windows/forms/csEZForm.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFontDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class TKitOfParams;
class TPrintBaseSaverProvider;
class TPrintParamList;
class TSaveParamList;
class TfPrintCodeTxt;
class TvhComboBox;

// "Ustawienia drukowania": everything about a printout the print window does not show, on nine pages.
// Opened in kit-editing mode it edits one kit of settings.
class TfPrintWindowExt : public TcsEZForm {
    Q_OBJECT

public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 13;
    // The room of the kit strip of every panel in kit-editing mode.
    static constexpr int KitStripRoom = 115;

    explicit TfPrintWindowExt(QWidget* aOwner = nullptr);
    static TfPrintWindowExt* CreateKitEdit(QWidget* aOwner);

    // Places the panels of the parameters and decides which pages show.
    void SetDefinedParams();
    void ShowSettings();
    void CollectSettings();
    int ShowModal() override;
    // Esc cancels like "&Anuluj".
    void reject() override;

    // Opens the kit-editing window for a new kit (F3) or for the kit (F5); the active kit stays.
    void EditKit(Global::Tklawisz aMode, TKitOfParams* aKit);

    // The window and action whose right the kit buttons ask for.
    static constexpr int32_t KitRightsWindow = 38030;
    static constexpr int32_t KitRightsAction = 0;

    TPrintParamList* fPrintParamList = nullptr;  // not owned
    TPrintBaseSaverProvider* fPrintBaseSaverProvider = nullptr;  // not owned; may be null
    bool fEdycjaZestawu = false;
    Global::Tklawisz fKlawiszEdycjiZestaw = Global::F3;

    TvhComboBox* CBRodzaj = nullptr;
    TvhComboBox* CBPageOrder = nullptr;
    QSpinBox* QKopie = nullptr;
    QLineEdit* E_KitName = nullptr;
    QCheckBox* CBOrginalKopia = nullptr;
    QGroupBox* GBPrawa = nullptr;

    QTabWidget* PGMain = nullptr;
    QWidget* TSZestaw = nullptr;
    QWidget* TSParams = nullptr;
    QWidget* TSObject = nullptr;
    QWidget* TSOgolne = nullptr;
    QWidget* TSGraphics = nullptr;
    QWidget* TSText = nullptr;
    QWidget* TSTable = nullptr;
    QWidget* TSDefiniowanie = nullptr;
    QWidget* TSAddedManager = nullptr;
    QScrollArea* SBMain = nullptr;
    QScrollArea* SBObject = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BBanuluj = nullptr;

    TvhComboBox* CBPlikEmail = nullptr;
    QSpinBox* MarLew = nullptr;
    QSpinBox* MarGor = nullptr;
    QSpinBox* MarDol = nullptr;
    QSpinBox* MarPraw = nullptr;
    QRadioButton* RBStopkaDown = nullptr;
    QRadioButton* RBStopkaUp = nullptr;
    QCheckBox* CBDataICzas = nullptr;
    QCheckBox* FontEmbed = nullptr;
    QGroupBox* GBZapisDoRejestru = nullptr;
    TvhComboBox* CBZapisWydrDoRejestr = nullptr;
    QPushButton* BBBrowsePZW = nullptr;

    QLabel* LNazwa = nullptr;
    QLabel* LRozmiar = nullptr;
    QPushButton* BFontChange = nullptr;
    QCheckBox* CBNazwa = nullptr;
    QCheckBox* CBRozmiar = nullptr;
    QSpinBox* QSkala = nullptr;
    QSpinBox* QFontSkala = nullptr;
    QFontDialog* FontDialog = nullptr;
    QGroupBox* GBOrientacja = nullptr;
    TvhComboBox* CBOrientacja = nullptr;
    QSlider* TBNasycenie = nullptr;
    QLabel* LNr = nullptr;
    QFrame* Pcien = nullptr;

    QButtonGroup* RGTypLiter = nullptr;
    QButtonGroup* RGIloscLinii = nullptr;
    TvhComboBox* CBRodzStrTxt = nullptr;
    QDoubleSpinBox* EWysTekst = nullptr;
    QDoubleSpinBox* ESzerTekst = nullptr;
    QPushButton* BDodajPapier = nullptr;
    QPushButton* BPoprawPapier = nullptr;
    QPushButton* BUsunPapier = nullptr;
    QCheckBox* CBDrukBezPodzialu = nullptr;
    TvhComboBox* CBNameDruk = nullptr;
    QPushButton* BDodajKody = nullptr;
    QPushButton* BPoprawKody = nullptr;
    QPushButton* BUsunKody = nullptr;
    QLineEdit* EPolecenie = nullptr;
    TvhComboBox* CBRodzTab = nullptr;

    TvhComboBox* CBZnak = nullptr;
    TvhComboBox* CBRozszerzenieArk = nullptr;
    TvhComboBox* CBWersjaDBF = nullptr;

    QListWidget* LZestawy = nullptr;
    QPushButton* BDodajZestaw = nullptr;
    QPushButton* BPoprawZestaw = nullptr;
    QPushButton* BUsunZestaw = nullptr;
    QPushButton* BDostepnoscZestawu = nullptr;
    QPushButton* BEksportZestawow = nullptr;
    QPushButton* BImportZestawow = nullptr;
    QMenu* PMEksport = nullptr;
    QAction* MIEksportAktualny = nullptr;
    QAction* MIEksportWszystkie = nullptr;

    QListWidget* LManagerList = nullptr;
    QPushButton* BtnAddManOpcje = nullptr;

    // The control-codes dialog, made on first use.
    TfPrintCodeTxt* fPrintCodeTxt = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void BuildZestaw();
    void BuildOgolne();
    void BuildGraphics();
    void BuildText();
    void BuildTable();
    void BuildDefiniowanie();
    void BuildAddedManager();
    void FillChoiceLists();
    void PlacePanels(QScrollArea* aBox, TPrintParamWindow aWindow, bool aSecondPass, int& aTop);
    bool ObjectsMayShow() const;
    void ShowGrey(int aLevel);
    void RecolourFontLabels();
    void OkClick();
    // In kit-editing mode: the kit's name is checked and the settings written into the kit.
    bool StoreKit();
    void StopOnKitName(const QString& aMessage);
    // Text paper: changes act on the settings at once.
    void FillPapers();
    void PaperChosen();
    void PaperSizeLeft();
    void AddPaper();
    void EditPaper();
    void DeletePaper();
    // Control-code sets: changes act on the settings at once.
    void FillCodeSets();
    void EditCodeSet(Global::Tklawisz aMode);
    void DeleteCodeSet();
    void ChangeFont();
    void FillRegisterKinds();
    void ShowRegisterKind();
    void ShowLinkedJob();
    // The kit page.
    void FillKitList();
    TKitOfParams* SelectedKit() const;
    bool KitRightGranted() const;
    void AddKitClick();
    void EditKitClick();
    void DeleteKitClick();
    void ToggleKitClick();
    void ExportCurrentKit();
    void ExportAllKits();
    void ExportKits(TSaveParamList* aKits);
    void ImportKitsClick();

    TPanelPrintParamList fPanelPrintParamList;
};
