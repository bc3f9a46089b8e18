#pragma once

#include "controls/buttons/vhSpeedButton.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;

// The icon bar's drawing switches for every button of the kind: no platform theme, no button
// background, no fill under the mouse.
namespace PngSpeedButtonRD {
inline bool ThemaDisabled = false;
inline bool PngNoBackground = false;
inline bool PngNoHotFill = false;
} // namespace PngSpeedButtonRD

// Fills the arrow part's menu for the button's action before it pops up.
using TOnGetDropDownMenuProc = std::function<void(const QString& AActionName, QMenu* APopupMenu)>;

// The large icon button of the quick-action bar: the PNG image above a caption of up to two lines, an
// optional colour bar along the bottom, an optional arrow part on the right with its own menu, and the
// flat Windows-10 look.
class TPngSpeedButtonRD : public TvhPngSpeedButton {
    Q_OBJECT

public:
    // The look new buttons take.
    static inline bool DefaultWin10Look = false;

    explicit TPngSpeedButtonRD(QWidget* parent = nullptr);
    ~TPngSpeedButtonRD() override;

    bool IsArrowButton() const { return FIsArrowButton; }
    void SetIsArrowButton(bool value) { FIsArrowButton = value; }
    const TOnGetDropDownMenuProc& OnPopupProc() const { return FOnPopupProc; }
    void SetOnPopupProc(const TOnGetDropDownMenuProc& value) { FOnPopupProc = value; }
    QMenu* ArrowPopupMenu() const { return FArrowPopupMenu.get(); }
    // The unit-wide switch (Qt's styles always theme a control).
    bool ThemaDisabled() const { return PngSpeedButtonRD::ThemaDisabled; }
    void SetThemaDisabled(bool value);
    bool DrawBar() const { return FDrawBar; }
    void SetDrawBar(bool value);
    QColor BarColor() const { return FBarColor; }
    void SetBarColor(const QColor& value);
    bool IconsInOneLine() const { return FIconsInOneLine; }
    void SetIconsInOneLine(bool value);
    bool Win10Look() const { return fWin10Look; }
    // Also switches the bar and the one-line icons to the same value.
    void SetWin10Look(bool value);

    // The caption with each word fitted to the width.
    QString FixedCaption();
    // The word, cut and ended with "..." when it is wider than the available width allows.
    QString FitWord(const QString& word, int A) const;
    // The rectangle the caption is drawn in.
    QRect CaptionRect();
    // The caption broken at words into the lines the rectangle holds; the last ends in an ellipsis when words
    // are left over.
    QStringList CaptionLines(const QRect& rect);

    // Runs after the button's own painting.
    std::function<void(TPngSpeedButtonRD* sender, QPainter& painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press in the arrow part is no click of the button.
    bool hitButton(const QPoint& pos) const override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool InArrowPart(const QPoint& pos) const;
    void PopupArrowMenu();
    void DrawCaption(QPainter& painter, const QRect& rect);
    QString ActionName() const;

    QString FXCaption;
    QString FXFixedCaption;
    QString FXTestedCaption;
    bool FIsArrowButton = false;
    TOnGetDropDownMenuProc FOnPopupProc;
    std::unique_ptr<QMenu> FArrowPopupMenu;
    bool FDrawBar = false;
    QColor FBarColor = Qt::transparent;
    bool FIconsInOneLine = false;
    bool fWin10Look = false;
};
