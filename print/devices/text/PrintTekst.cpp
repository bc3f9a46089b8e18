/*
 * Collects positioned text and box lines of one block in a character grid, then turns each grid
 * line into a string with control codes. A block runs from PoczatekBloku, which empties the grid
 * and sets its top, through TextOut, Line and VerticalSpace to KoniecBloku; derived sinks then
 * fetch the lines with PodajLinie. That method carries the style in force from line to line, so
 * lines have to be fetched once and in rising order.
 */
#include "print/devices/text/PrintTekst.h"

#include "print/devices/printer/KodyDruk.h"
#include "print/devices/text/TekstGeometria.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"
#include "platform/rtl/Exception.h"

namespace {

// Code numbers start at 1, so 12 reads entry 11; a number outside the table throws instead of
// reading past it.
const QString& KodZTablicy(const std::array<QString, 40>& aKody, int32_t aIndeks)
{
    if (aIndeks < 1 || aIndeks > int32_t(aKody.size()))
        throw ERangeError(QStringLiteral("Nie ma kodu drukarki dla wartości %1 (dozwolone 1..40)").arg(aIndeks));
    return aKody[size_t(aIndeks - 1)];
}

bool TekstPogrubiony(const TTextProperties* aZnacznik) { return aZnacznik && (aZnacznik->Style & fsBold); }
bool TekstPochylony(const TTextProperties* aZnacznik) { return aZnacznik && (aZnacznik->Style & fsItalic); }

} // namespace

TPrintTekst::TPrintTekst()
{
    SetLPI(TekstGeometria::PoczatkoweLPI);
    fSredniaSzerokoscZnaku = TekstGeometria::Krok(TekstGeometria::CpiZwykly);
}

// Inside a block the name, colour and style still change when ZmienSize refuses the new size.
void TPrintTekst::ZmienFont(const QString& aNazwa, int32_t aSize, int32_t aColor, TFontStyles aStyle)
{
    fFontName = aNazwa;
    fColor = aColor;
    ZmienSize(aSize);
    ZmienStyle(aStyle);
}

// Between PoczatekBloku and KoniecBloku only the first call takes effect, because the column pitch
// set here places all text of the grid. Later calls return with size, CPI and pitch untouched.
void TPrintTekst::ZmienSize(int32_t aSize)
{
    if (fWlaczonoBlokade) {
        if (!fPozwolZmienicSize)
            return;
        fPozwolZmienicSize = false;
    }
    fSize = aSize;
    fCPI = TekstGeometria::CpiDlaRozmiaru(fPrintParamList, aSize);
    fSredniaSzerokoscZnaku = TekstGeometria::Krok(fCPI);
}

void TPrintTekst::ZmienStyle(TFontStyles aStyle) { fStyle = aStyle; }

void TPrintTekst::TextOut(TPrintLength X, TPrintLength Y, TPrintLength, const QString& aText)
{
    const int32_t kolumna = TekstGeometria::Obciete(X, fSredniaSzerokoscZnaku);
    // Rows count from the top of the block, while columns count from X = 0.
    const int32_t wiersz = TekstGeometria::Zaokraglone(Y - fStartY, fWysokoscLinii);
    fSiatkaTekstowa.WstawTekst(kolumna, wiersz, aText, fFontName, fSize, fColor, fStyle);
}

void TPrintTekst::Line(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    // With style 0 the grid adds no markers for the frame characters. The style stays 0
    // afterwards, so a caller must set it again before styled text.
    ZmienStyle(0);
    if (aLeft == aRight) {
        const int32_t linie = TekstGeometria::Zaokraglone(aBottom - aTop, fWysokoscLinii);
        const int32_t kolumna = TekstGeometria::Obciete(aLeft, fSredniaSzerokoscZnaku);
        for (int32_t k = 0; k < linie; ++k) {
            const TPrintLength y = aTop + TPrintLength(k) * fWysokoscLinii;
            const int32_t wiersz = TekstGeometria::Zaokraglone(y - fStartY, fWysokoscLinii);
            // A dash already in the cell wins, which keeps a horizontal edge unbroken where a
            // vertical one meets it.
            if (fSiatkaTekstowa.PodajZnak(kolumna, wiersz) != u'-')
                TextOut(aLeft, y, TPrintLength(), QStringLiteral("|"));
        }
    } else if (aTop == aBottom) {
        const int32_t znaki = TekstGeometria::Obciete(aRight - aLeft, fSredniaSzerokoscZnaku);
        // A width below one character draws nothing. A slanting line matches neither branch and
        // draws nothing either.
        if (znaki > 0)
            TextOut(aLeft, aTop, TPrintLength(), QString(znaki, u'-'));
    }
}

void TPrintTekst::Rectangle(TPrintLength aLeft, TPrintLength aTop, TPrintLength aRight, TPrintLength aBottom)
{
    // The horizontal edges go first so that Line finds their dashes and leaves the corners alone.
    // The bottom edge moves up one line and the right edge one character left to stay inside the
    // rectangle: with a height of five lines, the bottom edge lands on row 4 counted from the top
    // edge.
    Line(aLeft, aTop, aRight, aTop);
    Line(aLeft, aBottom - fWysokoscLinii, aRight, aBottom - fWysokoscLinii);
    Line(aLeft, aTop, aLeft, aBottom);
    Line(aRight - fSredniaSzerokoscZnaku, aTop, aRight - fSredniaSzerokoscZnaku, aBottom);
}

void TPrintTekst::PoczatekBloku(TPrintLength aStartY)
{
    fSiatkaTekstowa.Clear();
    // Makes the first marker of the new block compare against no style instead of the last one of
    // the previous block.
    fJestAktTextProp = false;
    fWlaczonoBlokade = true;
    fPozwolZmienicSize = true;
    fStartY = aStartY;
}

// Only lifts the size lock; the grid stays filled, since the sinks read it after this call.
void TPrintTekst::KoniecBloku() { fWlaczonoBlokade = false; }

void TPrintTekst::BeginDoc() { WczytajKody(); }

void TPrintTekst::SetParams(TPrintParamList* aParamList)
{
    // The pointer is kept and read again when codes and conversion are loaded, so the settings
    // must outlive that use.
    fPrintParamList = aParamList;
    SetLPI(aParamList->LPI());
}

void TPrintTekst::VerticalSpace(TPrintLength aHeight)
{
    // WstawPusteLinie takes the index of the last line, hence one line height less: a height of
    // three lines asks for index 2. Lines already in the grid count towards the height, and a zero
    // height gives a negative index that adds nothing.
    fSiatkaTekstowa.WstawPusteLinie(TekstGeometria::Zaokraglone(aHeight - fWysokoscLinii, fWysokoscLinii));
}

void TPrintTekst::SetLPI(int32_t aLPI)
{
    fLPI = aLPI;
    fWysokoscLinii = TekstGeometria::Krok(aLPI);
}

void TPrintTekst::SetKodyDrukarki(const TKodyPrnTxt& aKody) { fKody = aKody; }

QByteArray TPrintTekst::Bajty(const QString& aTekst) const
{
    static const TPolskieZnaki znaki[] = {TPolskieZnaki::Latin, TPolskieZnaki::Mazovia, TPolskieZnaki::BezPl};
    // fTranslate indexes the table above: 0, 1 and 2 select a conversion, and a higher value such
    // as BezTlumaczenia switches it off.
    const bool tlumacz = fTranslate < std::size(znaki);
    return KodyDruk::Kody(aTekst, tlumacz ? znaki[fTranslate] : TPolskieZnaki::Latin, tlumacz);
}

void TPrintTekst::UstawTlumaczenie() { fTranslate = uint8_t(fPrintParamList->PolishLetters()); }

QString TPrintTekst::KodCPIZKodow() const
{
    // Wide print uses the ordinary pitch code; PodajLinie adds WideOn right after it.
    return KodZTablicy(fKody.CPI, fCPI == TekstGeometria::CpiSzerokiegoDruku ? TekstGeometria::CpiZwykly : fCPI);
}

QString TPrintTekst::KodLPIZKodow() const { return KodZTablicy(fKody.LPI, fLPI); }

void TPrintTekst::WczytajKody()
{
    // Codes set earlier stay as they are when the settings need none.
    if (!fPrintParamList || !fPrintParamList->TxtCodeAreNeeded())
        return;
    auto* zestaw = static_cast<TTxtCodePrinter*>(
        fPrintParamList->TxtListCodePrinter()->GetParam(fPrintParamList->TxtCodePrinter()));
    if (!zestaw)
        throw Exception(QStringLiteral("Nie ma zestawu kodów drukarki nr %1").arg(fPrintParamList->TxtCodePrinter()));
    for (int n = 1; n <= TTxtCodePrinter::MaxCode; ++n) {
        fKody.CPI[size_t(n - 1)] = KodyDruk::Dekoduj(zestaw->CPI(n));
        fKody.LPI[size_t(n - 1)] = KodyDruk::Dekoduj(zestaw->LPI(n));
    }
    fKody.BoldOn = KodyDruk::Dekoduj(zestaw->BoldOn());
    fKody.BoldOff = KodyDruk::Dekoduj(zestaw->BoldOff());
    fKody.ItalicOn = KodyDruk::Dekoduj(zestaw->ItalicOn());
    fKody.ItalicOff = KodyDruk::Dekoduj(zestaw->ItalicOff());
    fKody.WideOn = KodyDruk::Dekoduj(zestaw->WideOn());
    fKody.WideOff = KodyDruk::Dekoduj(zestaw->WideOff());
    fKody.NextPage = KodyDruk::Dekoduj(zestaw->NextPage());
    fKody.Init = KodyDruk::Dekoduj(zestaw->Init());
}

// Drops closing markers that share a column with another marker. Bold "AB" at column 0 followed by
// italic "CD" at column 2 gives bold 0, italic 2, closing 2, closing 4; without the removal, the
// closing marker at 2 would switch italic off before "CD" is copied.
void TPrintTekst::UsunZamknieciaNaStyku(TTextPropertiesList& aZnaczniki)
{
    for (auto i = int32_t(aZnaczniki.size()) - 1; i >= 1; --i) {
        // When both markers of the last pair have been erased, the next i equals the list size, so
        // it is checked before any access.
        if (i >= int32_t(aZnaczniki.size()) || aZnaczniki[size_t(i - 1)].X != aZnaczniki[size_t(i)].X)
            continue;
        if (aZnaczniki[size_t(i)].Wylaczeniowy)
            aZnaczniki.erase(aZnaczniki.begin() + i);
        if (aZnaczniki[size_t(i - 1)].Wylaczeniowy)
            aZnaczniki.erase(aZnaczniki.begin() + i - 1);
    }
}

// Returns only the codes that differ between two styles: bold to bold italic gives ItalicOn alone,
// bold to italic gives BoldOff and ItalicOn. A null aStary means no style so far, and a null aNowy
// ends whatever is on. A closing marker has style 0 and so switches off both.
QString TPrintTekst::KodyStylu(const TTextProperties* aStary, const TTextProperties* aNowy) const
{
    QString kody;
    if (!aStary && !aNowy)
        return kody;
    if (!aNowy) {
        if (TekstPogrubiony(aStary))
            kody += fKody.BoldOff;
        if (TekstPochylony(aStary))
            kody += fKody.ItalicOff;
        return kody;
    }
    if (TekstPogrubiony(aNowy) && !TekstPogrubiony(aStary))
        kody += fKody.BoldOn;
    if (aStary && !TekstPogrubiony(aNowy) && TekstPogrubiony(aStary))
        kody += fKody.BoldOff;
    if (TekstPochylony(aNowy) && !TekstPochylony(aStary))
        kody += fKody.ItalicOn;
    if (aStary && !TekstPochylony(aNowy) && TekstPochylony(aStary))
        kody += fKody.ItalicOff;
    return kody;
}

QString TPrintTekst::PodajLinie(int32_t i)
{
    const QString& znaki = fSiatkaTekstowa.Linia(i);
    TTextPropertiesList& znaczniki = fSiatkaTekstowa.Znaczniki(i);
    UsunZamknieciaNaStyku(znaczniki);
    QString wynik;
    qsizetype poprzedni = 0;
    for (const TTextProperties& znacznik : znaczniki) {
        // Copies the text up to the marker before its codes go in: "abcDEFgh" with bold from 3 to
        // 6 becomes "abc", BoldOn, "DEF", BoldOff, "gh".
        if (znacznik.X > poprzedni) {
            wynik += znaki.mid(poprzedni, znacznik.X - poprzedni);
            poprzedni = znacznik.X;
        }
        wynik += KodyStylu(fJestAktTextProp ? &faktTextProp : nullptr, &znacznik);
        faktTextProp = znacznik;
        fJestAktTextProp = true;
    }
    wynik += znaki.mid(poprzedni);
    const bool szeroki = fCPI == TekstGeometria::CpiSzerokiegoDruku;
    // The pitch codes lead the first line and the last line undoes what is still on; a block of
    // one line gets both, and a block without lines emits no codes.
    if (i == 0)
        wynik = KodCPI() + (szeroki ? fKody.WideOn : QString()) + wynik;
    if (i == fSiatkaTekstowa.Count() - 1)
        wynik += KodyStylu(fJestAktTextProp ? &faktTextProp : nullptr, nullptr) + (szeroki ? fKody.WideOff : QString());
    return wynik;
}
