/*
 * Translates between the codes in description text and the state of a printer device. In one
 * direction, codes are read from left to right and turned into device calls or into the alignment
 * field of AktKody. In the other, the current state is written out as a text item that can be
 * applied again later. The scoped saver covers code that changes the state only for a while.
 */
#include "print/devices/drukarz/StanDrukarki.h"

#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/PozycjeOpisu.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/WyjsciaDrukarki.h"

using namespace KodyOpisu;

void StanDrukarki::ZastosujKod(TAllPrinter& d, QChar kod)
{
    switch (kod.unicode()) {
    case Zag1: d.Z1On(); break;
    case Zag2: d.Z2On(); break;
    case Zag3: d.Z3On(); break;
    case Zag4: d.Z4On(); break;
    case Zag5: d.Z5On(); break;
    case KodyOpisu::WysokiOn: d.WysokiOn(); break;
    case KodyOpisu::WysokiOff: d.WysokiOff(); break;
    case KodyOpisu::WytluscOn: d.WytluscOn(); break;
    case KodyOpisu::WytluscOff: d.WytluscOff(); break;
    case KodyOpisu::PodkreslOn: d.PodkreslOn(); break;
    case KodyOpisu::PodkreslOff: d.PodkreslOff(); break;
    case KodyOpisu::PochylOn: d.PochylOn(); break;
    case KodyOpisu::PochylOff: d.PochylOff(); break;
    case KodyOpisu::KodyTextOn: d.KodyTextOn(); break;
    case KodyOpisu::KodyTextOff: d.KodyTextOff(); break;
    case AlignGora: d.AktKody.AlignWLinii = 1; break;
    case AlignSrodek: d.AktKody.AlignWLinii = 2; break;
    case AlignDol: d.AktKody.AlignWLinii = 3; break;
    case AlignBaza: d.AktKody.AlignWLinii = 4; break;
    default: break;
    }
}

void StanDrukarki::ZastosujKody(TAllPrinter& d, const QString& tekst)
{
    for (qsizetype i = 0; i + 1 < tekst.size(); ++i)
        if (tekst[i] == SOH)
            ZastosujKod(d, tekst[++i]);
}

// Pending text is handed over before a code is applied, so aTekst runs with the state that was in
// force for that text. The string it receives is a buffer cleared right afterwards, so a callback
// must copy what it wants to keep. A lone SOH at the very end counts as text.
void StanDrukarki::PoKodach(TAllPrinter& d, const QString& tresc, const std::function<void(const QString&)>& aTekst)
{
    QString tekst;
    const auto oddaj = [&] {
        if (!tekst.isEmpty())
            aTekst(tekst);
        tekst.clear();
    };
    for (qsizetype i = 0; i < tresc.size(); ++i) {
        if (tresc[i] == SOH && i + 1 < tresc.size()) {
            oddaj();
            ZastosujKod(d, tresc[++i]);
            continue;
        }
        tekst += tresc[i];
    }
    oddaj();
}

// The leading digits are the colour and the rest is the name: "255Arial" gives colour 255 and
// "Arial". Without digits the colour is 0. A name that itself starts with a digit would lose it to
// the colour.
void StanDrukarki::ZastosujCzcionke(TAllPrinter& d, const TPozycjaOpisu& pozycja)
{
    const QString tresc = pozycja.Tresc();
    qsizetype i = 0;
    while (i < tresc.size() && tresc[i].isDigit())
        ++i;
    d.ZmienFont(tresc.mid(i), uint8_t(pozycja.Parametr()), tresc.left(i).toInt());
}

// Off codes are written as well as on codes, so that applying the item also clears what was
// switched on in the meantime. A density outside 1 to 5, or an alignment outside 1 to 4, adds no
// code and so leaves that setting alone on replay.
QString StanDrukarki::KodyStanu(const TAllPrinter& d)
{
    static constexpr char16_t gestosci[] = {Zag1, Zag2, Zag3, Zag4, Zag5};
    static constexpr char16_t wyrownania[] = {AlignGora, AlignSrodek, AlignDol, AlignBaza};
    const TParamPoz& k = d.AktKody;
    QString kody;
    if (k.zag >= 1 && k.zag <= 5)
        kody += Kod(gestosci[k.zag - 1]);
    kody += Kod(k.wys ? KodyOpisu::WysokiOn : KodyOpisu::WysokiOff);
    kody += Kod(k.wytl ? KodyOpisu::WytluscOn : KodyOpisu::WytluscOff);
    kody += Kod(k.Pochyl ? KodyOpisu::PochylOn : KodyOpisu::PochylOff);
    kody += Kod(k.podkr ? KodyOpisu::PodkreslOn : KodyOpisu::PodkreslOff);
    if (k.AlignWLinii >= 1 && k.AlignWLinii <= 4)
        kody += Kod(wyrownania[k.AlignWLinii - 1]);
    return Kod(Tekst) + kody + Kod(KoniecPozycji);
}

bool StanDrukarki::Tekstowy(const TAllPrinter& d) { return d.Wyjscie().Tekstowe(); }

bool StanDrukarki::Graficzny(const TAllPrinter& d) { return d.Wyjscie().MaFontKanwy(); }

StanDrukarki::TZapisStanu::TZapisStanu(TAllPrinter& d) : FD(d), FAktKody(d.AktKody), FCzcionka(d.Czcionka) {}

// The fields are assigned back directly, without the device's On and Off methods. The device is
// held by reference and must outlive this object.
StanDrukarki::TZapisStanu::~TZapisStanu()
{
    FD.AktKody = FAktKody;
    FD.Czcionka = FCzcionka;
}
