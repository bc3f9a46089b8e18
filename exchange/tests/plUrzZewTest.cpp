// The device files in a temporary folder: their names, writing and appending, reading back, counting, and
// the bytes on disk checked by an independent reader.
#include "exchange/devices/plUrzZew.h"

#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs a Python script on the file and returns the JSON object it prints. A non-zero exit code
// marks the test as failed but does not stop it. Output that is not JSON gives an empty object,
// whose fields then read as zero, false or an empty array.
QJsonObject Sprawdz(const QString& sciezka)
{
    const auto python =
        vhtest::RunTool(QStringLiteral("/usr/bin/python3"), {QStringLiteral(EXCHANGE_TESTS_DIR "/check_device_file.py"), sciezka});
    EXPECT_EQ(python.ExitCode, 0) << python.Err.toStdString();
    return QJsonDocument::fromJson(python.RawOut).object();
}

QByteArray Bajty(const QString& sciezka)
{
    QFile plik(sciezka);
    return plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray("<none>");
}

// A line that carries every column a device file may have: the given ones, then "0", which every kind reads.
QByteArray PelnaLinia(const QStringList& poczatek)
{
    // Pads with "0" up to 60 columns, so two given values are followed by 58 zeros. The text is
    // converted to Latin-1, so Polish letters outside that set would be lost and callers should
    // pass plain ASCII.
    QStringList kolumny = poczatek;
    while (kolumny.size() < 60)
        kolumny.append(QStringLiteral("0"));
    return kolumny.join(u'\t').toLatin1() + "\r\n";
}

// Writes orders with Polish texts, one per given number.
void ZapiszZlecenia(const QString& folder, const QList<int>& numery, bool dopisz)
{
    // A failed ASSERT in this helper leaves only the helper, and the calling test carries on with
    // whatever is on the disk.
    TplUrzZewImportZlec plik(folder, TUrzZewFileMode::uzfmWrite);
    ASSERT_TRUE(plik.OpenFile(dopisz));
    for (int numer : numery) {
        plik.DaneZlec().NRZLEC = QStringLiteral("ZL/%1").arg(numer);
        plik.DaneZlec().OPISZLEC = QStringLiteral("Zażółć gęślą jaźń %1").arg(numer);
        // The order number doubles as the day of March 2024, so the numbers passed in must lie
        // between 1 and 31.
        plik.DaneZlec().DATAOTW = TDateTime::EncodeDate(2024, 3, numer);
        plik.WriteDane();
        // The line number counts lines read, so it stays at 0 however many records are written.
        EXPECT_EQ(plik.CurrentLineNumber(), 0);
    }
    plik.CloseFile();
}

TEST(TplUrzZewTest, EachFileHasItsNameInTheGivenFolder)
{
    vhtest::TempDir folder;
    const QString f = folder.Path();
    const auto w = TUrzZewFileMode::uzfmWrite;
    // The table holds factories instead of ready objects, so the differing constructors, such as
    // the one that also takes a group number, fit one list. The lambdas capture the folder and
    // mode by reference, and both outlive the loop.
    const std::vector<std::pair<std::function<std::unique_ptr<TplUrzZew>()>, QString>> pliki{
        {[&] { return std::make_unique<TplUrzZewKontrah>(f, w); }, QStringLiteral("kontrahent.txt")},
        {[&] { return std::make_unique<TplUrzZewNieroz>(f, w); }, QStringLiteral("doknieroz.txt")},
        {[&] { return std::make_unique<TplUrzZewKart>(f, w); }, QStringLiteral("kartoteka.txt")},
        {[&] { return std::make_unique<TplUrzZewKonfig>(f, w); }, QStringLiteral("konfiguracja.txt")},
        {[&] { return std::make_unique<TplUrzZewBank>(f, w); }, QStringLiteral("bank.txt")},
        {[&] { return std::make_unique<TplUrzZewGrupaKart>(f, w, 7); }, QStringLiteral("grkart7.txt")},
        {[&] { return std::make_unique<TplUrzZewImportDokum>(f, w); }, QStringLiteral("dok.txt")},
        {[&] { return std::make_unique<TplUrzZewImportPoz>(f, w); }, QStringLiteral("poz.txt")},
        {[&] { return std::make_unique<TplUrzZewImportKontrahent>(f, w); }, QStringLiteral("kontrahent.txt")},
        {[&] { return std::make_unique<TplUrzZewImportZlec>(f, w); }, QStringLiteral("zlec.txt")},
    };
    for (const auto& [utworz, nazwa] : pliki) {
        const std::unique_ptr<TplUrzZew> plik = utworz();
        // The name is known without opening the file. The contractor export and import share
        // kontrahent.txt here, because the folder holds no separate import file. Group 7 becomes
        // part of the name grkart7.txt.
        EXPECT_EQ(plik->FileName(), f + u'/' + nazwa);
        EXPECT_EQ(plik->FileMode(), w);
    }
}

TEST(TplUrzZewTest, ContractorImportPrefersItsOwnFile)
{
    vhtest::TempDir folder;
    folder.Write(QStringLiteral("kontrahent.txt"), PelnaLinia({"K1", "Stary"}));
    EXPECT_EQ(TplUrzZewImportKontrahent(folder.Path(), TUrzZewFileMode::uzfmRead).FileName(),
              folder.File(QStringLiteral("kontrahent.txt")));
    folder.Write(QStringLiteral("kontrahentImp.txt"), PelnaLinia({"K2", "Nowy"}));
    // A new object is made after the second file appears. The test does not show whether an object
    // created earlier would switch to it.
    TplUrzZewImportKontrahent plik(folder.Path(), TUrzZewFileMode::uzfmRead);
    EXPECT_EQ(plik.FileName(), folder.File(QStringLiteral("kontrahentImp.txt")));
    plik.OpenFile(false);
    plik.LoadDane();
    // "Nowy" stands only in the import file, so this proves that the data comes from there and not
    // just the reported name.
    EXPECT_EQ(plik.DaneKon().NAZWASKR, QStringLiteral("Nowy"));
    plik.CloseFile();
}

TEST(TplUrzZewTest, WrittenLinesAreWindows1250WithCrLfAndReadBack)
{
    vhtest::TempDir folder;
    const QString podfolder = folder.File(QStringLiteral("urz/wysylka"));
    // The test itself creates neither the subfolder nor the file, so an export asked to append
    // must also manage when there is nothing to append to. The next call then adds a third line to
    // these two.
    ZapiszZlecenia(podfolder, {1, 2}, true);
    ZapiszZlecenia(podfolder, {3}, true);
    const QString sciezka = podfolder + QStringLiteral("/zlec.txt");

    const QJsonObject raport = Sprawdz(sciezka);
    // Three pairs, no lone CR or LF and a pair at the very end together mean that the appended
    // line starts cleanly after the earlier ones.
    EXPECT_EQ(raport[u"crlf"].toInt(), 3);
    EXPECT_EQ(raport[u"lone_cr_or_lf"].toInt(), 0);
    EXPECT_TRUE(raport[u"ends_with_crlf"].toBool());
    const QJsonArray linie = raport[u"lines"].toArray();
    ASSERT_EQ(linie.size(), 3);
    EXPECT_EQ(linie.at(2).toArray().toVariantList(),
              (QVariantList{QStringLiteral("ZL/3"), QStringLiteral("Zażółć gęślą jaźń 3"), QStringLiteral("2024-03-03")}));
    // In Windows-1250 these four letters take one byte apiece, BF F3 B3 E6. UTF-8 would need two
    // for each of them, so this search would not find it.
    EXPECT_TRUE(Bajty(sciezka).contains("\xBF\xF3\xB3\xE6")) << "żółć in Windows-1250";

    TplUrzZewImportZlec plik(podfolder, TUrzZewFileMode::uzfmRead);
    // Counting reads through the records using the object's own data fields. Afterwards the line
    // number is back at 0, but the fields hold the last record, ZL/3. Count before loading a
    // record whose values are still needed.
    EXPECT_EQ(plik.RecordCount(), 3);
    EXPECT_EQ(plik.CurrentLineNumber(), 0);
    EXPECT_EQ(plik.DaneZlec().NRZLEC, QStringLiteral("ZL/3"));
    EXPECT_EQ(plik.DaneZlec().OPISZLEC, QStringLiteral("Zażółć gęślą jaźń 3"));

    // Opening starts again from the first line, whatever the count did before.
    ASSERT_TRUE(plik.OpenFile(false));
    ASSERT_TRUE(plik.LoadDane());
    EXPECT_EQ(plik.CurrentLineNumber(), 1);
    EXPECT_DOUBLE_EQ(plik.DaneZlec().DATAOTW.Value(), TDateTime::EncodeDate(2024, 3, 1).Value());
    ASSERT_TRUE(plik.LoadDane());
    ASSERT_TRUE(plik.LoadDane());
    EXPECT_EQ(plik.CurrentLineNumber(), 3);
    // The end of the file is reported by false, not by an exception, and closing then sets the
    // line number back to 0.
    EXPECT_FALSE(plik.LoadDane());
    plik.CloseFile();
    EXPECT_EQ(plik.CurrentLineNumber(), 0);
}

TEST(TplUrzZewTest, WritingAppendsOnlyWhenAskedAndCountingLeavesTheFileAlone)
{
    vhtest::TempDir folder;
    ZapiszZlecenia(folder.Path(), {1, 2}, false);
    ZapiszZlecenia(folder.Path(), {3}, false);
    const QString sciezka = folder.File(QStringLiteral("zlec.txt"));
    // The second export did not ask to append, so it replaced the two earlier orders and one line
    // remains instead of three.
    EXPECT_EQ(Sprawdz(sciezka)[u"lines"].toArray().size(), 1);

    TplUrzZewImportZlec zapis(folder.Path(), TUrzZewFileMode::uzfmWrite);
    const QByteArray przed = Bajty(sciezka);
    // The object is in write mode, yet counting has to read the file. Opening it for writing here
    // would empty it, so the bytes are compared with the copy taken before, and the mode must
    // still be write afterwards.
    EXPECT_EQ(zapis.RecordCount(), 1);
    EXPECT_EQ(Bajty(sciezka), przed);
    EXPECT_EQ(zapis.FileMode(), TUrzZewFileMode::uzfmWrite);

    zapis.DeleteFile();
    EXPECT_FALSE(zapis.FileExists());
    // Deleting a file that is already gone must pass quietly, since an exception here would fail
    // the test.
    zapis.DeleteFile();
}

// A document line cut short, or with a required number that does not convert, is an error naming its line and
// field, and gives no record; optional columns left out at the end of an older line are no error.
TEST(TplUrzZewTest, ALineWithoutItsRequiredValuesIsAnErrorOfItsOwn)
{
    // The list is taken by value and cut to the first ile columns, leaving the caller's list
    // intact. With 3 columns the line ends after "FV", so the document number in the fourth is
    // missing.
    const auto linia = [](QStringList kolumny, int ile) {
        kolumny = kolumny.mid(0, ile);
        return kolumny.join(u'\t').toLatin1() + "\r\n";
    };
    QStringList pelna(26, QString());
    const QStringList poczatek = {"K1", "2024-03-05", "FV", "FV/1", "2024-03-19", "gotowka", "123.45", "2", "123.45",
                                  "", "", "", "N"};
    // Only the first 13 of the 26 columns get values from the list, and the others stay empty.
    // That is why the older line can be cut to 13 columns and still be valid.
    for (int i = 0; i < poczatek.size(); ++i)
        pelna[i] = poczatek[i];
    QStringList zlaSuma = pelna;
    zlaSuma[3] = QStringLiteral("FV/3");
    zlaSuma[6] = QStringLiteral("12,x");
    QStringList starsza = pelna;
    starsza[3] = QStringLiteral("FV/4");
    starsza[6] = QStringLiteral("10");
    QStringList zlaIlosc = pelna;
    zlaIlosc[7] = QStringLiteral("dwie");
    vhtest::TempDir folder;
    // The six lines are a full one, one cut to 3 columns, one with a bad sum, an older short one,
    // one with a bad position count, and a blank one.
    folder.Write(QStringLiteral("dok.txt"), linia(pelna, 26) + linia(pelna, 3) + linia(zlaSuma, 26) + linia(starsza, 13)
                                               + linia(zlaIlosc, 26) + "\r\n");

    TplUrzZewImportDokum plik(folder.Path(), TUrzZewFileMode::uzfmRead);
    ASSERT_TRUE(plik.OpenFile(false));
    QStringList wynik;
    // The try block sits inside the loop so that reading goes on after a bad line. This relies on
    // LoadDane having moved past the line before it throws, otherwise the same error would repeat
    // forever.
    for (;;) {
        try {
            if (!plik.LoadDane())
                break;
            wynik << QStringLiteral("%1: %2 %3").arg(plik.CurrentLineNumber()).arg(plik.DaneDok().NRDOK,
                                                                                  plik.DaneDok().SUMA.ToDecimalText());
        } catch (const EUrzZewLinia& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Plik dok.txt, wiersz %1: ").arg(e.Linia())))
                << e.Message().toStdString();
            wynik << QStringLiteral("%1: błąd %2").arg(e.Linia()).arg(e.Pole());
        }
    }
    plik.CloseFile();
    // Good and bad lines alternate, and the numbering counts both. The blank sixth line is not
    // skipped: its first required field, IDKONTRAH, is reported as missing.
    EXPECT_EQ(wynik, (QStringList{"1: FV/1 123.45", "2: błąd NRDOK", "3: błąd SUMA", "4: FV/4 10", "5: błąd ILEPOZ",
                                  "6: błąd IDKONTRAH"}));
}

TEST(TplUrzZewTest, AnEmptyFileHasNoRecords)
{
    vhtest::TempDir folder;
    folder.Write(QStringLiteral("bank.txt"), QByteArray());
    TplUrzZewBank plik(folder.Path(), TUrzZewFileMode::uzfmRead);
    plik.OpenFile(false);
    // A file of zero bytes simply has no first record, unlike the blank line in the test above,
    // which is an error.
    EXPECT_FALSE(plik.LoadDane());
    plik.CloseFile();
    EXPECT_EQ(plik.RecordCount(), 0);
}

TEST(TplUrzZewTest, AMissingFileIsToldAndEndsSilently)
{
    vhtest::TempDir folder;
    QStringList teksty;
    TMessageRedirect przekierowanie{true, [&](const QString& tekst) { teksty.append(tekst); }};
    // The global pointer now refers to a local object, so it must be set back to null before the
    // test returns. EXPECT_THROW lets the test run on even when it fails, so the reset below is
    // still reached.
    MessageRedirect = &przekierowanie;
    TplUrzZewKart plik(folder.Path(), TUrzZewFileMode::uzfmRead);
    // The user has already been told through the message, so EAbort only ends the operation and
    // carries no second report.
    EXPECT_THROW(plik.OpenFile(false), EAbort);
    MessageRedirect = nullptr;
    ASSERT_EQ(teksty.size(), 1);
    EXPECT_EQ(teksty.at(0), QStringLiteral("Brak pliku: \"kartoteka.txt\"\rw katalogu: \"%1/\".").arg(folder.Path()));

    // The object stays usable once the file is there.
    folder.Write(QStringLiteral("kartoteka.txt"), PelnaLinia({"7", "1", "A-1"}));
    // Counting also fills the record fields, which is why the index from the third column can be
    // read without a separate load.
    EXPECT_EQ(plik.RecordCount(), 1);
    EXPECT_EQ(plik.DaneKart().INDEKS, QStringLiteral("A-1"));
}

} // namespace

// An export the disk cannot hold, written anew or appended, leaves the user's earlier file byte for byte and
// nothing beside it, and says why in Polish naming the file.
TEST(TplUrzZewTest, AnExportOnAFullDiskKeepsTheEarlierFile)
{
    for (const bool dopisz : {false, true}) {
        SCOPED_TRACE(dopisz ? "appended" : "written anew");
        vhtest::SmallDisk dysk(256);
        VH_REQUIRE_SMALL_DISK(dysk);
        // One padded line takes 124 bytes, so the earlier file has 24,800 bytes.
        const QByteArray wczesniejszy = PelnaLinia({QStringLiteral("ZL/0")}).repeated(200);
        const QString sciezka = dysk.Write(QStringLiteral("zlec.txt"), wczesniejszy);
        dysk.Fill(16 * 1024);
        QString blad;
        try {
            TplUrzZewImportZlec plik(dysk.Path(), TUrzZewFileMode::uzfmWrite);
            plik.OpenFile(dopisz);
            // A description is 200 letters of one byte each in Windows-1250, so 600 orders need
            // over 120,000 bytes. The day, 1 + numer % 28, stays between 1 and 28 and is valid in
            // any month.
            for (int numer = 1; numer <= 600; ++numer) {
                plik.DaneZlec().NRZLEC = QStringLiteral("ZL/%1").arg(numer);
                plik.DaneZlec().OPISZLEC = QString(200, u'ż');
                plik.DaneZlec().DATAOTW = TDateTime::EncodeDate(2024, 3, 1 + numer % 28);
                plik.WriteDane();
            }
            // The lack of space may surface while writing or only on closing, so both are inside
            // the try block. If neither throws, blad stays empty and the message check fails.
            plik.CloseFile();
        } catch (const EInOutError& e) {
            blad = e.Message();
        }
        EXPECT_EQ(blad, QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(sciezka));
        // An append written straight into the old file would leave partial lines behind and fail
        // this comparison. The folder check after it rules out a leftover work file.
        EXPECT_EQ(Bajty(sciezka), wczesniejszy);
        EXPECT_EQ(dysk.Entries(), QStringList{QStringLiteral("zlec.txt")});
    }
}
