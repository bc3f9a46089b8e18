/*
 * Turns text and style requests into printer control codes and keeps the font state in step with
 * them. The switching methods record the style in AktKody, emit a code through Emituj and, for
 * bold, italic and underline, update the canvas font. Density goes through WykonajZageszczenie,
 * which derives Czcionka from AktKody.Czcionka and has its widths measured. During FazaWstepna the
 * codes are held back but the state still changes, so measurements made then see the right font.
 */
#include "print/devices/printer/AllPrinters.h"

#include "print/devices/printer/KodyDruk.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

#include <QPainter>

namespace {

// Density 1 and unknown values count as 10 characters per inch, the base to which the other
// densities are scaled.
int ZnakowNaCal(uint8_t zag)
{
    switch (zag) {
    case 2: return 12;
    case 3: return 15;
    case 4: return 17;
    case 5: return 20;
    default: return 10;
    }
}

} // namespace

// The codes are read only when the name changes. To reload them for the same printer, call
// czytajKodySterujace directly.
void TAllPrinter::SetAktDruk(const QString& value)
{
    if (value == FAktDruk)
        return;
    FAktDruk = value;
    czytajKodySterujace(value);
}

void TAllPrinter::czytajKodySterujace(const QString& Drukarka) { KodyDruk::Czytaj(Drukarka, KodySterIni, KodySter); }

void TAllPrinter::ZapiszKodySterujace(const QString& Drukarka) { KodyDruk::Zapisz(Drukarka, KodySterIni, KodySter); }

QString TAllPrinter::GetSharedDir() const { return KodyDruk::GetSharedDir(); }

void TAllPrinter::AddTekst(const QString& txt) { Wyjscie().DopiszTekst(txt); }

void TAllPrinter::AddTekstBezTl(const QString& txt) { Wyjscie().DopiszKody(txt); }

void TAllPrinter::AddLinia(const QString& txt)
{
    // The flag marks the last line of the page and is worked out before the number goes up: with
    // 60 lines per page it is true while FNrLinii is 60.
    Wyjscie().DopiszWiersz(txt, FNrLinii == Papier.iloscLiniiTxt);
    ++FNrLinii;
}

void TAllPrinter::AddLiniaBezTl(const QString& txt)
{
    Wyjscie().DopiszWierszKodow(txt, FNrLinii == Papier.iloscLiniiTxt);
    ++FNrLinii;
}

void TAllPrinter::Emituj(const QString& kod)
{
    if (!FazaWstepna)
        Wyjscie().Kod(kod);
}

void TAllPrinter::KodyStartu()
{
    // Init goes first, so that the settings sent after it stay in force.
    AddTekstBezTl(KodySter.Init);
    AddTekstBezTl(DrukLpi8 ? KodySter.Lpi8 : KodySter.Lpi6);
    // With ZagStandart off the Z1On to Z5On methods do nothing, so the density is sent once here.
    // Density 3 picks gestosci[2], which is Z3On, and values outside 1 to 5 send nothing.
    if (!ZagStandart) {
        const QString* gestosci[] = {&KodySter.Z1On, &KodySter.Z2On, &KodySter.Z3On, &KodySter.Z4On, &KodySter.Z5On};
        if (AktKody.zag >= 1 && AktKody.zag <= 5)
            AddTekstBezTl(*gestosci[AktKody.zag - 1]);
    }
    if (PolskieZnaki == TPolskieZnaki::Latin)
        AddTekstBezTl(KodySter.Latin);
    else if (PolskieZnaki == TPolskieZnaki::Mazovia)
        AddTekstBezTl(KodySter.Mazovia);
}

// The code is emitted even if the density was already set and WykonajZageszczenie returned early.
// The methods for the other densities follow the same pattern.
void TAllPrinter::Z1On()
{
    if (!ZagStandart)
        return;
    WykonajZageszczenie(1);
    Emituj(KodySter.Z1On);
}

void TAllPrinter::Z2On()
{
    if (!ZagStandart)
        return;
    WykonajZageszczenie(2);
    Emituj(KodySter.Z2On);
}

void TAllPrinter::Z3On()
{
    if (!ZagStandart)
        return;
    WykonajZageszczenie(3);
    Emituj(KodySter.Z3On);
}

void TAllPrinter::Z4On()
{
    if (!ZagStandart)
        return;
    WykonajZageszczenie(4);
    Emituj(KodySter.Z4On);
}

void TAllPrinter::Z5On()
{
    if (!ZagStandart)
        return;
    WykonajZageszczenie(5);
    Emituj(KodySter.Z5On);
}

void TAllPrinter::WysokiOn()
{
    if (!ZagStandart)
        return;
    AktKody.wys = true;
    Emituj(KodySter.WysokiOn);
}

void TAllPrinter::WysokiOff()
{
    if (!ZagStandart)
        return;
    AktKody.wys = false;
    Emituj(KodySter.WysokiOff);
}

void TAllPrinter::RozszerzOn()
{
    if (!ZagStandart)
        return;
    // On a character grid this doubles what GetDlZnaku returns. ParamTekstu sees it at once, the
    // widths stored in Czcionka at the next ObliczFont.
    AktKody.rozsze = true;
    Emituj(KodySter.RozszerzOn);
}

void TAllPrinter::RozszerzOff()
{
    if (!ZagStandart)
        return;
    AktKody.rozsze = false;
    Emituj(KodySter.RozszerzOff);
}

// Changes one style on the remembered font without measuring again, so the widths in Czcionka stay
// as they were. Any value other than fsBold or fsItalic is taken as underline.
void TAllPrinter::UstawStylKanwy(int styl, bool wlacz)
{
    if (!Wyjscie().MaFontKanwy())
        return;
    if (styl == fsBold)
        FFontKanwy.setBold(wlacz);
    else if (styl == fsItalic)
        FFontKanwy.setItalic(wlacz);
    else
        FFontKanwy.setUnderline(wlacz);
    for (QPainter* p : AktywneKanwy())
        p->setFont(FFontKanwy);
    // Underline reaches only the canvas fonts; the writers take it with the next bold or italic change.
    if (styl == fsUnderline)
        return;
    Wyjscie().UstawStyl(FFontKanwy);
}

void TAllPrinter::WytluscOn()
{
    // Recorded in AktKody as well, because FontKanwy takes the styles from there when it rebuilds
    // the font.
    AktKody.wytl = true;
    Emituj(KodySter.WytluscOn);
    UstawStylKanwy(fsBold, true);
}

void TAllPrinter::WytluscOff()
{
    AktKody.wytl = false;
    Emituj(KodySter.WytluscOff);
    UstawStylKanwy(fsBold, false);
}

void TAllPrinter::PochylOn()
{
    AktKody.Pochyl = true;
    Emituj(KodySter.PochylOn);
    UstawStylKanwy(fsItalic, true);
}

void TAllPrinter::PochylOff()
{
    AktKody.Pochyl = false;
    Emituj(KodySter.PochylOff);
    UstawStylKanwy(fsItalic, false);
}

void TAllPrinter::PodkreslOn()
{
    AktKody.podkr = true;
    Emituj(KodySter.PodkreslOn);
    UstawStylKanwy(fsUnderline, true);
}

void TAllPrinter::PodkreslOff()
{
    AktKody.podkr = false;
    Emituj(KodySter.PodkreslOff);
    UstawStylKanwy(fsUnderline, false);
}

void TAllPrinter::KodyTextOn()
{
    if (!FazaWstepna)
        Wyjscie().KodTekstu(KodySter.KodyTextInit);
}

void TAllPrinter::KodyTextOff()
{
    if (!FazaWstepna)
        Wyjscie().KodTekstu(KodySter.KodyTextClose);
}

// Derives the font in use from the full-size one for the given density. Nothing happens if that
// density is already in force and a font has been set, which is why ZmienFont clears zag
// beforehand.
void TAllPrinter::WykonajZageszczenie(uint8_t Zag)
{
    if (Zag == AktKody.zag && FUstawionoFont)
        return;
    AktKody.zag = Zag;
    const int cpi = ZnakowNaCal(Zag);
    // Starting again from the full-size font keeps successive density changes from shrinking it
    // step by step.
    Czcionka = AktKody.Czcionka;
    if (!Wyjscie().MaFontKanwy()) {
        ObliczFont();
        return;
    }
    // Must precede ObliczFont, which measures at this size. Size 10 at density 3 becomes 10 * 10 /
    // 15, rounded to 7.
    Czcionka.size = uint8_t(Zaokraglij(TPrintLength(AktKody.Czcionka.size * 10) / TPrintLength(cpi)));
    if (Wyjscie().SiatkaZnakow()) {
        AktKody.Czcionka.SzerZnTab = GetDlZnaku(1);
        Czcionka.SzerZnTab = GetDlZnaku(Zag);
        ObliczFont();
    } else {
        ObliczFont();
        // A fixed table character scales with the density, so a base of 3 at 12 characters per
        // inch gives 2.5. Otherwise the measured text width is used, which needs ObliczFont to
        // have run.
        if (ZnakTabStaly) {
            AktKody.Czcionka.SzerZnTab = PodstawaZnakuStalegoTabelki;
            Czcionka.SzerZnTab = PodstawaZnakuStalegoTabelki * TPrintLength(10) / TPrintLength(cpi);
        } else {
            AktKody.Czcionka.SzerZnTab = AktKody.Czcionka.SzerTekstu;
            Czcionka.SzerZnTab = Czcionka.SzerTekstu;
        }
    }
    UstawFontKanwy();
}

// Replays the stored state through the ordinary methods, so the codes are emitted again. ZmienFont
// gets the values AktKody already holds and therefore acts only while FUstawionoFont is false.
void TAllPrinter::UstawParametryZAktKody()
{
    ZmienFont(AktKody.Czcionka.nazwa, AktKody.Czcionka.size, AktKody.Czcionka.kolor);
    AktKody.wys ? WysokiOn() : WysokiOff();
    AktKody.wytl ? WytluscOn() : WytluscOff();
    AktKody.Pochyl ? PochylOn() : PochylOff();
    AktKody.rozsze ? RozszerzOn() : RozszerzOff();
    AktKody.podkr ? PodkreslOn() : PodkreslOff();
}

// The pitch is an inch divided by the characters per inch, for example 25.4 / 12 = 2.1167 mm. A
// density outside 1 to 5 gives zero.
TPrintLength TAllPrinter::GetDlZnaku(uint8_t zag) const
{
    TPrintLength szer;
    switch (zag) {
    case 1: szer = TPrintLength::FromDecimalText(QStringLiteral("2.54")); break;
    case 2: szer = TPrintLength::FromDecimalText(QStringLiteral("2.1167")); break;
    case 3: szer = TPrintLength::FromDecimalText(QStringLiteral("1.6933")); break;
    case 4: szer = TPrintLength::FromDecimalText(QStringLiteral("1.4941")); break;
    case 5: szer = TPrintLength::FromDecimalText(QStringLiteral("1.27")); break;
    default: return TPrintLength();
    }
    if (Wyjscie().SiatkaZnakow() && AktKody.rozsze)
        szer = szer * TPrintLength(2);
    return szer;
}

int TAllPrinter::obliczIloscLiniiNaStronie() const
{
    if (Wyjscie().SiatkaZnakow())
        return Papier.iloscLiniiTxt;
    // Guards the division below against a font whose height is 0.
    if (Czcionka.wysokosc == 0)
        return 0;
    return int((Papier.WysokoscMM / TPrintLength(Czcionka.wysokosc)).Trunc());
}
