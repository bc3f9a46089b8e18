#pragma once

#include "platform/pdf/TrueTypeFont.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

// A PDF 1.4 document written page by page onto a device: Unicode text in TrueType fonts embedded as
// subsets of the glyphs used (Type0 fonts with Identity-H and a ToUnicode map, so that the text can be
// extracted), stroked lines and rectangles, and pictures (each distinct picture once). Positions are
// points from the page's top left corner. A page's content is held until EndPage; fonts are written at
// Finish. Write errors are the device's: its owner checks it.
class TPdfDocument {
public:
    TPdfDocument(QIODevice& out, double pageWidth, double pageHeight);
    ~TPdfDocument();
    TPdfDocument(const TPdfDocument&) = delete;
    TPdfDocument& operator=(const TPdfDocument&) = delete;

    void SetTitle(const QString& title) { FTitle = title; }
    void SetCreator(const QString& creator) { FCreator = creator; }

    // The font for a family and style: fontconfig's choice among the TrueType fonts installed. The same
    // number for the same face; throws when no TrueType font is installed at all.
    int Font(const QString& family, bool bold, bool italic);
    // A font given as its file's bytes (a collection at its face), named `name` in the document; a new number
    // on each call. Throws when the bytes hold no readable TrueType face.
    int Font(const QByteArray& file, int faceIndex, const QString& name);
    // Distances above and below the baseline and the gap between lines, in points at `size`.
    double Ascent(int font, double size) const;
    double Descent(int font, double size) const;
    double LineGap(int font, double size) const;
    double Width(int font, double size, QStringView text) const;

    void BeginPage();
    // One line of text with its baseline starting at (x, baseline).
    void Text(int font, double size, double x, double baseline, QStringView text);
    // Everything up to EndClip is cut to the rectangle.
    void Clip(const QRectF& rect);
    void EndClip();
    void Line(double x1, double y1, double x2, double y2, double width);
    void Rect(const QRectF& rect, double width);
    // The picture stretched to the rectangle.
    void Image(const QImage& image, const QRectF& rect);
    void EndPage();
    // Writes fonts, the page tree, the catalogue, the information and the cross-reference table.
    void Finish();

private:
    struct TFont;

    int NewObject();
    void BeginObject(int object);
    void Write(const QByteArray& bytes);
    void WriteStream(int object, const QByteArray& dictionary, const QByteArray& data);
    void EndText();
    void LineWidth(double width);
    // The rectangle as a path in page coordinates (" re"), for a clip or a stroke.
    void RectPath(const QRectF& rect);
    int ImageObject(const QImage& image);
    void WriteFont(TFont& font);

    QIODevice& FOut;
    double FPageWidth;
    double FPageHeight;
    QString FTitle;
    QString FCreator;
    int64_t FOffset = 0;
    std::vector<int64_t> FObjects;
    std::vector<int> FPages;
    std::vector<std::unique_ptr<TFont>> FFonts;
    QHash<QString, int> FFontByRequest;
    QHash<QString, int> FFontByFile;
    QHash<qint64, int> FImages;
    QByteArray FContent;
    bool FInText = false;
    int FTextFont = -1;
    double FTextSize = 0;
    double FLineWidth = -1;
    int FResources = 0;
    int FPageTree = 0;
};
