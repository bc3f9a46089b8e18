/*
 * Follows printer control codes from a printer type's INI section, through their decoded form, to
 * the bytes a port receives. The fixture puts baza.set and KodyDruk.ini in place beside the
 * executable; TAllPrinter finds the shared folder through them and fills KodySterIni with the code
 * texts and KodySter with the decoded characters. Encoding is checked directly against KodyDruk,
 * without a printer. Port tests name a pseudo-terminal in an environment variable before BeginDoc
 * and read its other end after EndDoc. Tests that add a section name it with the process id and
 * erase it, because parallel processes share the INI.
 */
#include "platform/rtl/CodePage.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/tests/PdfTestTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QByteArray KodyTestowe = "[Epson]\r\n"
                               "Init=27#64\r\n"
                               "Close=12\r\n"
                               "koniecStr=#12\r\n"
                               "Lpi8=27#48\r\n"
                               "Lpi6=27#50\r\n"
                               "Latin=27#116#2\r\n"
                               "Mazovia=27#116#3\r\n"
                               "z1on=18\r\n"
                               "z3on=27##15\r\n"
                               "WytluscOn=27#69\r\n"
                               "WytluscOff=27#70\r\n"
                               "[Krotka]\r\n"
                               "Init=7\r\n"
                               "WysStr=2\r\n"
                               "[Zla]\r\n"
                               "Init=27#x#64\r\n"
                               "Close=27#64\r\n"
                               "WysStr=abc\r\n"
                               "[Dziwna]\r\n"
                               "Init=#27##64\r\n"
                               "WysStr=11,5\r\n"
                               "[DBF]\r\n"
                               "StaraWersja=T\r\n";

QString Katalog() { return QCoreApplication::applicationDirPath(); }
QString Wspolny() { return QDir(Katalog()).filePath(QStringLiteral("wspolny")); }

// QSaveFile writes to a temporary file and renames it in commit, so a process reading at the same
// time gets the old or the new content whole. A failed write needs no check of its own, since
// commit then returns false.
void ZapiszAtomowo(const QString& plik, const QByteArray& tresc)
{
    QSaveFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
    ASSERT_TRUE(f.commit());
}

// The installation of these tests: "baza.set" beside the executable naming a shared folder with a
// "KodyDruk.ini" of known types. Tests run in parallel: the files are replaced atomically and the fixed
// sections are never written.
class KodyDrukTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(Wspolny());
        ZapiszAtomowo(QDir(Katalog()).filePath(QStringLiteral("baza.set")),
                      "[MAIN]\nSHARED_DIR=" + Wspolny().toUtf8() + "\n");
        const QString ini = QDir(Wspolny()).filePath(QStringLiteral("KodyDruk.ini"));
        // A present file is kept, because another test process may have its own section in it at
        // this moment and a rewrite would wipe that section.
        if (!QFile::exists(ini))
            ZapiszAtomowo(ini, KodyTestowe);
    }

    pdftest::TMessages FKomunikaty;
};

QString Znaki(std::initializer_list<int> kody)
{
    QString s;
    for (const int k : kody)
        s += KodyDruk::ZnakKodu(uint8_t(k));
    return s;
}

// Every UTF-16 unit against the code pages' own tables: its Windows-1250 byte, a Polish letter as Latin II
// (852) or Mazovia has it or without its mark, a code character its byte where codes are read and a foreign
// character elsewhere. Bytes already in a buffer stay before the appended ones.
TEST(KodyDrukKodowanie, EveryCharacterHasOneByteInEveryEncoding)
{
    // The position in this string ties the tables together: Ą is at index 1, so byte 1 of each
    // Litery is its expected byte, and the BezPl text has to keep the same order.
    const QString polskie = QStringLiteral("ąĄćĆęĘśŚżŻźŹńŃłŁóÓ");
    const struct {
        TPolskieZnaki Znaki;
        QByteArray Litery;
    } przypadki[] = {
        {TPolskieZnaki::Latin, CodePage::Encode(polskie, TCodePage::Cp852)},
        {TPolskieZnaki::Mazovia, CodePage::Encode(polskie, TCodePage::Mazovia)},
        {TPolskieZnaki::BezPl, "aAcCeEsSzZzZnNlLoO"},
    };
    for (const auto& p : przypadki) {
        QStringList bledy;
        QByteArray bufor = "x";
        // The counter is wider than 16 bits so that it can pass 0xFFFF and end the loop. Lone
        // surrogates are covered too and are expected to give whatever CodePage::Encode gives for
        // them.
        for (char32_t kod = 1; kod <= 0xFFFF; ++kod) {
            const QString znak{QChar(char16_t(kod))};
            const QByteArray ansi = CodePage::Encode(znak, CodePage::Ansi);
            const qsizetype litera = polskie.indexOf(znak);
            // A code character is U+F000 plus its byte: U+F01B stands for byte 27.
            const bool kodowy = kod >= 0xF000 && kod <= 0xF0FF;
            const QByteArray tekst = litera >= 0 ? p.Litery.mid(litera, 1) : ansi;
            const QByteArray kody = kodowy ? QByteArray(1, char(kod - 0xF000)) : tekst;
            const QByteArray kodyBezTl = kodowy ? kody : ansi;
            // Cuts the buffer back to the "x", so that DopiszKody has to append after existing
            // content on each pass.
            bufor.resize(1);
            KodyDruk::DopiszKody(bufor, znak, p.Znaki, true);
            // Mismatches are gathered as hex and reported once per encoding; an expectation per
            // unit would flood the log when a table is off.
            if (KodyDruk::Tekst(znak, p.Znaki) != tekst || KodyDruk::Kody(znak, p.Znaki) != kody ||
                KodyDruk::Kody(znak, p.Znaki, false) != kodyBezTl || bufor != "x" + kody)
                bledy << QString::number(uint(kod), 16);
        }
        EXPECT_TRUE(bledy.isEmpty()) << int(p.Znaki) << ": " << bledy.mid(0, 20).join(u' ').toStdString();
        // A surrogate pair is one character the code page lacks, in text as among codes.
        const QString para = u'a' + QString::fromUcs4(U"\U0001F600") + u'b';
        EXPECT_EQ(KodyDruk::Tekst(para, p.Znaki), QByteArray("a?b"));
        EXPECT_EQ(KodyDruk::Kody(para, p.Znaki), QByteArray("a?b"));
    }
}

TEST_F(KodyDrukTest, CodesAreDecimalBytesJoinedByHashes)
{
    // Empty parts between hashes are skipped, while one part that is no number empties the whole
    // code. A number above 255 keeps its low byte: 283 - 256 = 27.
    const struct {
        const char* Kod;
        QString Znaki;
    } przypadki[] = {
        {"27#64", Znaki({27, 64})},   {"#27#64", Znaki({27, 64})}, {"27##64", Znaki({27, 64})},
        {"27#x#64", QString()},       {"", QString()},             {"12", Znaki({12})},
        {"283#1", Znaki({27, 1})},    {"#", QString()},            {"27#64#", Znaki({27, 64})},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(KodyDruk::Dekoduj(QString::fromLatin1(p.Kod)), p.Znaki) << p.Kod;
}

TEST_F(KodyDrukTest, TheSharedFolderComesFromBazaSet)
{
    EXPECT_EQ(KodyDruk::GetSharedDir(), Wspolny());
    EXPECT_TRUE(KodyDruk::StaraWersjaDbf());
    EXPECT_TRUE(pdftest::TMessages::Shown().isEmpty());
}

TEST_F(KodyDrukTest, ATypeIsReadWithItsPageLength)
{
    TAllPrinter drukarka;
    drukarka.SetAktDruk(QStringLiteral("Epson"));
    EXPECT_EQ(drukarka.KodySterIni.Init, QStringLiteral("27#64"));
    EXPECT_EQ(drukarka.KodySter.Init, Znaki({27, 64}));
    EXPECT_EQ(drukarka.KodySter.koniecstr, Znaki({12}));
    EXPECT_EQ(drukarka.KodySter.Z3On, Znaki({27, 15}));
    EXPECT_EQ(drukarka.KodySter.WysStr, TPrintLength(10));
    EXPECT_TRUE(drukarka.KodySter.Z1Off.isEmpty());

    // One printer reads the types in turn, so values left from the type before would show. A
    // length of 2 comes back as 5, an unreadable one as 10 and "11,5" as 11.5.
    const struct {
        const char* Typ;
        TPrintLength WysStr;
        QString Init;
    } typy[] = {
        {"Krotka", TPrintLength(5), Znaki({7})},
        {"Zla", TPrintLength(10), QString()},
        {"Dziwna", TPrintLength::FromDouble(11.5), Znaki({27, 64})},
    };
    for (const auto& t : typy) {
        drukarka.SetAktDruk(QString::fromLatin1(t.Typ));
        EXPECT_EQ(drukarka.KodySter.WysStr, t.WysStr) << t.Typ;
        EXPECT_EQ(drukarka.KodySter.Init, t.Init) << t.Typ;
    }
    // Dziwna was read last and has no Close, whereas Zla before it had 27#64.
    EXPECT_EQ(drukarka.KodySter.close, QString()) << "a type without the key has an empty code";
}

// A page length no length can hold is unreadable: the default, and the type's codes are read all the same.
TEST_F(KodyDrukTest, APageLengthBeyondTheRangeGivesTheDefault)
{
    const QString typ = QStringLiteral("Ogromna%1").arg(QCoreApplication::applicationPid());
    const QString plik = QDir(Wspolny()).filePath(QStringLiteral("KodyDruk.ini"));
    // The limit lies between two neighbours: 922337203685477 is kept whole, 922337203685478 gives
    // 10. Exponents are read as numbers, so 1e14 is a valid length, and a comma is taken as the
    // decimal sign.
    const struct {
        const char* Tekst;
        TPrintLength WysStr;
    } przypadki[] = {
        {"1e300", TPrintLength(10)},
        {"-1e300", TPrintLength(10)},
        {"922337203685478", TPrintLength(10)},
        {"922337203685477", TPrintLength(int64_t(922337203685477))},
        {"1e14", TPrintLength(int64_t(100000000000000))},
        {"12,25", TPrintLength::FromDecimalText(QStringLiteral("12.25"))},
    };
    for (const auto& p : przypadki) {
        {
            TIniFile ini(plik);
            ini.WriteString(typ, QStringLiteral("Init"), QStringLiteral("27#64"));
            ini.WriteString(typ, QStringLiteral("WysStr"), QString::fromLatin1(p.Tekst));
            // In the order in which a type's keys are written this one follows WysStr, so it shows
            // that reading goes on after an unreadable length.
            ini.WriteString(typ, QStringLiteral("KodyTextInit"), QStringLiteral("#7"));
        }
        TAllPrinter drukarka;
        drukarka.SetAktDruk(typ);
        EXPECT_EQ(drukarka.KodySter.WysStr, p.WysStr) << p.Tekst;
        EXPECT_EQ(drukarka.KodySter.Init, Znaki({27, 64})) << p.Tekst;
        EXPECT_EQ(drukarka.KodySter.KodyTextInit, Znaki({7})) << p.Tekst;
    }
    TIniFile(plik).EraseSection(typ);
    EXPECT_TRUE(pdftest::TMessages::Shown().isEmpty()) << pdftest::TMessages::Shown().join(u'|').toStdString();
}

TEST_F(KodyDrukTest, TheSameTypeNameIsNotReadAgain)
{
    TAllPrinter drukarka;
    drukarka.SetAktDruk(QStringLiteral("Epson"));
    // A marker that differs from the file's Init: it survives SetAktDruk with the same name and is
    // replaced by czytajKodySterujace, which reads regardless.
    drukarka.KodySterIni.Init = QStringLiteral("1#2");
    drukarka.SetAktDruk(QStringLiteral("Epson"));
    EXPECT_EQ(drukarka.KodySterIni.Init, QStringLiteral("1#2"));
    drukarka.czytajKodySterujace(QStringLiteral("Epson"));
    EXPECT_EQ(drukarka.KodySterIni.Init, QStringLiteral("27#64"));
}

TEST_F(KodyDrukTest, ATypeIsWrittenInTheKeyOrder)
{
    const QString typ = QStringLiteral("Nowa%1").arg(QCoreApplication::applicationPid());
    TAllPrinter drukarka;
    drukarka.KodySterIni.Init = QStringLiteral("27#64");
    drukarka.KodySterIni.KodyTextClose = QStringLiteral("#3");
    drukarka.KodySterIni.WysStr = TPrintLength(12);
    // Writing also refreshes the decoded codes in KodySter, without a reading in between. Keys
    // left empty are written as well: three fields are set here and 23 keys come back.
    drukarka.ZapiszKodySterujace(typ);
    EXPECT_EQ(drukarka.KodySter.KodyTextClose, Znaki({3}));

    TStringList klucze;
    TIniFile(QDir(Wspolny()).filePath(QStringLiteral("KodyDruk.ini"))).ReadSection(typ, klucze);
    const QStringList oczekiwane = {
        "Init",      "Close",      "koniecStr",  "Lpi8",        "Lpi6",       "Latin",       "Mazovia",
        "z1on",      "z2on",       "z3on",       "z4on",        "z5on",       "WytluscOn",   "WytluscOff",
        "RozszerzOn", "RozszerzOff", "PodkreslOn", "PodkreslOff", "PochylOn",   "PochylOff",   "WysStr",
        "KodyTextInit", "KodyTextClose"};
    QStringList odczytane;
    for (int i = 0; i < klucze.Count(); ++i)
        odczytane << klucze.Strings(i);
    EXPECT_EQ(odczytane, oczekiwane);
    drukarka.czytajKodySterujace(typ);
    EXPECT_EQ(drukarka.KodySter.WysStr, TPrintLength(12));
    TIniFile(QDir(Wspolny()).filePath(QStringLiteral("KodyDruk.ini"))).EraseSection(typ);
}

// A pseudo-terminal standing in for the printer's port: the test reads what the printer received.
class TTerminal {
public:
    // The master end is non-blocking so that Odczytaj can stop when nothing more has arrived. The
    // slave end stays open for the object's whole life, so the printer closing its own handle does
    // not hang up the terminal before the test has read it. A failed openpty leaves the name
    // empty, which a test can assert on.
    TTerminal()
    {
        char nazwa[256] = {};
        if (::openpty(&FMaster, &FSlave, nazwa, nullptr, nullptr) == 0)
            FNazwa = QString::fromLocal8Bit(nazwa);
        ::fcntl(FMaster, F_SETFL, ::fcntl(FMaster, F_GETFL) | O_NONBLOCK);
    }
    ~TTerminal()
    {
        ::close(FMaster);
        ::close(FSlave);
    }
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;
    const QString& Nazwa() const { return FNazwa; }
    // Ends at the first read that gives nothing or fails, as an empty non-blocking terminal does.
    // It takes the bytes out, so a later case on the same terminal starts from nothing.
    QByteArray Odczytaj() const
    {
        QByteArray wynik;
        char bufor[4096];
        for (ssize_t n; (n = ::read(FMaster, bufor, sizeof bufor)) > 0;)
            wynik.append(bufor, n);
        return wynik;
    }

private:
    int FMaster = -1;
    int FSlave = -1;
    QString FNazwa;
};

TEST_F(KodyDrukTest, ThePortReceivesTheCodesTheLettersAndTheFramesAsBytes)
{
    TTerminal terminal;
    ASSERT_FALSE(terminal.Nazwa().isEmpty());
    qputenv("TALVO_LPT1", terminal.Nazwa().toLocal8Bit());
    const struct {
        TPolskieZnaki Znaki;
        QByteArray KodZnakow;
        QByteArray Litery;
        QByteArray LiteryBezTl;
    } przypadki[] = {
        {TPolskieZnaki::Latin, "\x1B\x74\x02", "\x9D\xA2\xAB", "\xA2\xE0\xA5\x97"},
        {TPolskieZnaki::Mazovia, "\x1B\x74\x03", "\x9C\xA2\xA6", "\xA2\xA3\x86\x98"},
        {TPolskieZnaki::BezPl, "", "Loz", "oOaS"},
    };
    for (const auto& p : przypadki) {
        TAllPrinter drukarka;
        drukarka.SetAktDruk(QStringLiteral("Epson"));
        drukarka.SetRodzajDrukowania(rdDoPortu);
        drukarka.Port = TPorty::LPT1;
        drukarka.PolskieZnaki = p.Znaki;
        drukarka.WysTekst = TPrintLength(100);
        drukarka.SzerTekst = TPrintLength(200);
        drukarka.FazaWstepna = false;
        drukarka.BeginDoc();
        EXPECT_TRUE(drukarka.Printing());
        drukarka.AddTekst(QStringLiteral("Łóź"));
        drukarka.AddTekstBezTl(Znaki({0x80, 0x9F, 0xA5, 0xD3}));
        // Letters that share their values with code bytes are still letters.
        drukarka.AddTekstBezTl(QStringLiteral("óÓ") + Znaki({0xF3}) + QStringLiteral("ąŚ"));
        drukarka.Z3On();
        drukarka.WytluscOn();
        drukarka.AddLinia(QString());
        drukarka.NewPage();
        drukarka.AddLinia(QStringLiteral("B"));
        drukarka.EndDoc();
        EXPECT_FALSE(drukarka.Printing());
        // In order: Init, Lpi6, z1on and the code of the letter set, then the text, WytluscOn
        // (27#69), the line end, koniecStr for the new page, line B, and koniecStr with Close at
        // the end. Nothing is expected for Z3On. "\x0C" and "B" are separate literals because
        // "\x0CB" would be one hex escape.
        const QByteArray oczekiwane = "\x1B@" + QByteArray("\x1B\x32") + "\x12" + p.KodZnakow + p.Litery + "\x80\x9F\xA5\xD3"
                                      + p.LiteryBezTl.left(2) + "\xF3" + p.LiteryBezTl.mid(2)
                                      + "\x1B\x45" + "\r\n" + "\x0C" + "B\r\n" + "\x0C\x0C";
        EXPECT_EQ(terminal.Odczytaj().toHex(' '), oczekiwane.toHex(' ')) << int(p.Znaki);
    }
    qunsetenv("TALVO_LPT1");
}

TEST_F(KodyDrukTest, APortThatCannotBeOpenedStopsTheJob)
{
    qputenv("TALVO_LPT2", QDir(Katalog()).filePath(QStringLiteral("brak/lp")).toLocal8Bit());
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdDoPortu);
    drukarka.Port = TPorty::LPT2;
    drukarka.WysTekst = TPrintLength(100);
    try {
        drukarka.BeginDoc();
        FAIL() << "the port opened";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nie udało się połączyć z portem drukarki"));
    }
    EXPECT_FALSE(drukarka.Printing());
    qunsetenv("TALVO_LPT2");
}

TEST_F(KodyDrukTest, AtTheLastLineOfThePageNoLineEndIsAdded)
{
    TTerminal terminal;
    qputenv("TALVO_LPT1", terminal.Nazwa().toLocal8Bit());
    // No printer type is chosen, so the port gets the bare lines, and the missing line end after
    // the third is plain to see.
    TAllPrinter drukarka;
    drukarka.SetRodzajDrukowania(rdDoPortu);
    drukarka.Port = TPorty::LPT1;
    drukarka.WysTekst = TPrintLength::FromDouble(12.7); // half an inch: three lines at 6 lines per inch
    drukarka.BeginDoc();
    ASSERT_EQ(drukarka.Papier.iloscLiniiTxt, 3);
    drukarka.AddLinia(QStringLiteral("1"));
    drukarka.AddLinia(QStringLiteral("2"));
    drukarka.AddLiniaBezTl(QStringLiteral("3"));
    drukarka.EndDoc();
    EXPECT_EQ(terminal.Odczytaj(), QByteArray("1\r\n2\r\n3"));
    qunsetenv("TALVO_LPT1");
}

} // namespace
