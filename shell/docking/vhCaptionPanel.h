#pragma once

#include "controls/buttons/vhSpeedButton.h"

#include <QFrame>
#include <QPointer>
#include <cstdint>

class QFontMetrics;
class TVhCaptionPanel;

// The platform's pin state of a caption.
enum class TDockCaptionPinButton { dcpbNone, dcpbUp, dcpbDown };

// A caption button in the look of the system's title bars: kind 12 close, 20 maximise, 24 minimise,
// 28 restore, -1 pin (the kinds are the caption style's part numbers).
class TSystemCaptionButton : public TvhSpeedButton {
    Q_OBJECT

public:
    TSystemCaptionButton(TVhCaptionPanel* AOwner, int aBtnKind);

    int ButtonKind() const { return FButtonKind; }
    TDockCaptionPinButton DockCaptionPinButton() const { return FDockCaptionPinButton; }
    // The button is shown exactly when the state is not none.
    void SetDockCaptionPinButton(TDockCaptionPinButton aState);
    TVhCaptionPanel* GetCaptionPanel() const;
    // The caption style state: 4 disabled, 3 pressed under the mouse, 2 hot, else 1.
    int CaptionState() const;

    // The button last clicked; null when none, or forgotten.
    static TSystemCaptionButton* LastClicked();
    static void ForgetLastClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Click();
    // Moves the form between the dock panel's window set and the tab strip.
    static void PinClick(QWidget* aForm);
    void DrawPin(QPainter& aPainter, bool aFocused);

    int FButtonKind;
    TDockCaptionPinButton FDockCaptionPinButton = TDockCaptionPinButton::dcpbNone;
};

// The caption of a docked form: a real control over the caption strip above the form with its icon and
// title in the caption style and the close, maximise, minimise and pin buttons. Presses outside the
// buttons reach the dock site below, where they count as presses on the form's caption.
class TVhCaptionPanel : public QFrame {
    Q_OBJECT

public:
    explicit TVhCaptionPanel(QWidget* aForm);
    ~TVhCaptionPanel() override;

    QWidget* Form() const { return FForm; }
    TSystemCaptionButton* CloseButton() const { return FCloseButton; }
    TSystemCaptionButton* MaxButton() const { return FMaxButton; }
    TSystemCaptionButton* MinButton() const { return FMinButton; }
    TSystemCaptionButton* PineButton() const { return FPineButton; }
    bool DrawFocused() const { return FDrawFocused; }
    void SetDrawFocused(bool aValue);
    uint32_t LastRead() const { return FLastRead; }
    // The form's text; writing sets the form's text.
    QString Caption() const;
    void SetCaption(const QString& aValue);

    // The height of the caption strip above a docked form: the style's title bar, or more where the caption
    // font's line needs more. The panel takes that strip less its last pixel.
    static int CaptionHeight();
    // A caption cut to fit the width: shortened texts end in "...", just "..." below 4 characters.
    static QString FitCaption(const QString& aText, const QFontMetrics& aMetrics, int aAvailable);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PlaceButtons();
    int ButtonsWidth() const;
    void FocusChanged(QWidget* aNow);
    void FormVisibilityChanged();

    uint32_t FLastRead = 0;
    bool FDrawFocused = false;
    QPointer<QWidget> FForm;
    TSystemCaptionButton* FCloseButton;
    TSystemCaptionButton* FMaxButton;
    TSystemCaptionButton* FMinButton;
    TSystemCaptionButton* FPineButton;
};
