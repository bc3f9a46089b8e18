#include "shell/program/tests/ProgramPodTestem.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/SmtpServer.h"
#include "testing/SmallDisk.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstring>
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
// function type, of a function-pointer or function alias, or pointing to an interface ("I...") or to another
// abstract class (one with a pure virtual member) that a program installs its service as, at namespace scope or
// static in a class; and the function members of the hooks structures ("T...Hooks", "THaki...").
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
    static const QRegularExpression klasa(QStringLiteral("(?:class|struct)\\s+(\\w+)[^;{]*\\{(.*?)\\n\\};"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression czystaWirtualna(QStringLiteral("virtual[^;]*\\)\\s*(?:const\\s*)?=\\s*0\\s*;"));
    QSet<QString> abstrakcyjne;
    for (const auto& [sciezka, tekst] : pliki) {
        QRegularExpressionMatchIterator it = klasa.globalMatch(tekst);
        while (it.hasNext()) {
            const QRegularExpressionMatch k = it.next();
            if (czystaWirtualna.match(k.captured(2)).hasMatch())
                abstrakcyjne << k.captured(1);
        }
    }
    static const QRegularExpression wskaznik(QStringLiteral("^(?:std::unique_ptr<(\\w+)>|(\\w+)\\s*\\*)$"));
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
            const QRegularExpressionMatch w = wskaznik.match(typ);
            if (typ.startsWith(QStringLiteral("std::function")) || aliasy.contains(podstawa.trimmed())
                || interfejs.match(typ).hasMatch()
                || (w.hasMatch() && abstrakcyjne.contains(w.captured(1) + w.captured(2))))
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
    // "Tak" to the regional question, which closes it only with its box ticked, is kept as "Nie" is.
    ASSERT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; "
                                      "klik=Nie proponuj zmiany przy następnych uruchomieniach programu; klik=Tak"),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1")
                           .arg(Haslo),
                       logowanie,
                       QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; zrzut=%1; "
                                      "klik=AO_Exit")
                           .arg(zrzut),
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
    int zPowodem = 0;
    for (const QString& linia : Tekst(plik).split(u'\n', Qt::SkipEmptyParts)) {
        stan.insert(linia.section(u'\t', 0, 0), linia.section(u'\t', 1, 1));
        // A slot left empty on purpose says why.
        if (linia.section(u'\t', 1, 1) == QStringLiteral("-")) {
            EXPECT_FALSE(linia.section(u'\t', 2).trimmed().isEmpty()) << "no reason: " << linia.toStdString();
            ++zPowodem;
        }
    }
    EXPECT_GT(zPowodem, 0);
    const QStringList zadeklarowane = ZadeklarowaneSloty();
    EXPECT_GT(zadeklarowane.size(), 100);
    for (const QString& slot : zadeklarowane)
        EXPECT_TRUE(stan.contains(slot)) << "slot unknown to the program's registry: " << slot.toStdString();
    for (auto it = stan.cbegin(); it != stan.cend(); ++it) {
        EXPECT_TRUE(zadeklarowane.contains(it.key())) << "registry names no declared slot: " << it.key().toStdString();
        EXPECT_NE(it.value(), QStringLiteral("0")) << "slot still empty: " << it.key().toStdString();
    }
}

// The list of the hook slots that cannot be written is said in Polish, and the program runs on to its end.
TEST_F(LumerakQORProgramTest, AHookSlotListThatCannotBeWrittenIsSaidAndTheProgramRunsOn)
{
    const QString plik = Dir.File(QStringLiteral("brak/sloty.txt"));
    ASSERT_EQ(Uruchom(PierwszyStart()
                          + QStringList{QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                                        QStringLiteral("Zamknij")},
                      {}, {{QStringLiteral("VH_SLOTY_HAKOW"), plik}}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Nie można utworzyć pliku \"%1\": folder nie istnieje.").arg(plik)))
        << Log.toStdString();
}

// Each area's window opens from the program's menus: the lists in the MDI area, the dialogs modally; the main
// window's own items have their windows behind them.
TEST_F(LumerakQORProgramTest, TheMenusOpenEachAreasWindow)
{
    // The print settings open on the default printer.
    VH_CUPS_PDF_PRINTER();
    const QString obraz = Dir.File(QStringLiteral("menu.png"));
    ASSERT_EQ(Uruchom(PierwszyStart()
                          + QStringList{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; "
                                                       "klik=AN_BankiFirmy; czekajNa=TfBankiFirmy; klik=AN_DefDok; "
                                                       "czekajNa=TfDefDok; klik=AN_DefDokParam; "
                                                       "klik=AS_DaneFirmy; klik=AP_Pomoc; klik=AN_DrukFiskStatus; "
                                                       "klik=AN_UstawieniaWydruku; zrzut=%1; klik=AO_Exit")
                                            .arg(obraz),
                                        QStringLiteral("TfParamNaDateWart:"), QStringLiteral("TfBankiFirmy:"),
                                        QStringLiteral("TfDefDok:"),
                                        QStringLiteral("TfDefDokIParametryNaDate: klawisz=Esc"),
                                        QStringLiteral("TfDaneFirmy: klawisz=Esc"),
                                        QStringLiteral("TfKomunikat: tekst=Brak dostępnej pomocy; klik=OK"),
                                        QStringLiteral("TfKomunikat: tekst=nie ustawiono drukarki fiskalnej; klik=OK"),
                                        QStringLiteral("TfDrukarzUst: klawisz=Esc"),
                                        QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                                        QStringLiteral("TfwinPak:")}),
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

// The files of the copies of the databases made at closing, in the user's data folder.
QStringList KopieDanych(const QString& ADane)
{
    QStringList pliki;
    for (QDirIterator it(ADane, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString plik = it.next();
        if (plik.contains(QStringLiteral("/KOPIA/")))
            pliki << plik;
    }
    return pliki;
}

// Every way out that asks "Czy na pewno wyjść z programu?" and gets "Tak" makes the copy of the databases at
// closing: the menu's "Wyjście", the main window's own closing (its close button and Alt+F4 close it so), and
// "Anuluj" in the login window of "Zmiana użytkownika". "Anuluj" in the login at the start, before any company
// was opened, ends the start-up silently (exit code 1, no window left, no error shown), with nothing to copy.
TEST_F(LumerakQORProgramTest, EveryWayOutAnsweredYesMakesTheCopyOfTheDatabases)
{
    const QString logowanie = QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo);
    const QString wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");
    // The first start's answers up to its login window.
    const QStringList start = PierwszyStart().mid(0, 3);
    const struct {
        const char* Droga;
        QStringList Odpowiedzi;
        int Kod;
        bool Kopia;
    } drogi[] = {
        {"logowanie przy starcie", start + QStringList{QStringLiteral("TfLogin: klik=BitBtn2"), wyjscie}, 1, false},
        {"Wyjście", {logowanie, QStringLiteral("TfProgramMNU: klik=AO_Exit"), wyjscie}, 0, true},
        {"zamknięcie okna głównego", {logowanie, wyjscie, QStringLiteral("Zamknij")}, 0, true},
        {"Zmiana użytkownika",
         {logowanie, QStringLiteral("TfProgramMNU: klik=AS_ZmianaUzyt"), QStringLiteral("TfLogin: klik=BitBtn2"), wyjscie},
         0, true},
    };
    const QString dane = Dir.File(QStringLiteral("dane"));
    for (const auto& droga : drogi) {
        SCOPED_TRACE(droga.Droga);
        for (const QString& plik : KopieDanych(dane))
            QFile::remove(plik);
        ASSERT_EQ(Uruchom(droga.Odpowiedzi), droga.Kod) << Log.toStdString();
        EXPECT_FALSE(Log.contains(QStringLiteral("Błąd"))) << Log.toStdString();
        EXPECT_EQ(!KopieDanych(dane).filter(QStringLiteral("FIRMA01")).isEmpty(), droga.Kopia) << Log.toStdString();
    }
}

// Where a window's picture lies in the main window's picture, found by its first rows; empty when it is not
// there whole.
QRect MiejsceWObrazie(const QImage& AGlowny, const QImage& AOkno)
{
    const QImage glowny = AGlowny.convertToFormat(QImage::Format_RGB32);
    const QImage okno = AOkno.convertToFormat(QImage::Format_RGB32);
    const int szerokosc = std::min(okno.width(), 48);
    const int wysokosc = std::min(okno.height(), 12);
    for (int y = 0; szerokosc > 0 && y + okno.height() <= glowny.height(); ++y)
        for (int x = 0; x + okno.width() <= glowny.width(); ++x) {
            bool zgodne = true;
            for (int j = 0; j < wysokosc && zgodne; ++j)
                zgodne = std::memcmp(glowny.constScanLine(y + j) + 4 * x, okno.constScanLine(j), 4 * szerokosc) == 0;
            if (zgodne)
                return QRect(QPoint(x, y), okno.size());
        }
    return {};
}

// A docked list fills the dock panel: the whole width of the main window, from under its bars to the status
// panel at the bottom, whose left part names the company in white before the user's name.
void ListaWypelniaPanel(const QString& AGlowny, const QString& ALista)
{
    constexpr int Brzeg = 4;
    const QImage glowny(AGlowny);
    const QImage lista(ALista);
    ASSERT_FALSE(glowny.isNull() || lista.isNull()) << AGlowny.toStdString() << " " << ALista.toStdString();
    // The panel's frame and the docked window's margins leave a few pixels at the edges.
    const QRect miejsce = MiejsceWObrazie(glowny, lista);
    EXPECT_TRUE(miejsce.left() >= 0 && miejsce.left() <= Brzeg && miejsce.width() >= glowny.width() - 2 * Brzeg
                && miejsce.top() > 60 && miejsce.height() > glowny.height() / 2)
        << "the list at " << miejsce.x() << "," << miejsce.y() << " " << miejsce.width() << "x" << miejsce.height()
        << " of " << glowny.width() << "x" << glowny.height() << " in " << AGlowny.toStdString();
    const QImage status = glowny.copy(0, glowny.height() - 30, glowny.width() / 3, 30).convertToFormat(QImage::Format_RGB32);
    bool firma = false;
    for (int y = 0; y < status.height() && !firma; ++y)
        for (int x = 0; x < status.width() && !firma; ++x) {
            const QColor kolor = status.pixelColor(x, y);
            firma = kolor.red() > 200 && kolor.green() > 200 && kolor.blue() > 200;
        }
    EXPECT_TRUE(firma) << "no company on the status panel of " << AGlowny.toStdString();
}

// "[Docking] Active=1" in the program's ".ini" file docks the windows: a list opens as a tab of the strip filling
// the dock panel, its caption's pin moves it into the dock panel, and a window set saved at one start opens its
// window again at the next; the pictures show the list in its place and the company on the status panel.
TEST_F(LumerakQORProgramTest, ASecondStartRestoresASavedDockingLayout)
{
    Dir.Write(QStringLiteral("LumerakQOR.ini"), "[Docking]\nActive=1\n");
    const QString wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");
    const QString glowny = Dir.File(QStringLiteral("dokowanie.png"));
    const QString lista = Dir.File(QStringLiteral("lista.png"));
    ASSERT_EQ(Uruchom(PierwszyStart()
                      + QStringList{QStringLiteral("TfProgramMNU: klik=AN_BankiFirmy; czekajNa=TfBankiFirmy; zrzut=%1; "
                                                   "klik=vhBPine; klik=MI_SaveNew; czekajNa=TfCzytajCos; klik=AO_Exit")
                                        .arg(glowny),
                                    // A turn of the event loop lays the list out in its place before its picture.
                                    QStringLiteral("TfBankiFirmy: czekaj=1; zrzut=%1").arg(lista),
                                    QStringLiteral("TfCzytajCos: tekst=Nazwa nowego zestawu okien; Edit=Biuro; klik=BitBtn1"),
                                    wyjscie}),
              0)
        << Log.toStdString();
    ListaWypelniaPanel(glowny, lista);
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
    const QString listaZestawu = Dir.File(QStringLiteral("lista-zestawu.png"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfProgramMNU: klik=MIG_Biuro; czekajNa=TfBankiFirmy; zrzut=%1; klik=AO_Exit").arg(obraz),
                       QStringLiteral("TfBankiFirmy: czekaj=1; zrzut=%1").arg(listaZestawu), wyjscie}),
              0)
        << Log.toStdString();
    ListaWypelniaPanel(obraz, listaZestawu);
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
                          + QStringList{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; "
                                                       "czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                                        QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                                        QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do PDF; QEKatalog=%1; klik=Zapisz; "
                                                       "wybierz=CBRodzaj:Graficzny; wybierz=CBPrinters:%2; klik=Drukuj; "
                                                       "klik=Zamknij")
                                            .arg(folder, vhtest::CupsPdfPrinter::Name()),
                                        QStringLiteral("TfKomunikat: tekst=Wydruk zapisano w pliku: %1/; klik=OK").arg(folder),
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

// Whether the program can be run in a network of its own, where nothing listens on any port: the user's own
// files, the embedded engine's lock files among them, stay reachable only without a user namespace, which takes
// the right to make network namespaces.
bool SiecWlasna()
{
    return vhtest::RunTool(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")}).ExitCode == 0;
}

// The installation scripts/lumerakqor.sh makes, started from another folder where nothing listens on port 3050
// (in a network of its own where the system allows it): embedded access asks nothing about a server and the
// printers' codes go to the installation's shared folder. A server the settings name that does not answer is
// said to be not running in one message, and the start ends there.
TEST_F(LumerakQORProgramTest, TheScriptsInstallationStartsWithNothingOnPort3050AndKeepsItsSharedFiles)
{
    const QString instalacja = Dir.File(QStringLiteral("demo"));
    const auto skrypt = vhtest::RunTool(QStringLiteral("env"),
                                        {QStringLiteral("BUILD_DIR=" VH_BUILD_DIR), QStringLiteral("bash"),
                                         QStringLiteral(VH_SOURCE_DIR "/scripts/lumerakqor.sh"),
                                         QStringLiteral("--instalacja"), instalacja});
    ASSERT_EQ(skrypt.ExitCode, 0) << skrypt.Err.toStdString();
    const bool siecWlasna = SiecWlasna();
    const auto uruchom = [&](const QStringList& AOdpowiedzi) {
        QProcess program;
        Przygotuj(program, AOdpowiedzi);
        const QString plik = QDir(instalacja).filePath(QStringLiteral("LumerakQOR"));
        if (siecWlasna)
            program.start(QStringLiteral("unshare"), {QStringLiteral("-n"), plik});
        else
            program.start(plik, {});
        return programtest::CzekajNaKoniec(program, Log, 120000);
    };
    ASSERT_EQ(uruchom(PierwszyStart()
                      + QStringList{QStringLiteral("TfProgramMNU: klik=AN_KodyDruk; klik=AO_Exit"),
                                    QStringLiteral("TfKodyDruk: klik=SpeedButton1; klawisz=Esc"),
                                    QStringLiteral("TfCzytajCos: tekst=Podaj nazwe drukarki; Edit=EPSON; klik=BitBtn1"),
                                    QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak")}),
              0)
        << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("Czy uruchomić"))) << Log.toStdString();
    EXPECT_TRUE(Tekst(QDir(instalacja).filePath(QStringLiteral("SHARED/KodyDruk.ini"))).contains(QStringLiteral("[EPSON]")));
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("KodyDruk.ini"))));

    const QString serwer = QStringLiteral("127.0.0.1/%1").arg(vhtest::ClosedPort());
    Dir.Write(QStringLiteral("demo/baza.set"), QStringLiteral("[MAIN]\r\nREMOTE=1\r\nSERWER_NAME=%1\r\n").arg(serwer).toUtf8());
    EXPECT_EQ(uruchom({QStringLiteral("TfKomunikat: tekst=Serwer bazy danych nie jest uruchomiony: pod adresem \"%1\"; klik=OK")
                           .arg(serwer)}),
              1)
        << Log.toStdString();
}

// A modal window the answers do not cover, or leave open, ends the program at once with exit code 3 and its
// texts in the log instead of waiting for ever: the message window, and a dialog after the connection.
TEST_F(LumerakQORProgramTest, AnUnansweredWindowEndsTheRunWithItsTexts)
{
    const struct {
        QStringList Odpowiedzi;
        const char* Okno;
        const char* Tekst;
    } przypadki[] = {
        {{}, "Okno bez odpowiedzi: TfKomunikat: ", "ustawień regionalnych"},
        // "Tak" closes the question only with its box ticked.
        {{QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Tak")},
         "Okno bez odpowiedzi: TfKomunikat: ",
         "ustawień regionalnych"},
        {{QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie")},
         "Okno bez odpowiedzi: TfCzytajCos: ",
         "Hasło administratora"},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.Okno);
        QFile::remove(Dir.File(QStringLiteral("LumerakQOR.set")));
        EXPECT_EQ(Uruchom(przypadek.Odpowiedzi), 3) << Log.toStdString();
        EXPECT_TRUE(Log.contains(QString::fromUtf8(przypadek.Okno)) && Log.contains(QString::fromUtf8(przypadek.Tekst)))
            << Log.toStdString();
    }
}

// "czekajNa" waits for its window however late it comes: the dated parameters' edit window, held back by the
// list's line, has had its line's steps run before the main window's next step; a modal window its click has
// already answered is not waited for at all.
TEST_F(LumerakQORProgramTest, AWaitForAWindowLastsUntilItsLineHasRun)
{
    const QString edycja = Dir.File(QStringLiteral("edycja.png"));
    const QString glowny = Dir.File(QStringLiteral("glowny.png"));
    ASSERT_EQ(Uruchom(PierwszyStart()
                      + QStringList{QStringLiteral("TfProgramMNU: klik=AN_DefDokParam; "
                                                   "czekajNa=TfDefDokIParametryNaDate/1; klik=AN_ParamNaDate; "
                                                   "czekajNa=TfParamNaDateWartEd; zrzut=%1; klik=AO_Exit")
                                        .arg(glowny),
                                    QStringLiteral("TfDefDokIParametryNaDate: klawisz=Esc"),
                                    QStringLiteral("TfParamNaDateWart: czekaj=500; klik=AD_Popraw"),
                                    QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić; klik=Tak"),
                                    QStringLiteral("TfParamNaDateWartEd: zrzut=%1; klik=BBanuluj").arg(edycja),
                                    QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak")}),
              0)
        << Log.toStdString();
    ASSERT_TRUE(QFile::exists(edycja) && QFile::exists(glowny)) << Log.toStdString();
    EXPECT_LE(QFileInfo(edycja).lastModified().toMSecsSinceEpoch(), QFileInfo(glowny).lastModified().toMSecsSinceEpoch())
        << "the main window's next step came before the edit window's line had run";
}

// A window waited for in vain ends the run when the wait's bound is up, with exit code 3 and the class in the log,
// as a wait for a timer that does not run does at once; a wait for a class no line answers, or with a bound that
// is no time, is refused before the start.
TEST_F(LumerakQORProgramTest, AWaitForAWindowThatNeverComesEndsTheRun)
{
    const QString banki = QStringLiteral("TfBankiFirmy: klawisz=Esc");
    const struct {
        QStringList Odpowiedzi;
        int Kod;
        const char* Tekst;
    } przypadki[] = {
        {{QStringLiteral("TfProgramMNU: czekajNa=TfBankiFirmy")}, 2,
         "Czekanie na okno TfBankiFirmy, na które nie odpowiada żaden wiersz."},
        {{QStringLiteral("TfProgramMNU: czekajNa=TfBankiFirmy/0"), banki}, 2,
         "Niezrozumiałe czekanie na okno \"TfBankiFirmy/0\"."},
        {PierwszyStart()
             + QStringList{QStringLiteral("TfProgramMNU: czekajNa=TfBankiFirmy/300; klik=AO_Exit"), banki,
                           QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak")},
         3, "Nie doczekano się okna: TfBankiFirmy (w ciągu 300 ms)"},
        // The users' list of a first start hides its details: their timer does not run.
        {PierwszyStart()
             + QStringList{QStringLiteral("TfProgramMNU: klik=AN_Uzytkownicy; czekajNa=TfUzytkownicy; klik=AO_Exit"),
                           QStringLiteral("TfUzytkownicy: czekajNaCzasomierz=Tdetails"),
                           QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak")},
         3, "Czasomierz nie działa: TfUzytkownicy.Tdetails"},
    };
    for (const auto& przypadek : przypadki) {
        SCOPED_TRACE(przypadek.Tekst);
        EXPECT_EQ(Uruchom(przypadek.Odpowiedzi), przypadek.Kod) << Log.toStdString();
        EXPECT_TRUE(Log.contains(QString::fromUtf8(przypadek.Tekst))) << Log.toStdString();
    }
}

// The main window's picture is written whole: a disk that cannot hold it leaves an earlier one as it was, and
// the run says why on its error output.
TEST_F(LumerakQORProgramTest, AMainWindowPictureTheDiskCannotHoldLeavesTheEarlierOneWhole)
{
    vhtest::SmallDisk dysk(64);
    VH_REQUIRE_SMALL_DISK(dysk);
    const QByteArray wczesniejszy = "earlier picture";
    const QString zrzut = dysk.Write(QStringLiteral("okno.png"), wczesniejszy);
    dysk.Fill();
    EXPECT_EQ(Uruchom({QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1")
                           .arg(Haslo),
                       QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak"),
                       QStringLiteral("Zrzut=") + zrzut, QStringLiteral("Zamknij")}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(Log.contains(QStringLiteral("Nie można zapisać pliku \"%1\": brak miejsca na dysku.").arg(zrzut)))
        << Log.toStdString();
    EXPECT_EQ(Tekst(zrzut).toUtf8(), wczesniejszy);
    EXPECT_EQ(dysk.Entries(), QStringList{QStringLiteral("okno.png")});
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
