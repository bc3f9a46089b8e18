#pragma once

#include <QToolButton>

class QPainter;

enum TSysBtnType {
    sbNone,
    sbButton3State,
    sbCheckBox,
    sbRadio,
    sbCaptionClose,
    sbCaptionHelp,
    sbCaptionMax,
    sbCaptionMin,
    sbCaptionRestore,
    sbScrollCombo,
    sbScrollDown,
    sbScrollUp,
    sbScrollLeft,
    sbScrollRight,
    sbSizeGrip
};

// A speed button drawn as one of the small frame parts of the widget style: a check box, a radio button,
// a caption button, a scroll arrow, a combo box's drop-down arrow or a size grip. With the styled look
// (Txptheme::ThemesEnabled) the application's style draws it; otherwise the classic "Windows" style does,
// shrunk to the part's own size, flat when the button is flat.
class TSPSysFrameButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSPSysFrameButton(QWidget* parent = nullptr);

    TSysBtnType BtnType() const { return FBtnType; }
    void SetBtnType(TSysBtnType type);
    // The painter of the paint in progress; null outside painting.
    QPainter* GetCanvas() const { return DoGetCanvas(); }

    // The style state the part is drawn in now: disabled, pressed (down or held), hot or normal.
    bool DrawsDisabled() const { return !isEnabled(); }
    bool DrawsPressed() const { return isDown() || isChecked(); }

protected:
    virtual QPainter* DoGetCanvas() const { return FCanvas; }
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawPart(QPainter& painter, bool themed);

    TSysBtnType FBtnType = sbNone;
    QPainter* FCanvas = nullptr;
};
