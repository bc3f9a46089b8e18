#pragma once

#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "windows/edit/formaEDYCJA.h"

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class TvhFontDialog;
class TvhSpeedButton;
class TvhXPageControl;

// "Ustawienia wyglądu": the user's look settings of tables, the advanced grid, charts and alerts, a forced
// screen resolution and a few switches. Every change goes into the settings object at once.
class TfKonfigWygl : public TformaEDYCJA {
    Q_OBJECT
public:
    explicit TfKonfigWygl(QWidget* AOwner = nullptr);

    TvhXPageControl* PC_Main = nullptr;
    QWidget* TS_Standard = nullptr;
    QWidget* TS_NowaTabela = nullptr;
    QWidget* TS_NowyWykres = nullptr;
    QWidget* TS_Alerty = nullptr;
    QCheckBox* CB_KolorWierszaParzystego = nullptr;
    QCheckBox* ChB_NoGridEfects = nullptr;
    QCheckBox* ChB_MarkBitmapDarkStyle = nullptr;
    QCheckBox* CB_SaveOnExit = nullptr;
    QCheckBox* CB_MultiLinesInPageControl = nullptr;
    QCheckBox* CB_ZachowajRozdzielczosc = nullptr;
    QCheckBox* ChB_vhCxGrid_ShowRecordHorizontalLines = nullptr;
    QCheckBox* CB_AlertGlyphFlashing = nullptr;
    QComboBox* vhCBRozdzielczosc = nullptr;
    QLineEdit* ME_BalloonHintHideAfter = nullptr;
    TvhSpeedButton* SB_TloParzyste = nullptr;
    TvhSpeedButton* SB_xcGridSets = nullptr;
    QMenu* PM_xcGridSets = nullptr;
    QAction* AST_CheckActiveTransEd = nullptr;
    // The font dialog of the "Zmień" buttons of fonts, made with the window.
    TvhFontDialog* fvhFontDialog = nullptr;

    // The dialogs of the "Zmień" buttons: the platform's colour dialog and the window's font dialog, which
    // chooses the font's colour too; a test may answer them itself.
    std::function<bool(QColor& aColor)> ChooseColor;
    std::function<bool(TColoredFont& aFont)> ChooseFont;

    // After the inherited activation: the save button takes the cancel button's place and every control takes
    // its setting.
    void FormActivate() override;
    void BBzapiszClick(QObject* Sender) override;
    // The sample panel named aName (a colour sample shows its colour, a font sample "Czcionka" in its font and
    // its colour).
    QLabel* Sample(const QString& aName) const;
    // The "Zmień" button of a row.
    TvhSpeedButton* ChangeButton(const QString& aName) const;
    // The second data colour of the advanced grid for a chosen first one.
    static QColor SecondGridColor(const QColor& aFirst);

protected:
    // Escape closes the window as its title bar's close does: the window has no cancel button, and the changes
    // made stay without OK.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AddColorRow(QWidget* aPage, const QString& aLabel, const QString& aSample, const QString& aButton,
                     Global::TColor& aSetting, const std::function<void(const QColor&)>& aAlso = {});
    void AddFontRow(QWidget* aPage, const QString& aLabel, const QString& aSample, const QString& aButton,
                    TColoredFont& aSetting);
    // Lays out a sample with its "Zmień" button (named aButton) as a row of aPage; returns the button.
    TvhSpeedButton* AddSampleRow(QWidget* aPage, const QString& aLabel, QLabel* aSample, const QString& aButton);
    QCheckBox* AddCheckBox(QWidget* aPage, const QString& aName, const QString& aLabel, bool& aSetting);
    void ShowSamples();

    // How each sample shows its setting again.
    QList<std::function<void()>> FShowSamples;
};

// Opens the window on "&4 Alerty" with aAlerts, else on the first page; true when it was closed with OK.
bool ShowKonfigWygl(bool aAlerts);
