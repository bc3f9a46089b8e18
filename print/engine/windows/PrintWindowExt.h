#pragma once

#include "print/engine/settings/PanelPrintParam.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "windows/forms/csEZForm.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QTabWidget;
class TPrintParamList;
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

    TPrintParamList* fPrintParamList = nullptr;  // not owned
    bool fEdycjaZestawu = false;
    Global::Tklawisz fKlawiszEdycjiZestaw = Global::F3;

    TvhComboBox* CBRodzaj = nullptr;
    TvhComboBox* CBPageOrder = nullptr;
    QSpinBox* QKopie = nullptr;
    QLineEdit* E_KitName = nullptr;
    QCheckBox* CBOrginalKopia = nullptr;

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

    QLabel* LNazwa = nullptr;
    QLabel* LRozmiar = nullptr;
    QPushButton* BFontChange = nullptr;
    QCheckBox* CBNazwa = nullptr;
    QCheckBox* CBRozmiar = nullptr;
    QSpinBox* QSkala = nullptr;
    QSpinBox* QFontSkala = nullptr;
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
    QLineEdit* EPolecenie = nullptr;
    TvhComboBox* CBRodzTab = nullptr;

    TvhComboBox* CBZnak = nullptr;
    TvhComboBox* CBRozszerzenieArk = nullptr;
    TvhComboBox* CBWersjaDBF = nullptr;

    QListWidget* LManagerList = nullptr;

private:
    void BuildForm();
    void BuildZestaw();
    void BuildOgolne();
    void BuildGraphics();
    void BuildText();
    void BuildTable();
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

    TPanelPrintParamList fPanelPrintParamList;
};
