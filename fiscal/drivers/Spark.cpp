/*
 * Drives the Spark printers over a serial port. A command is framed by Ramka, placed in seqTrans
 * and sent by PotwierdzonaWysylka, which waits for a one-byte answer; KomendaZOdpowiedzia instead
 * collects a longer reply in BufDrFisk. PotwierdzonaWysylka raises BladTrans but does not clear
 * it, so code that needs the result of one frame clears the flag first and merges the old value
 * afterwards. A receipt is prepared whole, then sent as header, positions and end, and a failure
 * on the way leads to the cancel frame.
 */
#include "fiscal/drivers/Spark.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

namespace {

using namespace DrukFisk;

// Bounds the reading loop when the end mark does not come.
constexpr int MaksOdpowiedz = 255;

// The two digits of a pair at a 1-based place of the reply; 0 when they are no number.
int Para(const QByteArray& text, int place)
{
    return DrukFisk::LiczbaZTekstu(text.mid(place - 1, 2));
}

} // namespace

TdfSpark::TdfSpark()
{
    FTyp = drfSpark;
}

TdfSpark105::TdfSpark105()
{
    // The flag selects the place of the clock in the status reply and the width of the quantity
    // field.
    Spark108 = false;
}

void TdfSpark105::WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk)
{
    TdfSpark::WysylajFvDoDrukarkiFisk(DokFisk);
}

TdfSpark108::TdfSpark108()
{
    Spark108 = true;
    FTyp = drfSpark108;
}

void TdfSpark108::WysylajFvDoDrukarkiFisk(TDokFisk& DokFisk)
{
    TdfSpark::WysylajFvDoDrukarkiFisk(DokFisk);
}

uint8_t TdfSpark::SumaKontrolna(const QByteArray& odStxDoEtx)
{
    uint8_t suma = 0;
    // Starts at 1 to leave out STX, while ETX is included. For the command "6" this is 0x36 xor
    // 0x03 = 0x35, so the whole frame is 02 36 03 35.
    for (qsizetype i = 1; i < odStxDoEtx.size(); ++i)
        suma ^= static_cast<uint8_t>(odStxDoEtx[i]);
    return suma;
}

QByteArray TdfSpark::Ramka(const QByteArray& komenda)
{
    QByteArray ramka = STX + komenda + ETX;
    ramka.append(static_cast<char>(SumaKontrolna(ramka)));
    return ramka;
}

QByteArray TdfSpark::DwieCyfry(int value)
{
    return DrukFisk::LiczbaZZerami(value, 2);
}

QByteArray TdfSpark::Rok(int year)
{
    if (year < 1900)
        throw ERangeError(QStringLiteral("Rok %1 poza zakresem drukarki Spark").arg(year));
    // 2024 gives 24 and 1999 gives 99. Years before 1900 have been refused above, as they would
    // turn negative.
    return DwieCyfry(year >= 2000 ? year - 2000 : year - 1900);
}

QByteArray TdfSpark::PolskieLiteryDrukarki(const QByteArray& text)
{
    if (text.size() > 255)
        throw ERangeError(QStringLiteral("Nazwa dla drukarki Spark dłuższa niż 255 znaków (%1)").arg(text.size()));
    // The tables are parallel: an entry of z or zMale is replaced through the entry of na with the
    // same index.
    static constexpr uint8_t z[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF};
    static constexpr uint8_t na[] = {0xA1, 0xA3, 0xA6, 0xAA, 0xAC, 0xAD, 0xB1, 0xB6, 0xB7};
    // Windows-1250 lower-case letters of the same list.
    static constexpr uint8_t zMale[] = {0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF};
    QByteArray wynik = text;
    for (char& ch : wynik) {
        // Compared as read, so a replaced byte is not replaced again: 0xC6 becomes 0xA3, which is
        // itself a source code. For the same reason a text must pass through this method only
        // once.
        const auto byte = static_cast<uint8_t>(ch);
        for (size_t i = 0; i < std::size(z); ++i) {
            if (byte == z[i]) {
                ch = static_cast<char>(na[i]);
                break;
            }
            if (byte == zMale[i]) {
                // The small letter lies 0x20 above the capital in the printer's codes: 0xB9 is
                // found at index 0 and becomes 0xA1 + 0x20 = 0xC1.
                ch = static_cast<char>(na[i] + 0x20);
                break;
            }
        }
    }
    return wynik;
}

QByteArray TdfSpark::ZamienStandardLiter(const QByteArray& we, uint8_t)
{
    return TdrukFisk::ZamienStandardLiter(we, 0);
}

void TdfSpark::PotwierdzonaWysylka(int32_t aOpoznienie)
{
    // A frame that may have gone out in part is as uncertain as one whose answer did not come.
    FOdpowiedzUtracona = true;
    if (!FRS232->SendString(seqTrans, QByteArray())) {
        BladTrans = true;
        return;
    }
    if (aOpoznienie != 0)
        Czekaj(aOpoznienie);
    uint8_t odpowiedz = 0;
    const bool odebrano = FRS232->RecByte(odpowiedz, QByteArray());
    // ACK, NAK and ENQ are definite answers, even when they mean failure. Silence or any other
    // byte leaves open whether the command was carried out, and ZakonczParagon relies on this
    // difference.
    FOdpowiedzUtracona = !odebrano || (odpowiedz != ACK && odpowiedz != NAK && odpowiedz != ENQ);
    // ENQ announces a longer reply: it is acknowledged and read into BufDrFisk. The result of that
    // reading is put aside, but the command itself still counts as failed below, since its answer
    // was not ACK.
    if (odebrano && odpowiedz == ENQ) {
        FRS232->SendByte(ACK, QByteArray());
        const bool przed = BladTrans;
        KomendaZOdpowiedzia(QByteArray(), false);
        BladTrans = przed;
    }
    if (!odebrano || odpowiedz != ACK)
        BladTrans = true;
}

void TdfSpark::KomendaZOdpowiedzia(const QByteArray& komenda, bool zSuma)
{
    // The command comes with STX and ETX but without the checksum when zSuma is set. An empty
    // command sends nothing and only reads a reply.
    seqTrans = komenda;
    if (zSuma)
        seqTrans.append(static_cast<char>(SumaKontrolna(komenda)));
    // Emptied before sending, so that a failed send leaves no earlier reply to be read as this one's.
    BufDrFisk.clear();
    if (!seqTrans.isEmpty() && !FRS232->SendString(seqTrans, QByteArray())) {
        BladTrans = true;
        return;
    }
    bool koniec = false;
    while (!koniec) {
        uint8_t byte = 0;
        if (!FRS232->RecByte(byte, QByteArray())) {
            BladTrans = true;
            return;
        }
        BufDrFisk.append(static_cast<char>(byte));
        const qsizetype n = BufDrFisk.size();
        // A reply ends at a leading NAK, at an ETX followed by one more byte, the checksum, or at
        // the length limit. Testing the last byte but one makes sure the checksum is taken from
        // the port too.
        koniec = static_cast<uint8_t>(BufDrFisk[0]) == NAK || (n >= 2 && BufDrFisk[n - 2] == ETX)
                 || n >= MaksOdpowiedz;
    }
    const qsizetype n = BufDrFisk.size();
    // Reaching the limit is an error only without ETX in its place; a reply of exactly 255 bytes
    // that ends properly is accepted.
    BladTrans = static_cast<uint8_t>(BufDrFisk[0]) == NAK || (n >= MaksOdpowiedz && BufDrFisk[n - 2] != ETX);
    // A good reply is acknowledged, except after a plain ENQ.
    if (!BladTrans && komenda != QByteArray(1, static_cast<char>(ENQ)))
        FRS232->SendByte(ACK, QByteArray());
}

void TdfSpark::InicjujDrukarke()
{
    DrukarkaZainicjowana = true;
    // Unlike the Posnet drivers, this one has no early return: each call opens the port anew and
    // reads the clock to prove that the printer answers.
    BladTrans = !OtworzPortDrukarki(B9, PE, HHRtsCts, HSNo, 256, 256);
    if (!BladTrans)
        PobierzDateCzas(true, 0);
    if (BladTrans) {
        FRS232->CloseCom();
        BladOk(BrakPolaczenia(), 100);
    }
    DrukarkaZainicjowana = !BladTrans;
}

void TdfSpark::PobierzDateCzas(bool WylKom, int32_t)
{
    BladTrans = !FRS232->SetTimeOuts(CzasZegara, CzasZegara, "+k");
    // The checksum is chopped off because KomendaZOdpowiedzia adds it itself.
    if (!BladTrans)
        KomendaZOdpowiedzia(Ramka("S1").chopped(1), true);
    if (BladTrans) {
        if (!WylKom)
            BladOk(BrakZegara(), 100);
        return;
    }
    // The 1-based place of the hour in the reply. With 33 the time takes places 33 to 38, one
    // place is skipped, and day, month and year take 40 to 45.
    const int p = Spark108 ? 33 : 59;
    const int godzina = Para(BufDrFisk, p);
    const int minuta = Para(BufDrFisk, p + 2);
    const int sekunda = Para(BufDrFisk, p + 4);
    const int dzien = Para(BufDrFisk, p + 7);
    const int miesiac = Para(BufDrFisk, p + 9);
    const int rok = Para(BufDrFisk, p + 11);
    DataCzasDrFisk = TDateTime(DrukFisk::KodujDate(static_cast<uint16_t>(rok), static_cast<uint16_t>(miesiac),
                                                   static_cast<uint16_t>(dzien))
                               + DrukFisk::KodujCzas(static_cast<uint16_t>(godzina), static_cast<uint16_t>(minuta),
                                                     static_cast<uint16_t>(sekunda), 0));
    BladTrans = !FRS232->SetTimeOuts(CzasZwykly, CzasZwykly, "+k");
}

void TdfSpark::CzytajCzasDrFisk(bool WylKom)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    // The start has just read the clock, so there is a pause before the second request, which
    // follows the caller's choice about the message.
    Czekaj(500);
    PobierzDateCzas(WylKom, 0);
}

void TdfSpark::ZalogujKasjera()
{
    seqTrans = Ramka("500001");
    PotwierdzonaWysylka(0);
}

void TdfSpark::WylogujKasjera()
{
    seqTrans = Ramka("6");
    PotwierdzonaWysylka(0);
}

void TdfSpark::OtworzDrukarke()
{
    seqTrans = Ramka("o0100001");
    PotwierdzonaWysylka(0);
}

void TdfSpark::ZamknjiDrukarke()
{
    seqTrans = Ramka("zz");
    PotwierdzonaWysylka(0);
}

void TdfSpark::OtwarcieSzuflady()
{
    seqTrans = Ramka("0");
    PotwierdzonaWysylka(0);
}

// Setting the clock has a fixed order: log the cashier out, close the printer, start again, send
// date and time, open, log in.
bool TdfSpark::WyslijCzasDrFisk(TDateTime aCzas)
{
    WylogujKasjera();
    Czekaj(500);
    ZamknjiDrukarke();
    Czekaj(500);
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return false;
    int rok = 0, miesiac = 0, dzien = 0, godzina = 0, minuta = 0, sekunda = 0, ms = 0;
    aCzas.DecodeDate(rok, miesiac, dzien);
    aCzas.DecodeTime(godzina, minuta, sekunda, ms);
    // Cleared so that the result below speaks only of the two clock frames.
    const bool bladPrzed = BladTrans;
    BladTrans = false;
    // Day, month, year: 5 March 2024 is sent as "PG050324". The time frame goes out even if this
    // one is refused, and one refusal of the two is enough for false.
    seqTrans = Ramka("PG" + DwieCyfry(dzien) + DwieCyfry(miesiac) + Rok(rok));
    PotwierdzonaWysylka(0);
    seqTrans = Ramka("PF" + DwieCyfry(godzina) + DwieCyfry(minuta) + DwieCyfry(sekunda));
    PotwierdzonaWysylka(0);
    // Taken before the printer is reopened, so trouble with opening or logging in does not deny a
    // clock that was accepted.
    const bool przyjety = !BladTrans;
    BladTrans = BladTrans || bladPrzed;
    Czekaj(1000);
    OtworzDrukarke();
    Czekaj(1500);
    ZalogujKasjera();
    return przyjety;
}

void TdfSpark::DobowyRaportFiskalny()
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    seqTrans = Ramka(QByteArray("I\xE0Z"));
    PotwierdzonaWysylka(0);
}

void TdfSpark::RaportOkresowy(TDateTime aOd, TDateTime aDo)
{
    InicjujDrukarke();
    if (!DrukarkaZainicjowana)
        return;
    // Both dates are six digits without a separator, so January 2024 is sent as "010124310124".
    const auto data = [](TDateTime d) {
        return DwieCyfry(d.Day()) + DwieCyfry(d.Month()) + Rok(d.Year());
    };
    seqTrans = Ramka(QByteArray("I\xEEZ") + data(aOd) + data(aDo));
    PotwierdzonaWysylka(0);
}

void TdfSpark::StatusDrFisk()
{
    InicjujDrukarke();
    KomendaZOdpowiedzia(Ramka("S1").chopped(1), true);
    const QByteArray tekst = BufDrFisk.mid(3);
    QList<QByteArray> pola;
    qsizetype od = 0;
    // Always produces six fields, empty ones for those missing from a short reply, so the fixed
    // indexes below stay within the list. Text after the last line feed is not taken as a field.
    for (int i = 0; i < 6; ++i) {
        const qsizetype lf = od < tekst.size() ? tekst.indexOf('\n', od) : -1;
        if (lf < 0) {
            pola.append(QByteArray());
            od = tekst.size();
        } else {
            pola.append(tekst.mid(od, lf - od));
            od = lf + 1;
        }
    }
    PokazOknoStatusu(TStronaStatusu::Spark, [&](IfDrukFiskStatus& okno) {
        // The field holds hundredths: "12345" is shown as 123.45, with the system's decimal
        // separator.
        const QString sprzedaz = FloatToStrF(StrToFloat(QString::fromLatin1(pola[1])) / 100.0,
                                             TFloatFormat::ffGeneral, 15, 0);
        okno.UstawTekst(TPoleStatusu::L_NrKasjera, QString::fromLatin1(pola[0]));
        okno.UstawTekst(TPoleStatusu::L_Sprzedaz, sprzedaz);
        okno.UstawTekst(TPoleStatusu::L_NrPar, QString::fromLatin1(pola[2]));
        okno.UstawTekst(TPoleStatusu::L_NrFisk, QString::fromLatin1(pola[3]));
        okno.UstawTekst(TPoleStatusu::L_TAXKod, QString::fromLatin1(pola[4]));
        okno.UstawTekst(TPoleStatusu::L_NrUnikatowySPARK, QString::fromLatin1(pola[5]));
        okno.UstawDrukFisk(this);
    });
}

QByteArray TdfSpark::RamkaPozycji(TDokFisk& DokFisk)
{
    const Tpozycja& poz = DokFisk.pozycje.AktPoz();
    const QString pozycja = QStringLiteral("Pozycja %1: ").arg(DokFisk.pozycje.NraktPoz + 1);
    const char litera = QChar::fromLatin1(poz.ZnakStawki).toUpper().toLatin1();
    // The rate is coded from 0x21 for A, 0x22 for B and so on; a sign that is not a letter gives
    // 0x20.
    const char stawka = litera >= 'A' && litera <= 'Z' ? static_cast<char>(0x20 + (litera - 'A' + 1)) : 0x20;
    // Raw() counts ten-thousandths, so 12.34 is 123400 and becomes 1234, sent as "00001234".
    // Digits beyond the second decimal are cut, not rounded.
    const int64_t grosze = poz.CenaBrutto.Raw() / 100;
    if (grosze < 0 || grosze > 99999999)
        throw ERangeError(pozycja + QStringLiteral("cena %1 nie mieści się w polu drukarki Spark (od 0 do 999999,99).")
                                        .arg(QString::fromLatin1(CurrencyToString(poz.CenaBrutto, ',', 2))));
    const int32_t cyfryIlosci = Spark108 ? 5 : 8;
    // Hundredths in 5 digits for the 108, thousandths in 8 digits otherwise: 1.5 becomes "00150"
    // or "00001500". The 108 therefore takes at most 999.99.
    const int64_t ilosc = Spark108 ? poz.ilosc.Raw() / 100 : poz.ilosc.Raw() / 10;
    if (ilosc < 0 || QByteArray::number(ilosc).size() > cyfryIlosci)
        throw ERangeError(pozycja + QStringLiteral("ilość %1 nie mieści się w polu drukarki Spark (%2 cyfr).")
                                        .arg(QString::fromLatin1(CurrencyToString(poz.ilosc, ',', 3)))
                                        .arg(cyfryIlosci));
    const QByteArray nazwa = DrukFisk::DopelnijObetnij(PolskieLiteryDrukarki(IndeksDrukarki(DokFisk)), 28);
    // A control character inside the name could be taken for part of the framing, ETX for example,
    // so the line is refused while it is still only text.
    if (DrukFisk::MaZnakSterujacy(nazwa))
        throw ERangeError(pozycja + QStringLiteral("nazwa zawiera znak sterujący, którego drukarka Spark nie przyjmie."));
    return Ramka(stawka + DrukFisk::LiczbaZZerami(grosze, 8) + DrukFisk::LiczbaZZerami(ilosc, cyfryIlosci) + "01"
                 + nazwa);
}

bool TdfSpark::WyslijParagonu(const QByteArray& komenda, int32_t aOpoznienie)
{
    // The earlier state is set aside, so an old failure is not blamed on this frame, and merged
    // back afterwards, so a success does not hide it.
    const bool przed = BladTrans;
    BladTrans = false;
    seqTrans = komenda;
    PotwierdzonaWysylka(aOpoznienie);
    const bool blad = BladTrans;
    if (blad)
        SprawdzenieBledu();
    BladTrans = przed || blad;
    return !blad;
}

void TdfSpark::SprawdzenieBledu()
{
    const bool przed = BladTrans;
    KomendaZOdpowiedzia(QByteArray(1, static_cast<char>(ENQ)), false);
    // The message needs a valid reply to the ENQ; a silent printer gives none here. The caller's
    // BladTrans is restored, but seqTrans and BufDrFisk are overwritten.
    if (!BladTrans)
        BladOk(QStringLiteral("Dokument nie jest przyjęty jako fiskalny."), 100);
    BladTrans = przed;
}

void TdfSpark::WysylajDoDrukarkiFisk(TDokFisk& DokFisk)
{
    // Every line is made before anything goes out, so that a line the printer cannot take leaves no receipt open.
    QList<QByteArray> linie;
    const QByteArray numer = DrukFisk::DopelnijObetnij(DokFisk.CiagDok, 16);
    try {
        if (DrukFisk::MaZnakSterujacy(numer))
            throw ERangeError(QStringLiteral("Numer dokumentu zawiera znak sterujący, którego drukarka Spark nie przyjmie."));
        for (int32_t i = 0; i < DokFisk.pozycje.Count(); ++i) {
            DokFisk.pozycje.NraktPoz = i;
            linie << RamkaPozycji(DokFisk);
        }
    } catch (const ERangeError& e) {
        // Nothing has been sent yet, so the refusal needs no cancel frame.
        OdmowaWysylki(DokFisk, e.Message());
        return;
    }
    if (!GotowaDoDokumentu(DokFisk))
        return;
    Global::TKlepsydraScope klepsydra;
    bool blad = !WyslijParagonu(Ramka("PC0100001" + numer), 0);
    Czekaj(50);
    // Stops at the first position not accepted; the end is then skipped and the cancel follows.
    for (int32_t i = 0; !blad && i < linie.size(); ++i) {
        DokFisk.pozycje.NraktPoz = i;
        blad = !WyslijParagonu(linie[i], 50);
        Czekaj(50);
    }
    if (!blad) {
        ZakonczParagon(DokFisk);
        return;
    }
    // The result of the cancel is not examined: the document is marked as failed either way, and
    // BladTrans stays raised from the frame that failed.
    WyslijParagonu(Ramka("7"), 0);
    DokFisk.DokFiskalny = 2;
}

// Three outcomes: accepted, marked 1; definitely refused, cancelled and marked 2; or the answer
// lost, where the cancel serves as a question to the printer.
void TdfSpark::ZakonczParagon(TDokFisk& DokFisk)
{
    const bool przed = BladTrans;
    BladTrans = false;
    seqTrans = Ramka("18");
    PotwierdzonaWysylka(0);
    if (!BladTrans) {
        BladTrans = przed;
        DokFisk.DokFiskalny = 1;
        return;
    }
    if (!FOdpowiedzUtracona) {
        SprawdzenieBledu();
        WyslijParagonu(Ramka("7"), 0);
        DokFisk.DokFiskalny = 2;
        return;
    }
    // The printer may have printed: only a cancel it takes shows that the receipt was still open.
    BladTrans = false;
    seqTrans = Ramka("7");
    PotwierdzonaWysylka(0);
    if (BladTrans) {
        WynikNieznany(DokFisk);
    } else {
        BladOk(QStringLiteral("Dokument nie jest przyjęty jako fiskalny."), 100);
        DokFisk.DokFiskalny = 2;
    }
    // Set in both cases, because the flag was cleared for the cancel and an accepted cancel must
    // not pass for a printed receipt.
    BladTrans = true;
}

// Sends nothing and leaves the document as it was; the two models forward their invoices here.
void TdfSpark::WysylajFvDoDrukarkiFisk(TDokFisk&)
{
}
