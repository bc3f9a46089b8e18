#pragma once

#include "shell/desktop/ControlAlign.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;

// A dock target of the indicator: the outer ones dock beside the whole panel, the inner ones beside the
// window under the mouse; diTab is the centre of the cross.
enum class TDockImage {
    diNone,
    diLeft,
    diTop,
    diRight,
    diBottom,
    diInnerLeft,
    diInnerTop,
    diInnerRight,
    diInnerBottom,
    diTab
};

// The dock-target indicator laid over the main dock panel during a dock drag: four arrows at the panel's
// sides and a cross over the window under the mouse. Refused targets carry a red "X".
class TfDockableButtons : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize DesignSize{585, 417};
    static constexpr int CrossSize = 89;

    explicit TfDockableButtons(QWidget* aOwner = nullptr);

    TDockImage CalcDockImage(const QPoint& aPoint, bool aScreenPoint) const;
    static TAlign CalcAlign(TDockImage aDI);
    TAlign CurrentAlign() const { return CalcAlign(fCurrentDockImage); }
    bool GetEnableDockImage(TDockImage aDI) const;
    void SetEnableDockImage(TDockImage aDI, bool aValue);
    // Enables the outer images as their flags say and marks every refused side target with "X".
    void UpdateControls();
    // The target of one of the images; diNone for anything else.
    virtual TDockImage ImageTarget(const QWidget* aImage) const;
    // A side target's rectangle in the indicator's coordinates; empty for an inner target while the cross
    // is hidden.
    QRect TargetRect(TDockImage aDI) const;

    QLabel* CurrentImage() const { return fCurrentImage; }
    TDockImage CurrentDockImage() const { return fCurrentDockImage; }
    void SetCurrentDockImage(TDockImage aDI) { fCurrentDockImage = aDI; }
    QWidget* HostControl() const { return fHostControl; }
    void SetHostControl(QWidget* aControl) { fHostControl = aControl; }

    QLabel* I_Left;
    QLabel* I_Right;
    QLabel* I_Bottom;
    QLabel* I_Top;
    QLabel* I_Center;
    QLabel* L_Debug;

protected:
    void showEvent(QShowEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    QLabel* MakeImage(const char* aName, const QRect& aDesign, TDockImage aArrow);
    void PlaceImages();

    QLabel* fCurrentImage = nullptr;
    TDockImage fCurrentDockImage = TDockImage::diNone;
    QPointer<QWidget> fHostControl;
    std::array<bool, 10> fEnabled{};
};
