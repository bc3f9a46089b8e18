/*
 * Checks TdfPorgZew, the driver that prints by running an outside program: it passes words on the
 * command line, writes a receipt to a data file and reads back an error file and a result file.
 * Each test has a folder of its own, where Sterownik() puts a script under the program's name.
 * Files named skrypt_err, skrypt_wyn and skrypt_czekaj steer what the script leaves and how long
 * it takes, and it logs its arguments to "wywolania". Failures end in NrBladTrans: 4 when the
 * program did not run or end, 5 when the data file could not be written, 6 when no error file came
 * back.
 */
#include "fiscal/drivers/PorgZew.h"
#include "fiscal/drivers/RaportDrukFisk.h"
#include "fiscal/drivers/TworzDrukFisk.h"
#include "fiscal/tests/FiscalDrivers.h"
#include "foundation/toolbox/GlobalText.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

using fiscaltest::TDriverTest;

Currency Kwota(const char* text)
{
    return Currency::FromDecimalText(QString::fromLatin1(text));
}

QString Tekst(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The stand-in program beside the "executable" of each test, under the program's name; what it recorded and
// the files it is to leave are files in the same folder.
class PorgZewTest : public TDriverTest {
protected:
    vhtest::TempDir FKatalog;
    // Title and lines of each report the driver wanted shown, in order.
    QList<QPair<QString, QStringList>> FRaporty;

    void SetUp() override
    {
        TDriverTest::SetUp();
        PokazRaportDrukFisk = [this](const QString& tytul, const QStringList& linie) { FRaporty << qMakePair(tytul, linie); };
    }
    void TearDown() override
    {
        // The callback writes into this fixture, so it must not outlive it.
        PokazRaportDrukFisk = nullptr;
        TDriverTest::TearDown();
    }

    QString Plik(const QString& nazwa) const { return FKatalog.File(nazwa); }

    // Replaces any earlier content, and the file is closed on return, so a program started next
    // sees all of it. A failed open ends only this helper; the test is marked failed but runs on.
    void Zapisz(const QString& nazwa, const QByteArray& dane) const
    {
        QFile plik(Plik(nazwa));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(dane);
    }
    // A file that is not there reads as empty, so Wywolania() is empty when the program was never
    // run.
    QByteArray Czytaj(const QString& nazwa) const
    {
        QFile plik(Plik(nazwa));
        return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray();
    }
    // The recorded calls, one a line, each argument followed by "|".
    QStringList Wywolania() const
    {
        const QString zapis = QString::fromLatin1(Czytaj(QStringLiteral("wywolania")));
        return zapis.split(u'\n', Qt::SkipEmptyParts);
    }

    // Makes a driver working in the test's folder. The program has to be in place first, because
    // the driver looks for it when it is made and shows a message if it is missing.
    std::unique_ptr<TdfPorgZew> Sterownik(TRodzSterowDrukFisk rodzaj, bool zProgramem = true)
    {
        if (zProgramem) {
            // The list is indexed by the kind, so its order must follow the values of
            // TRodzSterowDrukFisk.
            const QString program = Plik(QStringList{"sPOSNET", "sELZAB", "sSPARK"}[rodzaj]);
            // QFile::copy does not overwrite, so a test can ask for one kind with its program only
            // once while the file is there.
            EXPECT_TRUE(QFile::copy(QStringLiteral(STEROWNIK_SKRYPT), program));
            QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            // An error file whose first line is empty means success, so the script succeeds unless
            // a test writes something else here.
            Zapisz(QStringLiteral("skrypt_err"), "\r\n");
        }
        auto drukarka = TdrukFisk::Utworz<TdfPorgZew>(rodzaj, FKatalog.Path());
        drukarka->KonfFisk.NrPrzerwania = 4;
        drukarka->KonfFisk.AdresPortu = "3F8";
        drukarka->KonfFisk.NrStanow = "1";
        drukarka->KonfFisk.PilGl = 3;
        drukarka->KonfFisk.ilZnNazwa = 12;
        // Still sleeps, as a real process runs meanwhile, but at most 20 ms at a time.
        drukarka->Czekaj = [](int ms) { QThread::msleep(static_cast<unsigned long>(qMin(ms, 20))); };
        return drukarka;
    }

    TDokFisk FDok;

    // Three items worth 10 + 0 + 5 = 15. The values are set apart from quantity and price (1.5 x
    // 2.5 is not 10), so the data file shows whether the driver copies them or works them out. The
    // free item in the middle shows that skipping it leaves no gap in the numbering.
    void Dokument()
    {
        FDok.DataD = TDateTime::EncodeDate(2024, 3, 15);
        FDok.CiagDok = "PAR/1";
        FDok.WartoscBrutto = Kwota("15");
        FDok.NazwaOperatora = "Anna Maria Nowak";
        const struct {
            const char* nazwa;
            const char* ilosc;
            const char* wartosc;
        } pozycje[] = {{"Żółw", "1.5", "10"}, {"Gratis", "1", "0"}, {"Chleb", "2", "5"}};
        for (const auto& p : pozycje) {
            Tpozycja& poz = FDok.pozycje.Add();
            poz.NazwaM = Global::convertToAnsiString(Tekst(p.nazwa));
            poz.ZnakStawki = 'B';
            // Six letters, of which the data file keeps five: "sztuk".
            poz.Jm = "sztuki";
            poz.ilosc = Kwota(p.ilosc);
            poz.CenaBrutto = Kwota("2.5");
            poz.WartoscBrutto = Kwota(p.wartosc);
        }
    }
};

TEST_F(PorgZewTest, TheParameterWordsOfEachProgram)
{
    const auto posnet = Sterownik(rsdfPosnet);
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_EQ(posnet->KonfFisk.LimitCzasuProgramu, 300);
    EXPECT_EQ(posnet->Typ(), drfProgZew);
    // The number in nf picks the operation. The tests below show 1 or 2 for a receipt, 3 for
    // setting the clock, 4 for reading it, 5 for the status, 7 for the periodic report and 8 for
    // the drawer. The rp word goes to this kind of program only.
    EXPECT_EQ(posnet->ParametryProgramu(6, QByteArray()), QByteArray("ci=4 ca=3F8 pl=M nf=6 rp=0 ns=1 "));
    // The extra words follow the trailing space of the fixed ones and get a space of their own,
    // hence two. The script's log shows no empty argument from this.
    EXPECT_EQ(posnet->ParametryProgramu(7, "od=24-03-01 do=24-03-31"),
              QByteArray("ci=4 ca=3F8 pl=M nf=7 rp=0 ns=1  od=24-03-01 do=24-03-31"));
    const auto elzab = Sterownik(rsdfElzap, false);
    EXPECT_EQ(elzab->ParametryProgramu(6, QByteArray()), QByteArray("ci=4 ca=3F8 pl=L nf=6 ns=1 "));
    EXPECT_EQ(elzab->TrybLiter(), 2);
    const auto spark = Sterownik(rsdfSpark, false);
    EXPECT_EQ(spark->ParametryProgramu(8, QByteArray()), QByteArray("ci=4 ca=3F8 pl=B nf=8 ns=1 "));
    EXPECT_EQ(spark->TrybLiter(), 0);

    // The first letter, a dot and all that follows the first space, cut to ten characters in
    // total. A name without a space is only cut, and a leading space gives no initial.
    EXPECT_EQ(TdfPorgZew::SkrotOperatora("Anna Maria Nowak"), QByteArray("A.Maria No"));
    EXPECT_EQ(TdfPorgZew::SkrotOperatora("Jan Kowalski"), QByteArray("J.Kowalski"));
    EXPECT_EQ(TdfPorgZew::SkrotOperatora("Administrator"), QByteArray("Administra"));
    EXPECT_EQ(TdfPorgZew::SkrotOperatora(" Ewa"), QByteArray("Ewa"));

    // The two drivers made above without a program have each shown the message already.
    FShown.clear();
    const auto zTypu = UtworzDrukFisk(drfSterowEPZAP);
    EXPECT_EQ(dynamic_cast<TdfPorgZew&>(*zTypu).RodzSterow(), rsdfElzap);
    EXPECT_EQ(FShown, QStringList{"Brak pliku sterownika"}) << "not beside the tests' executable";
}

TEST_F(PorgZewTest, AMissingProgramIsReportedWhenTheDriverIsMadeAndEachRunFails)
{
    auto brak = Sterownik(rsdfPosnet, false);
    EXPECT_EQ(FShown, QStringList{"Brak pliku sterownika"});
    for (int i = 0; i < 2; ++i) {
        // Reset by hand, so each run has to raise the error itself and cannot pass on the one left
        // by the run before.
        brak->BladTrans = false;
        brak->OtwarcieSzuflady();
        EXPECT_TRUE(brak->BladTrans);
        EXPECT_EQ(brak->NrBladTrans, 4);
    }
    EXPECT_EQ(FShown.count(QStringLiteral("Brak pliku sterownika")), 1);

    FShown.clear();
    auto drukarka = Sterownik(rsdfPosnet);
    ASSERT_TRUE(QFile::rename(drukarka->SciezkaProgramu(), Plik(QStringLiteral("sterownik_posnet"))));
    // The name is looked up when the program is run, in the same folder, so it can be changed
    // after the driver is made.
    drukarka->ProgramSterownika = QStringLiteral("sterownik_posnet");
    drukarka->OtwarcieSzuflady();
    EXPECT_TRUE(FShown.isEmpty());
    EXPECT_FALSE(drukarka->BladTrans);
    EXPECT_EQ(Wywolania(), QStringList{"ci=4|ca=3F8|pl=M|nf=8|rp=0|ns=1|"});
}

TEST_F(PorgZewTest, AReceiptIsWrittenToTheDataFileAndPrintedByTheProgram)
{
    // In the data file names are padded to ilZnNazwa, so "Chleb" gets 12 - 5 = 7 spaces.
    // Quantities have three decimals and amounts two, with tabs between the fields.
    Dokument();
    auto drukarka = Sterownik(rsdfPosnet);
    drukarka->KonfFisk.WysuwSzuflada = true;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_TRUE(FShown.isEmpty()) << FShown.join('|').toStdString();
    EXPECT_EQ(FDok.DokFiskalny, 1);
    EXPECT_EQ(Wywolania(), QStringList{"ci=4|ca=3F8|pl=M|nf=1|rp=0|ns=1|da=24-03-15|os=T|"});
    // Mazovia letters in the name, the rest as the document holds it; only lines of a value, numbered 1, 2.
    EXPECT_EQ(Czytaj(QStringLiteral("df_dan1.txt")), QByteArray("PAR/1\t0\t0\t15.00\tA.Maria No\r\n"
                                                                "1\t\xA1\xA2\x92w        \t1.500\tsztuk\tB\t2.50\t10.00\r\n"
                                                                "2\tChleb       \t2.000\tsztuk\tB\t2.50\t5.00\r\n"));

    // With this set and the drawer off, the same document goes out with nf=2 instead of 1 and os=N
    // instead of T.
    drukarka->KonfFisk.AktUserWlamywacz = true;
    drukarka->KonfFisk.WysuwSzuflada = false;
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(Wywolania().last(), QStringLiteral("ci=4|ca=3F8|pl=M|nf=2|rp=0|ns=1|da=24-03-15|os=N|"));
}

TEST_F(PorgZewTest, AReceiptWithoutValuesHasTheHeaderOnly)
{
    Dokument();
    // The document's own total stays at 15, and the header takes it from there, not from the
    // lines.
    for (int i = 0; i < FDok.pozycje.Count(); ++i)
        FDok.pozycje.Items(i).WartoscBrutto = Currency();
    auto drukarka = Sterownik(rsdfSpark);
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(Czytaj(QStringLiteral("df_dan1.txt")), QByteArray("PAR/1\t0\t0\t15.00\tA.Maria No\r\n"));
    TDokFisk faktura;
    drukarka->WysylajFvDoDrukarkiFisk(faktura);
    EXPECT_EQ(faktura.DokFiskalny, 0);
    // Still the one call of the receipt: the invoice did not start the program.
    EXPECT_EQ(Wywolania().size(), 1);
}

TEST_F(PorgZewTest, AnErrorFileIsShownInWindows1250AndFailsTheReceipt)
{
    Dokument();
    auto drukarka = Sterownik(rsdfElzap);
    // "Błąd papieru" and "żółć" in code page 852.
    Zapisz(QStringLiteral("skrypt_err"), "B\x88\xA5" "d papieru\r\n\xBE\xA2\x88\x86\r\n");
    drukarka->WysylajDoDrukarkiFisk(FDok);
    // The program has run by now, so the document gets 2, not the 0 of a receipt that never left
    // the driver.
    EXPECT_EQ(FDok.DokFiskalny, 2);
    EXPECT_TRUE(drukarka->BladTrans);
    ASSERT_EQ(FRaporty.size(), 1);
    EXPECT_EQ(FRaporty[0].first, QStringLiteral("Informacje z sterownika drukarki"));
    // The text goes to the report window, already converted from code page 852, and no message box
    // is shown besides.
    EXPECT_EQ(FRaporty[0].second, (QStringList{Tekst("Błąd papieru"), Tekst("żółć")}));
    EXPECT_TRUE(FShown.isEmpty());

    // The next operation starts clean.
    Zapisz(QStringLiteral("skrypt_err"), "\r\nuwagi\r\n");
    drukarka->DobowyRaportFiskalny();
    EXPECT_FALSE(drukarka->BladTrans);
    EXPECT_EQ(FRaporty.size(), 1) << "an empty first line is success";
}

TEST_F(PorgZewTest, AMissingErrorFileMissingProgramOrDataFileAreReported)
{
    auto drukarka = Sterownik(rsdfPosnet);
    // With nothing to copy the script leaves no error file. That is an error too, since success is
    // told by a file with an empty first line.
    QFile::remove(Plik(QStringLiteral("skrypt_err")));
    drukarka->OtwarcieSzuflady();
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Błąd : 6\r\n")});
    EXPECT_EQ(drukarka->NrBladTrans, 6);
    EXPECT_TRUE(drukarka->BladTrans);

    FShown.clear();
    // Taken away after the driver was made, so the failure comes from the run and the message
    // names the full path.
    QFile::remove(drukarka->SciezkaProgramu());
    drukarka->DobowyRaportFiskalny();
    EXPECT_EQ(FShown, QStringList{Tekst("Błąd : 4\r\nBłąd wywołania programu \r") + drukarka->SciezkaProgramu()});
    EXPECT_EQ(drukarka->NrBladTrans, 4);

    FShown.clear();
    Dokument();
    // A folder under the data file's name keeps the file from being created.
    ASSERT_TRUE(QDir(FKatalog.Path()).mkdir(QStringLiteral("df_dan1.txt")));
    drukarka->WysylajDoDrukarkiFisk(FDok);
    ASSERT_EQ(FShown.size(), 1);
    EXPECT_TRUE(FShown[0].startsWith(Tekst("Błąd : 5\r\nNie moźna założyć pliku danych \"") + drukarka->PlikDanych()
                                     + QStringLiteral("\"\rNie można utworzyć pliku \"")))
        << FShown[0].toStdString();
    EXPECT_EQ(FDok.DokFiskalny, 0) << "nothing was sent";
}

// A data file the disk cannot hold fails the receipt saying why, and leaves the earlier one whole: the program
// never reads a cut receipt.
TEST_F(PorgZewTest, ADataFileThatDoesNotFitLeavesTheEarlierOneWhole)
{
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    const QByteArray wczesniejszy = "PAR/0\t0\t0\t1.00\tA.Nowak\r\n";
    dysk.Write(QStringLiteral("df_dan1.txt"), wczesniejszy);
    // The earlier receipt is written first and the rest of the disk filled after it, so there is
    // no room for a new one.
    dysk.Fill();
    Dokument();
    // Made directly, since the driver has to work on the small disk and not in the test's folder.
    // No program is there, which is why the messages are cleared before the receipt is sent.
    auto drukarka = TdrukFisk::Utworz<TdfPorgZew>(rsdfPosnet, dysk.Path());
    drukarka->KonfFisk.NrStanow = "1";
    drukarka->Czekaj = [](int) {};
    FShown.clear();
    drukarka->WysylajDoDrukarkiFisk(FDok);
    // 5 and not 4: the data file fails before the missing program is ever tried.
    EXPECT_EQ(drukarka->NrBladTrans, 5);
    EXPECT_EQ(FDok.DokFiskalny, 0) << "nothing was sent";
    ASSERT_FALSE(FShown.isEmpty());
    EXPECT_TRUE(FShown.last().endsWith(QStringLiteral("brak miejsca na dysku."))) << FShown.last().toStdString();
    QFile plik(dysk.File(QStringLiteral("df_dan1.txt")));
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), wczesniejszy);
    // No half-written or temporary file may stay behind either.
    EXPECT_EQ(dysk.Entries(), QStringList{QStringLiteral("df_dan1.txt")});
}

TEST_F(PorgZewTest, FilesOfAnEarlierRunAreNotTakenForThisRunsAnswer)
{
    auto drukarka = Sterownik(rsdfPosnet);
    QFile::remove(Plik(QStringLiteral("skrypt_err")));
    // The 1 in the file names is the workstation number, so these are the very files the next run
    // will look for.
    Zapisz(QStringLiteral("df_err1.txt"), "stary blad\r\n");
    Zapisz(QStringLiteral("df_wyn1.txt"), "24-03-15\r\n10:00:00\r\n");
    drukarka->OtwarcieSzuflady();
    // The script leaves no error file this time, so the driver must report 6; reading the old one
    // would have shown its text instead.
    EXPECT_EQ(FShown, QStringList{QStringLiteral("Błąd : 6\r\n")});
    EXPECT_TRUE(FRaporty.isEmpty()) << "the old error is not shown";

    FShown.clear();
    // Now the program succeeds but writes no result, since there is no skrypt_wyn. Only the old
    // df_wyn1.txt could supply a time.
    Zapisz(QStringLiteral("skrypt_err"), "\r\n");
    Zapisz(QStringLiteral("df_wyn1.txt"), "24-03-15\r\n10:00:00\r\n");
    drukarka->CzytajCzasDrFisk(false);
    EXPECT_EQ(DataCzasDrFisk.Value(), 0.0) << "the old clock is not taken";
    EXPECT_TRUE(drukarka->BladTrans);
    EXPECT_TRUE(FShown.isEmpty());
}

TEST_F(PorgZewTest, AProgramThatDoesNotEndInTimeIsEndedAsError4)
{
    auto drukarka = Sterownik(rsdfPosnet);
    drukarka->KonfFisk.LimitCzasuProgramu = 1;
    // The script is told to take 30 against a limit of 1, so a driver that waited for it would
    // overrun the bound below.
    Zapisz(QStringLiteral("skrypt_czekaj"), "30");
    QElapsedTimer czas;
    czas.start();
    drukarka->DobowyRaportFiskalny();
    EXPECT_LT(czas.elapsed(), vhtest::EndsAfterTimeOutsMs(1000));
    // The same code as for a program that could not be started.
    EXPECT_EQ(drukarka->NrBladTrans, 4);
    EXPECT_EQ(FShown.size(), 1);
}

TEST_F(PorgZewTest, AWorkstationNumberThatIsNoNameIsRefused)
{
    Dokument();
    auto drukarka = Sterownik(rsdfPosnet);
    // The number becomes part of the file names, as in df_dan1.txt, so one with a path separator
    // would point into another folder. It is refused before any file is written or the program
    // run.
    drukarka->KonfFisk.NrStanow = "../1";
    drukarka->WysylajDoDrukarkiFisk(FDok);
    EXPECT_EQ(FDok.DokFiskalny, 0);
    EXPECT_TRUE(drukarka->BladTrans);
    EXPECT_EQ(FShown.size(), 1);
    EXPECT_TRUE(Wywolania().isEmpty());
    EXPECT_FALSE(QFile::exists(drukarka->PlikDanych()));
    // The report needs no data file, but the number is checked for it as well.
    drukarka->DobowyRaportFiskalny();
    EXPECT_TRUE(Wywolania().isEmpty());
}

TEST_F(PorgZewTest, TheClockIsReadFromTheResultFileAndSet)
{
    auto drukarka = Sterownik(rsdfPosnet);
    // Two-digit years turn at 50: 49 is read as 2049 and 50, further down, as 1950.
    Zapisz(QStringLiteral("skrypt_wyn"), "49-12-31\r\n14:05:09\r\n");
    drukarka->CzytajCzasDrFisk(false);
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2049, 12, 31), QTime(14, 5, 9)));
    // A result without its second line counts as midnight.
    Zapisz(QStringLiteral("skrypt_wyn"), "50-01-01\r\n");
    drukarka->CzytajCzasDrFisk(false);
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(1950, 1, 1), QTime(0, 0)));
    QFile::remove(Plik(QStringLiteral("skrypt_wyn")));
    drukarka->CzytajCzasDrFisk(false);
    // A failed reading clears the clock; the 1950 value of the previous reading is not kept.
    EXPECT_EQ(DataCzasDrFisk.Value(), 0.0);
    EXPECT_TRUE(drukarka->BladTrans) << "no clock was read";
    EXPECT_TRUE(FShown.isEmpty());

    drukarka->UstawCzasDrFisk(TDateTime());
    // The three readings above and nothing more: an empty time does not start the program.
    EXPECT_EQ(Wywolania().size(), 3);
    drukarka->UstawCzasDrFisk(TDateTime(TDateTime::EncodeDate(2024, 3, 16).Value()
                                        + TDateTime::EncodeTime(9, 5, 0, 0).Value()));
    drukarka->RaportOkresowy(TDateTime::EncodeDate(2024, 3, 1), TDateTime::EncodeDate(2024, 3, 31));
    // Skips the first two readings. The time is sent as 09:05, with leading zeros and without
    // seconds.
    EXPECT_EQ(Wywolania().mid(2), (QStringList{"ci=4|ca=3F8|pl=M|nf=4|rp=0|ns=1|",
                                               "ci=4|ca=3F8|pl=M|nf=3|rp=0|ns=1|da=24-03-16|cz=09:05|",
                                               "ci=4|ca=3F8|pl=M|nf=7|rp=0|ns=1|od=24-03-01|do=24-03-31|"}));
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 16), QTime(9, 5)));

    // A time the program refused is not taken for the printer's clock.
    Zapisz(QStringLiteral("skrypt_err"), "Zla data\r\n");
    drukarka->UstawCzasDrFisk(TDateTime(TDateTime::EncodeDate(2024, 3, 17).Value()));
    EXPECT_TRUE(drukarka->BladTrans);
    // The time set before the refusal is still there, not the 17th and not an empty value.
    EXPECT_EQ(DataCzasDrFisk.ToQDateTime(), QDateTime(QDate(2024, 3, 16), QTime(9, 5)));
}

TEST_F(PorgZewTest, TheStatusIsTheResultFileShown)
{
    auto drukarka = Sterownik(rsdfPosnet);
    // For this kind of program the result is in Mazovia letters, where the bytes 8F and 8D are "Ą"
    // and "ć"; the error text of the rsdfElzap test above is in code page 852.
    Zapisz(QStringLiteral("skrypt_wyn"), "Stan: \x8F\x8D\r\nOK\r\n");
    drukarka->StatusDrFisk();
    ASSERT_EQ(FRaporty.size(), 1);
    EXPECT_EQ(FRaporty[0].second, (QStringList{Tekst("Stan: Ąć"), QStringLiteral("OK")}));
    Zapisz(QStringLiteral("skrypt_wyn"), QByteArray());
    drukarka->StatusDrFisk();
    EXPECT_EQ(FRaporty.size(), 1) << "an empty result shows no window";
    EXPECT_EQ(Wywolania().last(), QStringLiteral("ci=4|ca=3F8|pl=M|nf=5|rp=0|ns=1|"));
}

} // namespace
