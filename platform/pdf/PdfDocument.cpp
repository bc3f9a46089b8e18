/*
 * Writes a PDF straight to the output device, keeping in memory the current page's content, the
 * fonts, and the numbers and offsets of the objects. The caller runs BeginPage, the drawing
 * methods and EndPage for each page, then Finish once. Drawing takes coordinates from the top of
 * the page and turns them over against the page height. Text marks the glyphs it uses, so fonts
 * are written in Finish, when their subsets are known. Images go out at their first use, which
 * works because page content is buffered and no object is open meanwhile.
 */
#include "platform/pdf/PdfDocument.h"

#include "platform/pdf/FontSource.h"
#include "platform/pdf/PdfTypes.h"
#include "platform/rtl/Exception.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// A number with at most two decimals, without trailing zeros: points to a hundredth are finer than print.
void Num(QByteArray& out, double value)
{
    char buffer[32];
    // A small negative such as -0.001 rounds to minus zero, which would print with its sign.
    const double rounded = std::round(value * 100) / 100;
    char* end = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded, std::chars_format::fixed, 2)
                    .ptr;
    // Two decimals are always there, so the point stops this loop: 100.00 becomes 100, and 12.50
    // becomes 12.5.
    while (end > buffer && end[-1] == '0')
        --end;
    if (end > buffer && end[-1] == '.')
        --end;
    out.append(buffer, int(end - buffer));
}

void Hex4(QByteArray& out, unsigned value)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    out.append(Digits[(value >> 12) & 0xF]);
    out.append(Digits[(value >> 8) & 0xF]);
    out.append(Digits[(value >> 4) & 0xF]);
    out.append(Digits[value & 0xF]);
}

QByteArray Ref(int object)
{
    return QByteArray::number(object) + " 0 R";
}

// A text string of the information dictionary: UTF-16 with its byte order mark.
QByteArray TextString(const QString& text)
{
    QByteArray hex = "<FEFF";
    for (const QChar ch : text)
        Hex4(hex, ch.unicode());
    return hex + '>';
}

} // namespace

// A font of the document. Resource is known at once, so pages can name it as /F0 and so on, while
// Object stays 0 until Finish gives it a number.
struct TPdfDocument::TFont {
    TTrueTypeFont Face;
    QByteArray BaseName;
    int Object = 0;
    int Resource = 0;
    std::vector<bool> Used;
    // Glyph -> the character it was first drawn for.
    QHash<int, char16_t> Characters;
    bool Drawn = false;
};

// The device has to be open for writing and outlive the document, as bytes go out from here on.
// The page tree and the resources get their numbers now, since every page refers to them, and
// their content in Finish.
TPdfDocument::TPdfDocument(QIODevice& out, double pageWidth, double pageHeight)
    : FOut(out), FPageWidth(pageWidth), FPageHeight(pageHeight)
{
    Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    FPageTree = NewObject();
    FResources = NewObject();
}

TPdfDocument::~TPdfDocument() = default;

// Numbers start at 1, one above the index in FObjects. The -1 marks an object not yet begun; each
// number taken has to be written before Finish prints the table.
int TPdfDocument::NewObject()
{
    FObjects.push_back(-1);
    return int(FObjects.size());
}

void TPdfDocument::BeginObject(int object)
{
    FObjects[size_t(object - 1)] = FOffset;
    Write(QByteArray::number(object) + " 0 obj\n");
}

// The single way to the device: the cross-reference table relies on FOffset counting each byte.
void TPdfDocument::Write(const QByteArray& bytes)
{
    FOut.write(bytes);
    FOffset += bytes.size();
}

void TPdfDocument::WriteStream(int object, const QByteArray& dictionary, const QByteArray& data)
{
    // Packed first, because Length stands before the data and counts the compressed bytes.
    const QByteArray packed = PdfFlate::Compress(data);
    BeginObject(object);
    Write("<<" + dictionary + "/Filter/FlateDecode/Length " + QByteArray::number(packed.size()) + ">>\nstream\n");
    Write(packed);
    Write("\nendstream\nendobj\n");
}

// Looks up the request, such as Arial|B-, and then the file with its face index, so that families
// resolving to one file share a font and its subset. A failure throws before anything is
// remembered.
int TPdfDocument::Font(const QString& family, bool bold, bool italic)
{
    const QString request = family + u'|' + QChar(bold ? u'B' : u'-') + QChar(italic ? u'I' : u'-');
    const auto known = FFontByRequest.constFind(request);
    if (known != FFontByRequest.constEnd())
        return *known;
    const TFontFace face = FontSource::MatchTrueType(family, bold, italic);
    if (face.File.isEmpty())
        throw Exception(QStringLiteral("Brak czcionki TrueType dla \"%1\"").arg(family));
    const QString fileKey = face.File + u'#' + QString::number(face.Index);
    int index = FFontByFile.value(fileKey, -1);
    if (index < 0) {
        const QByteArray file = FontSource::ReadFile(face);
        try {
            index = Font(file, face.Index, face.PostScriptName.isEmpty() ? family : face.PostScriptName);
        } catch (const Exception&) {
            throw Exception(QStringLiteral("Nie można odczytać czcionki \"%1\"").arg(face.File));
        }
        FFontByFile.insert(fileKey, index);
    }
    FFontByRequest.insert(request, index);
    return index;
}

// Adds a font at each call, without looking for one already there.
int TPdfDocument::Font(const QByteArray& file, int faceIndex, const QString& name)
{
    auto font = std::make_unique<TFont>();
    font->Face = TTrueTypeFont(file, faceIndex);
    if (!font->Face.IsValid())
        throw Exception(QStringLiteral("Nie można odczytać czcionki \"%1\"").arg(name));
    QString baseName = name;
    baseName.remove(u' ');
    font->BaseName = PdfName::Escape(baseName.toLatin1());
    font->Used.assign(size_t(std::max(1, font->Face.GlyphCount())), false);
    const int index = int(FFonts.size());
    font->Resource = index;
    FFonts.push_back(std::move(font));
    return index;
}

double TPdfDocument::Ascent(int font, double size) const
{
    const TTrueTypeFont& face = FFonts[size_t(font)]->Face;
    return face.Hhea().FAscender * size / face.Head().FUnitsPerEm;
}

double TPdfDocument::Descent(int font, double size) const
{
    const TTrueTypeFont& face = FFonts[size_t(font)]->Face;
    return -face.Hhea().FDescender * size / face.Head().FUnitsPerEm;
}

double TPdfDocument::LineGap(int font, double size) const
{
    const TTrueTypeFont& face = FFonts[size_t(font)]->Face;
    return face.Hhea().FLineGap * size / face.Head().FUnitsPerEm;
}

// Adds whole thousandths of an em, the same widths that WriteFont lists, so a measured text takes
// the room a viewer gives it. Widths 500 and 250 at size 12 give 750 * 12 / 1000 = 9 points.
double TPdfDocument::Width(int font, double size, QStringView text) const
{
    const TTrueTypeFont& face = FFonts[size_t(font)]->Face;
    int64_t sum = 0;
    for (const QChar ch : text)
        sum += face.GlyphWidth(std::max(0, face.Glyph(ch.unicode())));
    return double(sum) * size / 1000.0;
}

void TPdfDocument::BeginPage()
{
    FContent.clear();
    FInText = false;
    // No font and no real line width equals -1, so the first use on the page writes its operator;
    // a new content stream starts from the defaults.
    FTextFont = -1;
    FLineWidth = -1;
}

void TPdfDocument::Text(int font, double size, double x, double baseline, QStringView text)
{
    if (text.isEmpty())
        return;
    TFont& f = *FFonts[size_t(font)];
    if (!FInText) {
        FContent += "BT\n";
        FInText = true;
    }
    // Font and size outlast ET, so EndText leaves them alone and they are written again just on a
    // change.
    if (font != FTextFont || size != FTextSize) {
        FContent += "/F" + QByteArray::number(f.Resource) + ' ';
        Num(FContent, size);
        FContent += " Tf\n";
        FTextFont = font;
        FTextSize = size;
    }
    FContent += "1 0 0 1 ";
    Num(FContent, x);
    FContent += ' ';
    // PDF measures up from the bottom: on a page 842 high a baseline at 100 becomes 742.
    Num(FContent, FPageHeight - baseline);
    FContent += " Tm<";
    f.Drawn = true;
    for (const QChar ch : text) {
        const int glyph = std::max(0, f.Face.Glyph(ch.unicode()));
        Hex4(FContent, unsigned(glyph));
        // The first character drawn with a glyph stays its meaning for copying and searching, even
        // when a later one shares the glyph.
        if (size_t(glyph) < f.Used.size() && !f.Used[size_t(glyph)]) {
            f.Used[size_t(glyph)] = true;
            f.Characters.insert(glyph, ch.unicode());
        }
    }
    FContent += ">Tj\n";
}

void TPdfDocument::EndText()
{
    if (!FInText)
        return;
    FContent += "ET\n";
    FInText = false;
}

// Needs a matching EndClip on the same page, since q saves the graphics state that Q restores. W
// sets the clip and n ends the path without painting it.
void TPdfDocument::Clip(const QRectF& rect)
{
    EndText();
    FContent += "q ";
    RectPath(rect);
    FContent += " W n\n";
}

// Adds the path alone; the caller's operator strokes it or clips by it. PDF wants the lower left
// corner: height 842 and a bottom at 150 give 692.
void TPdfDocument::RectPath(const QRectF& rect)
{
    Num(FContent, rect.left());
    FContent += ' ';
    Num(FContent, FPageHeight - rect.bottom());
    FContent += ' ';
    Num(FContent, rect.width());
    FContent += ' ';
    Num(FContent, rect.height());
    FContent += " re";
}

void TPdfDocument::EndClip()
{
    EndText();
    FContent += "Q\n";
    // The graphics state before the clip is back: what was set inside is gone.
    FTextFont = -1;
    FLineWidth = -1;
}

void TPdfDocument::LineWidth(double width)
{
    if (width == FLineWidth)
        return;
    Num(FContent, width);
    FContent += " w\n";
    FLineWidth = width;
}

void TPdfDocument::Line(double x1, double y1, double x2, double y2, double width)
{
    // Path operators are not allowed between BT and ET.
    EndText();
    LineWidth(width);
    Num(FContent, x1);
    FContent += ' ';
    Num(FContent, FPageHeight - y1);
    FContent += " m ";
    Num(FContent, x2);
    FContent += ' ';
    Num(FContent, FPageHeight - y2);
    FContent += " l S\n";
}

void TPdfDocument::Rect(const QRectF& rect, double width)
{
    EndText();
    LineWidth(width);
    RectPath(rect);
    FContent += " S\n";
}

int TPdfDocument::ImageObject(const QImage& image)
{
    // Copies of a QImage share the key until one is changed, so an image drawn on many pages is
    // stored once. Equal pixels loaded twice have two keys and give two objects.
    const auto known = FImages.constFind(image.cacheKey());
    if (known != FImages.constEnd())
        return *known;
    const int object = NewObject();
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray pixels;
    pixels.reserve(rgb.width() * rgb.height() * 3);
    // Row by row, because QImage pads its lines to 4 bytes: 5 pixels take 15 bytes but occupy 16.
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    QByteArray dictionary = "/Type/XObject/Subtype/Image/Width " + QByteArray::number(rgb.width()) + "/Height "
                            + QByteArray::number(rgb.height()) + "/ColorSpace/DeviceRGB/BitsPerComponent 8";
    // RGB888 has no alpha, so it goes into a gray image of its own. That one can be written before
    // its owner, because readers find objects by offset.
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
        QByteArray mask;
        mask.reserve(alpha.width() * alpha.height());
        for (int y = 0; y < alpha.height(); ++y)
            mask.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), alpha.width());
        const int maskObject = NewObject();
        WriteStream(maskObject,
                    "/Type/XObject/Subtype/Image/Width " + QByteArray::number(alpha.width()) + "/Height "
                        + QByteArray::number(alpha.height()) + "/ColorSpace/DeviceGray/BitsPerComponent 8",
                    mask);
        dictionary += "/SMask " + Ref(maskObject);
    }
    WriteStream(object, dictionary, pixels);
    FImages.insert(image.cacheKey(), object);
    return object;
}

void TPdfDocument::Image(const QImage& image, const QRectF& rect)
{
    if (image.isNull() || rect.isEmpty())
        return;
    EndText();
    const int object = ImageObject(image);
    // An image fills the unit square; the matrix stretches it to the rectangle and moves it. The q
    // and Q keep the matrix from what follows, and font and line width stay as remembered.
    FContent += "q ";
    Num(FContent, rect.width());
    FContent += " 0 0 ";
    Num(FContent, rect.height());
    FContent += ' ';
    Num(FContent, rect.left());
    FContent += ' ';
    Num(FContent, FPageHeight - rect.bottom());
    FContent += " cm/Im" + QByteArray::number(object) + " Do Q\n";
}

// A clip has to be closed by now. The page inherits its size from the page tree and shares one
// resources object with the other pages.
void TPdfDocument::EndPage()
{
    EndText();
    const int content = NewObject();
    WriteStream(content, QByteArray(), FContent);
    const int page = NewObject();
    BeginObject(page);
    Write("<</Type/Page/Parent " + Ref(FPageTree) + "/Resources " + Ref(FResources) + "/Contents " + Ref(content)
          + ">>\nendobj\n");
    FPages.push_back(page);
    FContent.clear();
}

// Expects font.Object to be set. When the font may not be embedded, its plain name is written with
// no file, and a viewer has to find the font by that name.
void TPdfDocument::WriteFont(TFont& font)
{
    const int descendant = NewObject();
    const int descriptor = NewObject();
    const int toUnicode = NewObject();
    const bool embed = font.Face.Embeddable();
    // The tag names this subset: the same glyphs of the same font give the same tag.
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(font.BaseName);
    for (size_t g = 0; g < font.Used.size(); ++g)
        if (font.Used[g])
            hash.addData(QByteArray::number(qulonglong(g)) + ',');
    const QByteArray digest = hash.result();
    QByteArray tag;
    // Subset names need six capitals: a byte of 27 gives 27 % 26 = 1, a B.
    for (int i = 0; i < 6; ++i)
        tag += char('A' + uint8_t(digest[i]) % 26);
    const QByteArray name = embed ? tag + '+' + font.BaseName : font.BaseName;

    BeginObject(font.Object);
    Write("<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[" + Ref(descendant)
          + "]/ToUnicode " + Ref(toUnicode) + ">>\nendobj\n");

    QByteArray widths;
    // Neighbouring used glyphs share one bracket: 3, 4 and 7 with widths 500, 600 and 250 give
    // 3[500 600]7[250]. Other glyphs fall back to DW, the width of glyph 0.
    for (size_t g = 0; g < font.Used.size();) {
        if (!font.Used[g]) {
            ++g;
            continue;
        }
        widths += QByteArray::number(qulonglong(g)) + '[';
        for (bool first = true; g < font.Used.size() && font.Used[g]; ++g, first = false) {
            if (!first)
                widths += ' ';
            widths += QByteArray::number(font.Face.GlyphWidth(int(g)));
        }
        widths += ']';
    }
    BeginObject(descendant);
    // Text writes glyph numbers as codes and both Identity maps pass them on unchanged, so the
    // subset has to keep the font's numbering.
    Write("<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name
          + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " + Ref(descriptor)
          + "/CIDToGIDMap/Identity/DW " + QByteArray::number(font.Face.GlyphWidth(0)) + "/W[" + widths
          + "]>>\nendobj\n");

    const TPdfFontMetrics m = font.Face.Metrics(false, PdfCharset::Default);
    const int file = embed ? NewObject() : 0;
    BeginObject(descriptor);
    Write("<</Type/FontDescriptor/FontName/" + name + "/Flags " + QByteArray::number(m.Flags) + "/FontBBox["
          + QByteArray::number(m.BBoxLeft) + ' ' + QByteArray::number(m.BBoxBottom) + ' '
          + QByteArray::number(m.BBoxRight) + ' ' + QByteArray::number(m.BBoxTop) + "]/ItalicAngle "
          + QByteArray::number(m.ItalicAngle) + "/Ascent " + QByteArray::number(m.Ascent) + "/Descent "
          + QByteArray::number(m.Descent) + "/CapHeight " + QByteArray::number(m.CapHeight) + "/StemV "
          + QByteArray::number(m.StemV) + (embed ? "/FontFile2 " + Ref(file) : QByteArray()) + ">>\nendobj\n");

    QByteArray map = "/CIDInit/ProcSet findresource begin 12 dict begin begincmap/CIDSystemInfo<</Registry(Adobe)"
                     "/Ordering(UCS)/Supplement 0>>def/CMapName/Adobe-Identity-UCS def/CMapType 2 def\n"
                     "1 begincodespacerange <0000><FFFF> endcodespacerange\n";
    std::vector<std::pair<int, char16_t>> entries;
    for (auto it = font.Characters.cbegin(); it != font.Characters.cend(); ++it)
        entries.emplace_back(it.key(), it.value());
    // QHash has no fixed order; sorting makes the map the same for the same glyphs.
    std::sort(entries.begin(), entries.end());
    // A bfchar block may hold 100 entries, so 250 are split into 100, 100 and 50.
    for (size_t i = 0; i < entries.size(); i += 100) {
        const size_t block = std::min<size_t>(100, entries.size() - i);
        map += QByteArray::number(qulonglong(block)) + " beginbfchar\n";
        for (size_t j = i; j < i + block; ++j) {
            map += '<';
            Hex4(map, unsigned(entries[j].first));
            map += "><";
            Hex4(map, entries[j].second);
            map += ">\n";
        }
        map += "endbfchar\n";
    }
    map += "endcmap CMapName currentdict/CMap defineresource pop end end\n";
    WriteStream(toUnicode, QByteArray(), map);

    if (embed) {
        const QByteArray subset = font.Face.Subset(font.Used);
        WriteStream(file, "/Length1 " + QByteArray::number(subset.size()), subset);
    }
}

// To be called once, after the last EndPage. Fonts come first, as the resources need their object
// numbers, and the table last, as it needs the offset of each object.
void TPdfDocument::Finish()
{
    QByteArray fonts;
    for (const auto& font : FFonts) {
        if (!font->Drawn)
            continue;
        font->Object = NewObject();
        WriteFont(*font);
        fonts += "/F" + QByteArray::number(font->Resource) + ' ' + Ref(font->Object);
    }
    QByteArray images;
    // The name has to match the one Image wrote, which is built from the object number.
    for (auto it = FImages.cbegin(); it != FImages.cend(); ++it)
        images += "/Im" + QByteArray::number(it.value()) + ' ' + Ref(it.value());
    BeginObject(FResources);
    Write("<</ProcSet[/PDF/Text/ImageC]" + (fonts.isEmpty() ? QByteArray() : "/Font<<" + fonts + ">>")
          + (images.isEmpty() ? QByteArray() : "/XObject<<" + images + ">>") + ">>\nendobj\n");

    QByteArray kids;
    for (const int page : FPages)
        kids += Ref(page) + ' ';
    QByteArray box;
    Num(box, FPageWidth);
    box += ' ';
    Num(box, FPageHeight);
    BeginObject(FPageTree);
    Write("<</Type/Pages/Count " + QByteArray::number(qulonglong(FPages.size())) + "/MediaBox[0 0 " + box + "]/Kids["
          + kids.trimmed() + "]>>\nendobj\n");

    const int catalog = NewObject();
    BeginObject(catalog);
    Write("<</Type/Catalog/Pages " + Ref(FPageTree) + ">>\nendobj\n");
    const int info = NewObject();
    BeginObject(info);
    Write("<</Title" + TextString(FTitle) + "/Creator" + TextString(FCreator) + "/Producer" + TextString(FCreator)
          + "/CreationDate(D:" + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
          + "Z)>>\nendobj\n");

    // Taken before the table is written, since startxref points at its first byte.
    const int64_t xref = FOffset;
    QByteArray table = "xref\n0 " + QByteArray::number(qulonglong(FObjects.size() + 1)) + "\n0000000000 65535 f \n";
    char entry[24];
    for (const int64_t offset : FObjects) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
        // An entry is exactly 20 bytes, 10 + 1 + 5 + 1 + 1 and two for the line end, so a reader
        // can jump to any entry by its number.
        table.append(entry, 20);
    }
    Write(table);
    Write("trailer\n<</Size " + QByteArray::number(qulonglong(FObjects.size() + 1)) + "/Root " + Ref(catalog)
          + "/Info " + Ref(info) + ">>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
}
