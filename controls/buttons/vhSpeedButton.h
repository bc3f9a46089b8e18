#pragma once

#include <QColor>
#include <QPixmap>
#include <QToolButton>

// Where the glyph sits against the caption.
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// The speed button of the framework: a tool button with a glyph of one or more images side by side (the
// second of two is the disabled one), a caption, a margin and a spacing (-1 centres), and with the flat
// look a fill in the hot colour under the mouse and in the pushed colour while pressed. Down is the
// button's checked state.
class TvhSpeedButton : public QToolButton {
    Q_OBJECT

public:
    // The look new controls of the class take; the program's style sets it.
    static inline bool DefaultWin10Look = false;

    explicit TvhSpeedButton(QWidget* parent = nullptr);

    bool Win10Look() const { return fWin10Look; }
    void SetWin10Look(bool value) { fWin10Look = value; }
    QColor ColorHot() const { return fColorHot; }
    void SetColorHot(const QColor& value);
    QColor ColorPushed() const { return fColorPushed; }
    void SetColorPushed(const QColor& value);

    const QPixmap& Glyph() const { return FGlyph; }
    void SetGlyph(const QPixmap& glyph);
    // Images side by side in the glyph: its width div its height, at least 1.
    int NumGlyphs() const;
    int Margin() const { return FMargin; }
    void SetMargin(int margin);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int spacing);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    bool MouseInControl() const { return FMouseInControl; }

protected:
    // The places of glyph and caption in the client area, laid out as the platform button does.
    struct TLayoutPlaces {
        QRect GlyphRect;
        QPoint TextPos;
    };
    TLayoutPlaces CalcLayout(const QSize& glyphSize) const;
    // The same for a caption of the given size instead of the button's own text.
    TLayoutPlaces CalcLayout(const QSize& glyphSize, const QSize& textSize) const;
    bool Pressed() const { return isDown() || Down(); }
    // Fills the client area with the hot or pushed colour and writes the caption; returns the fill.
    QColor PaintFlatBackground(QPainter& painter, const TLayoutPlaces& places);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap GlyphImage() const;
    void UpdateIcon();

    bool fWin10Look;
    QColor fColorHot;
    QColor fColorPushed;
    QPixmap FGlyph;
    int FMargin = -1;
    int FSpacing = 4;
    TButtonLayout FLayout = blGlyphLeft;
    bool FMouseInControl = false;
};

// How a PNG button draws its image while disabled.
enum TPngOption { pngBlendOnDisabled = 1, pngGrayscaleOnDisabled = 2 };

// A speed button with a PNG image instead of a glyph strip.
class TvhPngSpeedButton : public TvhSpeedButton {
    Q_OBJECT

public:
    explicit TvhPngSpeedButton(QWidget* parent = nullptr);

    const QPixmap& PngImage() const { return FPngImage; }
    void SetPngImage(const QPixmap& image);
    int PngOptions() const { return FPngOptions; }
    void SetPngOptions(int options);

protected:
    // The image as it is drawn now: blended and grey while disabled when the options say so.
    QPixmap CurrentPngImage() const;

private:
    QPixmap DisabledPngImage() const;
    void UpdatePngIcon();

    QPixmap FPngImage;
    int FPngOptions = pngBlendOnDisabled;
};
