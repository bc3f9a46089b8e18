/*
 * Keeps the control codes of text printers in an ini file and turns text into the bytes such a
 * printer receives. A code is stored as decimal numbers separated by "#"; Czytaj and Zapisz move
 * that stored form between the file and kodyIni, and both finish by decoding it into kody. Decoded
 * codes travel inside ordinary strings as private-use characters. Dopisz finally converts such a
 * string to bytes, passing codes through unchanged and sending letters through a table for the
 * chosen encoding.
 */
#include "print/devices/printer/KodyDruk.h"

#include "foundation/messages/komunikaty.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringView>
#include <QtDebug>

#include <array>

namespace {

// The Windows-1250 bytes of "ąĄćĆęĘśŚżŻźŹńŃłŁóÓ" and their replacements, made into one table of all 256
// bytes for each encoding.
constexpr unsigned char PolskieAnsi[18] = {0xB9, 0xA5, 0xE6, 0xC6, 0xEA, 0xCA, 0x9C, 0x8C, 0xBF,
                                           0xAF, 0x9F, 0x8F, 0xF1, 0xD1, 0xB3, 0xA3, 0xF3, 0xD3};
// Each replacement table is matched to PolskieAnsi by position, so the entries must stay in the
// same order in all of them.
constexpr unsigned char PolskieLatin[18] = {0xA5, 0xA4, 0x86, 0x8F, 0xA9, 0xA8, 0x98, 0x97, 0xBE,
                                            0xBD, 0xAB, 0x8D, 0xE4, 0xE3, 0x88, 0x9D, 0xA2, 0xE0};
constexpr unsigned char PolskieMazovia[18] = {0x86, 0x8F, 0x8D, 0x95, 0x91, 0x90, 0x9E, 0x98, 0xA7,
                                              0xA1, 0xA6, 0xA0, 0xA4, 0xA5, 0x92, 0x9C, 0xA2, 0xA3};
// The size is 19 because the literal's terminating zero needs a place; the loop that fills the
// tables reads only the first 18.
constexpr char PolskieBezPl[19] = "aAcCeEsSzZzZnNlLoO";

// Ties an ini key to the TKodyDruk member that holds its code. Reading, writing and decoding all
// loop over the same two arrays, so a code added as one row takes part in all three. The spelling
// of Nazwa is part of the file format: changing it orphans the values already stored.
struct TKlucz {
    const char* Nazwa;
    QString TKodyDruk::*Pole;
};

// The keys in the order they are read and written; WysStr sits between PochylOff and KodyTextInit.
const TKlucz KluczePrzed[] = {
    {"Init", &TKodyDruk::Init},           {"Close", &TKodyDruk::close},          {"koniecStr", &TKodyDruk::koniecstr},
    {"Lpi8", &TKodyDruk::Lpi8},           {"Lpi6", &TKodyDruk::Lpi6},            {"Latin", &TKodyDruk::Latin},
    {"Mazovia", &TKodyDruk::Mazovia},     {"z1on", &TKodyDruk::Z1On},            {"z2on", &TKodyDruk::Z2On},
    {"z3on", &TKodyDruk::Z3On},           {"z4on", &TKodyDruk::Z4On},            {"z5on", &TKodyDruk::Z5On},
    {"WytluscOn", &TKodyDruk::WytluscOn}, {"WytluscOff", &TKodyDruk::WytluscOff}, {"RozszerzOn", &TKodyDruk::RozszerzOn},
    {"RozszerzOff", &TKodyDruk::RozszerzOff}, {"PodkreslOn", &TKodyDruk::PodkreslOn},
    {"PodkreslOff", &TKodyDruk::PodkreslOff}, {"PochylOn", &TKodyDruk::PochylOn}, {"PochylOff", &TKodyDruk::PochylOff}};
const TKlucz KluczePo[] = {{"KodyTextInit", &TKodyDruk::KodyTextInit}, {"KodyTextClose", &TKodyDruk::KodyTextClose}};

// The private-use block that carries code bytes inside text.
constexpr char16_t PoczatekKodow = 0xF000;

// The block holds exactly 256 characters, one for each byte value, so subtracting its start always
// gives a number from 0 to 255.
bool JestKodem(char16_t c) { return c >= PoczatekKodow && c <= PoczatekKodow + 0xFF; }

// Every Windows-1250 byte after the translation of Polish letters for the encoding.
const unsigned char* Przeklad(TPolskieZnaki znaki)
{
    using TTablica = std::array<unsigned char, 256>;
    // Built once, on the first call, and shared by all later ones. The encoding's numeric value is
    // the index, so Latin, Mazovia and BezPl must remain within 0 to 2.
    static const std::array<TTablica, 3> tablice = [] {
        std::array<TTablica, 3> wynik{};
        // Each table starts as the identity, so a byte that is not one of the 18 letters passes
        // through unchanged.
        for (TTablica& tablica : wynik)
            for (int b = 0; b < 256; ++b)
                tablica[b] = static_cast<unsigned char>(b);
        for (int i = 0; i < 18; ++i) {
            wynik[size_t(TPolskieZnaki::Latin)][PolskieAnsi[i]] = PolskieLatin[i];
            wynik[size_t(TPolskieZnaki::Mazovia)][PolskieAnsi[i]] = PolskieMazovia[i];
            wynik[size_t(TPolskieZnaki::BezPl)][PolskieAnsi[i]] = static_cast<unsigned char>(PolskieBezPl[i]);
        }
        return wynik;
    }();
    return tablice[size_t(znaki)].data();
}

// The one encoding of text for printers: code characters give their own bytes where kody is set; every
// other character its Windows-1250 byte, "?" where it has none (a surrogate pair is one), then its byte in
// przeklad where that is given. One byte a character, written in place: sheets send every cell through here.
void Dopisz(QByteArray& bajty, const QString& txt, const unsigned char* przeklad, bool kody)
{
    const qsizetype poczatek = bajty.size();
    const qsizetype dlugosc = txt.size();
    // Room for one byte per UTF-16 unit is the upper limit, as a surrogate pair takes two units
    // but gives one byte. The write pointer is taken only after this, because resizing may move
    // the buffer.
    bajty.resize(poczatek + dlugosc);
    char* wynik = bajty.data() + poczatek;
    const char16_t* znaki = QStringView(txt).utf16();
    qsizetype n = 0;
    for (qsizetype i = 0; i < dlugosc; ++i) {
        const char16_t c = znaki[i];
        // ASCII is the same byte in Windows-1250 and in every encoding of Polish letters.
        if (c < 0x80) {
            wynik[n++] = char(c);
            continue;
        }
        // Codes are taken out before the table is applied. Under Latin the code byte 0xB9 is sent
        // as 0xB9, while the letter with that same byte is sent as 0xA5.
        if (kody && JestKodem(c)) {
            wynik[n++] = char(c - PoczatekKodow);
            continue;
        }
        unsigned char bajt = '?';
        if (!CodePage::ByteOf(c, CodePage::Ansi, bajt)) {
            bajt = '?';
            // Skipping the low half makes the pair a single "?"; a lone surrogate also gives one.
            if (QChar::isHighSurrogate(c) && i + 1 < dlugosc && QChar::isLowSurrogate(znaki[i + 1]))
                ++i;
        }
        wynik[n++] = char(przeklad ? przeklad[bajt] : bajt);
    }
    // Cuts off the places that surrogate pairs left unused, so that no stray bytes reach the
    // printer.
    bajty.truncate(poczatek + n);
}

// Serves as the key name; the section is the printer type's name.
const QString SekcjaWysStr = QStringLiteral("WysStr");

// Read exactly from its digits; a number beyond what a length holds is as unreadable as a word.
TPrintLength CzytajWysStr(const TIniFile& ini, const QString& sekcja)
{
    // Unreadable text gives 10, and a readable number is raised to at least 5: "abc" gives 10, "3"
    // gives 5 and "12" stays 12.
    const QString tekst = ini.ReadString(sekcja, SekcjaWysStr, QString()).trimmed();
    TPrintLength wynik;
    if (!TryStrToCurr(tekst, wynik))
        return TPrintLength(10);
    return wynik < TPrintLength(5) ? TPrintLength(5) : wynik;
}

} // namespace

namespace KodyDruk {

QString GetSharedDir()
{
    const QString katalog = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
    const QString plik = katalog + QStringLiteral("baza.set");
    if (!QFileInfo::exists(plik))
        BladOk(QStringLiteral("Nie znaleziono pliku \"Baza.set\" w katalogu: ") + u'\r' + katalog, 100);
    return TIniFile(plik).ReadString(QStringLiteral("MAIN"), QStringLiteral("SHARED_DIR"), QString());
}

QString NazwaPliku()
{
    const QString katalog = GetSharedDir();
    // Without a shared folder the result is the bare file name, with no directory in front.
    return katalog.isEmpty() ? QStringLiteral("KodyDruk.ini") : QDir(katalog).filePath(QStringLiteral("KodyDruk.ini"));
}

// The byte 27 (0x1B) becomes the character U+F01B, which Dopisz turns back into 0x1B.
QChar ZnakKodu(uint8_t bajt) { return QChar(char16_t(PoczatekKodow + bajt)); }

QString ZnakiKodu(const QByteArray& bajty)
{
    QString wynik;
    wynik.reserve(bajty.size());
    for (const char bajt : bajty)
        wynik += ZnakKodu(static_cast<uint8_t>(bajt));
    return wynik;
}

// "#27#64" loses its leading "#", splits into "27" and "64" and gives U+F01B U+F040. Empty pieces
// are skipped, but a piece of spaces alone is not empty: it fails as a number and so voids the
// whole code.
QString Dekoduj(const QString& kod)
{
    QString tekst = kod;
    if (tekst.startsWith(u'#'))
        tekst.remove(0, 1);
    QString wynik;
    for (const QString& kawalek : tekst.split(u'#')) {
        if (kawalek.isEmpty())
            continue;
        bool ok = false;
        const int wartosc = kawalek.trimmed().toInt(&ok);
        if (!ok)
            return QString();
        // Only the low eight bits are kept, so 300 is sent as 44.
        wynik += ZnakKodu(static_cast<uint8_t>(wartosc & 0xFF));
    }
    return wynik;
}

void DekodujWszystkie(const TKodyDruk& kodyIni, TKodyDruk& kody)
{
    for (const TKlucz& klucz : KluczePrzed)
        kody.*klucz.Pole = Dekoduj(kodyIni.*klucz.Pole);
    for (const TKlucz& klucz : KluczePo)
        kody.*klucz.Pole = Dekoduj(kodyIni.*klucz.Pole);
    // WysStr is a length and not a code, so it is copied without decoding.
    kody.WysStr = kodyIni.WysStr;
}

// Finding the file, reading and decoding all lie inside the try, so a failure in any of them ends
// in the message box. If reading stops halfway, kodyIni keeps the values read so far and kody is
// left as it was.
void Czytaj(const QString& drukarka, TKodyDruk& kodyIni, TKodyDruk& kody)
{
    if (drukarka.isEmpty())
        return;
    try {
        const TIniFile ini(NazwaPliku());
        for (const TKlucz& klucz : KluczePrzed)
            kodyIni.*klucz.Pole = ini.ReadString(drukarka, QString::fromLatin1(klucz.Nazwa), QString());
        kodyIni.WysStr = CzytajWysStr(ini, drukarka);
        for (const TKlucz& klucz : KluczePo)
            kodyIni.*klucz.Pole = ini.ReadString(drukarka, QString::fromLatin1(klucz.Nazwa), QString());
        DekodujWszystkie(kodyIni, kody);
    } catch (const Exception&) {
        // The application's own box: an empty caption and OK alone.
        Komunikat(QStringLiteral("Nie udało się odczytanie kodów sterujących drukarką tekstową"), {TKomButtonType::kOK},
                  TKomButtonType::kOK, TKomRodzajOkna::kCustomCaption);
    }
}

// Unlike Czytaj, this lets exceptions reach the caller. Decoding comes last, so kody changes only
// after every key has been written without an exception.
void Zapisz(const QString& drukarka, const TKodyDruk& kodyIni, TKodyDruk& kody)
{
    if (drukarka.isEmpty())
        return;
    TIniFile ini(NazwaPliku());
    for (const TKlucz& klucz : KluczePrzed)
        ini.WriteString(drukarka, QString::fromLatin1(klucz.Nazwa), kodyIni.*klucz.Pole);
    ini.WriteString(drukarka, SekcjaWysStr, FloatToStrF(kodyIni.WysStr.ToDouble(), TFloatFormat::ffGeneral, 15, 0));
    for (const TKlucz& klucz : KluczePo)
        ini.WriteString(drukarka, QString::fromLatin1(klucz.Nazwa), kodyIni.*klucz.Pole);
    DekodujWszystkie(kodyIni, kody);
}

bool StaraWersjaDbf()
{
    try {
        // The comparison is case-sensitive: "t" does not switch the setting on.
        return TIniFile(NazwaPliku()).ReadString(QStringLiteral("DBF"), QStringLiteral("StaraWersja"), QString()) == u"T";
    } catch (const Exception& e) {
        qWarning().noquote() << QStringLiteral("Nie odczytano ustawienia DBF/StaraWersja z %1: %2").arg(NazwaPliku(), e.Message());
        return false;
    }
}

QByteArray TlumaczAnsi(const QByteArray& txt, TPolskieZnaki znaki)
{
    const unsigned char* przeklad = Przeklad(znaki);
    QByteArray wynik = txt;
    // The loop detaches wynik from txt, so the caller's bytes stay unchanged. The cast to unsigned
    // matters where char is signed: a byte from 0x80 up would otherwise be a negative index.
    for (char& bajt : wynik)
        bajt = char(przeklad[static_cast<unsigned char>(bajt)]);
    return wynik;
}

void DopiszTekst(QByteArray& bajty, const QString& txt, TPolskieZnaki znaki) { Dopisz(bajty, txt, Przeklad(znaki), false); }

void DopiszKody(QByteArray& bajty, const QString& txt, TPolskieZnaki znaki, bool tlumacz)
{
    // With tlumacz false the letters keep their Windows-1250 bytes; code characters are unpacked
    // either way.
    Dopisz(bajty, txt, tlumacz ? Przeklad(znaki) : nullptr, true);
}

QByteArray Tekst(const QString& txt, TPolskieZnaki znaki)
{
    QByteArray wynik;
    DopiszTekst(wynik, txt, znaki);
    return wynik;
}

QByteArray Kody(const QString& txt, TPolskieZnaki znaki, bool tlumacz)
{
    QByteArray wynik;
    DopiszKody(wynik, txt, znaki, tlumacz);
    return wynik;
}

} // namespace KodyDruk
