/*
 * Runs a page event for preview, printer or PDF mail, and lays out the text that the event writes.
 * Podglad lets the preview call WykonajDruk through a paint callback, while Drukuj and Email walk
 * the pages in DrukujStrony; these runs start with Przygotuj and end with KoniecDokumentu. Text
 * goes from Write or a box method to WriteRect, which takes lines from PobierzLinie and draws them
 * with RysujTekst. The methods share the position Fx, Fy, counted from the margins, and the
 * printer's current style, so the order of calls decides where and how a text appears.
 */
#include "print/devices/printer/DrukDokum.h"

#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

const QChar CR(u'\r');
const QChar LF(u'\n');

enum class TWyrownanie { Lewo, Srodek, Prawo, Justuj };

// The letters are tested in a fixed order, so W wins over P and P over C: "PC" gives right
// alignment. Other letters, such as L or the indent flag A, leave the text on the left.
TWyrownanie Wyrownanie(const QString& typ)
{
    if (typ.contains(u'W'))
        return TWyrownanie::Justuj;
    if (typ.contains(u'P'))
        return TWyrownanie::Prawo;
    if (typ.contains(u'C'))
        return TWyrownanie::Srodek;
    return TWyrownanie::Lewo;
}

TPrintLength Mm(double v) { return TPrintLength::FromDouble(v); }

// Guards the narrowing to uint8_t in ZmienFont and SizeFont, where 256 would otherwise turn into
// 0.
void SprawdzRozmiar(int size)
{
    if (size < 0 || size > 255)
        throw ERangeError(QStringLiteral("Rozmiar czcionki %1 poza zakresem 0..255.").arg(size));
}

// The printer's style codes and font, put back when the scope ends.
auto ZapamietaneKody(TAllPrinter& d)
{
    // The lambda holds copies, so style changes made inside the scope do not reach the values it
    // puts back.
    return TFinally([&d, kody = d.AktKody, czcionka = d.Czcionka] {
        d.AktKody = kody;
        d.Czcionka = czcionka;
        d.UstawParametryZAktKody();
        d.ZmienFont(czcionka.nazwa, czcionka.size, czcionka.kolor);
    });
}

} // namespace

// Without a printer argument the document works on the shared one from AllPrinter(), whose font is
// reset here.
TDrukDokum::TDrukDokum(TAllPrinter* aDrukarka) : fDrukarka(aDrukarka ? aDrukarka : &AllPrinter())
{
    fDrukarka->StandardFont();
}

TPrintLength TDrukDokum::SzerStr() const { return fDrukarka->Papier.CalSzerMM - FMargL - FMargP; }

TPrintLength TDrukDokum::WysStr() const { return fDrukarka->Papier.CalWysMM - FMargG - FMargD; }

// Sets the shared printer up for one run. It comes before PrzygotujDaneDrukarki in the three
// output methods, so the mode and page count are in place by then.
void TDrukDokum::Przygotuj(int aRodzaj)
{
    TAllPrinter& d = Drukarka();
    d.Skala = TPrintLength(1);
    d.PapierAutomatyczny = PapAutom;
    d.SetOrientation(poPortrait);
    d.SetRodzajDrukowania(TRodzajDrukowania(aRodzaj));
    d.BierzZmienneWkontekscieKartki = true;
    d.IloscStron = IloscStron;
    d.IloscKolumn = 1;
}

// Also called after an interrupted run, where EndDoc is left out if the printer was aborted. The
// copy count falls back to 1, so it has to be set again before each run that needs more.
void TDrukDokum::KoniecDokumentu()
{
    TAllPrinter& d = Drukarka();
    if (!d.Aborted())
        d.EndDoc();
    d.BierzZmienneWkontekscieKartki = false;
    FPrzerwaMiedzyWierszami = TPrintLength();
    IloscKopii = 1;
}

// Each page starts at the top left of the margins with no extra line gap, so a gap set for one
// page does not carry over to the next. Without a page event the page stays empty.
void TDrukDokum::WykonajDruk(int aNrStr, int, QPainter* aCanvas)
{
    Drukarka().SetCanvasDoDrukowania(aCanvas);
    Fx = TPrintLength();
    Fy = TPrintLength();
    FPrzerwaMiedzyWierszami = TPrintLength();
    if (FonDruk)
        FonDruk(aNrStr);
}

void TDrukDokum::Podglad()
{
    TAllPrinter& d = Drukarka();
    Przygotuj(rdNaEkran);
    d.PrzygotujDaneDrukarki();
    d.BeginDoc();
    FKopiadrukowana = 1;
    d.UstawStrone(IloscStron, 1, 1, 1);
    d.Podglad()->SetonPaintDruk([this](int aNrStr, int aNrKol, QPainter* aCanvas) {
        WykonajDruk(aNrStr, aNrKol, aCanvas);
        // The painter belongs to this paint call, so the printer must not keep it once the page is
        // drawn.
        Drukarka().SetCanvasDoDrukowania(nullptr);
    });
    d.PokazEkran();
    KoniecDokumentu();
}

void TDrukDokum::DrukujStrony(bool aWszystkie, int aKopie)
{
    TAllPrinter& d = Drukarka();
    // A bound outside 1..IloscStron falls back to the first or last page. With 5 pages, a range of
    // 2 to 9 prints 2 to 5, and 0 to 3 prints 1 to 3. A start beyond the end prints nothing.
    const int od = !aWszystkie && fPageSince >= 1 && fPageSince <= IloscStron ? fPageSince : 1;
    const int doStr = !aWszystkie && fPageTo >= 1 && fPageTo <= IloscStron ? fPageTo : IloscStron;
    for (int kopia = 1; kopia <= aKopie; ++kopia) {
        FKopiadrukowana = kopia;
        for (int strona = od; strona <= doStr; ++strona) {
            d.AktStr = strona;
            d.AktKol = 1;
            d.NowaStrona(false, false);
            // An interruption ends the remaining pages and copies alike. It is tested after
            // NowaStrona and before drawing, so nothing is drawn on a page that was refused.
            if (d.PrzerwacDruk || d.Aborted())
                return;
            if (d.OminacStrone)
                continue;
            WykonajDruk(strona, 1, nullptr);
        }
    }
}

void TDrukDokum::Drukuj()
{
    Global::TKlepsydraScope klepsydra;
    TAllPrinter& d = Drukarka();
    Przygotuj(rdGraficzny);
    d.Title = Tytulwydruku;
    d.PrzygotujDaneDrukarki();
    DrukujStrony(fAllPages, IloscKopii);
    KoniecDokumentu();
}

// Mails the whole document once, whatever page range or copy count is set.
void TDrukDokum::Email()
{
    Global::TKlepsydraScope klepsydra;
    TAllPrinter& d = Drukarka();
    Przygotuj(rdPDF);
    d.Title = Tytulwydruku;
    d.SetTerazWydrukDoEmail(true);
    {
        // Clears the mail flag even when printing throws. The scope closes before WyslijMailem, so
        // the flag is already off when the message is sent.
        const TFinally sprzatanie([&] { d.SetTerazWydrukDoEmail(false); });
        d.PrzygotujDaneDrukarki();
        DrukujStrony(true, 1);
        KoniecDokumentu();
    }
    d.WyslijMailem(QString(), QString(), true);
}

void TDrukDokum::ZmienFont(const QString& nazwa, int size, int32_t Kolor)
{
    SprawdzRozmiar(size);
    Drukarka().ZmienFont(nazwa, uint8_t(size), Kolor);
}

// Keeps the name and colour of the current font and changes the size alone.
void TDrukDokum::SizeFont(int size)
{
    SprawdzRozmiar(size);
    const TCzcionka& c = Drukarka().AktKody.Czcionka;
    Drukarka().ZmienFont(c.nazwa, uint8_t(size), c.kolor);
}

bool TDrukDokum::Kod(const QString& aKod)
{
    TAllPrinter& d = Drukarka();
    if (aKod == u"BO")
        d.WytluscOn();
    else if (aKod == u"BZ")
        d.WytluscOff();
    else if (aKod == u"KO")
        d.PochylOn();
    else if (aKod == u"KZ")
        d.PochylOff();
    else if (aKod == u"PO")
        d.PodkreslOn();
    else if (aKod == u"PZ")
        d.PodkreslOff();
    else
        return false;
    return true;
}

// Splits the text at its style codes and measures each piece in the style then in force, adding up
// widths and keeping the largest height. In "&BOab&BZ c" the piece "ab" is measured in bold and "
// c" without it. The saved codes come back at the end, so measuring never changes how later text
// is drawn.
void TDrukDokum::ParamTekstu(const QString& poz, TPrintLength& Szer, TPrintLength& Wys)
{
    TAllPrinter& d = Drukarka();
    Szer = TPrintLength();
    Wys = TPrintLength();
    aktWysBazy = TPrintLength();
    const auto zapamietane = ZapamietaneKody(d);
    QString reszta = poz;
    const auto mierz = [&](const QString& kawalek) {
        if (kawalek.isEmpty())
            return;
        TPrintLength s, w, baza;
        d.ParamTekstu(kawalek, s, w, baza);
        Szer += s;
        Wys = std::max(Wys, w);
        if (w > TPrintLength() && baza > aktWysBazy)
            aktWysBazy = baza;
    };
    while (!reszta.isEmpty()) {
        QString tekst;
        while (reszta.startsWith(u'&') && reszta.size() >= 3) {
            if (!Kod(reszta.mid(1, 2))) {
                // An unknown code is ordinary text: its three characters are joined to the piece
                // that follows.
                tekst = reszta.left(3);
                reszta.remove(0, 3);
                break;
            }
            reszta.remove(0, 3);
        }
        // When the rest still begins with "&" here and no text is held, it is too short for a
        // code. The search then starts at 1, since finding the "&" at 0 would cut an empty piece
        // and loop forever.
        const qsizetype amp = reszta.indexOf(u'&', reszta.startsWith(u'&') && tekst.isEmpty() ? 1 : 0);
        tekst += amp < 0 ? reszta : reszta.left(amp);
        reszta = amp < 0 ? QString() : reszta.mid(amp);
        mierz(tekst);
    }
}

// Draws one piece in the current style and moves Fx past it, so the next piece follows directly.
// The margins are added here, which is why Fx and Fy stay relative to them.
void TDrukDokum::RysujKawalek(const QString& aTekst)
{
    if (aTekst.isEmpty())
        return;
    TAllPrinter& d = Drukarka();
    d.TextOutMm(FMargL + Fx, FMargG + Fy, aTekst);
    TPrintLength s, w, baza;
    d.ParamTekstu(aTekst, s, w, baza);
    Fx += s;
}

// Unlike ParamTekstu, this leaves the style codes in force when it returns, so bold opened in one
// line continues in the next until "&BZ".
void TDrukDokum::RysujTekst(QString aTekst)
{
    while (!aTekst.isEmpty()) {
        if (aTekst.startsWith(u'&') && aTekst.size() >= 3) {
            if (Kod(aTekst.mid(1, 2))) {
                aTekst.remove(0, 3);
                continue;
            }
            RysujKawalek(aTekst.left(3));
            aTekst.remove(0, 3);
            continue;
        }
        const qsizetype amp = aTekst.indexOf(u'&', 1);
        RysujKawalek(amp < 0 ? aTekst : aTekst.left(amp));
        aTekst = amp < 0 ? QString() : aTekst.mid(amp);
    }
}

// Cuts the next line off the front of aTekst and leaves the remainder there. It also sets
// liczbaSlow and Enter, which WriteRect reads to decide on justification and line advance, so they
// hold only until the next call.
QString TDrukDokum::PobierzLinie(QString& aTekst, TPrintLength W, bool aAkapit)
{
    liczbaSlow = 0;
    Enter = false;
    QString linia;
    // With W of 100 and an indent of 10, the words have 90 mm.
    const TPrintLength dostepna = W - (aAkapit ? SzerAkapit : TPrintLength());
    while (!aTekst.isEmpty()) {
        const qsizetype spacja = aTekst.indexOf(u' ');
        const qsizetype powrot = aTekst.indexOf(CR);
        qsizetype koniec = -1;
        if (spacja >= 0 && (powrot < 0 || spacja < powrot))
            koniec = spacja;
        else if (powrot >= 0)
            koniec = powrot;
        const QString slowo = koniec < 0 ? aTekst : aTekst.left(koniec);
        const QString kandydat = linia.isEmpty() ? slowo : linia + u' ' + slowo;
        TPrintLength s, w;
        ParamTekstu(kandydat, s, w);
        // The width counts only once the line contains a space. The first word is therefore taken
        // however wide it is, and the loops that call this method always get further.
        if (s > dostepna && linia.contains(u' '))
            break;
        const QChar separator = koniec < 0 ? QChar() : aTekst.at(koniec);
        aTekst = koniec < 0 ? QString() : aTekst.mid(koniec + 1);
        // The word count, not an empty line, decides about the joining space, so a leading space
        // survives: " ab" gives an empty word, then " ab".
        linia = liczbaSlow == 0 ? slowo : linia + u' ' + slowo;
        // A space that ends the text is kept, so a following Write on the same line does not stick
        // to the last word.
        if (aTekst.isEmpty() && separator == u' ')
            linia += u' ';
        ++liczbaSlow;
        if (separator == CR) {
            Enter = true;
            break;
        }
    }
    // After a CR LF pair the CR ends one line and the LF is left at the start of the next, where
    // it is dropped.
    if (linia.startsWith(LF))
        linia.remove(0, 1);
    return linia;
}

void TDrukDokum::WriteRect(TPrintLength X, TPrintLength Y, TPrintLength Szer, const QString& Tekst, const QString& typ)
{
    TPrintLength s;
    // One height, the largest in the whole text, serves as the step for all its lines, so mixed
    // styles keep even spacing.
    ParamTekstu(Tekst, s, FWysLin);
    Fy = Y;
    bool akapit = typ.contains(u'A');
    const TWyrownanie wyr = Wyrownanie(typ);
    QString tekst = Tekst;
    if (tekst.startsWith(LF))
        tekst.remove(0, 1);
    const bool konczyEnterem = Tekst.endsWith(CR);
    while (!tekst.isEmpty()) {
        const QString linia = PobierzLinie(tekst, Szer, akapit);
        if (tekst.startsWith(LF))
            tekst.remove(0, 1);
        TPrintLength szer, wys;
        ParamTekstu(linia, szer, wys);
        const TPrintLength wciecie = akapit ? SzerAkapit : TPrintLength();
        Fx = X;
        // Lines ended by CR or holding one word are not stretched. A last line without a CR is
        // stretched like the others.
        if (wyr == TWyrownanie::Justuj && !Enter && liczbaSlow >= 2) {
            const QStringList slowa = linia.split(u' ', Qt::SkipEmptyParts);
            // The free width is shared among the gaps: with 100 mm, a line of 80 mm, no indent and
            // 5 words, each gap grows by 5 mm. The measured line already includes the ordinary
            // spaces.
            const TPrintLength odstep = (Szer - szer - wciecie) / TPrintLength(int(slowa.size()) - 1);
            Fx = X + wciecie;
            for (int i = 0; i < slowa.size(); ++i) {
                if (i == slowa.size() - 1) {
                    TPrintLength sw, ww;
                    ParamTekstu(slowa[i], sw, ww);
                    // The last word is placed from the right edge, so rounding in the gaps cannot
                    // leave the edge uneven.
                    Fx = X + Szer - sw;
                    RysujTekst(slowa[i]);
                } else {
                    if (i > 0)
                        Fx += odstep;
                    RysujTekst(slowa[i] + u' ');
                }
            }
        } else {
            if (wyr == TWyrownanie::Srodek)
                Fx += (Szer - szer) / TPrintLength(2);
            else if (wyr == TWyrownanie::Prawo)
                Fx += Szer - szer;
            Fx += wciecie;
            RysujTekst(linia);
        }
        // Only the first line of a call is indented.
        akapit = false;
        // A last line without a CR leaves Fy on that line and Fx behind the text, so another Write
        // can continue it.
        if (!tekst.isEmpty() || Enter) {
            Fy += FWysLin + FPrzerwaMiedzyWierszami;
            Fx = X;
        }
    }
    // A closing CR returns to the left margin, not to X.
    if (konczyEnterem)
        Fx = TPrintLength();
}

// Uses the width from Fx to the right margin. Wrapped lines start again at the Fx where the call
// began, not at the left margin.
void TDrukDokum::Write(const QString& Tekst, const QString& typ)
{
    WriteRect(Fx, Fy, Drukarka().Papier.CalSzerMM - FMargL - FMargP - Fx, Tekst, typ);
}

void TDrukDokum::Writeln(const QString& Tekst, const QString& typ) { Write(Tekst + CR, typ); }

void TDrukDokum::DrukujLinie(const QString& AText)
{
    // CR LF comes first in the pattern, otherwise such a pair would split twice and add a blank
    // line.
    for (const QString& linia : AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        Writeln(linia);
}

void TDrukDokum::WriteRectCut(TPrintLength X, TPrintLength Y, TPrintLength Szer, TPrintLength Wys, const QString& Tekst,
                              const QString& typ)
{
    if (Tekst.isEmpty())
        return;
    TPrintLength s;
    ParamTekstu(Tekst, s, FWysLin);
    const bool akapit = typ.contains(u'A');
    QString tekst = Tekst;
    QStringList linie;
    TPrintLength wysokosc;
    // Takes whole lines while they fit: with Wys 10 and lines of 4 mm, two are kept, because a
    // third would need 12.
    while (!tekst.isEmpty() && wysokosc + FWysLin <= Wys) {
        linie << PobierzLinie(tekst, Szer, akapit);
        wysokosc += FWysLin;
    }
    // Joining with CR keeps the breaks chosen above. If no line fits, the text is empty and
    // nothing is drawn.
    WriteRect(X, Y, Szer, linie.join(CR), typ);
}

void TDrukDokum::RamkaKartki()
{
    const Tpapier& p = Drukarka().Papier;
    // The frame lies 5 mm outside the text area. On a 210 by 297 page with the default margins it
    // runs from (10, 15) to (200, 282).
    Drukarka().RectangleMM(FMargL - Mm(5), FMargG - Mm(5), p.CalSzerMM - FMargP + Mm(5), p.CalWysMM - FMargD + Mm(5));
}

void TDrukDokum::SygnaturaDok()
{
    if (FSygnatura.isEmpty())
        return;
    Fx = TPrintLength();
    // Fy counts from the top margin, so on a page 297 high with margins of 20 it is 262.5, or
    // 282.5 from the page edge, just below the frame of RamkaKartki. The font stays at size 6
    // afterwards.
    Fy = Drukarka().Papier.CalWysMM - FMargG - FMargD + Mm(5.5);
    SizeFont(6);
    Writeln(FSygnatura, QStringLiteral("C"));
}

namespace {

// Keeps the writing position across a box operation.
auto ZapamietanaPozycja(TPrintLength& x, TPrintLength& y)
{
    return TFinally([&x, &y, px = x, py = y] {
        x = px;
        y = py;
    });
}

} // namespace

// Centres the text in both directions without wrapping it: a 20 mm text in a 40 mm box starts 10
// mm from its left side. RectangleMM takes page coordinates, so the margins are added for the box
// but not for Fx and Fy.
void TDrukDokum::Kratka(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool kratka)
{
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    if (kratka)
        Drukarka().RectangleMM(FMargL + x, FMargG + y, FMargL + x + szer + Mm(0.1), FMargG + y + wys + Mm(0.1));
    TPrintLength s, w;
    ParamTekstu(tekst, s, w);
    Fx = x + (szer - s) / TPrintLength(2);
    Fy = y + (wys - w) / TPrintLength(2);
    RysujTekst(tekst);
}

void TDrukDokum::KratkaCut(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool)
{
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    Drukarka().RectangleMM(FMargL + x, FMargG + y, FMargL + x + szer + Mm(0.1), FMargG + y + wys + Mm(0.1));
    WriteRectCut(x + Mm(1), y + Mm(0.5), szer, wys, tekst, QStringLiteral("C"));
}

void TDrukDokum::Kratka2(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys, bool)
{
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    Drukarka().RectangleMM(FMargL + x, FMargG + y, FMargL + x + szer + Mm(0.1), FMargG + y + wys + Mm(0.1));
    TPrintLength s, w;
    ParamTekstu(tekst, s, w);
    const TPrintLength polowa = wys / TPrintLength(2);
    // A text wider than the box less 2 mm is expected to wrap and starts higher. With wys 20 and a
    // height of 4 it begins at y + 5, while a single line begins at y + 8.
    if (s > szer - Mm(2))
        WriteRect(x + Mm(1), y + polowa - w - Mm(1), szer - Mm(1), tekst, QStringLiteral("C"));
    else
        WriteRect(x + Mm(1), y + polowa - w / TPrintLength(2), szer - Mm(1), tekst, QStringLiteral("C"));
}

void TDrukDokum::Kratka2Pion(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, TPrintLength wys,
                             bool, int asize)
{
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    TAllPrinter& d = Drukarka();
    d.RectangleMM(FMargL + x, FMargG + y, FMargL + x + szer + Mm(0.1), FMargG + y + wys + Mm(0.1));
    const int rozmiar = d.AktKody.Czcionka.size;
    if (asize != 0)
        SizeFont(asize);
    QString reszta = tekst;
    // The text is turned by 90 degrees, so the box height limits the line length. What does not
    // fit goes into a second column 5 mm further right, without further wrapping.
    const QString pierwsza = PobierzLinie(reszta, wys - Mm(2), false);
    const int size = asize != 0 ? asize : 10;
    d.WriteKat(pierwsza, TPrintLength(90), FMargL + x + Mm(3), FMargG + y + wys - Mm(1), QStringLiteral("Times New Roman"), size,
               true);
    if (!reszta.isEmpty())
        d.WriteKat(reszta, TPrintLength(90), FMargL + x + Mm(8), FMargG + y + wys - Mm(1), QStringLiteral("Times New Roman"),
                   size, true);
    if (asize != 0)
        SizeFont(rozmiar);
}

void TDrukDokum::Kratka2str(const QString& tekst, const QString& tekst1, TPrintLength x, TPrintLength y, TPrintLength szer,
                            TPrintLength wys, int sizeFont, const QString& typ)
{
    // Checked first, so a wrong size throws before the box is drawn.
    SprawdzRozmiar(sizeFont);
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    TAllPrinter& d = Drukarka();
    d.RectangleMM(FMargL + x, FMargG + y, FMargL + x + szer + Mm(0.1), FMargG + y + wys + Mm(0.1));
    const int rozmiar = d.AktKody.Czcionka.size;
    SizeFont(sizeFont);
    TPrintLength sc, hc;
    ParamTekstu(tekst, sc, hc);
    WriteRect(x + Mm(1), y + Mm(0.5), szer - Mm(1), tekst, QStringLiteral("L"));
    SizeFont(rozmiar);
    TPrintLength sw, hw;
    ParamTekstu(tekst1, sw, hw);
    if (sw <= szer) {
        // Centres the value in the space under the caption. With wys 15, a caption of 3 and a
        // value of 4 it starts at y + 7, so its middle is at y + 9, halfway between 3 and 15.
        WriteRect(x + Mm(1), y + hc + (wys - hc) / TPrintLength(2) - hw / TPrintLength(2), szer - Mm(1), tekst1, typ);
        return;
    }
    if (rozmiar < 2)
        throw ERangeError(QStringLiteral("Rozmiar czcionki %1 poza zakresem 0..255.").arg(rozmiar - 2));
    // A value too wide for the box is set two sizes smaller, directly under the caption, and may
    // wrap.
    SizeFont(rozmiar - 2);
    WriteRect(x + Mm(1), y + hc, szer - Mm(1), tekst1, typ);
    SizeFont(rozmiar);
}

// Passes x and y on without adding the margins, unlike the box methods.
void TDrukDokum::WriteKat(const QString& tekst, int kat, TPrintLength x, TPrintLength y, const QString& NazwaFontu,
                          int rozmiarCzionki)
{
    const auto pozycja = ZapamietanaPozycja(Fx, Fy);
    Drukarka().WriteKat(tekst, TPrintLength(kat), x, y, NazwaFontu, rozmiarCzionki);
}

void TDrukDokum::TekstPion(const QString& tekst, TPrintLength x, TPrintLength y, TPrintLength szer, const QString& typ)
{
    TPrintLength biezace = y;
    for (const QChar znak : tekst) {
        // The CR makes WriteRect step down a line, and the Fy it leaves is the place of the next
        // character. Characters are written singly, so style codes appear as plain text here.
        WriteRect(x, biezace, szer, QString(znak) + CR, typ);
        biezace = Fy;
    }
}

void TDrukDokum::Kropki(TPrintLength X, TPrintLength Y, TPrintLength szer, const QString& PodTekst, const QString& NadTekst)
{
    TAllPrinter& d = Drukarka();
    TPrintLength w, h;
    ParamTekstu(QStringLiteral(" ."), w, h);
    w = d.Wyjscie().KrokKropek(w);
    // Only whole steps count: 50 mm with a step of 2.4 gives 20 dots. A zero step gives none
    // instead of a division by zero.
    const int n = w > TPrintLength() ? int(std::trunc((szer / w).ToDouble())) : 0;
    Fx = X;
    Fy = Y;
    RysujTekst(QStringLiteral(". ").repeated(n));
    TPrintLength ostatnia = h;
    if (!NadTekst.isEmpty()) {
        const int rozmiar = d.AktKody.Czcionka.size;
        SizeFont(rozmiar + 2);
        TPrintLength sn, hn;
        ParamTekstu(NadTekst, sn, hn);
        Fx = X + (szer - sn) / TPrintLength(2);
        // The upper text ends at half the height of the dot line, in a font two sizes larger.
        Fy = Y + h / TPrintLength(2) - hn;
        RysujTekst(NadTekst);
        SizeFont(rozmiar);
        ostatnia = hn;
    }
    QString reszta = PodTekst;
    TPrintLength yLinii = Y + ostatnia + FPrzerwaMiedzyWierszami;
    while (!reszta.isEmpty()) {
        const QString linia = PobierzLinie(reszta, szer, false);
        TPrintLength sl, hl;
        ParamTekstu(linia, sl, hl);
        Fx = X + (szer - sl) / TPrintLength(2);
        Fy = yLinii;
        RysujTekst(linia);
        yLinii += hl + FPrzerwaMiedzyWierszami;
    }
    Fx = TPrintLength();
}

void TDrukDokum::TekstKropkiTekst(const QString& opis, const QString& wart, TPrintLength szerokosc)
{
    const TPrintLength s = Fx;
    RysujTekst(opis);
    TPrintLength so, ho, w, h;
    ParamTekstu(opis, so, ho);
    ParamTekstu(QStringLiteral(" ."), w, h);
    // Keeps 5 mm free beside the description: with szerokosc 100, a description of 30 and a step
    // of 2.5 there are 26 dots. A description that is too long gives none.
    const int n = w > TPrintLength() ? std::max(0, int(std::trunc(((szerokosc - Mm(5) - so) / w).ToDouble()))) : 0;
    const QString kropki = QStringLiteral(". ").repeated(n);
    TPrintLength sk, hk;
    ParamTekstu(kropki, sk, hk);
    // The dots are aligned on the right, ending 3 mm before the value, so rows with different
    // descriptions line up.
    Fx = s + szerokosc - Mm(3) - sk;
    RysujTekst(kropki);
    Drukarka().WytluscOn();
    Fx = s + szerokosc;
    Writeln(wart, QString());
    Drukarka().WytluscOff();
    Fx = TPrintLength();
}

void TDrukDokum::writePkt(const QString& pkt, const QString& tekst, const QString&)
{
    // Without a CR the label leaves Fx behind it, so the text starts there and its wrapped lines
    // hang under its own beginning.
    Write(pkt, QStringLiteral("L"));
    Writeln(tekst, QStringLiteral("L"));
}

void TDrukDokum::SetBrushColor(const QColor& aColor) { Drukarka().Brush() = aColor; }

void TDrukDokum::LineMM(TPrintLength x, TPrintLength y, TPrintLength x1, TPrintLength y1) { Drukarka().LineMM(x, y, x1, y1); }

// Splits at the first space, which stays with the first part: "Ala ma" gives "Ala " for 1 and "ma"
// otherwise. With trzeci set, 1 gives the first two words and other values the rest. A text
// without a space is wholly the first part.
QString TDrukDokum::PotnijNaWyrazy(const QString& Value, int ktory, bool trzeci)
{
    const qsizetype p = Value.indexOf(u' ');
    if (!trzeci) {
        if (ktory == 1)
            return p < 0 ? Value : Value.left(p + 1);
        return p < 0 ? QString() : Value.mid(p + 1);
    }
    const QString pierwszy = PotnijNaWyrazy(Value, 1, false);
    const QString po = PotnijNaWyrazy(Value, 2, false);
    const QString drugi = PotnijNaWyrazy(po, 1, false);
    if (ktory == 1)
        return pierwszy + u' ' + drugi;
    return PotnijNaWyrazy(po, 2, false);
}
