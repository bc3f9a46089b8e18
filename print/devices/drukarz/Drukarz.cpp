/*
 * Turns a report, described in eleven section lists, into pages and sends them to a printer, a
 * file, mail or the preview window. A paged run applies the settings to the device, completes the
 * description, splits it into columns and pages, and then builds each page in DrukujStrone.
 * Printing from the preview reuses the pages already split and changes only the output kind and
 * its canvases. The device and the description are shared by these steps, so runs end through
 * scope guards that reset them in a fixed order.
 */
#include "print/devices/drukarz/Drukarz.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/system/NazProg.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"
#include "print/devices/drukarz/KodyOpisu.h"
#include "print/devices/drukarz/KonfigDrukarza.h"
#include "print/devices/drukarz/StanDrukarki.h"
#include "print/devices/drukarz/UstawieniaDrukarza.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/CanvasyWydruku.h"
#include "print/devices/printer/CupsPrinters.h"
#include "print/devices/printer/PrinterPort.h"
#include "print/devices/printer/WyjsciaDrukarki.h"
#include "print/engine/KatalogWydrukow.h"
#include "print/engine/objects/PrintObject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QRegularExpression>

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

using namespace KodyOpisu;

namespace {

// The steps of a run's end, each run also after an earlier one failed: a printer left half reset would build the
// next run's description on top of this one's. The first failure is raised after the last step.
void KazdyKrok(std::initializer_list<std::function<void()>> kroki)
{
    std::exception_ptr blad;
    for (const std::function<void()>& krok : kroki) {
        try {
            krok();
        } catch (...) {
            if (!blad)
                blad = std::current_exception();
        }
    }
    if (blad)
        std::rethrow_exception(blad);
}

} // namespace

TDrukJestPrawo* DrukJestPrawo = nullptr;
TOknoUstawienDrukarzaHook OknoUstawienDrukarzaHook;
TOknoPodpisuPDFHook OknoPodpisuPDFHook;

QString NazwaProducenta()
{
    if (zg_NazProg && zg_NazProg->JestDysData())
        return zg_NazProg->DaneDystrybutora(DANEDYSTRYB_NAZWA_PROGRAMU);
    return QStringLiteral("Varnholt");
}

TDrukarz::TDrukarz(TAllPrinter* urzadzenie, int aNrUstawien) : TDrukarz(urzadzenie, aNrUstawien, TTworzenie()) {}

// A null device means the one AllPrinter() returns. The supplied saver has to be in place before
// OdczytajUstawienia, which loads through it and makes a default saver only when there is none.
// WyczyscDefinicje comes last, so it also resets its flags in Ustaw after loading.
TDrukarz::TDrukarz(TAllPrinter* urzadzenie, int aNrUstawien, const TTworzenie& tworzenie)
    : NrUstawien(aNrUstawien), FUrzadzenie(urzadzenie ? urzadzenie : &AllPrinter())
{
    WydrukDefiniowany = tworzenie.Definiowany;
    if (tworzenie.PropSaverClass) {
        FPropSaver = tworzenie.PropSaverClass(*this);
        if (FPropSaver) {
            FPropSaver->SetKind(TpropSaver::KindDruk);
            FPropSaver->SavedWindow = tworzenie.AOwner;
            FPropSaver->SetDirectory(KatalogUstawien);
            fWlasnyPropSaver = true;
        }
    }
    Poz.jestPetla = true;
    OdczytajUstawienia();
    WyczyscDefinicje();
}

std::unique_ptr<TDrukarz> TDrukarz::mCreateDefiniowany(int aNrUstawien, TAllPrinter* urzadzenie)
{
    TTworzenie t;
    t.Definiowany = true;
    return std::make_unique<TDrukarz>(urzadzenie, aNrUstawien, t);
}

std::unique_ptr<TDrukarz> TDrukarz::mCreatePropSaver(QObject* AOwner, int aNrUstawien, const TKlasaPropSavera& PropSaverClass,
                                                     TAllPrinter* urzadzenie)
{
    TTworzenie t;
    t.PropSaverClass = PropSaverClass;
    t.AOwner = AOwner;
    return std::make_unique<TDrukarz>(urzadzenie, aNrUstawien, t);
}

void TDrukarz::OdczytajUstawienia()
{
    FUrzadzenie->SetRodzajDrukowania(rdGraficzny);
    Ustaw.PrzywrocDomyslne();
    // The printer types' codes live in the shared folder that "baza.set" names; a program without it
    // (the report server) keeps the device's codes.
    if (QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("baza.set"))))
        FUrzadzenie->SetAktDruk(QStringLiteral("EPSON"));
    // Must follow the defaults: the loaded values overwrite them, and with no settings folder the
    // defaults stay.
    WczytajZapisane();
    // A Zag of 255 becomes 0, and an unset page choice (-1) then becomes 0 as well, the 280 x
    // 203.2 mm page of UstawDrukarke. With another Zag, -1 becomes 2, the first user-defined size.
    // A page choice other than -1 is kept.
    if (Ustaw.Zag == 255) {
        Ustaw.Zag = 0;
        if (Ustaw.NrUstawienStrTxt == -1)
            Ustaw.NrUstawienStrTxt = 0;
    } else if (Ustaw.NrUstawienStrTxt == -1) {
        Ustaw.NrUstawienStrTxt = 2;
    }
    NazwaPlikuJestUnikalna = false;
}

void TDrukarz::WczytajZapisane()
{
    const QString katalog = KatalogUstawien;
    if (katalog.isEmpty())
        return;
    const int32_t stanowisko = IdStanowiska();
    if (!FPropSaver)
        FPropSaver = std::make_unique<TWydrPropSaver>(this, WydrukDefiniowany ? TpropSaver::KindWydrukDef : TpropSaver::KindDruk);
    if (!FPropSaverStan) {
        FPropSaverStan = std::make_unique<TStanPropSaver>(this, WydrukDefiniowany ? TpropSaver::KindWydrukDefStan : TpropSaver::KindDrukStan);
        FPropSaverWspolne = std::make_unique<TPropSaverWspolne>(this, WydrukDefiniowany ? TpropSaver::KindWydrukDefStan : TpropSaver::KindDrukStan);
    }
    for (TpropSaver* s : std::initializer_list<TpropSaver*>{FPropSaver.get(), FPropSaverStan.get(), FPropSaverWspolne.get()})
        s->SetDirectory(katalog);
    // The common settings use one fixed window number, so the reports of a station share them; the
    // other two savers use NrUstawien.
    FPropSaverWspolne->SetWindowID(10);
    FPropSaverWspolne->SetUserId(stanowisko);
    // The PDF settings are read once per workstation.
    if (!FPodpiszPDFUstawieniaPropSaver || FPodpiszPDFUstawieniaPropSaver->UserId() != stanowisko) {
        if (!FPodpiszPDFUstawieniaPropSaver) {
            FPodpiszPDFUstawieniaPropSaver = std::make_unique<TPodpiszPDFUstawieniaPropSaver>(this);
            FPodpiszPDFUstawieniaPropSaver->SetCacheBypass(true);
        }
        FPodpiszPDFUstawieniaPropSaver->SetWindowID(62390);
        FPodpiszPDFUstawieniaPropSaver->SetUserId(stanowisko);
        FPodpiszPDFUstawieniaPropSaver->SetDirectory(katalog);
        FPodpiszPDFUstawieniaPropSaver->LoadFromFile(QStringLiteral("ustawień podpisu PDF"));
    }
    FPropSaver->SetWindowID(NrUstawien);
    // Print settings are shared under user 1 unless the program keeps them per station; the state
    // saver is per station in both cases.
    FPropSaver->SetUserId(UstawieniaStanowiskowe() ? stanowisko : 1);
    FPropSaverStan->SetWindowID(NrUstawien);
    FPropSaverStan->SetUserId(stanowisko);
    for (TpropSaver* s : std::initializer_list<TpropSaver*>{FPropSaver.get(), FPropSaverStan.get(), FPropSaverWspolne.get()}) {
        s->setObjectName(Global::NextUniqueName());
        s->LoadFromFile(QStringLiteral("ustawień wydruku"));
    }
}

void TDrukarz::PrzygotujWydruk()
{
    FUrzadzenie->Title = Tytul();
    FUrzadzenie->Skala = TPrintLength(1);
    FiloscKolumn = 1;
    InfOHash = false;
}

QString TDrukarz::KatalogWynikowy(const QString& katalog)
{
    static const QRegularExpression dysk(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (!dysk.match(katalog).hasMatch())
        return Global::PathFromStored(katalog);
    if (QDir::cleanPath(QString(katalog).replace(u'\\', u'/')).compare(QStringLiteral("C:/Temp/Wydruki"), Qt::CaseInsensitive) == 0)
        return KatalogWydrukow::Domyslny();
    throw Exception(QStringLiteral("Katalog \"%1\" leży na dysku systemu Windows, którego tu nie ma.").arg(katalog));
}

void TDrukarz::UstawDrukarke()
{
    TAllPrinter& d = *FUrzadzenie;
    d.FontStandart = d.KolorStandart = d.RozmiarStandart = true;
    // A user page size below 50 mm means none was set.
    auto mm = [](int32_t wartosc, int32_t domyslna) { return TPrintLength(wartosc < 50 ? domyslna : wartosc); };
    switch (Ustaw.NrUstawienStrTxt) {
    case 0: d.WysTekst = TPrintLength(280); d.SzerTekst = TPrintLength::FromDecimalText(QStringLiteral("203.2")); break;
    case 1: d.WysTekst = TPrintLength(280); d.SzerTekst = TPrintLength(381); break;
    case 2: d.WysTekst = mm(Ustaw.WysokoscTekst1, 280); d.SzerTekst = mm(Ustaw.SzerokoscTekst1, 200); break;
    case 3: d.WysTekst = mm(Ustaw.WysokoscTekst2, 280); d.SzerTekst = mm(Ustaw.SzerokoscTekst2, 200); break;
    case 4: d.WysTekst = mm(Ustaw.WysokoscTekst3, 280); d.SzerTekst = mm(Ustaw.SzerokoscTekst3, 200); break;
    // A continuous page has no height of its own: it starts at 1000 mm, and PodzielNaStrony later
    // sets the paper height from the content.
    case 5: d.WysTekst = TPrintLength(1000); d.SzerTekst = mm(Ustaw.SzerokoscTekstCiagly, 200); break;
    default: break;
    }
    d.ZnakTabStaly = !Ustaw.TableSizeStandart;
    d.PodstawaZnakuStalegoTabelki = TPrintLength::FromDecimalText(QStringLiteral("2.54"));
    d.ZmienFontPodstawowy(Ustaw.FontName, Ustaw.FontSize, 0);
    d.PolskieZnaki = TPolskieZnaki(std::min<uint8_t>(Ustaw.TypLit, 2));
    d.SetOrientation(Ustaw.OrientPion ? poPortrait : poLandscape);
    FRodzajTabelki = Ustaw.RodzTabTekst;
    if (d.Wyjscie().WymagaKatalogu() && Ustaw.KatalogPlikow.isEmpty()) {
        Inf(QStringLiteral("Nie podałeś katalogu do którego zapisać plik wynikowy."), 100);
        Abort();
    }
    d.KatalogPlikow = KatalogWynikowy(Ustaw.KatalogPlikow);
    d.UsunZalacznikiZDysku = Ustaw.UsunZalacznikiZDysku;
    d.OsadzanieCzcionek = Ustaw.OsadzanieCzcionek;
    d.ZnakArkusza = Ustaw.ZnakArkusz;
    d.RozszerzenieArkusza = Ustaw.RozszerzenieArkusza;
    d.PapierAutomatyczny = Ustaw.PapCiagly;
    d.ZagStandart = Ustaw.Zag == 0;
    d.DrukLpi8 = Ustaw.lpi8;
    // Negative margins become 0 first, since the unsigned cast would turn -1 into 65535.
    d.Papier.MarginesLewyMM = uint16_t(std::max(Ustaw.MarLew, 0));
    d.Papier.MarginesGornyMM = uint16_t(std::max(Ustaw.MarGor, 0));
    d.Papier.MarginesPrawyMM = uint16_t(std::max(Ustaw.MarPraw, 0));
    d.Papier.MarginesDolnyMM = uint16_t(std::max(Ustaw.MarDol, 0));
    d.onEmail = [this](QString& adres, QString& nazwa, QString& temat) {
        temat = Tytul();
        if (onEmail)
            onEmail(adres, nazwa, temat);
    };
    d.onNazwaPliku = onNazwaPliku;
    d.NazwaPlikuJestUnikalna = NazwaPlikuJestUnikalna;
    d.PodpiszDokPDF = Ustaw.PodpiszDokPDF;
    d.PodpisPDFAutor = Ustaw.PodpisAutor;
    d.PodpisPDFPowod = Ustaw.PodpisPowod;
    d.PodpisPDFRodzaj = Ustaw.PodpisRodzaj;
    d.PodpisPDFZPliku = Ustaw.PodpisCertZPlik;
    d.PodpisPDFZPlikuPath = Ustaw.PodpisCertZPlikPath;
    d.PodpisPDFZPlikuHaslo = Ustaw.PodpisCertZPlikHaslo;
    d.PodpisPDFZKluczaUsb = Ustaw.PodpisCertZKlucz;
    d.PodpisPDFZKluczaUsbPath = Ustaw.PodpisCertZKluczPath;
    UstawRamkePodpisu();
    d.KatalogTemp = Ustaw.KatalogTempPodpisEletr;
    if (!d.ZagStandart)
        d.AktKody.zag = Ustaw.Zag;
}

TDrukarz::~TDrukarz()
{
    if (BrakZapisuUstawienOnDestroy || fWlasnyPropSaver)
        return;
    try {
        ZapiszUstawienia();
    } catch (const Exception&) {
        // A destructor does not raise; the saver has reported its failure.
    }
}

int32_t TDrukarz::IdStanowiska() const { return KonfigDrukarza::StanowiskoId(); }

bool TDrukarz::UstawieniaStanowiskowe() const { return KonfigDrukarza::WydrukiStanowiskowe(); }

// Writes the savers made or taken over by WczytajZapisane. NrUstawien 0 has its settings loaded
// but never written back.
void TDrukarz::ZapiszUstawienia()
{
    // Without a settings folder there are no station, common and PDF savers, whoever supplied the print one.
    if (NrUstawien == 0 || !FPropSaverStan)
        return;
    FPropSaver->SaveToFile();
    FPropSaverStan->SaveToFile();
    FPropSaverWspolne->SaveToFile();
    // The file holds the certificate's password: written at once, past the program's cache, and read by
    // its owner alone.
    FPodpiszPDFUstawieniaPropSaver->SaveToFileNoCache();
    const QString pdf = FPodpiszPDFUstawieniaPropSaver->PlainFilePath();
    if (QFileInfo::exists(pdf))
        QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The lists in the order DrukujStrone prints them, as pointers into this object.
std::array<TopisDruk*, 11> TDrukarz::Listy()
{
    return {&NadStr, &NagDok, &NagStr, &NagDok2, &NagStr2, &Poz, &StoStr2, &StoDok2, &StoStr, &StoDok, &PodStr};
}

QString TDrukarz::Tytul() const
{
    return fTytul.isEmpty() ? NazwaProducenta() + QStringLiteral(" - wydruk bez tytułu") : fTytul;
}

// Returns a number counted from 1. The bitmap and its size go into two lists at the same position,
// so both must grow and be cleared together; WyczyscDefinicje empties both and numbering starts
// again.
int TDrukarz::RejestrujBMP(const QImage& BMP, TPrintLength Szer, TPrintLength Wys)
{
    if (FListaBitmap.size() >= MaxBitmap)
        throw Exception(QStringLiteral("Na jednym wydruku można zarejestrować najwyżej %1 bitmap.").arg(MaxBitmap));
    FListaBitmap << BMP;
    FRozmiaryBmp.append({Szer, Wys});
    return int(FListaBitmap.size());
}

// Replaces or reports event markers in a line: a start code, a name and an end code. Each round
// handles the leftmost marker in reszta, while wynik collects what is finished. A line with no
// start code returns unchanged. FIloscWywolan counts the handler calls, so events without a
// handler do not raise it.
void TDrukarz::ObsluzZdarzenia(QString& linia)
{
    const QString norm = Kod(ZdarzenieNorm);
    const QString poz = Kod(ZdarzeniePoz);
    const QString info = Kod(ZdarzenieInfo);
    const QString koniecNazwy = Kod(KoniecNazwy);
    const QString koniecPozycji = Kod(KoniecPozycji);
    if (!linia.contains(norm) && !linia.contains(poz) && !linia.contains(info))
        return;
    QString wynik;
    QString reszta = linia;
    for (;;) {
        const qsizetype c = reszta.indexOf(norm);
        const qsizetype o = reszta.indexOf(poz);
        const qsizetype p = reszta.indexOf(info);
        qsizetype pierwszy = -1;
        for (const qsizetype i : {c, o, p})
            if (i >= 0 && (pierwszy < 0 || i < pierwszy))
                pierwszy = i;
        if (pierwszy < 0) {
            wynik += reszta;
            break;
        }
        const QString& koniec = pierwszy == p ? koniecPozycji : koniecNazwy;
        // The codes are taken as two characters long, hence the + 2. A marker with no end code
        // takes the rest of the line as its name.
        qsizetype k = reszta.indexOf(koniec, pierwszy + 2);
        if (k < 0)
            k = reszta.size();
        const QString nazwa = reszta.mid(pierwszy + 2, k - pierwszy - 2);
        if (pierwszy == c) {
            QString tekst;
            TParamDruk typ;
            if (FonZdarzenieNorm) {
                ++FIloscWywolan;
                FonZdarzenieNorm(nazwa, tekst, typ);
            }
            // The handler's text replaces the marker and goes back into reszta, so markers inside
            // it are handled too. A marker between A and B whose handler answers 7 leaves A7B;
            // with no handler it leaves AB.
            reszta = reszta.left(pierwszy) + tekst + reszta.mid(std::min(k + 2, reszta.size()));
            continue;
        }
        wynik += reszta.left(pierwszy);
        if (pierwszy == o) {
            QString tekst;
            TParamDruk typ;
            if (FonZdarzeniePoz) {
                ++FIloscWywolan;
                FonZdarzeniePoz(nazwa, tekst, typ);
            }
            const qsizetype za = std::min(k + 2, reszta.size());
            // Only a typ containing +o puts the handler's text in the line; otherwise the marker
            // stays whole. Unlike above, the text goes to wynik and is not scanned again.
            wynik += typ.contains(u"+o") ? tekst : reszta.mid(pierwszy, za - pierwszy);
            reszta = reszta.mid(za);
        } else {
            if (FonZdarzenieInfo) {
                ++FIloscWywolan;
                FonZdarzenieInfo(nazwa);
            }
            // An info event only notifies: its start code and name stay in the line, and the end
            // code follows from reszta in the next rounds.
            wynik += reszta.mid(pierwszy, k - pierwszy);
            reszta = reszta.mid(k);
        }
    }
    linia = wynik;
}

int TDrukarz::DodajObiektWydruku(TPrintObject* aObiekt)
{
    if (!FListObject)
        FListObject = std::make_unique<TPrintObjectList>();
    return FListObject->Add(aObiekt) + 1;
}

TPrintObject* TDrukarz::ObiektWydruku(int nr) const
{
    if (!FListObject || nr < 1 || nr > FListObject->Count())
        throw Exception(QStringLiteral("Brak obiektu wydruku nr %1.").arg(nr));
    return FListObject->Items(nr - 1);
}

// Takes ownership of the canvases and passes them to the print objects at once, because the
// assignment has just destroyed the previous pair their pointers led to. Null leaves the objects
// without canvases.
void TDrukarz::UstawCanvasy(std::unique_ptr<TCanvasyWydruku> canvasy)
{
    FCanvasy = std::move(canvasy);
    if (!FListObject)
        return;
    if (FCanvasy)
        FCanvasy->Przypisz(*FListObject);
    else
        FListObject->SetCanvas(nullptr, nullptr);
}

void TDrukarz::UtworzCanvasy(bool email)
{
    UstawCanvasy(FUrzadzenie->Wyjscie().Canvasy(email ? TCanvasyWydruku::TTryb::Email : TCanvasyWydruku::TTryb::Wydruk));
}

// Before this object's first PDF run, opens and closes a document on the preview kind with the
// preview's canvases, printing no page. FBylWydruk is set only after success, so a failed attempt
// is repeated by the next run. The cleanup calls EndDoc directly and not ZakonczWydruk, which
// would also drop the description that the real run still has to print.
void TDrukarz::RozgrzejPdf()
{
    TAllPrinter& d = *FUrzadzenie;
    if (!d.Wyjscie().PlikPdf() || FBylWydruk)
        return;
    // Declared outside the inner block, so the device stays on the preview kind until the cleanup
    // there has finished.
    std::optional<TAllPrinter::TPrzebieg> podglad;
    UstawCanvasy(d.Wyjscie().CanvasyPodgladu());
    d.ZastosujCanvasDrukarkiDoObliczen = true;
    const Global::TKlepsydraScope klepsydra;
    auto koniec = [&] {
        d.ZastosujCanvasDrukarkiDoObliczen = false;
        KazdyKrok({[this] { PoWydruku(); }, [&d] { d.EndDoc(); }, [this] { UstawCanvasy(nullptr); }});
    };
    {
        // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
        const TFinally sprzatanie([&] { koniec(); });
        PrzygotujWydruk();
        UstawDrukarke();
        podglad.emplace(d, d.Wyjscie().RodzajPodgladu());
        d.BeginDoc();
    }
    FBylWydruk = true;
}

// Papier must already describe this run's page, because its width goes to the print objects;
// callers run PrzygotujDaneDrukarki first. Text still waiting in a list goes through NastepnaLinia
// before RozwinPetle starts on the first list.
void TDrukarz::DokonczOpisy()
{
    if (FListObject)
        FListObject->SetAvailableWidth(FUrzadzenie->Papier.SzerokoscMargMM);
    for (TopisDruk* l : Listy())
        if (!l->LiniaTekst.isEmpty())
            l->NastepnaLinia();
    for (TopisDruk* l : Listy())
        l->RozwinPetle();
}

// On page 2 of 5 and column 1 of 3 the result is StandartStr, 2 z 5, a dash, StandartKol, 1 z 3;
// with a single column the part from the dash on is left out.
QString TDrukarz::EtykietaStrony() const
{
    QString e = StandartStr + u' ' + QString::number(NrStr) + QStringLiteral(" z ") + QString::number(FiloscStron);
    if (FiloscKolumn > 1)
        e += QStringLiteral(" - ") + StandartKol + u' ' + QString::number(NrKol) + QStringLiteral(" z ")
             + QString::number(FiloscKolumn);
    return e;
}

void TDrukarz::WyczyscDefinicje()
{
    for (TopisDruk* l : Listy()) {
        l->Bufor.clear();
        l->Linie.clear();
        l->DrukowacWKazdejKolumnie = l == &NadStr || l == &PodStr;
    }
    FonZdarzeniePoz = nullptr;
    FonZdarzenieInfo = nullptr;
    fBeforePage = nullptr;
    fAfterPage = nullptr;
    OnDbfNag = nullptr;
    OnDbfPoz = nullptr;
    Ustaw.NieUstawsizeTabelki = false;
    Ustaw.NieUstawZag = false;
    Ustaw.NieZmieniajOrient = false;
    NazwaPlikuJestUnikalna = false;
    FListaBitmap.clear();
    FRozmiaryBmp.clear();
    FListObject.reset();
}

bool TDrukarz::TrybCiagly() const
{
    return Ustaw.NrUstawienStrTxt == 5 && !FUrzadzenie->Wyjscie().Rysowane();
}

void TDrukarz::PodzielNaStrony()
{
    TAllPrinter& d = *FUrzadzenie;
    FiloscKolumn = 1;
    for (TopisDruk* l : Listy())
        l->PodzielNaKolumny();
    for (TopisDruk* l : Listy())
        l->PoliczWysokosc();
    Poz.OstatniNiedzielNaStronyOn = Poz.OstatniNiedzielNaStronyOff = -1;
    const TPrintLength uzytkowa = d.Papier.WysokoscMargMM;
    // The first page also carries the document headers, the following ones do not. With 250 mm
    // usable, NadStr 10, NagStr 20, PodStr 10, NagDok 30 and the rest 0, page 1 has 180 mm for Poz
    // and later pages 210. The document footers are not deducted here; DopasujStopkeDokumentu
    // deals with them.
    Poz.DostepnaWysokosc = uzytkowa - NadStr.Wysokosc - NagDok.Wysokosc - NagStr.Wysokosc - NagDok2.Wysokosc
                           - NagStr2.Wysokosc - StoStr.Wysokosc - StoStr2.Wysokosc - PodStr.Wysokosc;
    Poz.PelnaWysokosc = uzytkowa - NagStr.Wysokosc - NagStr2.Wysokosc - StoStr.Wysokosc - StoStr2.Wysokosc
                        - NadStr.Wysokosc - PodStr.Wysokosc;
    Poz.IndeksLinii = 0;
    FiloscStron = 1;
    if (TrybCiagly()) {
        Poz.DostepnaWysokosc = Poz.Wysokosc + TPrintLength(10);
        Poz.PelnaWysokosc = Poz.DostepnaWysokosc;
        Poz.WypelnijStrone(1);
        TPrintLength suma;
        for (TopisDruk* l : Listy())
            suma += l->Wysokosc;
        Tpapier& p = d.Papier;
        // The paper is fitted to the content: sections of 312 mm give a usable height of 317 mm,
        // and margins of 10 mm above and below make it 337. At 6 lines per inch that is 337 / 25.4
        // * 6 = 79.6, truncated to 79 lines.
        p.WysokoscMargMM = TPrintLength(TAllPrinter::Zaokraglij(suma)) + TPrintLength(5);
        p.WysokoscMM = TPrintLength(p.MarginesDolnyMM) + p.WysokoscMargMM + TPrintLength(p.MarginesGornyMM);
        const TPrintLength cal = TPrintLength::FromDecimalText(QStringLiteral("25.4"));
        p.iloscLiniiTxt = uint16_t((p.WysokoscMM / cal * TPrintLength(d.DrukLpi8 ? 8 : 6)).Trunc());
        p.WysLiniiTxtMM = TPrintLength::FromDecimalText(d.DrukLpi8 ? QStringLiteral("3.175") : QStringLiteral("4.2333"));
        p.CalWysMM = p.WysokoscMM + TPrintLength(10);
        p.CalWysPkt = uint16_t(TAllPrinter::Zaokraglij(p.pktNaMmWys * p.CalWysMM));
    } else {
        // WypelnijStrone returns true while another page is needed. Only the first call works with
        // the shorter first-page height.
        while (Poz.WypelnijStrone(FiloscStron)) {
            Poz.DostepnaWysokosc = Poz.PelnaWysokosc;
            ++FiloscStron;
        }
        DopasujStopkeDokumentu();
    }
    if (FPoPodzialeNaStrony)
        FPoPodzialeNaStrony();
}

// Keeps the document footers from standing alone. When the last page has too little room for
// StoDok and StoDok2, a page is added and the closing lines of Poz move to it. With 200 mm
// available, 190 used and footers of 15, the 10 mm left are too few, so the last line moves.
void TDrukarz::DopasujStopkeDokumentu()
{
    if (Poz.Kolumny.empty() || Poz.Kolumny.front().isEmpty())
        return;
    QList<TLiniaKolumny>& k1 = Poz.Kolumny.front();
    if (Poz.DostepnaWysokosc - Poz.WydrukowanaWysokosc >= StoDok.Wysokosc + StoDok2.Wysokosc)
        return;
    // The first line of the keep block ending at line i, or line i itself.
    auto poczatek = [this](int i) {
        return Poz.OstatniNiedzielNaStronyOff == i && Poz.OstatniNiedzielNaStronyOn >= 0 ? Poz.OstatniNiedzielNaStronyOn : i;
    };
    const int ostatnia = int(k1.size()) - 1;
    int od = ostatnia + 1;
    TPrintLength suma;
    // Goes back from the end, a whole keep block at a time, until the lines gathered have some
    // height; lines of zero height alone would leave the new page with nothing above the footers.
    while (suma <= TPrintLength() && od > 0) {
        const int nowy = poczatek(od - 1);
        for (int i = nowy; i < od; ++i)
            suma += k1[i].Lin->WysLin;
        od = nowy;
    }
    if (suma <= TPrintLength())
        return;
    ++FiloscStron;
    for (int i = od; i <= ostatnia; ++i)
        k1[i].Lin->NrStrony = FiloscStron;
}

// Sends the buffered line in pieces, since a code inside it changes the device's state. Text
// gathered before a code goes out first, under the old state: ab, SOH with a code, cd becomes the
// text ab, the code, then the text cd. A SOH in the last position has no code after it and is sent
// as text.
void TDrukarz::WyslijLinieTekstowa()
{
    TAllPrinter& d = *FUrzadzenie;
    d.FazaWstepna = false;
    const QString linia = LiniaTekstowa;
    LiniaTekstowa.clear();
    QString tekst;
    for (qsizetype i = 0; i < linia.size(); ++i) {
        if (linia[i] == SOH && i + 1 < linia.size()) {
            if (!tekst.isEmpty())
                d.AddTekstBezTl(tekst);
            tekst.clear();
            StanDrukarki::ZastosujKod(d, linia[++i]);
            continue;
        }
        tekst += linia[i];
    }
    if (!tekst.isEmpty())
        d.AddTekstBezTl(tekst);
    d.AddLinia(QString());
    d.FazaWstepna = true;
}

// Prints page s of column k. The sections run from top to bottom, with StronaY as the position on
// the page. Document headers appear on page 1 only and document footers on the last page only.
// Without aCanvas the page goes to what the device itself is drawing on.
void TDrukarz::DrukujStrone(int s, int k, QPainter* aCanvas)
{
    TAllPrinter& d = *FUrzadzenie;
    if (aCanvas)
        d.SetCanvasDoDrukowania(aCanvas);
    // Done before fBeforePage and the sections, so that print objects already draw on this page's
    // painter or writer.
    if (FCanvasy && FListObject && FListObject->Count() > 0)
        FCanvasy->PrzypnijDoStrony(d, aCanvas);
    if (fBeforePage)
        fBeforePage();
    if (aCanvas)
        d.Wyjscie().NowaKanwaStrony();
    d.AktKody.AlignWLinii = 4;
    NrKol = k;
    NrStr = s;
    const Tpapier& p = d.Papier;
    StronaY = TPrintLength(p.MarginesGornyMM);
    const bool tekstowy = StanDrukarki::Tekstowy(d);
    auto puste = [&](TPrintLength wys) {
        if (p.WysLiniiTxtMM <= TPrintLength())
            return;
        // Whole lines only: a 10 mm margin at 4.2333 mm a line is 2.36, so 2 lines.
        for (int64_t i = (wys / p.WysLiniiTxtMM).Trunc(); i > 0; --i)
            d.AddLinia(QString());
    };
    if (tekstowy)
        puste(StronaY);
    const bool ostatnia = s == FiloscStron;
    NadStr.DrukujOpis();
    if (s == 1)
        NagDok.DrukujOpis();
    NagStr.DrukujOpis();
    if (s == 1)
        NagDok2.DrukujOpis();
    NagStr2.DrukujOpis();
    Poz.DrukujOpis();
    StoStr2.DrukujOpis();
    if (ostatnia)
        StoDok2.DrukujOpis();
    const TPrintLength dol = p.WysokoscMM - TPrintLength(p.MarginesDolnyMM);
    const TPrintLength stoDok = ostatnia ? StoDok.Wysokosc : TPrintLength();
    auto pusta = [](const TopisDruk& l) { return l.Kolumny.empty() || l.Kolumny.front().isEmpty(); };
    // Text output moves down the page by blank lines, which here fill the gap above the footers.
    // They are left out on a continuous page and when the last page has nothing to print at the
    // bottom.
    if (tekstowy && !TrybCiagly() && !(ostatnia && pusta(StoDok) && pusta(PodStr) && pusta(StoStr)))
        puste(dol - StronaY - StoStr.Wysokosc - stoDok - PodStr.Wysokosc);
    // The closing sections are placed upwards from the bottom margin. With dol at 287, StoStr 10,
    // StoDok 20 and PodStr 5, the last page has StoStr at 252, StoDok at 262 and PodStr at 282;
    // elsewhere stoDok is 0 and StoStr starts at 272.
    StronaY = dol - StoStr.Wysokosc - stoDok - PodStr.Wysokosc;
    StoStr.DrukujOpis();
    StronaY = dol - stoDok - PodStr.Wysokosc;
    if (ostatnia)
        StoDok.DrukujOpis();
    StronaY = dol - PodStr.Wysokosc;
    PodStr.DrukujOpis();
    if (fAfterPage)
        fAfterPage();
}

// Runs a full printout on the current kind. The inner block exists for its guard: at its end the
// document is closed, and only then is a text file sent on to a port or queue. An exception skips
// the sending.
void TDrukarz::Drukuj(bool z_pytaniem)
{
    TAllPrinter& d = *FUrzadzenie;
    RozgrzejPdf();
    std::optional<Global::TKlepsydraScope> klepsydra(std::in_place);
    {
        // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
        const TFinally sprzatanie([&] { KazdyKrok({[this] { PoWydruku(); }, [this] { ZakonczWydruk(); }}); });
        UtworzCanvasy(false);
        UstawDrukarke();
        // The line pitch of the settings just applied.
        if (FCanvasy)
            FCanvasy->UstawLpi(d);
        if (z_pytaniem)
            d.PapierAutomatyczny = false;
        PrzygotujWydruk();
        // The screen kinds print on their devices and stay there.
        d.SetRodzajDrukowania(d.Wyjscie().RodzajUrzadzenia());
        DrukujRodzaj();
    }
    klepsydra.reset();
    if (d.Wyjscie().PlikTekstowy() && Ustaw.DrukowacPoleceniemSystemowym) {
        // The file just written: announced, or kept in the list of printed files when announcing is off.
        const QString plik = !d.NiePokazujInfoPowstalePliki() ? d.UtworzonePliki()
                             : d.PrintListFile().isEmpty()    ? QString()
                                                              : d.PrintListFile().last();
        WyslijPlikNaPort(plik, Ustaw.PolecenieSystemowe);
    }
}

// Splits the report into pages once and lets the window ask for them one at a time through the
// callbacks. These use the description and this object, so the cleanup has to wait until
// PokazEkran returns.
void TDrukarz::Podglad()
{
    TAllPrinter& d = *FUrzadzenie;
    if (!d.Wyjscie().MaPodglad()) {
        Inf(QStringLiteral("Dla wydruków \"Do pliku DBF (DBASE)\" lub \"Do arkusza kalkulacyjnego\" opcja \"Podgląd\" jest niedostępna."),
            100);
        return;
    }
    // Both are declared before the guard and so outlive it: the cleanup still runs on the preview
    // kind.
    std::optional<TAllPrinter::TPrzebieg> ekran;
    std::optional<Global::TKlepsydraScope> klepsydra;
    auto koniec = [&] {
        if (d.Podglad())
            d.Podglad()->fonEmailAll = nullptr;
        d.ZastosujCanvasDrukarkiDoObliczen = false;
        d.SetCanvasDoDrukowania(nullptr);
        KazdyKrok({[this] { PoWydruku(); }, [this] { ZakonczWydruk(); }, [&d] { d.SetPrinting(false); }});
    };
    // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
    const TFinally sprzatanie([&] { koniec(); });
    UstawCanvasy(d.Wyjscie().CanvasyPodgladu());
    d.ZastosujCanvasDrukarkiDoObliczen = true;
    klepsydra.emplace();
    UstawDrukarke();
    PrzygotujWydruk();
    if (FCanvasy)
        FCanvasy->UstawLpi(d);
    ekran.emplace(d, d.Wyjscie().RodzajPodgladu());
    d.PrzygotujDaneDrukarki();
    d.BeginDoc();
    DokonczOpisy();
    FiloscLiniiNaStronie = d.obliczIloscLiniiNaStronie();
    PodzielNaStrony();
    FTrwaWydruk = true;
    d.PDrukarz = this;
    d.UstawStrone(FiloscStron, FiloscKolumn, 1, 1);
    TPodgladDrukarki& okno = *d.Podglad();
    okno.SetPopSkala(Ustaw.SkalaPodgladu);
    okno.SetSkala(Ustaw.SkalaPodgladu);
    okno.UstawSkale(Ustaw.SkalaPodgladu, false);
    okno.SetonPaintDruk([this](int s, int k, QPainter* aCanvas) {
        // The window's painter lives for this paint only.
        const TFinally sprzatanie([&] { FUrzadzenie->SetCanvasDoDrukowania(nullptr); });
        DrukujStrone(s, k, aCanvas);
    });
    okno.SetonPrintDruk([this](int s, int k, QPainter* aCanvas) { DrukujStroneZPodgladu(s, k, aCanvas); });
    okno.fonPrintAll = [this] { DrukujWszystkoZPodgladu(); };
    okno.fonEmailAll = [this] { EmailWszystkoZPodgladu(); };
    okno.SetEnablePrint(EnablePrintOnFormaPodglad);
    // The window is for the user: the wait ends when the pages are ready.
    klepsydra.reset();
    d.PokazEkran();
    Ustaw.SkalaPodgladu = d.ZapSkala;
}

// Runs druk as a separate job on the kind cel while the preview stays open. The pages are already
// split, so druk only has to print them. The preview's canvases wait in a local variable and
// return in the cleanup. przebieg is declared before the guard, so it ends after those steps.
void TDrukarz::ZPodgladu(const std::function<void()>& druk, TRodzajDrukowania cel, bool email)
{
    TAllPrinter& d = *FUrzadzenie;
    // Print objects go to the output of the kind made, not onto the preview's page; the window goes on
    // showing the screen kind with its canvases also after a failed printout.
    std::unique_ptr<TCanvasyWydruku> podglad = std::move(FCanvasy);
    // The preview holds no job of the device: the printout from it is a job of its own.
    d.SetPrinting(false);
    const TAllPrinter::TPrzebieg przebieg(d, cel);
    auto koniec = [&] {
        KazdyKrok({[&d] { d.SetPrinting(false); }, [&] { UstawCanvasy(std::move(podglad)); },
                   [&d] { d.ZakonczWydrukZpodgladu(); }});
    };
    // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
    const TFinally sprzatanie([&] { koniec(); });
    UstawCanvasy(d.Wyjscie().Canvasy(email ? TCanvasyWydruku::TTryb::Email : TCanvasyWydruku::TTryb::Wydruk));
    d.UruchomWydrukZpodgladu();
    druk();
    // Part of the work, not of the cleanup: it is skipped when druk throws, and its own failure is
    // reported as the work's.
    d.EndDoc();
}

void TDrukarz::DrukujStroneZPodgladu(int s, int k, QPainter*)
{
    ZPodgladu(
        [&] {
            FUrzadzenie->NowaStrona(false, false);
            DrukujStrone(s, k);
        },
        FUrzadzenie->Wyjscie().RodzajUrzadzenia(), false);
}

void TDrukarz::DrukujWszystkoZPodgladu()
{
    ZPodgladu([this] { DrukujStrony(); }, FUrzadzenie->Wyjscie().RodzajUrzadzenia(), false);
}

namespace {

// Nothing of a failed run is mailed: the files it made for the mail are removed with the list.
void PorzucPlikiEmail(TAllPrinter& d)
{
    for (const QString& plik : d.ListMailFile())
        QFile::remove(plik);
    d.ListMailFile().clear();
}

} // namespace

void TDrukarz::EmailWszystkoZPodgladu()
{
    if (!WolnoWyslac())
        return;
    TAllPrinter& d = *FUrzadzenie;
    d.SetTerazWydrukDoEmail(true);
    try {
        // Inside the try: the mail mode ends before a failed printout's files are dropped or a good one's are sent.
        const TFinally koniec([&d] { d.SetTerazWydrukDoEmail(false); });
        ZPodgladu([this] { DrukujStrony(); }, d.Wyjscie().RodzajEmailZPodgladu(Ustaw.RodzajPlikuEmail), true);
    } catch (...) {
        PorzucPlikiEmail(d);
        throw;
    }
    // Outside the try, so a failure to send does not remove the finished files.
    d.WyslijMailem(QString(), QString(), true);
}

// Offers the kind's output a body for each form of content, database file, spreadsheet and pages,
// and leaves the choice to it. The first two rely on handlers the report must supply; the pages
// come from the section lists.
void TDrukarz::DrukujRodzaj()
{
    TAllPrinter& d = *FUrzadzenie;
    TAllPrinter::TWyjscie::TTresc tresc;
    tresc.Dbf = [&] {
        d.Dbf_StworzPlik();
        if (!OnDbfNag || !OnDbfPoz) {
            Inf(QStringLiteral("Nie przewidziano tego wydruku do pliku Dbf"), 100);
            Abort();
        }
        OnDbfNag(*this);
        d.BeginDoc();
        OnDbfPoz(*this);
    };
    tresc.Arkusz = [&] {
        if (!OnArkusz) {
            Inf(QStringLiteral("Nie przewidziano tego wydruku do arkusza kalkulacyjnego"), 100);
            Abort();
        }
        d.BeginDoc();
        OnArkusz(*this);
    };
    tresc.Strony = [&] {
        d.PrzygotujDaneDrukarki();
        DokonczOpisy();
        FiloscLiniiNaStronie = d.obliczIloscLiniiNaStronie();
        PodzielNaStrony();
        FTrwaWydruk = true;
        d.IloscStron = FiloscStron;
        d.IloscKolumn = FiloscKolumn;
        DrukujStrony();
    };
    d.Wyjscie().Drukuj(tresc);
}

// Prints column by column: with 2 columns and 3 pages, pages 1, 2, 3 of column 1 come first, then
// pages 1, 2, 3 of column 2.
void TDrukarz::DrukujStrony()
{
    TAllPrinter& d = *FUrzadzenie;
    for (int k = 1; k <= FiloscKolumn; ++k) {
        d.AktKol = k;
        for (int s = 1; s <= FiloscStron; ++s) {
            d.AktStr = s;
            d.NowaStrona(false, false);
            if (d.PrzerwacDruk)
                break;
            if (!d.OminacStrone)
                DrukujStrone(s, k);
        }
    }
}

// Prints to the file kind chosen for mail and sends the result from the cleanup, once the file is
// complete. The steps of koniec depend on their order: closing the document, leaving mail mode,
// sending or dropping the files, and last clearing the handlers, because sending may still reach
// onEmail through the device.
void TDrukarz::Email(const QString& aAdres, const QString& aNazwa, bool aShowWindow)
{
    if (!WolnoWyslac())
        return;
    TAllPrinter& d = *FUrzadzenie;
    RozgrzejPdf();
    const TAllPrinter::TPrzebieg plik(d, Ustaw.RodzajPlikuEmail);
    d.SetTerazWydrukDoEmail(true);
    const Global::TKlepsydraScope klepsydra;
    // Becomes true only after the whole printout, and false again if closing it fails.
    bool zrobiony = false;
    auto koniec = [&] {
        // A run that failed, also in its end (the file's last bytes), mails nothing of what it made.
        const auto zakoncz = [&](const std::function<void()>& krok) {
            try {
                krok();
            } catch (...) {
                zrobiony = false;
                throw;
            }
        };
        KazdyKrok({[&] { zakoncz([this] { PoWydruku(); }); }, [&] { zakoncz([this] { ZakonczWydruk(); }); },
                   [&d] { d.SetTerazWydrukDoEmail(false); },
                   [&] {
                       if (zrobiony)
                           d.WyslijMailem(aAdres, aNazwa, aShowWindow);
                       else
                           PorzucPlikiEmail(d);
                   },
                   [&] {
                       if (!d.ZapiszPlikBezWysylania())
                           onEmail = nullptr;
                       onNazwaPliku = nullptr;
                   }});
    };
    // The cleanup can fail as well; after a failure of the work the work's error is the one reported.
    const TFinally sprzatanie([&] { koniec(); });
    UtworzCanvasy(true);
    UstawDrukarke();
    PrzygotujWydruk();
    DrukujRodzaj();
    zrobiony = true;
}

void TDrukarz::Ustawienia(bool bez_ustawien)
{
    if (!OknoUstawienDrukarzaHook)
        throw Exception(QStringLiteral("Okno ustawień wydruku nie jest dostępne w tym programie."));
    OknoUstawienDrukarzaHook(*this, bez_ustawien);
}

bool TDrukarz::WolnoWyslac() const
{
    return !DrukJestPrawo || FUrzadzenie->ZapiszPlikBezWysylania() || DrukJestPrawo->JestPrawoEmail();
}

bool TDrukarz::UstawieniaPodpisPDF()
{
    if (!OknoPodpisuPDFHook)
        throw Exception(QStringLiteral("Okno ustawień podpisu PDF nie jest dostępne w tym programie."));
    static constexpr const char* nazwy[] = {"PodpisElSygnX", "PodpisElSygnY", "PodpisElSygnS", "PodpisElSygnW"};
    TRamkaPodpisuPDF ramka;
    // Matched to nazwy by index, so both arrays must keep the same order.
    int* const pola[] = {&ramka.X, &ramka.Y, &ramka.S, &ramka.W};
    if (FPropSaver)
        for (int i = 0; i < 4; ++i)
            *pola[i] = FPropSaver->property(nazwy[i]).toInt();
    const bool zatwierdzone = OknoPodpisuPDFHook(Ustaw, ramka);
    if (FPropSaver)
        for (int i = 0; i < 4; ++i)
            FPropSaver->setProperty(nazwy[i], *pola[i]);
    return zatwierdzone;
}

// PodpisS is the width of the frame and PodpisW its height.
void TDrukarz::UstawRamkePodpisu()
{
    if (!FPropSaver)
        return;
    TAllPrinter& d = *FUrzadzenie;
    d.SetPodpisPDFMarginesBoczny(FPropSaver->PodpisX());
    d.SetPodpisPDFMarginesGorny(FPropSaver->PodpisY());
    d.SetPodpisPDFSzerokosc(FPropSaver->PodpisS());
    d.SetPodpisPDFWysokosc(FPropSaver->PodpisW());
}

// Takes the certificate from a file or by its hash, as the settings say. The result can be empty,
// and callers test it.
TPdfCertificateRef TDrukarz::Certyfikat() const
{
    return Ustaw.PodpisCertZPlik ? fPodpisPDF.CertyfikatZPliku(Ustaw.PodpisCertZPlikPath, Ustaw.PodpisCertZPlikHaslo)
                                 : fPodpisPDF.CertyfikatZHasha(Ustaw.PodpisCertZKluczPath);
}

// Signs the file in place: the same name is source and target. The device is switched to PDF for
// the duration, and the frame is set again after that kind's paper, before its sizes are read.
void TDrukarz::PodpiszDokPDFZew(const QString& aFileName)
{
    if (!Ustaw.PodpiszDokPDF)
        return;
    TAllPrinter& d = *FUrzadzenie;
    // The signature box in the points of a PDF page.
    const TAllPrinter::TPrzebieg pdf(d, rdPDF);
    d.UstawPapier();
    UstawRamkePodpisu();
    const TPdfCertificateRef cert = Certyfikat();
    if (!cert)
        throw Exception(QStringLiteral("Nie znaleziono certyfikatu do podpisania pliku %1.").arg(aFileName));
    if (!fPodpisPDF.PodpiszPDF(cert, aFileName, aFileName, Ustaw.PodpisAutor, Ustaw.PodpisPowod, Ustaw.PodpisRodzaj,
                               Ustaw.KatalogTempPodpisEletr, d.PodpisPDFWysokosc(), d.PodpisPDFSzerokosc(),
                               d.PodpisPDFMarginesBoczny(), d.PodpisPDFMarginesGorny()))
        throw Exception(QStringLiteral("Nie udało się podpisać pliku %1.").arg(aFileName));
}

bool TDrukarz::JestPoziomo() const
{
    return !Ustaw.OrientPion && FUrzadzenie->Wyjscie().Rysowane();
}

void TDrukarz::DrukNapisJakoZnakWodny(bool ADrukowac, const QString& ANapis, int AOdcienSzarosci)
{
    FUrzadzenie->DrukNapisJakoZnakWodny = ADrukowac;
    FUrzadzenie->NapisJakoZnakWodny = ANapis;
    FUrzadzenie->OdcienSzarosciZnakuWodnego = AOdcienSzarosci;
}

void TDrukarz::UstawCzcionkiWydrukReczny()
{
    UstawDrukarke();
    FUrzadzenie->PrzygotujDaneDrukarki();
}

bool TDrukarz::WasPrintedOnPodglad() const { return FUrzadzenie->WasPrintedOnPodglad; }

void TDrukarz::SetWasPrintedOnPodglad(bool value) { FUrzadzenie->WasPrintedOnPodglad = value; }

// True also when there is nothing to check: signing is off or the output is not a PDF file.
bool TDrukarz::SprawdzCertyfikatPodpis()
{
    if (!Ustaw.PodpiszDokPDF || !FUrzadzenie->Wyjscie().PlikPdf())
        return true;
    const TPdfCertificateRef cert = Certyfikat();
    return cert && TPodpisPDF::SprawdzPoprawnosc(cert);
}

// EndDoc comes first, while the canvases still exist. They are then detached from the print
// objects before PorzucOpis drops the object list.
void TDrukarz::ZakonczWydruk()
{
    KazdyKrok({[this] { FUrzadzenie->EndDoc(); }, [this] { UstawCanvasy(nullptr); }, [this] { PorzucOpis(); }});
}

// With FNieCzyscDefinicji set the description stays and can be printed again; FTrwaWydruk is left
// as it is too.
void TDrukarz::PorzucOpis()
{
    if (FNieCzyscDefinicji)
        return;
    FTrwaWydruk = false;
    for (TopisDruk* l : {&NadStr, &NagDok, &NagStr, &NagDok2, &NagStr2, &Poz, &StoStr, &StoDok, &StoStr2, &StoDok2, &PodStr})
        l->Wyczysc();
    WyczyscDefinicje();
}

// Sends the bytes of a file, as they are, to a print queue or a port. A queue with the given name
// wins; only then is the name tried as LPT1, LPT2 or a path under /dev/. Other names throw.
void TDrukarz::WyslijPlikNaPort(const QString& plik, const QString& cel)
{
    QFile f(plik);
    if (const int readError = TWholeFile::OpenToRead(f); readError != 0)
        throw EInOutError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(plik, TWholeFile::ErrorText(readError, TWholeFile::TUse::Read)));
    const QByteArray bajty = f.readAll();
    const QString nazwa = cel.trimmed();
    for (const TPrinterDevice& kolejka : CupsPrinters::Lista())
        if (kolejka.Device.compare(nazwa, Qt::CaseInsensitive) == 0) {
            TCupsRawJob zadanie;
            zadanie.Rozpocznij(kolejka.Device, Tytul());
            zadanie.Wyslij(bajty);
            zadanie.Zakoncz();
            return;
        }
    const bool port = nazwa.compare(QStringLiteral("LPT1"), Qt::CaseInsensitive) == 0
                      || nazwa.compare(QStringLiteral("LPT2"), Qt::CaseInsensitive) == 0 || nazwa.startsWith(u"/dev/");
    if (!port)
        throw Exception(QStringLiteral("Nie ma portu ani kolejki drukarki \"%1\", do których można wysłać plik %2.").arg(nazwa, plik));
    TPrinterPort p;
    int blad = 0;
    // LPT names go in upper case, so lpt1 becomes LPT1, while a /dev/ path keeps its letter case,
    // which matters there.
    if (!p.Otworz(TPrinterPort::Urzadzenie(nazwa.toUpper().startsWith(u"LPT") ? nazwa.toUpper() : nazwa)) || !p.Zapisz(bajty, 10000, blad))
        throw EInOutError(QStringLiteral("Nie można wysłać pliku %1 do portu %2 (błąd %3).").arg(plik, nazwa).arg(blad));
}
