/*
 * Writes a printout as HTML, one line at a time, through ZapiszLinie. SetParams must come first,
 * because BeginDoc both reads the parameter list and overwrites its page sizes and margins before
 * it opens the file. Pages then go between NewPage and EndPage, with texts and lines as positioned
 * blocks inside them, and EndDoc closes the markup and commits the file. Outside BeginDoc and
 * EndDoc there is no file, and a write throws.
 */
#include "print/devices/canvas/PrintHtmlFile.h"

#include "print/devices/text/PlikWydruku.h"
#include "print/engine/PrintFileCounter.h"
#include "print/engine/settings/PrintParamList.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <cmath>

namespace {

int32_t ProcentHtml(TPrintLength aWartosc, TPrintLength aCalosc)
{
    // A zero whole gives 0 instead of a division by zero; 50 of 200 gives 25.
    return aCalosc == TPrintLength() ? 0 : int32_t(std::nearbyint(aWartosc.ToDouble() * 100.0 / aCalosc.ToDouble()));
}

} // namespace

void TPrintHtmlFile::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    fFontName = aNazwa;
    fSize = aSize;
    fColor = aColor;
    fStyle = aStyle;
}

int32_t TPrintHtmlFile::ToPkt(TPrintLength aWartosc) const
{
    // At 96 dpi a width of 210 mm is 793.7 pixels, so 794.
    return int32_t(std::nearbyint(aWartosc.ToDouble() * fDPI / 25.4));
}

int32_t TPrintHtmlFile::ToPercentWidth(TPrintLength aWartosc) const
{
    return ProcentHtml(aWartosc, fPrintParamList->ClientPageWidthFiz());
}

int32_t TPrintHtmlFile::ToPercentHeight(TPrintLength aWartosc) const
{
    return ProcentHtml(aWartosc, fPrintParamList->ClientPageHeightFiz());
}

void TPrintHtmlFile::SetPenWidth(TPrintLength aWidth)
{
    fPenWidth = aWidth;
    fKorektaPena = int32_t(std::nearbyint(aWidth.ToDouble()));
}

// Answers at least 1 mm even when a thinner pen was set; fPenWidth keeps the thinner value, which
// PenWidthString reports.
TPrintLength TPrintHtmlFile::PenWidth() { return std::max(fPenWidth, TPrintLength(1)); }

TPrintLength TPrintHtmlFile::PrzesuniecieTabeli(TPrintLength aSzerokoscZnakuTabeli)
{
    return aSzerokoscZnakuTabeli / TPrintLength(2);
}

// Works in one pass over the source characters, so the & of an entity just written is not escaped
// again: "a < b" becomes "a&nbsp;&lt;&nbsp;b".
QString TPrintHtmlFile::Tekst(const QString& aText)
{
    QString wynik;
    wynik.reserve(aText.size());
    for (const QChar znak : aText) {
        switch (znak.unicode()) {
        case u' ': wynik += QStringLiteral("&nbsp;"); break;
        case u'&': wynik += QStringLiteral("&amp;"); break;
        case u'<': wynik += QStringLiteral("&lt;"); break;
        case u'>': wynik += QStringLiteral("&gt;"); break;
        case u'"': wynik += QStringLiteral("&quot;"); break;
        default: wynik += znak;
        }
    }
    return wynik;
}

QString TPrintHtmlFile::Kolor() const
{
    // The low byte is red and the third byte is blue, the reverse of HTML order, so the bytes are
    // written from the lowest up: 0x0000FF becomes "FF0000".
    const uint32_t c = uint32_t(fColor);
    return QStringLiteral("%1%2%3")
        .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
        .toUpper();
}

void TPrintHtmlFile::ZapiszLinie(const QString& aLinia)
{
    const QByteArray bajty = CodePage::Encode(aLinia, CodePage::Ansi) + "\r\n";
    // Reached without a file when drawing is called before BeginDoc or after EndDoc.
    if (!fTxtFile)
        throw EInOutError(QStringLiteral("Plik HTML wydruku nie jest rozpoczęty."));
    fTxtFile->Write(bajty);
}

// The width argument is ignored, so the browser's own font metrics decide how wide the text comes
// out.
void TPrintHtmlFile::TextOut(TPrintLength X, TPrintLength Y, TPrintLength, const QString& aText)
{
    QString styl = QStringLiteral("position: absolute; left: %1px; top: %2px; font-size: %3px; font-family: %4; "
                                  "color: #%5; margin: 0px;")
                       .arg(ToPkt(X))
                       .arg(ToPkt(Y))
                       .arg(fSize * 4 / 3)
                       .arg(fFontName, Kolor());
    if (fStyle & fsBold)
        styl += QStringLiteral("font-weight: bold; ");
    if (fStyle & fsItalic)
        styl += QStringLiteral("font-style: italic; ");
    if (fStyle & fsUnderline)
        styl += QStringLiteral("text-decoration: underline; ");
    // Both values go into one arg call, so a "%2" inside the printed text is left alone and not
    // taken for a placeholder.
    ZapiszLinie(QStringLiteral("<div style=\"%1\">%2</div>").arg(styl, Tekst(aText)));
}

// Draws only horizontal and vertical lines, and a slanting one writes nothing. The line is 1 pixel
// thick whatever the pen width and takes the colour of the font, since SetPenColor does nothing
// here.
void TPrintHtmlFile::Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    if (aLeft != aRight && aTop == aBottom)
        ZapiszLinie(QStringLiteral("<div style=\"position: absolute; left: %1px; top: %2px; width: %3px; height: 1px; "
                                   "border-top: 1px #%4 solid;\"></div>")
                        .arg(ToPkt(aLeft))
                        .arg(ToPkt(aTop))
                        .arg(ToPkt(aRight) - ToPkt(aLeft))
                        .arg(Kolor()));
    else if (aLeft == aRight)
        ZapiszLinie(QStringLiteral("<div style=\"position: absolute; left: %1px; top: %2px; height: %3px; width: 1px; "
                                   "border-left: 1px #%4 solid;\"></div>")
                        .arg(ToPkt(aLeft))
                        .arg(ToPkt(aTop))
                        .arg(ToPkt(aBottom) - ToPkt(aTop))
                        .arg(Kolor()));
}

void TPrintHtmlFile::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    Line(aLeft, aTop, aRight, aTop);
    Line(aLeft, aBottom, aRight, aBottom);
    Line(aLeft, aTop, aLeft, aBottom);
    Line(aRight, aTop, aRight, aBottom);
}

void TPrintHtmlFile::BeginDoc()
{
    const bool pionowa = fPrintParamList->Orientation() == poPortrait;
    const TPrintLength margines(5);
    // The page is always A4, whatever the list held before. The client area is the page less 5 mm
    // on each side: 210 - 2 * 5 = 200 and 297 - 2 * 5 = 287. ToPercentWidth and ToPercentHeight
    // use these values as the whole.
    fPrintParamList->SetPageWidth(TPrintLength(pionowa ? 210 : 297));
    fPrintParamList->SetPageHeight(TPrintLength(pionowa ? 297 : 210));
    fPrintParamList->SetClientPageHeightFiz(TPrintLength(pionowa ? 287 : 200));
    fPrintParamList->SetClientPageWidthFiz(TPrintLength(pionowa ? 200 : 287));
    fPrintParamList->SetMarginesLewyFiz(margines);
    fPrintParamList->SetMarginesPrawyFiz(margines);
    fPrintParamList->SetMarginesGornyFiz(margines);
    fPrintParamList->SetMarginesDolnyFiz(margines);
    fFileCount = TakePrintFileNumber();
    const QString sciezka = PlikWydruku::Zarezerwuj(
        fPrintParamList, QStringLiteral("%1.%2.html").arg(fPrintParamList->FileNameForPrintToFile()).arg(fFileCount));
    fTxtFile = std::make_unique<TWholeFile>(sciezka, TWholeFile::TAccess::Usual, TWholeFile::TMode::Reserved);
    // Read after the sizes are set above, so a portrait page comes to 794 by 1123 pixels.
    const int32_t w = ToPkt(fPrintParamList->PageWidth());
    const int32_t h = ToPkt(fPrintParamList->PageHeight());
    // The relative position of "strona" makes the absolute coordinates of its texts and lines
    // count from the page's own corner. The centring block opened last stays open over all pages
    // until EndDoc.
    for (const QString& linia :
         {QStringLiteral("<html>"), QStringLiteral("<head>"),
          QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"),
          QStringLiteral("<style>"), QStringLiteral("<!--"),
          QStringLiteral("@media print { .strona { position: relative; width: %1px; height: 100%; } }").arg(w),
          QStringLiteral("@media screen { .strona { position: relative; width: %1px; height: %2px; } }").arg(w).arg(h),
          QStringLiteral("-->"), QStringLiteral("</style>"), QStringLiteral("</head>"), QStringLiteral("<body>"),
          QStringLiteral("<div align=\"center\" valign=\"center\">")})
        ZapiszLinie(linia);
}

void TPrintHtmlFile::NewPage()
{
    ++fCurrentPage;
    ZapiszLinie(QStringLiteral("<div class=\"strona\">"));
}

void TPrintHtmlFile::EndPage() { ZapiszLinie(QStringLiteral("</div>")); }

void TPrintHtmlFile::EndDoc()
{
    // Closes the centring block from BeginDoc; the page blocks were closed by EndPage.
    ZapiszLinie(QStringLiteral("</div>"));
    ZapiszLinie(QStringLiteral("</body>"));
    ZapiszLinie(QStringLiteral("</html>"));
    // The file leaves the member before the commit, so the canvas holds no file afterwards even if
    // Commit throws. It cannot be null here, as ZapiszLinie above would have thrown.
    const std::unique_ptr<TWholeFile> plik = std::move(fTxtFile);
    plik->Commit();
}
