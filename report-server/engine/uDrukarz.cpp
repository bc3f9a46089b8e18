#include "report-server/engine/uDrukarz.h"

#include "platform/printers/Printers.h"
#include "platform/rtl/Exception.h"

#include <QHash>
#include <QProcess>

namespace {

constexpr QChar Kod(1);
constexpr double PageWidth = 595;  // A4 in points
constexpr double PageHeight = 842;
constexpr double Margin = 36;
constexpr double LineHeight = 12; // six lines to the inch
// Courier's characters are 0.6 of its size wide.
constexpr double CourierAdvance = 0.6;

// The printable characters: ASCII and the Polish letters, by their glyph names in the printer's fonts.
const char* const AsciiGlyphs[] = {
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three", "four",
    "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question", "at",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b",
    "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x",
    "y", "z", "braceleft", "bar", "braceright", "asciitilde"};

struct TPolishGlyph {
    char16_t Letter;
    const char* Name;
};
const TPolishGlyph PolishGlyphs[] = {
    {u'Ą', "Aogonek"}, {u'Ć', "Cacute"}, {u'Ę', "Eogonek"}, {u'Ł', "Lslash"}, {u'Ń', "Nacute"}, {u'Ó', "Oacute"},
    {u'Ś', "Sacute"}, {u'Ź', "Zacute"}, {u'Ż', "Zdotaccent"}, {u'ą', "aogonek"}, {u'ć', "cacute"}, {u'ę', "eogonek"},
    {u'ł', "lslash"}, {u'ń', "nacute"}, {u'ó', "oacute"}, {u'ś', "sacute"}, {u'ź', "zacute"}, {u'ż', "zdotaccent"}};
constexpr int PolishFirstCode = 128;

// The byte of a character in the job's font encoding; characters the fonts lack print as "?".
char Code(QChar c)
{
    if (c.unicode() >= 32 && c.unicode() <= 126)
        return char(c.unicode());
    for (int i = 0; i < int(std::size(PolishGlyphs)); ++i)
        if (PolishGlyphs[i].Letter == c.unicode())
            return char(PolishFirstCode + i);
    return '?';
}

QByteArray PsString(const QString& text)
{
    QByteArray out = "(";
    for (const QChar c : text) {
        const char code = Code(c);
        if (code == '(' || code == ')' || code == '\\')
            out += '\\';
        if (static_cast<unsigned char>(code) >= 128)
            out += '\\' + QByteArray::number(static_cast<unsigned char>(code), 8);
        else
            out += code;
    }
    return out + ')';
}

QByteArray Prolog(const QString& title)
{
    QByteArray ps = "%!PS-Adobe-3.0\n%%Title: " + QString(title).replace(u'\n', u' ').toUtf8() + "\n%%Pages: (atend)\n%%EndComments\n";
    ps += "/VhEncoding 256 array def\n0 1 255 { VhEncoding exch /.notdef put } for\n";
    for (int i = 0; i < int(std::size(AsciiGlyphs)); ++i)
        ps += "VhEncoding " + QByteArray::number(32 + i) + " /" + AsciiGlyphs[i] + " put\n";
    for (int i = 0; i < int(std::size(PolishGlyphs)); ++i)
        ps += "VhEncoding " + QByteArray::number(PolishFirstCode + i) + " /" + PolishGlyphs[i].Name + " put\n";
    ps += "/VhFont { exch findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall "
          "/Encoding VhEncoding def currentdict end definefont pop } def\n"
          "/Courier /VhR VhFont /Courier-Bold /VhB VhFont /Courier-Oblique /VhI VhFont "
          "/Courier-BoldOblique /VhBI VhFont\n%%EndProlog\n";
    return ps;
}

// Writes the pages; pitch, bold and italic stay from line to line, as on a text printer.
class TStrony {
public:
    explicit TStrony(QByteArray& ps) : FPs(ps) {}

    // False at the end code.
    bool Linia(const QString& line)
    {
        if (FLine == 0)
            BeginPage();
        double x = Margin;
        const double y = PageHeight - Margin - (FLine + 1) * LineHeight + 3;
        QString run;
        auto flush = [&] {
            if (run.isEmpty())
                return;
            const double size = 72.0 / FCpi / CourierAdvance;
            const char* font = FBold ? (FItalic ? "/VhBI" : "/VhB") : (FItalic ? "/VhI" : "/VhR");
            FPs += QByteArray(font) + ' ' + QByteArray::number(size, 'f', 3) + " selectfont " + QByteArray::number(x, 'f', 2)
                   + ' ' + QByteArray::number(y, 'f', 2) + " moveto " + PsString(run) + " show\n";
            x += run.size() * 72.0 / FCpi;
            run.clear();
        };
        bool more = true;
        for (qsizetype i = 0; i < line.size() && more; ++i) {
            if (line[i] != Kod || i + 1 >= line.size()) {
                run += line[i];
                continue;
            }
            flush();
            switch (line[++i].unicode()) {
            case '.': more = false; break;
            case 2: FCpi = 10; break;
            case 3: FCpi = 12; break;
            case 5: FCpi = 15; break;
            case 7: FCpi = 17; break;
            case 13: FBold = true; break;
            case 14: FBold = false; break;
            case 19: FItalic = true; break;
            case 20: FItalic = false; break;
            default: break;
            }
        }
        flush();
        if (++FLine == LinesOnPage())
            EndPage();
        return more;
    }

    void End()
    {
        if (FLine > 0 || FPage == 0) {
            if (FLine == 0)
                BeginPage();
            EndPage();
        }
        FPs += "%%Trailer\n%%Pages: " + QByteArray::number(FPage) + "\n%%EOF\n";
    }

private:
    static int LinesOnPage() { return int((PageHeight - 2 * Margin) / LineHeight); }
    void BeginPage()
    {
        ++FPage;
        FPs += "%%Page: " + QByteArray::number(FPage) + ' ' + QByteArray::number(FPage) + '\n';
    }
    void EndPage()
    {
        FPs += "showpage\n";
        FLine = 0;
    }

    QByteArray& FPs;
    int FPage = 0;
    int FLine = 0;
    int FCpi = 10;
    bool FBold = false;
    bool FItalic = false;
};

} // namespace

void TOpisTekstuRB::AddLinia(const QString& text, const QString&) { FLinie << text; }

void TOpisTekstuRB::NastepnaLinia() { FLinie << QString(); }

QByteArray TDrukarzTekstuRB::PostScript() const
{
    QByteArray ps = Prolog(FTytul);
    TStrony strony(ps);
    for (const QString& line : FOpis.Linie())
        if (!strony.Linia(line))
            break;
    strony.End();
    return ps;
}

void TDrukarzTekstuRB::Drukuj(const QString& printerName) const
{
    if (printerName.isEmpty() || !Printer().Printers().contains(printerName))
        throw Exception(QStringLiteral("Drukarka \"%1\" nie jest zainstalowana.").arg(printerName));
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), printerName, QStringLiteral("-t"), FTytul, QStringLiteral("--")});
    if (!lp.waitForStarted(10000))
        throw Exception(QStringLiteral("Nie można uruchomić lp: %1").arg(lp.errorString()));
    lp.write(PostScript());
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        throw Exception(QStringLiteral("Drukarka \"%1\" nie przyjęła wydruku: %2")
                            .arg(printerName, QString::fromLocal8Bit(lp.readAllStandardError()).trimmed()));
}
