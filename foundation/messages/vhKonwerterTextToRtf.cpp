/*
 * Turns the tag markup of messages into formatted text in a rich edit, or into plain text.
 * Rendering first rewrites line breaks as alignment tags, then takes font and size from the
 * leading tags, and then walks the rest from one "<" to the next, while the renderer keeps the
 * current character format between steps. The plain-text routine walks the markup separately with
 * its own list of names, so a new tag has to be added to both walks. Tags that a walk does not
 * know stay in its text.
 */
#include "foundation/messages/vhKonwerterTextToRtf.h"

#include "platform/rtl/SysUtils.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <iterator>

namespace {

using Global::TColor;

// System colours are the high byte FF and the palette index below.
constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(index)); }

// Plain colours hold blue in the highest of three bytes and red in the lowest, as clBlue 0xFF0000
// and clRed 0x0000FF show.
struct TColorName {
    const char* Name;
    TColor Value;
};

const TColorName ColorNames[] = {
    {"clAqua", 0xFFFF00},
    {"clBlack", 0x000000},
    {"clBlue", 0xFF0000},
    {"clCream", 0xF0FBFF},
    {"clDkGray", 0x808080},
    {"clFuchsia", 0xFF00FF},
    {"clGray", 0x808080},
    {"clGreen", 0x008000},
    {"clLime", 0x00FF00},
    {"clLtGray", 0xC0C0C0},
    {"clMaroon", 0x000080},
    {"clMedGray", 0xA4A0A0},
    {"clMoneyGreen", 0xC0DCC0},
    {"clNavy", 0x800000},
    {"clOlive", 0x008080},
    {"clPurple", 0x800080},
    {"clRed", 0x0000FF},
    {"clSilver", 0xC0C0C0},
    {"clSkyBlue", 0xF0CAA6},
    {"clTeal", 0x808000},
    {"clWhite", 0xFFFFFF},
    {"clYellow", 0x00FFFF},
    {"clBackground", SystemColor(1)},
    {"clActiveCaption", SystemColor(2)},
    {"clInactiveCaption", SystemColor(3)},
    {"clMenu", SystemColor(4)},
    {"clWindow", SystemColor(5)},
    {"clWindowFrame", SystemColor(6)},
    {"clMenuText", SystemColor(7)},
    {"clWindowText", SystemColor(8)},
    {"clCaptionText", SystemColor(9)},
    {"clActiveBorder", SystemColor(10)},
    {"clInactiveBorder", SystemColor(11)},
    {"clAppWorkSpace", SystemColor(12)},
    {"clHighlight", SystemColor(13)},
    {"clHighlightText", SystemColor(14)},
    {"clBtnFace", SystemColor(15)},
    {"clBtnShadow", SystemColor(16)},
    {"clGrayText", SystemColor(17)},
    {"clBtnText", SystemColor(18)},
    {"clInactiveCaptionText", SystemColor(19)},
    {"clBtnHighlight", SystemColor(20)},
    {"cl3DDkShadow", SystemColor(21)},
    {"cl3DLight", SystemColor(22)},
    {"clInfoText", SystemColor(23)},
    {"clInfoBk", SystemColor(24)},
    {"clGradientActiveCaption", SystemColor(27)},
    {"clGradientInactiveCaption", SystemColor(28)},
};

// A line break acts as a tag for a left-aligned paragraph, so it also ends a centred or
// right-aligned one.
const QString ParagraphTag = QStringLiteral("<A:LEFT>");

bool IsFontName(const QString& name) { return name == u"FONT" || name == u"F"; }
// S names the size when a colon and a value follow; without a colon it is the strike-out style.
bool IsSizeName(const QString& name) { return name == u"SIZE" || name == u"S"; }
bool IsColorName(const QString& name) { return name == u"COLOR" || name == u"C"; }
bool IsAlignName(const QString& name) { return name == u"ALIGN" || name == u"A"; }

// The part before the first colon, or the whole content when there is none: " size : 10" gives
// "SIZE".
QString TagName(const QString& content) { return Trim(content.section(u':', 0, 0)).toUpper(); }

// Line breaks become paragraph tags, so that one loop handles both.
QString WithParagraphTags(const QString& text, const QString& paragraphTag)
{
    // CR LF gives one tag because the LF is dropped. A lone LF disappears and joins the text on
    // both sides of it.
    QString result = text;
    result.replace(u'^', paragraphTag).replace(u'\r', paragraphTag).remove(u'\n');
    return result;
}

// Writes the text into the rich edit with the formatting its tags ask for.
class TTagRenderer {
public:
    // The cursor starts at the beginning of the document, so the rich edit has to be cleared
    // before.
    TTagRenderer(QTextEdit& richEdit, const QColor& defaultColor)
        : FCursor(richEdit.document()), FDefaultColor(defaultColor)
    {
        FCurrent.setForeground(defaultColor);
        FCursor.setCharFormat(FCurrent);
    }

    void Append(const QString& text) { FCursor.insertText(text, FCurrent); }

    // False when the tag is none of those that may stand in the middle of a text.
    bool Apply(const QString& content)
    {
        if (!content.contains(u':'))
            return ApplyStyle(Trim(content).toUpper());
        const QString name = TagName(content);
        const QString value = content.section(u':', 1);
        if (IsColorName(name)) {
            // A value that is neither a known name nor a number comes back as clDefault and
            // returns the text to the default colour.
            const TColor color = KomStringToColor(value);
            FCurrent.setForeground(color == clDefault ? FDefaultColor : Global::ColorToQColor(color));
            return true;
        }
        if (IsAlignName(name)) {
            // A new paragraph would lose the style and colour of the text before it.
            QTextBlockFormat paragraph;
            paragraph.setAlignment(Alignment(Trim(value).toUpper()));
            FCursor.insertBlock(paragraph, FCurrent);
            return true;
        }
        // FONT and SIZE end here too: once the leading tags are over, they are shown as text.
        return false;
    }

private:
    static Qt::Alignment Alignment(const QString& value)
    {
        if (value == u"RIGHT")
            return Qt::AlignRight;
        if (value == u"CENTER")
            return Qt::AlignHCenter;
        return Qt::AlignLeft;
    }

    // Styles are independent switches, not a stack: after <B><I>x</B> the text stays italic. "/B"
    // is read as off plus the style "B".
    bool ApplyStyle(const QString& name)
    {
        const bool on = !name.startsWith(u'/');
        const QString style = on ? name : name.mid(1);
        if (style == u"B")
            FCurrent.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else if (style == u"I")
            FCurrent.setFontItalic(on);
        else if (style == u"U")
            FCurrent.setFontUnderline(on);
        else if (style == u"S")
            FCurrent.setFontStrikeOut(on);
        else
            return false;
        return true;
    }

    QTextCursor FCursor;
    QColor FDefaultColor;
    // Carries over from tag to tag. It holds no font family or size, so those come from the
    // document's default font.
    QTextCharFormat FCurrent;
};

} // namespace

TColor KomStringToColor(const QString& text)
{
    // Names are tried before numbers: "clred" gives 0x0000FF, "255" gives the same value as an
    // integer, and "red" gives clDefault.
    for (const TColorName& entry : ColorNames) {
        if (text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Value;
    }
    int32_t value = 0;
    return TryStrToInt(text, value) ? value : clDefault;
}

int KomRozmiarCzcionki(int aRozmiarProc)
{
    // Integer division cuts fractions: 163 percent gives 13, which is raised to 14; 300 gives 24;
    // 363 gives 29, which becomes 36. Under 100 percent the lower limit of 8 holds.
    const int size = std::max(aRozmiarProc * 8 / 100, 8);
    if (size <= 12)
        return size;
    if (size <= 28)
        return size + size % 2;
    return 36;
}

TvhKonwerterTextToRtf::TvhKonwerterTextToRtf(QObject* owner, int procSize, QTextEdit* richEdit)
    : QObject(owner), FRichEdit(richEdit), FProcSize(procSize)
{
}

void TvhKonwerterTextToRtf::WyswietlZformatowanyTekst(const QString& text)
{
    FRichEdit->clear();
    QString rest = WithParagraphTags(text, ParagraphTag);
    const QColor defaultColor = FRichEdit->palette().color(QPalette::Text);

    QString fontName = QStringLiteral("MS Sans Serif");
    int fontSize = 8;
    // Takes two tags at most, in either order, and stops at the first that is not FONT or SIZE,
    // leaving it for the renderer. In "<F:Arial><S:10><B>x" both are taken and <B> is left.
    for (int tag = 0; tag < 2; ++tag) {
        const qsizetype close = rest.indexOf(u'>');
        if (!rest.startsWith(u'<') || close < 0 || !rest.left(close).contains(u':'))
            break;
        const QString content = rest.mid(1, close - 1);
        const QString name = TagName(content);
        const QString value = content.section(u':', 1);
        if (IsFontName(name)) {
            fontName = value;
        } else if (IsSizeName(name)) {
            int32_t size = 0;
            // A size that is not a number is still removed from the text and leaves the size found
            // so far.
            if (TryStrToInt(value, size))
                fontSize = size;
        } else {
            break;
        }
        rest.remove(0, close + 1);
    }
    // A scaled message ignores the font its tags ask for, though the tags are already gone from
    // the text: at 300 percent it becomes Arial 24.
    if (FProcSize != 100) {
        fontName = QStringLiteral("Arial");
        fontSize = KomRozmiarCzcionki(FProcSize);
    }
    QFont font(fontName);
    font.setPointSize(fontSize);
    FRichEdit->setFont(font);
    FRichEdit->document()->setDefaultFont(font);

    TTagRenderer renderer(*FRichEdit, defaultColor);
    // Each pass first writes the text before the tag, so that rest begins with "<" and the
    // positions found below count from there.
    for (qsizetype open = rest.indexOf(u'<'); open >= 0; open = rest.indexOf(u'<')) {
        renderer.Append(rest.left(open));
        rest.remove(0, open);
        const qsizetype close = rest.indexOf(u'>');
        // Nothing closes this "<": the remainder, sign included, is written after the loop.
        if (close < 0)
            break;
        const qsizetype nextOpen = rest.indexOf(u'<', 1);
        // A "<" followed by another one before the ">" is plain text: in "1 < 2 <B>x" the piece "<
        // 2 " is written as it stands, and <B> starts the next pass.
        if (nextOpen >= 0 && nextOpen < close) {
            renderer.Append(rest.left(nextOpen));
            rest.remove(0, nextOpen);
            continue;
        }
        if (!renderer.Apply(rest.mid(1, close - 1)))
            renderer.Append(rest.left(close + 1));
        rest.remove(0, close + 1);
    }
    renderer.Append(rest);
}

QString KomunikatBezZnacznikow(const QString& text)
{
    // FONT and SIZE are dropped wherever they stand, while rendering accepts them only at the
    // start. S covers both strike-out and size here.
    static const QStringList RemovedNames = {
        QStringLiteral("COLOR"), QStringLiteral("C"),  QStringLiteral("ALIGN"), QStringLiteral("A"),
        QStringLiteral("FONT"),  QStringLiteral("F"),  QStringLiteral("SIZE"),  QStringLiteral("S"),
        QStringLiteral("B"),     QStringLiteral("/B"), QStringLiteral("I"),     QStringLiteral("/I"),
        QStringLiteral("U"),     QStringLiteral("/U"), QStringLiteral("/S"),
    };
    QString rest = WithParagraphTags(text, QStringLiteral("<A:left>"));
    QString result;
    while (true) {
        const qsizetype open = rest.indexOf(u'<');
        const qsizetype close = rest.indexOf(u'>');
        if (open < 0 || close < 0)
            break;
        const qsizetype nextOpen = rest.indexOf(u'<', open + 1);
        // Also handles a ">" standing before the first "<": "a>b<B>" copies "a>b", and "x<y<B>"
        // copies "x<y". Either way at least one character goes, so the loop ends.
        if (close < open || (nextOpen >= 0 && nextOpen < close)) {
            const qsizetype copied = close < open ? open : nextOpen;
            result += rest.left(copied);
            rest.remove(0, copied);
            continue;
        }
        result += rest.left(open);
        const QString name = TagName(rest.mid(open + 1, close - open - 1));
        if (!RemovedNames.contains(name))
            result += rest.mid(open, close - open + 1);
        else if (IsAlignName(name))
            result += QStringLiteral("\r\n");
        rest.remove(0, close + 1);
    }
    return result + rest;
}
