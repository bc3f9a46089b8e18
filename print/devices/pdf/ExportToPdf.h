#pragma once

#include "platform/pdf/PdfTypes.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TPodpisPDF;
class TWholeFile;
class TPsPDFFont;
class TPsRBFontInfo;

// The decoration line drawn under or through a text.
enum class TPsLineType { ltUnderline, ltStrikeOut };

// How a text sits in its box; the writer places every text the same way.
enum class TPdfAlignment { taLeftJustify, taRightJustify, taCenter };

// One image of the document: its object and the caller's image number.
struct TImageCtlObj {
    TImageCtlObj(int AImageObjNo, int AImageIndex) : ImageObjNo(AImageObjNo), ImageIndex(AImageIndex) {}
    int ImageObjNo;
    int ImageIndex;
};

// One image of the current page: where its object starts in the page's image buffer.
struct TImageXRefObj {
    TImageXRefObj(int AImageStreamSize, int AImageObjNo) : ImageStreamSize(AImageStreamSize), ImageObjNo(AImageObjNo) {}
    int ImageStreamSize;
    int ImageObjNo;
};

class TImageCtlObjList {
public:
    int AddObj(int AImageObjNo, int AImageIndex);
    const TImageCtlObj& GetObj(int index) const { return FItems[size_t(index)]; }
    int IndexOfImageIndex(int AImageIndex) const;
    int Count() const { return int(FItems.size()); }

private:
    std::vector<TImageCtlObj> FItems;
};

class TImageXRefObjList {
public:
    void AddObj(int AImageStreamSize, int AImageObjNo) { FItems.emplace_back(AImageStreamSize, AImageObjNo); }
    const TImageXRefObj& GetObj(int index) const { return FItems[size_t(index)]; }
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TImageXRefObj> FItems;
};

// The system's own PDF 1.4 writer: text boxes, lines, rectangles and bitmaps, page by page, with its own
// object numbering, Flate-compressed streams, TrueType fonts and a cross-reference table. Positions are
// points from the page's top left corner; pen widths and image sizes are screen pixels.
class TExportToPdf : public QObject {
public:
    // AFileName: a printout's name reserved for it (created empty in the user's own folder); the PDF is the user's
    // alone, and a failed or stopped one leaves no file under that name.
    TExportToPdf(QObject* AOwner, const QString& AFileName, int APageWidth, int APageHeight);
    ~TExportToPdf() override;

    bool EmbedFonts() const { return FEmbedFonts; }
    void SetEmbedFonts(bool value) { FEmbedFonts = value; }
    int MarginesLewy() const { return fMarginesLewy; }
    void SetMarginesLewy(int value) { fMarginesLewy = value; }
    int MarginesGorny() const { return fMarginesGorny; }
    void SetMarginesGorny(int value) { fMarginesGorny = value; }
    TPdfFont& Font() { return FFont; }
    TPdfPen& Pen() { return FPen; }
    int PixelsPerInch() const { return FPixelsPerInch; }
    TPodpisPDF& Signer() { return *fPodpiszPDF; }

    // Begins the file; a file that cannot be created shows its error and aborts silently.
    void StartJob();
    void StartPage();
    // AText: 8-bit text in the system's code page.
    void DrawText(const QByteArray& AText, double ALeft, double ATop, double AWidth, double AHeight,
                  TPdfAlignment AAlignment = TPdfAlignment::taLeftJustify);
    void DrawLine(double ALeft, double ATop, double ARight, double ABottom);
    void DrawRect(double ALeft, double ATop, double ARight, double ABottom);
    // AWidth and AHeight in screen pixels.
    void DrawImage(const QImage& APicture, double ALeft, double ATop, int AWidth, int AHeight);
    void EndPage();
    // Writes the document objects, the cross-reference table and the trailer and puts the file into place; a
    // failure raises EInOutError naming the file and its cause, and leaves nothing.
    void EndJob();
    // Signs the finished file in place; true when the signed file is there.
    bool PodpiszDokPDF(const QString& aAutor, const QString& aPowod, int aRodzaj, bool aCertZPlik,
                       const QString& aCertZPlikPath, const QString& aCertZPlikHaslo, bool aCertZKluczUsb,
                       const QString& aCertzKluczUsbPath, const QString& aKatalogTemp, int aWysokosc, int aSzerokosc,
                       int aX, int aY);

    // The creation date's time-zone suffix for a standard-time bias in minutes (UTC = local + bias).
    static QByteArray TimeZoneSuffix(int bias);
    // Literal-string escaping: "\", "(" and ")" only.
    static QByteArray EscapeText(const QByteArray& text);
    // The font key of a font: its name without blanks, then ",Bold", ",Italic" or ",BoldItalic".
    static QByteArray FontName(const TPdfFont& font);

private:
    struct TFontEntry {
        QByteArray Key;
        std::unique_ptr<TPsPDFFont> TrueType;
        std::unique_ptr<TPsRBFontInfo> Fallback;
    };

    int NewObjNo() { return ++FLastObjNo; }
    void Write(const QByteArray& bytes);
    void WriteObject(QByteArray body, int objNo, bool close);
    // Writes the stream data and ends the object; AEol: a line end between the data and "endstream".
    void WriteStreamData(const QByteArray& data, bool AEol);
    int FontIndex();
    QByteArray DashAndWidth() const;
    QByteArray PaintOperator() const;
    QByteArray DecorationLine(TFontEntry& entry, TPsLineType type, double x, double y, double w) const;
    // The picture on white, at the box's size or at its own; throws when the raster cannot be made or drawn on.
    void BuildRaster(const QImage& APicture, int AWidth, int AHeight, QImage& raster) const;
    void WriteImageObject(const QImage& raster);
    void WriteFonts();
    void WriteTrueTypeFont(TFontEntry& entry, int position);
    void WriteFallbackFont(TFontEntry& entry, int position);
    void WriteInfo();
    void WriteXRefAndTrailer();
    // Writes what is gathered; a write the disk did not take is remembered with its cause.
    void FlushPending();

    std::vector<std::pair<int64_t, int>> FXRefTable;
    std::vector<TFontEntry> FFontTable;
    QHash<QByteArray, int> FFontIndex;
    TImageCtlObjList FImageCtlList;
    TImageXRefObjList FImageXRefList;
    // Made whole at EndJob or not at all: until then the reserved name stays empty.
    std::unique_ptr<TWholeFile> FMainStream;
    // What is written goes out in large pieces.
    QByteArray FPending;
    int64_t FFileSize = 0;
    QByteArray FPDFStream;
    QByteArray FImageStream;
    QString FFileName;
    int FLastObjNo = 0;
    int FPageObjNo = 0;
    int FContentsObjNo = 0;
    int FLengthObjNo = 0;
    QByteArray FPageObjs;
    double FPageWidth;
    double FPageHeight;
    int FCurrPageNo = 0;
    int FPixelsPerInch;
    const QImage::Format FImagePixelFormat = QImage::Format_RGB888;
    bool FEmbedFonts = false;
    TPdfFont FFont;
    TPdfPen FPen;
    int FCurrImageIndex = 0;
    // The character spacing in force on the page, as written.
    QByteArray FCharSpacing;
    int fMarginesLewy = 0;
    int fMarginesGorny = 0;
    std::unique_ptr<TPodpisPDF> fPodpiszPDF;
};
