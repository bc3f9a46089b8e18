#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPushButton>

class QPainter;

// The bitmap button of the framework's windows: the platform's push button with a picture.
class TvhBitBtn : public QPushButton {
    Q_OBJECT

public:
    explicit TvhBitBtn(QWidget* parent = nullptr);
    TvhBitBtn(const QString& caption, QWidget* parent = nullptr);

    void SetGlyph(const QImage& glyph);
};

// An image list: pictures of one size, added with a transparent colour and drawn by index.
class TvhImageList {
public:
    TvhImageList(int width, int height);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }
    const QImage& Image(int index) const { return FImages.at(index); }

    // Cuts the bitmap into pictures of the list's width (one when narrower), the transparent colour
    // made clear; answers the index of the first picture added.
    int AddMasked(const QImage& bitmap, const QColor& transparent);
    // Draws the picture with its top left corner at the position; an index outside the list draws nothing.
    void Draw(QPainter& painter, int x, int y, int index) const;

private:
    int FWidth;
    int FHeight;
    QList<QImage> FImages;
};
