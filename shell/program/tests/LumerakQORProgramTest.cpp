#include "testing/TempDir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The real program, started offscreen on an installation made of the demo's databases, its windows
// answered from a file. A window the file does not answer is logged by the program; the run stops there.
namespace {

const QString Haslo = QStringLiteral("Demo.2026");
const QString Pytanie = QStringLiteral("Okno bez odpowiedzi");

// isql-fb on an embedded database; its output without blank lines, each line trimmed.
QStringList Isql(const QStringList& AArgs, const QByteArray& AInput)
{
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), AArgs);
    EXPECT_TRUE(isql.waitForStarted()) << "isql-fb cannot be started";
    isql.write(AInput);
    isql.closeWriteChannel();
    EXPECT_TRUE(isql.waitForFinished(120000));
    const QByteArray bledy = isql.readAllStandardError();
    EXPECT_TRUE(bledy.isEmpty()) << bledy.toStdString();
    QStringList linie;
    for (const QString& linia : QString::fromUtf8(isql.readAllStandardOutput()).split(u'\n'))
        if (!linia.trimmed().isEmpty())
            linie << linia.simplified();
    return linie;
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

    // The program's surroundings: offscreen, the answers given, and every user file in the test's folder.
    void Przygotuj(QProcess& AProgram, const QStringList& AOdpowiedzi)
    {
        const QString plik = Dir.Write(QStringLiteral("odpowiedzi.txt"), AOdpowiedzi.join(u'\n').toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VH_ODPOWIEDZI"), plik);
        // A locale whose formats the program corrects: its question comes at the first start.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // The copy made at exit and every user file stay in the test's folder.
        env.insert(QStringLiteral("HOME"), Dir.Path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), Dir.File(QStringLiteral("dane")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.File(QStringLiteral("konfig")));
        env.insert(QStringLiteral("TMPDIR"), Dir.File(QStringLiteral("tmp")));
        AProgram.setProcessEnvironment(env);
        AProgram.setWorkingDirectory(Dir.Path());
    }

    // Runs the program with the answers given; ends it when a window waits without an answer or the
    // time is up, and returns its exit code with its stderr kept in Log. Every answer must have been used.
    int Uruchom(const QStringList& AOdpowiedzi, const QStringList& AArgumenty = {})
    {
        QProcess program;
        Przygotuj(program, AOdpowiedzi);
        program.start(Program(), AArgumenty);
        if (!program.waitForStarted()) {
            Log = program.errorString();
            return -1;
        }
        Log.clear();
        QElapsedTimer czas;
        czas.start();
        while (program.state() != QProcess::NotRunning && czas.elapsed() < 120000 && !Log.contains(Pytanie)) {
            program.waitForReadyRead(200);
            Log += QString::fromUtf8(program.readAllStandardError());
        }
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
            Log += QString::fromUtf8(program.readAllStandardError());
            return -1;
        }
        Log += QString::fromUtf8(program.readAllStandardError());
        EXPECT_FALSE(Log.contains(QStringLiteral("Odpowiedź nie użyta"))) << Log.toStdString();
        return program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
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

    vhtest::TempDir Dir;
    QString Log;
};

// The first start also opens the browse window of the dated parameters' values (a generated table class) and
// from it the edit window of the current value, by the program's "Popraw" action.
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
                       logowanie, QStringLiteral("TfParamNaDateWart: klik=AD_Popraw; klawisz=Esc"),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić; klik=Tak"),
                       QStringLiteral("TfParamNaDateWartEd: klik=BBanuluj"), wyjscie, QStringLiteral("Zrzut=") + zrzut,
                       QStringLiteral("Zamknij")},
                      {QStringLiteral("--tabela"), QStringLiteral("PARAMNADATEWART")}),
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
