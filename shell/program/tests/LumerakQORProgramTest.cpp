#include "shell/program/tests/ProgramPodTestem.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The real program, started offscreen on an installation made of the demo's databases, its windows
// answered from a file. A window the file does not answer is logged by the program; the run stops there.
namespace {

const QString Haslo = QStringLiteral("Demo.2026");

// isql-fb on an embedded database; its output without blank lines, each line trimmed.
QStringList Isql(const QStringList& AArgs, const QByteArray& AInput)
{
    const auto isql = vhtest::RunTool(QStringLiteral("isql-fb"), AArgs, AInput);
    EXPECT_NE(isql.ExitCode, -1) << "isql-fb did not run to its end";
    EXPECT_TRUE(isql.Err.isEmpty()) << isql.Err.toStdString();
    QStringList linie;
    for (const QString& linia : isql.Out.split(u'\n'))
        if (!linia.trimmed().isEmpty())
            linie << linia.simplified();
    return linie;
}

QString Tekst(const QString& APlik)
{
    QFile plik(APlik);
    EXPECT_TRUE(plik.open(QIODevice::ReadOnly)) << APlik.toStdString();
    return QString::fromUtf8(plik.readAll());
}

// The hook slots the framework's headers declare, named as the program's registry names them: variables of a
// function type, of a function-pointer or function alias, or pointing to an interface ("I..."), at namespace
// scope or static in a class; and the function members of the hooks structures ("T...Hooks", "THaki...").
QStringList ZadeklarowaneSloty()
{
    const QDir zrodla(QStringLiteral(VH_SOURCE_DIR));
    QList<std::pair<QString, QString>> pliki;
    for (const char* folder : {"foundation", "database", "tables", "report-server", "system", "controls", "windows",
                               "shell", "print", "declarations", "fiscal", "exchange", "archive"}) {
        QDirIterator it(zrodla.filePath(QLatin1String(folder)), {QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sciezka = zrodla.relativeFilePath(it.next());
            const QStringList czesci = sciezka.split(u'/');
            if (!czesci.contains(QStringLiteral("tests")) && !czesci.contains(QStringLiteral("bench"))
                && !czesci.contains(QStringLiteral("fuzz")))
                pliki.append({sciezka, Tekst(zrodla.filePath(sciezka))});
        }
    }
    std::sort(pliki.begin(), pliki.end());
    QSet<QString> aliasy;
    for (const auto& [sciezka, tekst] : pliki)
        for (const char* wzor : {"using\\s+(\\w+)\\s*=\\s*std::function<", "using\\s+(\\w+)\\s*=\\s*[\\w:<>*& ]+\\(\\s*\\*\\s*\\)",
                                 "typedef[^;]*\\(\\s*\\*\\s*(\\w+)\\s*\\)"}) {
            QRegularExpressionMatchIterator it = QRegularExpression(QLatin1String(wzor)).globalMatch(tekst);
            while (it.hasNext())
                aliasy << it.next().captured(1);
        }
    static const QRegularExpression poczatek(QStringLiteral("^\\s*(extern|inline|static)\\s"));
    static const QRegularExpression funkcja(QStringLiteral("^\\s*(extern|inline|static)\\s+std::function"));
    static const QRegularExpression deklaracja(QStringLiteral("^\\s*(extern|inline|static)\\s+(.+?)\\s+(\\w+)\\s*(?:=.*)?;$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression interfejs(QStringLiteral("^(std::unique_ptr<)?I[A-Z]\\w*(>|\\s*\\*)$"));
    static const QRegularExpression struktura(QStringLiteral("struct\\s+(T\\w*Hooks|THaki\\w*)\\s*\\{(.*?)\\n\\};"),
                                              QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression pole(QStringLiteral("std::function<.*?>\\s*(\\w+);"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // A field typed by a function-pointer alias (a window's virtual constructor, say) is a slot as well.
    static const QRegularExpression poleAliasu(QStringLiteral("(?:^|\\n)\\s*(\\w+)\\s+(\\w+)\\s*(?:=[^;\\n]*)?;"));
    QStringList sloty;
    for (const auto& [sciezka, tekst] : pliki) {
        const QStringList linie = tekst.split(u'\n');
        for (qsizetype i = 0; i < linie.size(); ++i) {
            const QString& linia = linie[i];
            if (!(poczatek.match(linia).hasMatch() && !linia.section(u'<', 0, 0).contains(u'('))
                && !funkcja.match(linia).hasMatch())
                continue;
            QString polecenie = linia;
            for (qsizetype j = i + 1; !polecenie.trimmed().endsWith(u';') && j < linie.size() && j - i <= 4; ++j)
                polecenie += u' ' + linie[j].trimmed();
            const QRegularExpressionMatch m = deklaracja.match(polecenie);
            if (!m.hasMatch() || polecenie.contains(u'{'))
                continue;
            const QString typ = m.captured(2).trimmed();
            QString podstawa = typ;
            while (podstawa.endsWith(u'*'))
                podstawa.chop(1);
            if (typ.startsWith(QStringLiteral("std::function")) || aliasy.contains(podstawa.trimmed())
                || interfejs.match(typ).hasMatch())
                sloty << sciezka + u' ' + m.captured(3);
        }
        QRegularExpressionMatchIterator it = struktura.globalMatch(tekst);
        while (it.hasNext()) {
            const QRegularExpressionMatch s = it.next();
            const QRegularExpressionMatch zmienna =
                QRegularExpression(QStringLiteral("extern\\s+") + s.captured(1) + QStringLiteral("\\s+(\\w+);")).match(tekst);
            if (!zmienna.hasMatch())
                continue;
            QRegularExpressionMatchIterator pola = pole.globalMatch(s.captured(2));
            while (pola.hasNext())
                sloty << sciezka + u' ' + zmienna.captured(1) + u'.' + pola.next().captured(1);
            QRegularExpressionMatchIterator polaAliasow = poleAliasu.globalMatch(s.captured(2));
            while (polaAliasow.hasNext()) {
                const QRegularExpressionMatch p = polaAliasow.next();
                if (aliasy.contains(p.captured(1)))
                    sloty << sciezka + u' ' + zmienna.captured(1) + u'.' + p.captured(2);
            }
        }
    }
    return sloty;
}

class LumerakQORProgramTest : public ::testing::Test {
protected:
    LumerakQORProgramTest()
    {
        QDir(Dir.Path()).mkpath(QStringLiteral("BAZA"));
        QDir(Dir.Path()).mkpath(QStringLiteral("tmp"));
        KopiujBaze(QStringLiteral("systemvh.gdb"));
        KopiujBaze(QStringLiteral("FIRMA01.gdb"));
        Dir.Write(QStringLiteral("baza.set"), "[MAIN]\r\nREMOTE=0\r\n");
        // The program reads baza.set and keeps its settings beside its own file.
        EXPECT_TRUE(QFile::copy(QStringLiteral(VH_LUMERAKQOR), Program()));
    }

    QString Program() const { return Dir.File(QStringLiteral("LumerakQOR")); }
    QString Baza(const QString& AName) const { return QDir(Dir.File(QStringLiteral("BAZA"))).filePath(AName); }

    // The demo's databases, made in the build folder from the generated schema and the demo's scripts.
    void KopiujBaze(const QString& AName) const
    {
        const QString zrodlo = QDir(QStringLiteral(VH_DEMO_BAZA_DIR)).filePath(AName);
        ASSERT_TRUE(QFile::copy(zrodlo, Baza(AName))) << zrodlo.toStdString();
        QFile::setPermissions(Baza(AName), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The rows of a query: columns separated by single spaces, rows by " | ".
    std::string Wiersze(const QString& ABaza, const QString& ASelect) const
    {
        return Isql({QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"), Baza(ABaza)},
                    (QStringLiteral("SET HEADING OFF;\n") + ASelect + QStringLiteral(";\n")).toUtf8())
            .join(QStringLiteral(" | "))
            .toStdString();
    }

    // The program's surroundings, with the CUPS PDF printer of the tests as the default printer.
    void Przygotuj(QProcess& AProgram, const QStringList& AOdpowiedzi, const programtest::TZmienne& AZmienne = {})
    {
        programtest::Przygotuj(AProgram, Dir, AOdpowiedzi,
                               programtest::TZmienne{{QStringLiteral("LPDEST"), vhtest::CupsPdfPrinter::Name()}} + AZmienne);
    }

    // Runs the program with the answers given; see programtest::CzekajNaKoniec.
    int Uruchom(const QStringList& AOdpowiedzi, const QStringList& AArgumenty = {},
                const programtest::TZmienne& AZmienne = {})
    {
        QProcess program;
        Przygotuj(program, AOdpowiedzi, AZmienne);
        program.start(Program(), AArgumenty);
        return programtest::CzekajNaKoniec(program, Log, 120000);
    }

    // What the start-up patches and the one-time repairs leave in the company database.
    std::vector<std::string> SladyPoprawek() const
    {
        std::vector<std::string> slady;
        for (const char* zapytanie :
             {"SELECT CAST(LIST(ID_SKLADNIK, ',') AS VARCHAR(500)) FROM (SELECT ID_SKLADNIK FROM SKLADNIK ORDER BY 1)",
              "SELECT CAST(LIST(ID_WERSJAPITU, ',') AS VARCHAR(500)) FROM (SELECT ID_WERSJAPITU FROM WERSJAPITU ORDER BY 1)",
              "SELECT COUNT(*) FROM POLAPITU",
              "SELECT CAST(LIST(NUMERPARAM || '=' || WARTOSC, ',') AS VARCHAR(500)) FROM (SELECT * FROM KONFFIRMY ORDER BY 1)",
              "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'WYSTGRKTR_UZYT_VIEW'",
              "SELECT ID_DEFKBI, ZMIENIONO FROM NUMERACJADEFKBI"})
            slady.push_back(Wiersze(QStringLiteral("FIRMA01.gdb"), QString::fromLatin1(zapytanie)));
        return slady;
    }

    // The answers of a first start up to the started main window.
    static QStringList PierwszyStart()
    {
        return {QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
                QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
                QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1").arg(Haslo),
                QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo)};
    }

    vhtest::TempDir Dir;
    QString Log;
};

// The first start also opens, from the program's menu, the list of the dated parameters' values (a generated
// table class) in the MDI area, and from it the edit window of the current value, by the list's "Popraw" action.
TEST_F(LumerakQORProgramTest, FirstStartCreatesTheAdministratorPatchesTheCompanyAndASecondChangesNothing)
{
    const QString logowanie = QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo);
    const QString wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");
    const QString zrzut = QStringLiteral(VH_PROGRAM_PNG);
    QFile::remove(zrzut);
    ASSERT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1")
                           .arg(Haslo),
                       logowanie,
                       QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekaj=3000; zrzut=%1; klik=AO_Exit").arg(zrzut),
                       QStringLiteral("TfParamNaDateWart: klik=AD_Popraw"),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić; klik=Tak"),
                       QStringLiteral("TfParamNaDateWartEd: klik=BBanuluj"), wyjscie}),
              0)
        << Log.toStdString();

    // The account chosen at the first start, with its password stored coded, not as typed.
    const std::string admin = Wiersze(QStringLiteral("systemvh.gdb"),
                                      QStringLiteral("SELECT ID_UZYTKOWNIK, LOGIN, ID_GRUPAUZYT, AKTYWNY, "
                                                     "IIF(HASLO = '%1' OR HASLO = '', 'jawne', 'zakodowane') "
                                                     "FROM UZYTKOWNIK")
                                          .arg(Haslo));
    EXPECT_EQ(admin, "1 ADMIN 1 1 zakodowane");
    // The login history: the program (-2) logged in and out.
    EXPECT_EQ(Wiersze(QStringLiteral("systemvh.gdb"), QStringLiteral("SELECT ID_UZYTKOWNIK, PROGID, STATUS FROM LOGOWANIE")),
              "1 -2 2");
    // The company got its user and its patches: payroll components, tax-form versions, flags, the view.
    EXPECT_EQ(Wiersze(QStringLiteral("FIRMA01.gdb"), QStringLiteral("SELECT ID_UZYTKOWNIK, NAZWISKOIMIE, AKTYWNY FROM UZYTKOWNIK")),
              "1 Administrator 1");
    const std::vector<std::string> slady = SladyPoprawek();
    EXPECT_EQ(slady, (std::vector<std::string>{"9,117,305,306,307,313,314,315,316,317,318",
                                               "10033,10043,10047,10051,10052,10053,10054,10055,10056", "19",
                                               "2135=1,2273=1,2285=1", "1", "1 1"}));
    EXPECT_EQ(Wiersze(QStringLiteral("FIRMA01.gdb"), QStringLiteral("SELECT COUNT(*) FROM SOLVANE_CONNECTION")),
              "1");
    const QImage obraz(zrzut);
    EXPECT_FALSE(obraz.isNull()) << zrzut.toStdString();

    // The second start asks neither the password nor the regional question and patches nothing again; only
    // the connection record and the login history grow.
    ASSERT_EQ(Uruchom({logowanie, wyjscie, QStringLiteral("Zamknij")}), 0) << Log.toStdString();
    EXPECT_EQ(SladyPoprawek(), slady);
    EXPECT_EQ(Wiersze(QStringLiteral("FIRMA01.gdb"), QStringLiteral("SELECT COUNT(*) FROM SOLVANE_CONNECTION")),
              "2");
    EXPECT_EQ(Wiersze(QStringLiteral("systemvh.gdb"),
                      QStringLiteral("SELECT ID_UZYTKOWNIK, STATUS FROM LOGOWANIE ORDER BY ID_LOGOWANIE")),
              "1 2 | 1 2");
}

// The started program fills every hook slot the framework declares: the registry of the program knows each
// slot by name, and each is filled once the main window has started.
TEST_F(LumerakQORProgramTest, TheStartedProgramFillsEveryHookSlotTheFrameworkDeclares)
{
    const QString plik = Dir.File(QStringLiteral("sloty.txt"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1")
                           .arg(Haslo),
                       QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                       QStringLiteral("Zamknij")},
                      {}, {{QStringLiteral("VH_SLOTY_HAKOW"), plik}}),
              0)
        << Log.toStdString();
    QHash<QString, QString> stan;
    for (const QString& linia : Tekst(plik).split(u'\n', Qt::SkipEmptyParts))
        stan.insert(linia.section(u'\t', 0, 0), linia.section(u'\t', 1));
    const QStringList zadeklarowane = ZadeklarowaneSloty();
    EXPECT_GT(zadeklarowane.size(), 100);
    for (const QString& slot : zadeklarowane)
        EXPECT_TRUE(stan.contains(slot)) << "slot unknown to the program's registry: " << slot.toStdString();
    for (auto it = stan.cbegin(); it != stan.cend(); ++it) {
        EXPECT_TRUE(zadeklarowane.contains(it.key())) << "registry names no declared slot: " << it.key().toStdString();
        EXPECT_NE(it.value(), QStringLiteral("0")) << "slot still empty: " << it.key().toStdString();
    }
}

// Each area's window opens from the program's menus: the lists in the MDI area, the dialogs modally; the main
// window's own items have their windows behind them.
TEST_F(LumerakQORProgramTest, TheMenusOpenEachAreasWindow)
{
    // The print settings open on the default printer.
    VH_CUPS_PDF_PRINTER();
    const QString obraz = Dir.File(QStringLiteral("menu.png"));
    ASSERT_EQ(Uruchom(PierwszyStart()
                          + QStringList{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekaj=1000; klik=AN_BankiFirmy; "
                                                       "czekaj=1000; klik=AN_DefDok; czekaj=1000; klik=AN_DefDokParam; "
                                                       "klik=AS_DaneFirmy; klik=AP_Pomoc; klik=AN_DrukFiskStatus; "
                                                       "klik=AN_UstawieniaWydruku; zrzut=%1; klik=AO_Exit")
                                            .arg(obraz),
                                        QStringLiteral("TfParamNaDateWart: tekst=; czekaj=1"),
                                        QStringLiteral("TfBankiFirmy: czekaj=1"), QStringLiteral("TfDefDok: czekaj=1"),
                                        QStringLiteral("TfDefDokIParametryNaDate: klawisz=Esc"),
                                        QStringLiteral("TfDaneFirmy: klawisz=Esc"),
                                        QStringLiteral("TfKomunikat: tekst=Brak dostępnej pomocy; klik=OK"),
                                        QStringLiteral("TfKomunikat: tekst=nie ustawiono drukarki fiskalnej; klik=OK"),
                                        QStringLiteral("TfDrukarzUst: klawisz=Esc"),
                                        QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                                        QStringLiteral("TfwinPak: czekaj=1")}),
              0)
        << Log.toStdString();
    EXPECT_FALSE(QImage(obraz).isNull());
    // The copy at closing, made while its progress window showed.
    QDirIterator kopie(Dir.File(QStringLiteral("dane")), QDir::Files, QDirIterator::Subdirectories);
    QStringList pliki;
    while (kopie.hasNext())
        pliki << kopie.next();
    EXPECT_FALSE(pliki.filter(QStringLiteral("KOPIA")).isEmpty()) << pliki.join(u' ').toStdString();
}

// "[Docking] Active=1" in the program's ".ini" file docks the windows: a list opens as a tab of the strip, its
// caption's pin moves it into the dock panel, and a window set saved at one start opens its window again at the next.
TEST_F(LumerakQORProgramTest, ASecondStartRestoresASavedDockingLayout)
{
    Dir.Write(QStringLiteral("LumerakQOR.ini"), "[Docking]\nActive=1\n");
    const QString wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");
    ASSERT_EQ(Uruchom(PierwszyStart()
                      + QStringList{QStringLiteral("TfProgramMNU: klik=AN_BankiFirmy; czekaj=1000; klik=vhBPine; "
                                                   "czekaj=500; klik=MI_SaveNew; czekaj=500; klik=AO_Exit"),
                                    QStringLiteral("TfBankiFirmy: czekaj=1"),
                                    QStringLiteral("TfCzytajCos: tekst=Nazwa nowego zestawu okien; Edit=Biuro; klik=BitBtn1"),
                                    wyjscie}),
              0)
        << Log.toStdString();
    // The user's sets, written at the exit, hold the set with the pinned list's action.
    QDirIterator pliki(Dir.Path(), QDir::Files, QDirIterator::Subdirectories);
    QString zestawy;
    while (pliki.hasNext() && zestawy.isEmpty()) {
        const QString plik = pliki.next();
        if (!plik.endsWith(QStringLiteral(".gdb")) && Tekst(plik).contains(QStringLiteral("HexStream")))
            zestawy = Tekst(plik);
    }
    EXPECT_TRUE(zestawy.contains(QStringLiteral("Biuro"))) << zestawy.toStdString();
    EXPECT_EQ(zestawy.count(QStringLiteral("AN_BankiFirmy")), 1) << zestawy.toStdString();
    const QString obraz = Dir.File(QStringLiteral("zestaw.png"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfProgramMNU: klik=MIG_Biuro; czekaj=1500; zrzut=%1; klik=AO_Exit").arg(obraz),
                       QStringLiteral("TfBankiFirmy: czekaj=1"), wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_FALSE(QImage(obraz).isNull());
}

// The text of a PDF file, as pdftotext reads it.
QString TekstPdf(const QString& APlik)
{
    const auto pdftotext = vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APlik, QStringLiteral("-")});
    EXPECT_EQ(pdftotext.ExitCode, 0) << pdftotext.Err.toStdString();
    return pdftotext.Out;
}

// A list's "Wydruki definiowane" goes through the print window, which stays open after each printout, to a PDF
// file and to the CUPS PDF printer; closing the window asks whether to keep its settings.
TEST_F(LumerakQORProgramTest, AListPrintsToAPdfFileAndToThePdfPrinter)
{
    VH_CUPS_PDF_PRINTER();
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    const QString folder = Dir.File(QStringLiteral("wydruki"));
    QDir().mkpath(folder);
    ASSERT_EQ(Uruchom(PierwszyStart()
                          + QStringList{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekaj=2000; klik=AO_Exit"),
                                        QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                                        QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do PDF; QEKatalog=%1; klik=Zapisz; "
                                                       "wybierz=CBRodzaj:Graficzny; wybierz=CBPrinters:%2; klik=Drukuj; "
                                                       "klik=Zamknij")
                                            .arg(folder, vhtest::CupsPdfPrinter::Name()),
                                        QStringLiteral("TfKomunikat: tekst=Czy zapisać dane?; klik=Nie"),
                                        QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak")}),
              0)
        << Log.toStdString();
    // The list's one row of the demo, under the printout's title, in both.
    const QStringList pdfy = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfy.size(), 1) << Log.toStdString();
    const QString plik = TekstPdf(QDir(folder).filePath(pdfy.first()));
    EXPECT_TRUE(plik.contains(QStringLiteral("Wydruk definiowany")) && plik.contains(QStringLiteral("2024-01-01")))
        << plik.toStdString();
    const QString drukarka = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, QStringLiteral("Wydruki_definiowane"));
    EXPECT_TRUE(drukarka.contains(QStringLiteral("2024-01-01"))) << drukarka.toStdString();
}

// The first password is cut to what the login window's field takes, so the account it makes can log in with
// the same typing.
TEST_F(LumerakQORProgramTest, TheFirstPasswordFitsTheLoginWindow)
{
    const QString dlugie = QStringLiteral("Lumerak.Demo.2026");
    ASSERT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(dlugie),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1")
                           .arg(dlugie),
                       QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(dlugie),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                       QStringLiteral("Zamknij")}),
              0)
        << Log.toStdString();
}

// A company without the alert tables starts and closes as any other: the alerts stay off, the log says why.
TEST_F(LumerakQORProgramTest, ACompanyWithoutTheAlertTablesRunsWithTheAlertsOff)
{
    Isql({QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"), Baza(QStringLiteral("FIRMA01.gdb"))},
         "DROP TABLE ALERTUZYT;\nCOMMIT;\n");
    ASSERT_EQ(Uruchom(PierwszyStart()
                      + QStringList{QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                                    QStringLiteral("Zamknij")}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Alerty wyłączone: błąd odczytu alertów: ")) && Log.contains(QStringLiteral("ALERTUZYT")))
        << Log.toStdString();
}

// A window the answers do not cover ends the run with its texts in the log instead of waiting for ever.
TEST_F(LumerakQORProgramTest, AnUnansweredWindowIsLoggedWithItsTexts)
{
    EXPECT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie")}), -1);
    EXPECT_TRUE(Log.contains(QStringLiteral("Okno bez odpowiedzi: TfCzytajCos: ")) && Log.contains(QStringLiteral("Hasło administratora")))
        << Log.toStdString();
}

// SIGTERM ends the started program, connected to both databases, as it ends any program.
TEST_F(LumerakQORProgramTest, SigtermEndsTheStartedProgram)
{
    const QString zrzut = Dir.File(QStringLiteral("okno.png"));
    QProcess program;
    Przygotuj(program,
              {QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
               QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
               QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1").arg(Haslo),
               QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo), QStringLiteral("Zrzut=") + zrzut});
    program.start(Program(), {});
    ASSERT_TRUE(program.waitForStarted());
    // The main window's picture tells that the start-up has ended.
    QElapsedTimer czas;
    czas.start();
    while (!QFile::exists(zrzut) && program.state() == QProcess::Running && czas.elapsed() < 120000)
        program.waitForFinished(200);
    ASSERT_TRUE(QFile::exists(zrzut)) << program.readAllStandardError().toStdString();
    program.terminate();
    const bool skonczony = program.waitForFinished(10000);
    if (!skonczony)
        program.kill();
    EXPECT_TRUE(skonczony);
    program.waitForFinished();
}

} // namespace
