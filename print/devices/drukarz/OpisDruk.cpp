/*
 * Builds report descriptions as marked-up text. The static Get functions wrap content in an
 * opening code, an optional parameter character, options and a closing code; the Add functions
 * append such items to the open line in LiniaTekst. NastepnaLinia and AddLinia move that line to
 * Linie with the line-end code, so items added last stay outside Linie until one of them runs.
 * Frame rows and headings are composed from the same builders, while the device is needed only for
 * font changes and text measuring.
 */
#include "print/devices/drukarz/OpisDruk.h"

#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/PozycjeOpisu.h"
#include "print/devices/printer/AllPrinters.h"

using namespace KodyOpisu;

// Character 1 is SOH, so a plain 1 would read as the start of a code; it travels as 255 instead.
// That is why 255 itself is refused: 254 is the highest number that stays unambiguous.
QChar KodyOpisu::ZapiszLiczbe(int liczba)
{
    if (liczba < 0 || liczba > 254)
        throw Exception(QStringLiteral("Liczba %1 nie mieści się w opisie wydruku (dozwolone 0..254).").arg(liczba));
    return liczba == 1 ? QChar(255) : QChar(char16_t(liczba));
}

QChar KodyOpisu::ZapiszLiczbeWprost(int liczba)
{
    // Called only for its range check; the result is dropped because here 1 has to stay character
    // 1.
    ZapiszLiczbe(liczba);
    return QChar(char16_t(liczba));
}

namespace {

// A code takes two characters, so 20 characters hold ten option codes and anything after them is
// dropped without an error.
TParamDruk Typ20(const TParamDruk& typ) { return typ.left(20); }

QString Otwarcie(char16_t kod, const TParamDruk& Typ) { return Kod(kod) + Typ20(Typ); }

QString OtwarcieZParametrem(char16_t kod, int W, const TParamDruk& Typ) { return Kod(kod) + ZapiszLiczbe(W) + Typ20(Typ); }

const QString Koniec = Kod(KoniecPozycji);

} // namespace

// The printer is kept as a plain pointer and used by later calls, so it has to outlive the list.
TopisDruk::TopisDruk(TDrukarz* drukarz) : Fdrukarz(drukarz) {}

TAllPrinter& TopisDruk::Urzadzenie() const { return Fdrukarz->Urzadzenie(); }

// The text "ab" without options becomes SOH, Y, a, b, SOH, 0.
QString TopisDruk::GetTekst(const QString& text, const TParamDruk& Typ) { return Otwarcie(Tekst, Typ) + text + Koniec; }

QString TopisDruk::GetPoz(const QString& text, int W, const TParamDruk& Typ)
{
    return OtwarcieZParametrem(Pole, W, Typ) + text + Koniec;
}

QString TopisDruk::GetPozWTab(const QString& text, int W, const TParamDruk& Typ)
{
    return OtwarcieZParametrem(PoleWTab, W, Typ) + text + Koniec;
}

QString TopisDruk::GetPozTab(const QString& text, const TParamDruk& Typ) { return Otwarcie(Ramka, Typ) + text + Koniec; }

QString TopisDruk::GetPOZZTab(const QString& text, const QString& ramka, const TParamDruk& Typ, int W)
{
    // The cell and its frame stand between the column-on and column-off codes so that they stay in
    // the same page column. Both codes travel inside text items of their own.
    return GetTekst(Kod(KolumnaOn), QString()) + GetPozWTab(text, W, Typ) + GetPozTab(ramka, QString())
           + GetTekst(Kod(KolumnaOff), QString());
}

QString TopisDruk::GetProc(const QString& text, int W, const TParamDruk& Typ)
{
    return OtwarcieZParametrem(Proc, W, Typ) + text + Koniec;
}

QString TopisDruk::GetProcTab(int W, const QString& text, const TParamDruk& Typ)
{
    return OtwarcieZParametrem(ProcTab, W, Typ) + text + u'J' + Koniec;
}

// A spacing is a field without text or options: only its width counts.
QString TopisDruk::GetOdstep(int n) { return Kod(Pole) + ZapiszLiczbeWprost(n) + Koniec; }

QString TopisDruk::GetOdstepWtab(int n) { return Kod(PoleWTab) + ZapiszLiczbeWprost(n) + Koniec; }

QString TopisDruk::GetBMP(int n, const TParamDruk& Typ)
{
    if (n < 1 || n > TDrukarz::MaxBitmap)
        throw Exception(QStringLiteral("Numer bitmapy %1 jest spoza zakresu 1..%2.").arg(n).arg(TDrukarz::MaxBitmap));
    // The shift by 2 turns bitmap 1 into character 3, so the parameter can never equal SOH.
    // Reading it back means subtracting 2, not calling CzytajLiczbe.
    return Kod(Bitmapa) + QChar(char16_t(n + 2)) + Typ20(Typ) + Koniec;
}

QString TopisDruk::GetZdarzenieNorm(const QString& nazwa)
{
    // The event name has its own end code inside the text item, so the end of the name and the end
    // of the item remain separate marks.
    return Kod(Tekst) + Kod(ZdarzenieNorm) + nazwa + Kod(KoniecNazwy) + Koniec;
}

// Event widths go as they are: the parameter is read by its place, and its text comes only later.
QString TopisDruk::GetZdarzeniePoz(const QString& nazwa, int n, const TParamDruk& Typ)
{
    return Kod(Pole) + ZapiszLiczbeWprost(n) + Typ20(Typ) + Kod(ZdarzeniePoz) + nazwa + Kod(KoniecNazwy) + Koniec;
}

QString TopisDruk::GetZdarzeniePozWtab(const QString& nazwa, int n)
{
    return Kod(PoleWTab) + ZapiszLiczbeWprost(n) + Kod(ZdarzeniePoz) + nazwa + Kod(KoniecNazwy) + Koniec;
}

QString TopisDruk::GetZdarzenieInfo(const QString& nazwa) { return Kod(ZdarzenieInfo) + nazwa + Koniec; }
QString TopisDruk::GetPrintObject(int n) { return Kod(ObiektWydruku) + QString::number(n) + Koniec; }

void TopisDruk::AddTekst(const QString& text, const TParamDruk& Typ) { Dopisz(GetTekst(text, Typ)); }

void TopisDruk::AddLinia(const QString& text, const TParamDruk& Typ)
{
    // An open line is closed first and keeps its own entry, so one call adds two entries when
    // something was open and one otherwise.
    if (!LiniaTekst.isEmpty())
        Linie << LiniaTekst + KodyOpisu::Kod(KoniecLinii);
    Linie << GetTekst(text, Typ) + KodyOpisu::Kod(KoniecLinii);
    LiniaTekst.clear();
}

void TopisDruk::NastepnaLinia()
{
    // With nothing open, a single space becomes the content, so a blank line still carries a text
    // item.
    if (LiniaTekst.isEmpty())
        LiniaTekst = GetTekst(QStringLiteral(" "), QString());
    Linie << LiniaTekst + KodyOpisu::Kod(KoniecLinii);
    LiniaTekst.clear();
}

void TopisDruk::AddTekstLamGdyZnacznik(const QString& text, QChar znacznik, const TParamDruk& Typ)
{
    // Each piece closes a line, the last one included: "a\rb" split at "\r" gives two lines, and
    // "a\r" also gives two, the second with an empty text. The first piece joins whatever is
    // already open.
    for (QString czesc : text.split(znacznik)) {
        // Splitting "\r\n" at "\r" leaves the "\n" at the start of the next piece; one such
        // character is removed.
        if (czesc.startsWith(u'\n'))
            czesc.remove(0, 1);
        AddTekst(czesc, Typ);
        NastepnaLinia();
    }
}

void TopisDruk::AddPoz(const QString& text, int W, const TParamDruk& Typ) { Dopisz(GetPoz(text, W, Typ)); }
void TopisDruk::AddPozWTab(const QString& text, int W, const TParamDruk& Typ) { Dopisz(GetPozWTab(text, W, Typ)); }
void TopisDruk::AddPozTab(const QString& text, const TParamDruk& Typ) { Dopisz(GetPozTab(text, Typ)); }
void TopisDruk::AddPOZZTab(const QString& text, const QString& ramka, const TParamDruk& Typ, int W)
{
    Dopisz(GetPOZZTab(text, ramka, Typ, W));
}
void TopisDruk::AddProc(const QString& text, int W, const TParamDruk& Typ) { Dopisz(GetProc(text, W, Typ)); }
void TopisDruk::AddProcTab(int W, const QString& text, const TParamDruk& Typ) { Dopisz(GetProcTab(W, text, Typ)); }
void TopisDruk::Odstep(int n) { Dopisz(GetOdstep(n)); }
void TopisDruk::OdstepWtab(int n) { Dopisz(GetOdstepWtab(n)); }
void TopisDruk::AddBMP(int n, const TParamDruk& Typ) { Dopisz(GetBMP(n, Typ)); }
void TopisDruk::AddZdarzenieNorm(const QString& nazwa) { Dopisz(GetZdarzenieNorm(nazwa)); }
void TopisDruk::AddZdarzeniePoz(const QString& nazwa, int n, const TParamDruk& Typ) { Dopisz(GetZdarzeniePoz(nazwa, n, Typ)); }
void TopisDruk::AddZdarzeniePozWtab(const QString& nazwa, int n) { Dopisz(GetZdarzeniePozWtab(nazwa, n)); }
void TopisDruk::AddZdarzenieInfo(const QString& nazwa) { Dopisz(GetZdarzenieInfo(nazwa)); }

void TopisDruk::AddPrintObject(TPrintObject* aObiekt)
{
    if (!LiniaTekst.isEmpty())
        NastepnaLinia();
    // The markup carries only the number returned by the printer, so the line has meaning only
    // together with that printer's list of objects.
    Dopisz(GetPrintObject(Fdrukarz->DodajObiektWydruku(aObiekt)));
    NastepnaLinia();
}

void TopisDruk::ZmienFont(const QString& nazwa, int size, int32_t kolor)
{
    // On an empty list the device font changes at once too, so text measured while the description
    // is being built uses it. Later changes exist only as markup.
    if (JestPusty())
        Urzadzenie().ZmienFont(nazwa, uint8_t(size), kolor);
    Dopisz(KodyOpisu::Kod(Czcionka) + ZapiszLiczbe(size) + QString::number(kolor) + nazwa + Koniec);
}

// A state code is wrapped in a text item without options, so it keeps its place among the
// neighbouring items of the line.
void TopisDruk::DodajKod(char16_t kod) { AddTekst(KodyOpisu::Kod(kod), QString()); }
void TopisDruk::Zag1() { DodajKod(KodyOpisu::Zag1); }
void TopisDruk::Zag2() { DodajKod(KodyOpisu::Zag2); }
void TopisDruk::Zag3() { DodajKod(KodyOpisu::Zag3); }
void TopisDruk::Zag4() { DodajKod(KodyOpisu::Zag4); }
void TopisDruk::Zag5() { DodajKod(KodyOpisu::Zag5); }
void TopisDruk::WysokiOn() { DodajKod(KodyOpisu::WysokiOn); }
void TopisDruk::WysokiOff() { DodajKod(KodyOpisu::WysokiOff); }
void TopisDruk::WytluscOn() { DodajKod(KodyOpisu::WytluscOn); }
void TopisDruk::WytluscOff() { DodajKod(KodyOpisu::WytluscOff); }
void TopisDruk::PodkreslOn() { DodajKod(KodyOpisu::PodkreslOn); }
void TopisDruk::PodkreslOff() { DodajKod(KodyOpisu::PodkreslOff); }
void TopisDruk::PochylOn() { DodajKod(KodyOpisu::PochylOn); }
void TopisDruk::PochylOff() { DodajKod(KodyOpisu::PochylOff); }
void TopisDruk::NieLamacNaStrOn() { DodajKod(BlokOn); }
void TopisDruk::NieLamacNaStrOff() { DodajKod(BlokOff); }
void TopisDruk::NieLamacNaKolOn() { DodajKod(KolumnaOn); }
void TopisDruk::NieLamacNaKolOff() { DodajKod(KolumnaOff); }

// The field, 30 wide, holds a code instead of a number, because no page is known while the
// description is being built.
void TopisDruk::DodajNrStrony(const TParamDruk& Typ) { AddPoz(KodyOpisu::Kod(EtykietaStrony) + u' ', 30, Typ); }

QString TopisDruk::GetFontNameFromDrukarzUstaw() const { return Fdrukarz->Ustaw.FontName; }

void TopisDruk::WytnijTekstDoDl(QString& Tekst, int Dl) const
{
    QString t = Tekst;
    const qsizetype cr = t.indexOf(u'\r');
    // Only the part before the first carriage return counts; line feeds left in it become spaces
    // and so act as word breaks.
    if (cr >= 0)
        t.truncate(cr);
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    // A single word is returned whole, however wide it is.
    if (!t.contains(u' ')) {
        Tekst = t;
        return;
    }
    TAllPrinter& d = Urzadzenie();
    // The limit is Dl times the table character width of the device's current font, so the same
    // text may be cut differently after a font change.
    const TPrintLength limit = TPrintLength(Dl) * d.Czcionka.SzerZnTab;
    auto szerokosc = [&d](const QString& s) {
        TPrintLength sz, w, b;
        d.ParamTekstu(s, sz, w, b);
        return sz;
    };
    QStringList slowa = t.split(u' ');
    QString wynik = slowa.takeFirst();
    while (!slowa.isEmpty() && szerokosc(wynik) < limit) {
        const QString nastepne = u' ' + slowa.first();
        // The candidate is measured with a trailing space and must stay below the limit. With
        // equal cells and Dl 10, "Ala ma kota" gives "Ala ma": "Ala ma " takes 7, but "Ala ma kota
        // " would take 12. The first word is kept in any case.
        if (szerokosc(wynik + nastepne + u' ') >= limit)
            break;
        wynik += nastepne;
        slowa.removeFirst();
    }
    Tekst = wynik;
}

namespace {

// A frame element: a column width (above 120 taken as 10), or -1 for "P" and -2 for "K".
int Element(const QString& e)
{
    if (e == u"P")
        return -1;
    if (e == u"K")
        return -2;
    // Text that is not a number gives 0, a column without width. A width of 120 stays, while 121
    // becomes 10.
    const int w = e.toInt();
    return w > 120 ? 10 : w;
}

QChar ZnakDodatkowy(const QString& znaki, int i)
{
    // A space stands for no character, which lets the caller give only the right one, as in " X".
    return i < znaki.size() && znaki[i] != u' ' ? znaki[i] : QChar();
}

} // namespace

// Shared by the three rule rows, which differ only in their letters. Widths 3 and 2 with A, B, C
// give the items "AJJJB" and "JJC": one J per unit of width, with the junction attached to the
// column on its left. The row stays on the open line, so the caller has to close it.
void TopisDruk::RamkaWiersza(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki, QChar lewa,
                             QChar srodek, QChar prawa)
{
    if (odstep > 0)
        Odstep(odstep);
    const bool bezLewej = Typ.contains(u"-L");
    const bool bezPrawej = Typ.contains(u"-P");
    const QChar zLewej = ZnakDodatkowy(znaki, 0);
    const QChar zPrawej = ZnakDodatkowy(znaki, 1);
    // With "-L" the left edge is left out, and the first extra character, if given, takes its
    // place as an item of its own.
    if (bezLewej && !zLewej.isNull())
        AddPozTab(zLewej, QString());
    for (int i = 0; i < elementy.size(); ++i) {
        const int e = Element(elementy[i]);
        if (e == -1) {
            NieLamacNaKolOn();
            continue;
        }
        if (e == -2) {
            NieLamacNaKolOff();
            continue;
        }
        QString ramka;
        if (i == 0 && !bezLewej)
            ramka += lewa;
        ramka += QString(e, u'J');
        if (i + 1 < elementy.size())
            ramka += srodek;
        else if (!bezPrawej)
            ramka += prawa;
        else if (!zPrawej.isNull())
            ramka += zPrawej;
        AddPozTab(ramka, QString());
    }
}

void TopisDruk::S_GoraTabelki(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki)
{
    RamkaWiersza(odstep, elementy, Typ, znaki, u'A', u'B', u'C');
}

void TopisDruk::S_Srodek(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki)
{
    // K here is the junction letter of a middle rule and has nothing to do with the "K" element
    // that switches column keeping off.
    RamkaWiersza(odstep, elementy, Typ, znaki, u'D', u'K', u'E');
}

void TopisDruk::S_DolTabelki(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki)
{
    RamkaWiersza(odstep, elementy, Typ, znaki, u'F', u'G', u'H');
}

void TopisDruk::S_SrodekTekst(int odstep, const QStringList& elementy, const TParamDruk& Typ, const QString& znaki,
                              const QStringList& teksty)
{
    if (odstep > 0)
        Odstep(odstep);
    const bool bezLewej = Typ.contains(u"-L");
    const bool bezPrawej = Typ.contains(u"-P");
    const QChar zLewej = ZnakDodatkowy(znaki, 0);
    const QChar zPrawej = ZnakDodatkowy(znaki, 1);
    // Cells are right-aligned when the options ask for it and centred otherwise; of the remaining
    // options only the asterisks code is passed on.
    TParamDruk typCeli = MaKod(Typ, QChar(DoPrawej)) ? KodyOpisu::Kod(DoPrawej) : KodyOpisu::Kod(DoSrodka);
    if (MaKod(Typ, QChar(Gwiazdki)))
        typCeli += KodyOpisu::Kod(Gwiazdki);
    int ileKolumn = 0;
    for (const QString& e : elementy)
        if (Element(e) >= 0)
            ++ileKolumn;
    // Cells are limited by the shorter of columns and texts: three columns with two texts give two
    // cells, and surplus texts are ignored.
    const int ostatnia = std::min<int>(ileKolumn, int(teksty.size()));
    if (bezLewej) {
        if (!zLewej.isNull())
            AddPozTab(zLewej, QString());
    } else {
        AddPozTab(QStringLiteral("I"), QString());
    }
    bool wBloku = false;
    int nr = 0;
    for (const QString& e : elementy) {
        const int w = Element(e);
        if (w == -1) {
            NieLamacNaKolOn();
            wBloku = true;
            continue;
        }
        if (w == -2) {
            NieLamacNaKolOff();
            wBloku = false;
            continue;
        }
        if (nr >= ostatnia)
            break;
        const QString tekst = teksty[nr++];
        // nr has already moved on, so nr below ostatnia means another cell follows. Two cells with
        // "-P" and no extra character get "I" after the first and nothing after the second.
        const QString separator = nr < ostatnia || !bezPrawej ? QStringLiteral("I") : (zPrawej.isNull() ? QString() : QString(zPrawej));
        if (separator.isEmpty()) {
            AddPoz(tekst, w, typCeli);
        } else if (wBloku) {
            // Between "P" and "K" the keep-together codes are already in place, so the field and
            // its frame go in separately; AddPOZZTab would put its own on and off codes inside the
            // block.
            AddPoz(tekst, w, typCeli);
            AddPozTab(separator, QString());
        } else {
            AddPOZZTab(tekst, separator, typCeli, w);
        }
    }
}

void TopisDruk::MakeNagl(const QString& ciagNagl, int NoLines)
{
    struct TKol {
        QStringList Linie;
        int Szer;
    };
    QList<TKol> kolumny;
    for (const QString& k : ciagNagl.split(u';', Qt::SkipEmptyParts)) {
        // The last colon separates the width, so a caption may contain colons itself. Entries
        // without a colon or a positive width are skipped, and if none remain, nothing is written.
        const qsizetype dwukropek = k.lastIndexOf(u':');
        if (dwukropek < 0)
            continue;
        bool ok = false;
        const int szer = k.mid(dwukropek + 1).trimmed().toInt(&ok);
        if (!ok || szer <= 0)
            continue;
        // "Nazwa^towaru:20" becomes a column 20 wide with two caption lines.
        kolumny.append({k.left(dwukropek).split(u'^'), szer});
    }
    if (kolumny.isEmpty())
        return;
    auto wiersz = [&](QChar lewa, QChar srodek, QChar prawa) {
        // Closing comes first, so a heading begun with nothing open is preceded by a blank line,
        // and the bottom rule is left open for the caller to close.
        NastepnaLinia();
        for (int i = 0; i < kolumny.size(); ++i) {
            if (i == 0)
                AddPozTab(lewa, QString());
            AddPozTab(QString(kolumny[i].Szer, u'J') + (i + 1 == kolumny.size() ? prawa : srodek), QString());
        }
    };
    wiersz(u'A', u'B', u'C');
    // NoLines fixes the height: shorter captions are filled with empty cells, and caption lines
    // beyond it are not printed.
    for (int l = 0; l < NoLines; ++l) {
        NastepnaLinia();
        for (int i = 0; i < kolumny.size(); ++i) {
            if (i == 0)
                AddPozTab(QStringLiteral("I"), QString());
            QString tekst = l < kolumny[i].Linie.size() ? kolumny[i].Linie[l] : QString();
            TParamDruk typ = KodyOpisu::Kod(DoSrodka);
            const qsizetype kreska = tekst.indexOf(u'|');
            // A bar followed by c, l or p sets centre, left or right for this caption line and is
            // removed: "Cena|p" prints "Cena" on the right. Only the first bar is examined, and
            // with any other letter after it the text stays unchanged and centred.
            if (kreska >= 0 && kreska + 1 < tekst.size()) {
                const QChar a = tekst[kreska + 1];
                if (a == u'c' || a == u'l' || a == u'p') {
                    typ = a == u'c' ? KodyOpisu::Kod(DoSrodka) : a == u'l' ? KodyOpisu::Kod(DoLewej) : KodyOpisu::Kod(DoPrawej);
                    tekst.remove(kreska, 2);
                }
            }
            AddPOZZTab(tekst, QStringLiteral("I"), typ, kolumny[i].Szer);
        }
    }
    wiersz(u'D', u'K', u'E');
}
