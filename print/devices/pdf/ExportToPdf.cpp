/*
 * Builds a PDF 1.4 file in one forward pass. The order of calls is StartJob, then StartPage,
 * drawing and EndPage for each page, then EndJob; signing works on the finished file. Drawing only
 * adds operators to the page's content buffer and images to a second buffer, which EndPage writes
 * out. Fonts and image names are gathered over the whole document and written or listed at the
 * end. Objects 1 to 5 are fixed (catalog, page tree, information, procedure set, resources), and
 * the running byte count FFileSize supplies the offsets for the closing cross-reference table.
 */
#include "print/devices/pdf/ExportToPdf.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"
#include "print/devices/pdf/PodpisPDF.h"
#include "print/devices/pdf/PsPDFFont.h"
#include "print/devices/pdf/PsRBFontInfo.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// What is gathered before it is written.
constexpr qsizetype PendingSize = 64 * 1024;
// Separates operators inside page content. WriteObject looks for CRLF to recognise a dictionary,
// so the two line ends are not interchangeable.
constexpr char CR = '\r';

// Indirect reference with generation 0, the only generation written here: 5 gives "5 0 R".
QByteArray Ref(int objNo)
{
    return QByteArray::number(objNo) + " 0 R";
}

using PdfNumber::Fixed;

int ScreenPixelsPerInch()
{
    // A program with only a QCoreApplication, or with no application object, fails the cast, and a
    // missing screen fails the second test. Both then use 96 instead of touching a null screen.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        return qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    return 96;
}

// The standard-time bias of the local zone in minutes: UTC = local standard time + bias.
int StandardBias()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return -zone.standardTimeOffset(QDateTime::currentDateTime()) / 60;
}

} // namespace

// The returned position doubles as the number in the image's /Img name, so entries must keep their
// places.
int TImageCtlObjList::AddObj(int AImageObjNo, int AImageIndex)
{
    FItems.emplace_back(AImageObjNo, AImageIndex);
    return int(FItems.size()) - 1;
}

// Gives the position of the first match, or -1 when the index is not in the list.
int TImageCtlObjList::IndexOfImageIndex(int AImageIndex) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].ImageIndex == AImageIndex)
            return int(i);
    return -1;
}

// The resolution is read once, so pixel sizes convert to points by the same factor throughout the
// document. The page size is already in points, as it goes into the MediaBox unconverted.
TExportToPdf::TExportToPdf(QObject* AOwner, const QString& AFileName, int APageWidth, int APageHeight)
    : QObject(AOwner), FFileName(AFileName), FPageWidth(APageWidth), FPageHeight(APageHeight),
      FPixelsPerInch(ScreenPixelsPerInch()), fPodpiszPDF(std::make_unique<TPodpisPDF>())
{
}

// Neither flushes nor commits: bytes still pending from a job that did not reach EndJob are
// dropped.
TExportToPdf::~TExportToPdf() = default;

// Turns a bias in minutes into the zone part of a PDF date. The bias counts from local time to
// UTC, so its sign is the reverse of the suffix: -330 gives hours 5 and minutes 30, hence +05'30',
// and 300 gives -05'00'.
QByteArray TExportToPdf::TimeZoneSuffix(int bias)
{
    QByteArray hours = QByteArray::number(bias / -60);
    const bool negative = hours.startsWith('-');
    if (negative)
        hours = '-' + hours.mid(1).rightJustified(2, '0');
    else
        hours = hours.rightJustified(2, '0');
    if (!negative) {
        hours = '+' + hours;
        bias = -bias;
    }
    const QByteArray minutes = QByteArray::number(std::abs(bias % 60)).rightJustified(2, '0');
    return hours + '\'' + minutes + '\'';
}

// Backslash and parentheses have a meaning inside a PDF literal string, so each gets a backslash
// in front: a(b) becomes a\(b\). It works byte by byte and is therefore applied to ANSI text, not
// to text that GetPDFText encodes otherwise.
QByteArray TExportToPdf::EscapeText(const QByteArray& text)
{
    QByteArray result;
    result.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            result.append('\\');
        result.append(c);
    }
    return result;
}

// Spaces are removed and the styles follow one comma: Courier New in bold italic gives
// CourierNew,BoldItalic. The result is also part of the key in FontIndex, so a change here alters
// which fonts are shared.
QByteArray TExportToPdf::FontName(const TPdfFont& font)
{
    QByteArray name = font.Name.toUtf8();
    name.replace(' ', "");
    if (font.Bold || font.Italic)
        name += ',';
    if (font.Bold)
        name += "Bold";
    if (font.Italic)
        name += "Italic";
    return name;
}

// FFileSize grows at once, even while the bytes still wait in FPending. Offsets taken from it are
// therefore right whether or not a flush has happened; output that bypassed this method would
// shift every later offset.
void TExportToPdf::Write(const QByteArray& bytes)
{
    FPending += bytes;
    FFileSize += bytes.size();
    if (FPending.size() >= PendingSize)
        FlushPending();
}

void TExportToPdf::FlushPending()
{
    // A failure is kept by the file and raised at the end; what follows it is not written.
    if (!FPending.isEmpty() && FMainStream)
        FMainStream->Device().write(FPending);
    FPending.clear();
}

void TExportToPdf::WriteObject(QByteArray body, int objNo, bool close)
{
    // A body with a CRLF in it is taken for a dictionary and wrapped in << and >>; one without it,
    // such as a stream length or the procedure set array, is written bare. A dictionary with a
    // single entry must therefore still contain a CRLF.
    if (body.contains(CRLF))
        body = "<<" + CRLF + body + CRLF + ">>";
    // The offset has to be recorded before Write, because it must point at the object's number and
    // Write moves FFileSize on.
    FXRefTable.emplace_back(FFileSize, objNo);
    QByteArray text = QByteArray::number(objNo) + " 0 obj" + CRLF + body + CRLF;
    // With close false the object stays open for WriteStreamData, which writes the endobj itself.
    if (close)
        text += "endobj" + CRLF;
    Write(text);
}

// Must directly follow a WriteObject call made with close false. With AEol a line end precedes
// endstream; it is not part of the data, so the stated length stays data.size().
void TExportToPdf::WriteStreamData(const QByteArray& data, bool AEol)
{
    Write("stream" + CRLF);
    Write(data);
    Write(AEol ? CRLF + "endstream" + CRLF + "endobj" + CRLF : "endstream" + CRLF + "endobj" + CRLF);
}

void TExportToPdf::StartJob()
{
    try {
        // A file that cannot be opened is reported and Abort is called before the counters below
        // are reset.
        FMainStream = std::make_unique<TWholeFile>(FFileName, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    } catch (const EInOutError& e) {
        BladOk(e.Message(), 100);
        Abort();
    }
    FFileSize = 0;
    FPending.clear();
    FXRefTable.clear();
    FCurrPageNo = 0;
    FPageObjs.clear();
    // Keeps numbers 1 to 5 for the fixed objects, which refer to each other before they are
    // written.
    FLastObjNo = 5;
    // The comment line with bytes above 127 is the usual PDF sign that the file holds binary data.
    Write("%PDF-1.4" + CRLF + "%\xE2\xE3\xCF\xD3" + CRLF);
    // The catalog can go out first because it only names object 2; the page tree itself waits for
    // EndJob, when the page count and list are known.
    WriteObject("/Type /Catalog" + CRLF + "/Pages " + Ref(2), 1, true);
    FlushPending();
}

void TExportToPdf::StartPage()
{
    // Counts the page and reserves the numbers of its three objects. EndPage writes them, so each
    // StartPage needs its EndPage; otherwise the page list would name an object that does not
    // exist.
    ++FCurrPageNo;
    FPageObjNo = NewObjNo();
    FContentsObjNo = NewObjNo();
    FLengthObjNo = NewObjNo();
    if (!FPageObjs.isEmpty())
        FPageObjs += ' ';
    FPageObjs += Ref(FPageObjNo);
    FPDFStream.clear();
    FImageStream.clear();
    // Cleared for each page because its offsets are relative to the page's image buffer.
    // FImageCtlList is left alone, as it names the images of the whole document.
    FImageXRefList.Clear();
    // Character spacing starts at zero in each page's content, so the remembered value has to
    // start there too.
    FCharSpacing = Fixed(0);
}

// Returns the table position of the current font, adding it on first use. The position becomes the
// /F name in page content already gathered, so entries may not be removed or reordered before
// WriteFonts.
int TExportToPdf::FontIndex()
{
    const bool ansi = PdfCharset::Effective(FFont.Charset) == PdfCharset::Ansi;
    // The leading 1 or 0 keeps the ANSI and non-ANSI uses of one face apart, since they are
    // written as different font objects. Size and colour are left out: DrawText sets them for each
    // text.
    const QByteArray key = (ansi ? "1" : "0") + FontName(FFont);
    const auto found = FFontIndex.constFind(key);
    if (found != FFontIndex.constEnd())
        return *found;
    TFontEntry entry;
    entry.Key = key;
    const int objNo = NewObjNo();
    // Whether the face is TrueType is known only once the object exists. If it is not, the object
    // is dropped, its number goes to the fallback font, and a second number is taken for the
    // descriptor.
    auto font = std::make_unique<TPsPDFFont>(FFont, TPDFFontEncoding::feWinAnsiEncoding, false, FEmbedFonts, objNo);
    if (font->IsTrueTypeFont())
        entry.TrueType = std::move(font);
    else
        entry.Fallback =
            std::make_unique<TPsRBFontInfo>(RBFontAttribOf(FFont, FPixelsPerInch), objNo, NewObjNo(), FPixelsPerInch);
    FFontTable.push_back(std::move(entry));
    const int index = int(FFontTable.size()) - 1;
    FFontIndex.insert(key, index);
    return index;
}

void TExportToPdf::DrawText(const QByteArray& AText, double ALeft, double ATop, double AWidth, double AHeight,
                            TPdfAlignment)
{
    const double x = ALeft + fMarginesLewy;
    // PDF measures upwards from the bottom of the page, while callers measure down from the top.
    // With a page height of 842, top 100, height 12 and no margin, the text starts at 730.
    const double y = FPageHeight - (ATop + AHeight + fMarginesGorny);
    const double w = AWidth;
    const int index = FontIndex();
    TFontEntry& entry = FFontTable[size_t(index)];
    const int size = std::abs(FFont.Size);
    double spacing = 0;
    QByteArray operand;
    // Only a TrueType font gets spacing fitted to the width; the fallback keeps 0. ANSI text is
    // escaped before GetPDFText, other text is handed over unchanged.
    if (entry.TrueType) {
        spacing = entry.TrueType->GetPDFCharSpacing(AText, size, w);
        const bool ansi = entry.TrueType->FontCharset() == PdfCharset::Ansi;
        operand = entry.TrueType->GetPDFText(ansi ? EscapeText(AText) : AText, ansi);
    } else {
        operand = '(' + EscapeText(AText) + ')';
    }
    const QByteArray color = PdfNumber::Color(FFont.Color);
    QByteArray& out = FPDFStream;
    out += "BT";
    out += CR;
    out += color + " rg" + CR;
    out += "/F" + QByteArray::number(index) + ' ' + QByteArray::number(size) + " Tf" + CR;
    // The spacing stays in force for the page's later texts: each text sets its own.
    const QByteArray spacingText = Fixed(std::abs(spacing) < 0.00005 ? 0.0 : spacing);
    // Compared as formatted text, so values that print alike cause no new Tc. Spacings below
    // 0.00005 in size have become 0 and match the start of the page.
    if (spacingText != FCharSpacing) {
        out += spacingText + " Tc" + CR;
        FCharSpacing = spacingText;
    }
    // ET closes the text object before any underline or strikeout, because path operators may not
    // stand between BT and ET.
    out += Fixed(x) + ' ' + Fixed(y) + " Td " + operand + " Tj" + CR + "ET";
    if (FFont.Underline)
        out += CR + color + " RG" + CR + DecorationLine(entry, TPsLineType::ltUnderline, x, y, w);
    if (FFont.StrikeOut)
        out += CR + color + " RG" + CR + DecorationLine(entry, TPsLineType::ltStrikeOut, x, y, w);
    out += CRLF;
}

// Returns a stroked line across the text's width, shifted by d from the text's y. It sets no dash
// pattern and so relies on the q and Q around lines and rectangles to keep theirs from lasting.
QByteArray TExportToPdf::DecorationLine(TFontEntry& entry, TPsLineType type, double x, double y, double w) const
{
    double t = 0;
    double d = 0;
    if (entry.TrueType) {
        const TPsPDFFontAttrib attrib = entry.TrueType->GetPDFFontAttrib();
        const double s = std::abs(FFont.Size);
        const bool under = type == TPsLineType::ltUnderline;
        // TrueType measures are in thousandths of the font size, rounded to whole points: at size
        // 12 a thickness of 50 gives 0.6, so 1, and a position of -100 gives -1.2, so -1, below
        // the text. The fallback's values are used unscaled.
        t = std::nearbyint(s * (under ? attrib.FUnderlineSize : attrib.FStrikeoutSize) / 1000.0);
        d = std::nearbyint(s * (under ? attrib.FUnderlinePosition : attrib.FStrikeoutPosition) / 1000.0);
    } else if (type == TPsLineType::ltUnderline) {
        t = entry.Fallback->fiUnderscoreSize;
        d = entry.Fallback->fiUnderscorePosition;
    } else {
        t = entry.Fallback->fiStrikeoutSize;
        d = entry.Fallback->fiStrikeoutPosition;
    }
    return Fixed(t) + " w" + CR + Fixed(x) + ' ' + Fixed(y + d) + " m" + CR + Fixed(x + w) + ' ' + Fixed(y + d) + " l"
           + CR + "S";
}

// Gives the pen's dash pattern, width and stroke colour. A style outside the list, NoPen included,
// writes no pattern and leaves the current one in force. The width goes from pixels to points: 1
// pixel at 96 per inch is 0.75.
QByteArray TExportToPdf::DashAndWidth() const
{
    QByteArray dash;
    switch (FPen.Style) {
    case Qt::SolidLine:
        dash = "[]0";
        break;
    case Qt::DashLine:
        dash = "[16 8]0";
        break;
    case Qt::DotLine:
        dash = "[3 4]0";
        break;
    case Qt::DashDotLine:
        dash = "[8 4 2 4]0";
        break;
    case Qt::DashDotDotLine:
        dash = "[8 4 2 4 2 8]0";
        break;
    default:
        break;
    }
    QByteArray result;
    if (!dash.isEmpty())
        result = dash + " d" + CR;
    return result + Fixed(FPen.Width * 72.0 / FPixelsPerInch) + " w " + PdfNumber::Color(FPen.Color) + " RG" + CR;
}

// Even without a pen the path must be ended: n drops it unpainted, while s closes and strokes it.
QByteArray TExportToPdf::PaintOperator() const
{
    return FPen.Style == Qt::NoPen ? QByteArrayLiteral("n") : QByteArrayLiteral("s");
}

void TExportToPdf::DrawLine(double ALeft, double ATop, double ARight, double ABottom)
{
    const double x1 = ALeft + fMarginesLewy;
    const double y1 = FPageHeight - (ATop + fMarginesGorny);
    const double x2 = ARight + fMarginesLewy;
    const double y2 = FPageHeight - (ABottom + fMarginesGorny);
    // The q and Q pair confines the pen settings to this line. CR is made a QByteArray because "q"
    // + CR would add a char to a pointer instead of joining text.
    FPDFStream += "q" + QByteArray(1, CR) + DashAndWidth() + Fixed(x1) + ' ' + Fixed(y1) + " m" + CR + Fixed(x2) + ' '
                  + Fixed(y2) + " l" + CR + PaintOperator() + CR + "Q" + CRLF;
}

void TExportToPdf::DrawRect(double ALeft, double ATop, double ARight, double ABottom)
{
    const double left = ALeft + fMarginesLewy;
    const double top = ATop + fMarginesGorny;
    const double right = ARight + fMarginesLewy;
    const double bottom = ABottom + fMarginesGorny;
    const double w = right - left;
    const double h = bottom - top;
    // The re operator wants the lower left corner. With a page height of 842, top 100 and bottom
    // 150, Y is 742 and h is 50, so the rectangle starts at 692.
    const double Y = FPageHeight - top;
    FPDFStream += "q" + QByteArray(1, CR) + DashAndWidth() + Fixed(left) + ' ' + Fixed(Y - h) + ' ' + Fixed(w) + ' '
                  + Fixed(h) + " re" + CR + Fixed(FPen.Width * 72.0 / FPixelsPerInch) + " w "
                  + PdfNumber::Color(Qt::black) + " rg" + CR + PaintOperator() + CR + "Q" + CRLF;
}

// The position is in points, the size in pixels. A raster that stays null or empty draws nothing
// and takes no object number.
void TExportToPdf::DrawImage(const QImage& APicture, double ALeft, double ATop, int AWidth, int AHeight)
{
    const double x = ALeft + fMarginesLewy;
    const double y = ATop + fMarginesGorny;
    QImage raster;
    // A picture that cannot be rastered is reported; what was drawn of it still goes in, and the document goes on.
    try {
        BuildRaster(APicture, AWidth, AHeight, raster);
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
    if (raster.isNull() || raster.width() <= 0 || raster.height() <= 0)
        return;
    FCurrImageIndex += 1;
    WriteImageObject(raster);
    // Valid only after WriteImageObject, which has just added this image at the end of the list.
    const int name = FImageCtlList.Count() - 1;
    const double W = AWidth * 72.0 / FPixelsPerInch;
    const double H = AHeight * 72.0 / FPixelsPerInch;
    // An image fills a unit square, so the matrix stretches it to W by H and moves it into place.
    // H is subtracted because the square grows upwards from its lower left corner.
    FPDFStream += "q" + QByteArray(1, CR) + Fixed(W) + " 0 0 " + Fixed(H) + ' ' + Fixed(x) + ' '
                  + Fixed(FPageHeight - y - H) + " cm" + CR + "/Img" + QByteArray::number(name) + " Do" + CR + "Q"
                  + CRLF;
}

// The raster is an output parameter, not a result, so that DrawImage still has it when an
// exception is thrown halfway.
void TExportToPdf::BuildRaster(const QImage& APicture, int AWidth, int AHeight, QImage& raster) const
{
    // A picture more than 2 pixels off in either direction keeps its own resolution and is scaled
    // by the page matrix. A closer one is painted unscaled on the requested size: 201 pixels into
    // 200 loses a column, 199 gains a white one.
    const bool ownSize = std::abs(APicture.width() - AWidth) > 2 || std::abs(APicture.height() - AHeight) > 2;
    const QSize size = ownSize ? APicture.size() : QSize(AWidth, AHeight);
    if (size.isEmpty())
        return;
    // Transparent pixels end up white at either size.
    raster = QImage(size, FImagePixelFormat);
    if (raster.isNull())
        throw Exception(
            QStringLiteral("Nie można utworzyć obrazu %1 x %2 pikseli").arg(size.width()).arg(size.height()));
    raster.fill(Qt::white);
    QPainter painter;
    if (!painter.begin(&raster))
        throw Exception(QStringLiteral("Nie można rysować obrazu %1 x %2 pikseli").arg(size.width()).arg(size.height()));
    painter.drawImage(0, 0, APicture);
}

void TExportToPdf::WriteImageObject(const QImage& raster)
{
    const int objNo = NewObjNo();
    const int name = FImageCtlList.AddObj(objNo, FCurrImageIndex);
    // The image's place in the file is unknown until EndPage, so its offset within FImageStream is
    // kept for now.
    FImageXRefList.AddObj(int(FImageStream.size()), objNo);
    const QImage rgb = raster.convertToFormat(FImagePixelFormat);
    const int rowBytes = rgb.width() * 3;
    QByteArray pixels;
    pixels.reserve(rowBytes * rgb.height());
    // QImage pads rows to a multiple of 4 bytes, which PDF does not expect: a row 5 pixels wide
    // holds 15 bytes of pixels in 16. Copying row by row leaves the padding out.
    for (int row = 0; row < rgb.height(); ++row)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(row)), rowBytes);
    const QByteArray data = PdfFlate::Compress(pixels);
    FImageStream += QByteArray::number(objNo) + " 0 obj" + CRLF + "<< " + "/Type/XObject/Subtype/Image" + "/Name/Img"
                    + QByteArray::number(name) + "/Width " + QByteArray::number(rgb.width()) + "/Height "
                    + QByteArray::number(rgb.height()) + "/BitsPerComponent 8" + "/ColorSpace/DeviceRGB"
                    + "/Filter/FlateDecode" + "/Length " + QByteArray::number(data.size()) + " >>" + CRLF + "stream"
                    + CRLF + data + CRLF + "endstream" + CRLF + "endobj" + CRLF;
}

void TExportToPdf::EndPage()
{
    // The page has no /Resources of its own; it inherits object 5 from the page tree.
    WriteObject("/Type /Page" + CRLF + "/MediaBox [0 0 " + Fixed(FPageWidth) + ' ' + Fixed(FPageHeight) + "]" + CRLF
                    + "/Parent " + Ref(2) + CRLF + "/Contents " + Ref(FContentsObjNo),
                FPageObjNo, true);
    const QByteArray content = PdfFlate::Compress(FPDFStream);
    WriteObject("/Length " + Ref(FLengthObjNo) + CRLF + "/Filter /FlateDecode", FContentsObjNo, false);
    WriteStreamData(content, true);
    WriteObject(QByteArray::number(content.size()), FLengthObjNo, true);
    // Must come before the write below, while FFileSize still marks where the image buffer will
    // start: at 5000, an image 1200 bytes into the buffer lies at 6200.
    for (int i = 0; i < FImageXRefList.Count(); ++i) {
        const TImageXRefObj& image = FImageXRefList.GetObj(i);
        FXRefTable.emplace_back(FFileSize + image.ImageStreamSize, image.ImageObjNo);
    }
    Write(FImageStream);
    FPDFStream.clear();
    FImageStream.clear();
}

void TExportToPdf::EndJob()
{
    WriteObject("/Type /Pages" + CRLF + "/Count " + QByteArray::number(FCurrPageNo) + CRLF + "/MediaBox [0 0 "
                    + Fixed(FPageWidth) + ' ' + Fixed(FPageHeight) + "]" + CRLF + "/Kids [" + FPageObjs + "]" + CRLF
                    + "/Resources " + Ref(5),
                2, true);
    // A document without text still gets one font, so that the /Font dictionary is not empty. Its
    // key lacks the leading 1 or 0, which is why the font writers test for that character before
    // cutting it off.
    if (FFontTable.empty()) {
        TPdfFont arial;
        TFontEntry entry;
        entry.Key = FontName(arial);
        const int objNo = NewObjNo();
        auto font = std::make_unique<TPsPDFFont>(arial, TPDFFontEncoding::feWinAnsiEncoding, false, FEmbedFonts, objNo);
        if (font->IsTrueTypeFont())
            entry.TrueType = std::move(font);
        else
            entry.Fallback = std::make_unique<TPsRBFontInfo>(RBFontAttribOf(arial, FPixelsPerInch), objNo, NewObjNo(),
                                                             FPixelsPerInch);
        FFontTable.push_back(std::move(entry));
    }
    // The leading CRLF makes WriteObject treat this as a dictionary. The fonts it lists are
    // written later, which works because their numbers were fixed when they were added.
    QByteArray resources = CRLF + "/Font <<" + CRLF;
    for (size_t i = 0; i < FFontTable.size(); ++i) {
        const TFontEntry& entry = FFontTable[i];
        const int objNo = entry.TrueType ? entry.TrueType->FontObjNo() : entry.Fallback->fiFontObjRef;
        resources += "/F" + QByteArray::number(qulonglong(i)) + ' ' + Ref(objNo);
    }
    resources += ">>" + CRLF + "/ProcSet " + Ref(4);
    if (FImageCtlList.Count() > 0) {
        resources += CRLF + "/XObject <<";
        for (int i = 0; i < FImageCtlList.Count(); ++i)
            resources += CRLF + "/Img" + QByteArray::number(i) + ' ' + Ref(FImageCtlList.GetObj(i).ImageObjNo);
        resources += " >>";
    }
    WriteObject(resources, 5, true);
    WriteObject("[/PDF /Text /ImageC]", 4, true);
    WriteFonts();
    WriteInfo();
    WriteXRefAndTrailer();
    FlushPending();
    // The member is emptied before Commit, so the job holds no open file afterwards even if Commit
    // throws. The flush above has to come first, or the last bytes would be missing.
    const std::unique_ptr<TWholeFile> file = std::move(FMainStream);
    file->Commit();
}

// Runs after all pages, once the whole text has passed through the fonts, and then empties the
// table and the index together, since the index holds positions in the table.
void TExportToPdf::WriteFonts()
{
    for (size_t i = 0; i < FFontTable.size(); ++i) {
        if (FFontTable[i].TrueType)
            WriteTrueTypeFont(FFontTable[i], int(i));
        else
            WriteFallbackFont(FFontTable[i], int(i));
    }
    FFontTable.clear();
    FFontIndex.clear();
}

// An ANSI font needs its font object and a descriptor; any other also needs a ToUnicode map and a
// descendant font. Numbers are taken only for objects that will be written, and 0 stands for those
// not needed.
void TExportToPdf::WriteTrueTypeFont(TFontEntry& entry, int position)
{
    TPsPDFFont& font = *entry.TrueType;
    bool ansi = font.FontCharset() == PdfCharset::Ansi;
    QByteArray name = entry.Key;
    if (name.startsWith('1') || name.startsWith('0')) {
        ansi = name.startsWith('1');
        name = name.mid(1);
    }
    name = PdfName::Escape(name);
    const int descriptor = NewObjNo();
    const int toUnicode = ansi ? 0 : NewObjNo();
    const int descendant = ansi ? 0 : NewObjNo();
    WriteObject(font.GetPDFFontObj(position, name, ansi, descriptor, toUnicode, descendant), font.FontObjNo(), true);
    if (!ansi) {
        const QByteArray map = PdfFlate::Compress(font.GetPDFToUnicode());
        WriteObject("/Filter /FlateDecode" + CRLF + "/Length " + QByteArray::number(map.size()), toUnicode, false);
        WriteStreamData(map, false);
        WriteObject(font.GetPDFDescendentFont(name, ansi, descriptor), descendant, true);
    }
    QByteArray body = font.GetPDFFontDescriptor(name, ansi);
    if (!font.CanEmbedFont()) {
        WriteObject(body, descriptor, true);
        return;
    }
    // The font file is written only when the font can be embedded. /Length is the packed size and
    // /Length1 the size after unpacking.
    const int fileObjNo = NewObjNo();
    WriteObject(body + "/FontFile2 " + Ref(fileObjNo) + CRLF, descriptor, true);
    const QByteArray file = font.GetPDFFontFile();
    const QByteArray packed = PdfFlate::Compress(file);
    WriteObject("/Length " + QByteArray::number(packed.size()) + CRLF + "/Length1 " + QByteArray::number(file.size())
                    + CRLF + "/Filter /FlateDecode" + CRLF,
                fileObjNo, false);
    WriteStreamData(packed, false);
}

// Writes the two objects whose numbers FontIndex or EndJob reserved; no font file goes with them.
void TExportToPdf::WriteFallbackFont(TFontEntry& entry, int position)
{
    const TPsRBFontInfo& font = *entry.Fallback;
    const QByteArray name =
        PdfName::Escape(entry.Key.startsWith('1') || entry.Key.startsWith('0') ? entry.Key.mid(1) : entry.Key);
    WriteObject(font.FontObj(position, name), font.fiFontObjRef, true);
    WriteObject(font.FontDescriptor(name), font.fiFontDescriptorObjRef, true);
}

void TExportToPdf::WriteInfo()
{
    const QByteArray date = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1();
    WriteObject("/Author (author)" + CRLF + "/CreationDate (D:" + date + TimeZoneSuffix(StandardBias()) + ")" + CRLF
                    + "/Keywords (keywords)" + CRLF + "/Title (title)" + CRLF + "/Producer (Varnholt V" + "2.05" + ")",
                3, true);
}

void TExportToPdf::WriteXRefAndTrailer()
{
    // Taken before the table is written, because startxref must give the position of the word
    // xref.
    const int64_t xrefPosition = FFileSize;
    // Objects were written out of order, so the offsets are first sorted into slots by object
    // number. The heading announces FLastObjNo + 1 rows, which holds only if each number handed
    // out was written exactly once.
    std::vector<int64_t> offsets(size_t(FLastObjNo) + 1, 0);
    for (const auto& [offset, objNo] : FXRefTable)
        if (objNo > 0 && objNo <= FLastObjNo)
            offsets[size_t(objNo)] = offset;
    QByteArray table = "xref" + CRLF + "0 " + QByteArray::number(FLastObjNo + 1) + CRLF + "0000000000 65535 f" + CRLF;
    table.reserve(table.size() + 20 * (int(FXRefTable.size()) + 1));
    char entry[32];
    for (size_t objNo = 1; objNo <= FXRefTable.size() && objNo < offsets.size(); ++objNo) {
        const int length =
            std::snprintf(entry, sizeof entry, "%.10lld %.5d %s", static_cast<long long>(offsets[objNo]), 0, "n");
        table.append(entry, length);
        table.append(CRLF);
    }
    Write(table);
    Write("trailer" + CRLF + "<<" + CR + "/Root " + Ref(1) + CR + "/Info " + Ref(3) + CR + "/Size "
          + QByteArray::number(FLastObjNo + 1) + CR + ">>" + CR + "startxref" + CRLF + QByteArray::number(xrefPosition)
          + CRLF + "%%EOF");
}

// Call it after EndJob, when the file is complete. The certificate comes from a file with its
// password or is looked up by hash, and the same name is passed as source and target, so the
// signed document takes the place of the unsigned one.
bool TExportToPdf::PodpiszDokPDF(const QString& aAutor, const QString& aPowod, int aRodzaj, bool aCertZPlik,
                                 const QString& aCertZPlikPath, const QString& aCertZPlikHaslo, bool,
                                 const QString& aCertzKluczUsbPath, const QString& aKatalogTemp, int aWysokosc,
                                 int aSzerokosc, int aX, int aY)
{
    const TPdfCertificateRef cert = aCertZPlik ? fPodpiszPDF->CertyfikatZPliku(aCertZPlikPath, aCertZPlikHaslo)
                                               : fPodpiszPDF->CertyfikatZHasha(aCertzKluczUsbPath);
    return fPodpiszPDF->PodpiszPDF(cert, FFileName, FFileName, aAutor, aPowod, aRodzaj, aKatalogTemp, aWysokosc,
                                   aSzerokosc, aX, aY);
}
