#include "platform/rtl/Exception.h"
#include "print/devices/printer/AllPrinters.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace {

// The printer set to the sheet kind, its file "Wydruk.csv" in a temporary folder, cells separated by ";".
struct TArkusz {
    explicit TArkusz(TRodzajDrukowania rodzaj = rdArkusz)
    {
        Drukarka.KatalogPlikow = Katalog.Path();
        Drukarka.ZnakArkusza = QStringLiteral(";");
        Drukarka.NazwaPlikuJestUnikalna = true;
        Drukarka.SetNiePokazujInfoPowstalePliki(true);
        Drukarka.SetRodzajDrukowania(rodzaj);
    }
    QString Plik() const { return Katalog.File(QStringLiteral("Wydruk.csv")); }
    QByteArray Bajty() const
    {
        QFile f(Plik());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Wiersze(const QList<QStringList>& wiersze)
    {
        for (const QStringList& wiersz : wiersze) {
            for (const QString& komorka : wiersz)
                Drukarka.AddTekstBezTl(komorka);
            Drukarka.AddLinia(QString());
        }
    }

    vhtest::TempDir Katalog;
    TAllPrinter Drukarka;
};

// Several blocks of the sheet's buffer, one cell longer than a block and full of quotes among them: python's
// csv reads every cell back whole and writes the same bytes again.
TEST(ArkuszDrukarki, ASheetOfManyBlocksReadsBackWhole)
{
    QList<QStringList> wiersze;
    for (int i = 0; i < 3000; ++i)
        wiersze << QStringList{QStringLiteral("Zakład %1; Łódź").arg(i), QStringLiteral("\"pilne\" %1").arg(i),
                               i % 7 ? QString() : QStringLiteral("dwa\r\nwiersze"), QStringLiteral("%1,50").arg(i)};
    QString dluga;
    for (int i = 0; i < 10000; ++i)
        dluga += QStringLiteral("\"ż\";%1 ").arg(i % 10);
    wiersze.insert(1500, {dluga, QStringLiteral("\"\"\"")});
    TArkusz a;
    a.Drukarka.BeginDoc();
    a.Wiersze(wiersze);
    a.Drukarka.EndDoc();
    ASSERT_GT(a.Bajty().size(), 3 * 64 * 1024);
    const QString przepisany = a.Katalog.File(QStringLiteral("python.csv"));
    const auto odczyt = vhtest::RunTool(QStringLiteral("/usr/bin/python3"),
                                        {QStringLiteral("-c"),
                                         QStringLiteral("import csv, json, sys\n"
                                                        "with open(sys.argv[1], encoding='cp1250', newline='') as f:\n"
                                                        "    rows = list(csv.reader(f, delimiter=';'))\n"
                                                        "with open(sys.argv[2], 'w', encoding='cp1250', newline='') as f:\n"
                                                        "    csv.writer(f, delimiter=';').writerows(rows)\n"
                                                        "print(json.dumps(rows))"),
                                         a.Plik(), przepisany});
    ASSERT_EQ(odczyt.ExitCode, 0) << odczyt.Err.toStdString();
    const QJsonArray przeczytane = QJsonDocument::fromJson(odczyt.Out.toUtf8()).array();
    ASSERT_EQ(przeczytane.size(), wiersze.size());
    for (qsizetype i = 0; i < przeczytane.size(); ++i) {
        QStringList wiersz;
        for (const QJsonValue& v : przeczytane[i].toArray())
            wiersz << v.toString();
        // Every cell is followed by the separator, so a row ends in an empty cell.
        EXPECT_EQ(wiersz, wiersze[i] + QStringList{QString()}) << "row " << i;
    }
    QFile python(przepisany);
    ASSERT_TRUE(python.open(QIODevice::ReadOnly));
    EXPECT_TRUE(python.readAll() == a.Bajty());
}

// A file size limit of nothing fails every write into a file, as a full disk does.
class TBrakMiejsca {
public:
    TBrakMiejsca()
    {
        getrlimit(RLIMIT_FSIZE, &FDawny);
        FDawnySygnal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit zero{0, FDawny.rlim_max};
        setrlimit(RLIMIT_FSIZE, &zero);
    }
    ~TBrakMiejsca()
    {
        setrlimit(RLIMIT_FSIZE, &FDawny);
        std::signal(SIGXFSZ, FDawnySygnal);
    }
    TBrakMiejsca(const TBrakMiejsca&) = delete;
    TBrakMiejsca& operator=(const TBrakMiejsca&) = delete;

private:
    rlimit FDawny{};
    void (*FDawnySygnal)(int) = SIG_DFL;
};

// A full disk is reported when a block is written and when the job ends, with the file's name; the file is removed.
TEST(ArkuszDrukarki, AFailedWriteIsReported)
{
    for (const int komorek : {3, 20000}) {
        TArkusz a;
        const TBrakMiejsca brak;
        a.Drukarka.BeginDoc();
        try {
            for (int i = 0; i < komorek; ++i)
                a.Drukarka.AddTekstBezTl(QStringLiteral("komórka %1").arg(i));
            a.Drukarka.EndDoc();
            ADD_FAILURE() << "the full disk was not reported, " << komorek << " cells";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Nie można zapisać pliku \"%1\": ").arg(a.Plik())))
                << e.Message().toStdString();
        }
        EXPECT_FALSE(QFileInfo::exists(a.Plik()));
    }
}

// A sheet pass that ends before its job does leaves in the file the cells it gathered.
TEST(ArkuszDrukarki, AJobCutShortKeepsItsCells)
{
    TArkusz a(rdDoDbf);
    {
        TAllPrinter::TPrzebieg przebieg(a.Drukarka, rdArkusz);
        a.Drukarka.BeginDoc();
        a.Wiersze({{QStringLiteral("a"), QStringLiteral("b;c")}});
    }
    EXPECT_EQ(a.Bajty(), QByteArray("a;\"b;c\";\r\n"));
}

} // namespace
