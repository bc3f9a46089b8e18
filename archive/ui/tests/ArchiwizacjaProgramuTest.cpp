#include "archive/paker/Paker.h"
#include "shell/program/tests/ProgramNaDemo.h"
#include "shell/program/tests/ProgramPodTestem.h"
#include "testing/TempDir.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// "Archiwizacja" in the real program, run on a copy of the demo's databases with its windows answered from a file.
namespace {

class ArchiwizacjaProgramuTest : public programtest::TProgramNaDemo {};

// The names of the files in the data copy's archive under the folder.
QStringList ZawartoscKopii(const QString& AKatalog)
{
    QDirIterator it(AKatalog, {QStringLiteral("*.VHP")}, QDir::Files, QDirIterator::Subdirectories);
    if (!it.hasNext())
        return {QStringLiteral("<brak kopii>")};
    vhtest::TempDir rozpakowane;
    Tpaker paker;
    if (!paker.UnPakExecuteEx(QStringLiteral("-w-p"), it.next(), rozpakowane.Path(), QString()))
        return {QStringLiteral("<nie rozpakowano>")};
    return QDir(rozpakowane.Path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// The administrator's copy holds the system database while "Archiwizuj dane systemowe" is ticked, and not once it
// is unticked.
TEST_F(ArchiwizacjaProgramuTest, TheSystemDataBoxDecidesWhetherTheCopyHoldsTheSystemDatabase)
{
    const QString z = Dir.File(QStringLiteral("z"));
    const QString bez = Dir.File(QStringLiteral("bez"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_Archiwizacja; klik=AN_Archiwizacja; klik=AO_Exit"),
                       QStringLiteral("TfArchiw: edArch=%1; klik=CBWszys; klik=BitBtn2; klawisz=Esc").arg(z),
                       QStringLiteral("TfKomunikat: tekst=Utworzono kopie danych:; klik=OK"),
                       QStringLiteral("TfArchiw: edArch=%1; klik=CBSystem; klik=CBWszys; klik=BitBtn2; klawisz=Esc").arg(bez),
                       QStringLiteral("TfKomunikat: tekst=Utworzono kopie danych:; klik=OK"), Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_EQ(ZawartoscKopii(z), (QStringList{QStringLiteral("FIRMA01.gbk"), QStringLiteral("systemvh.gbk")}));
    EXPECT_EQ(ZawartoscKopii(bez), QStringList{QStringLiteral("FIRMA01.gbk")});
}

// A user who is not an administrator copies no system database, with every user's record, box ticked or not.
TEST_F(ArchiwizacjaProgramuTest, AnOrdinaryUsersCopyHoldsNoSystemDatabase)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AO_Exit"), Wyjscie}), 0) << Log.toStdString();
    // JAN's password "Jan.2026", hashed beforehand with a fixed salt.
    const auto isql = vhtest::RunTool(
        QStringLiteral("isql-fb"),
        {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"), Dir.File(QStringLiteral("BAZA/systemvh.gdb"))},
        QByteArray("INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (2, 'Księgowość');\n"
                   "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, HASLO, DATAZMIANYHASLA, "
                   "AKTYWNY, ID_REGULYHASEL) VALUES (2, 2, 'JAN', 'Kowalski Jan', "
                   "'pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$-1n9asuO4k0AUZj5Wx-6aJmDN9PEh_Bm"
                   "$-xq-Mujp3foOBQ5aA6KIgdXADI5j6SfA', CURRENT_TIMESTAMP, 1, 1);\n"
                   "INSERT INTO PRAWODOFIRMY (ID_UZYTKOWNIK, ID_FIRMA) VALUES (2, 1);\nCOMMIT;\n"));
    ASSERT_EQ(isql.ExitCode, 0) << isql.Err.toStdString();
    ASSERT_TRUE(isql.Err.isEmpty()) << isql.Err.toStdString();
    const QString kopie = Dir.File(QStringLiteral("kopie"));
    QProcess program;
    programtest::Przygotuj(program, Dir,
                           {QStringLiteral("TfLogin: E_uzyt=JAN; E_haslo=Jan.2026; klik=BitBtn1"),
                            QStringLiteral("TfProgramMNU: klik=AN_Archiwizacja; klik=AO_Exit"),
                            QStringLiteral("TfArchiw: edArch=%1; klik=CBWszys; klik=BitBtn2; klawisz=Esc").arg(kopie),
                            QStringLiteral("TfKomunikat: tekst=Utworzono kopie danych:; klik=OK"), Wyjscie});
    program.start(Dir.File(QStringLiteral("LumerakQOR")), {});
    ASSERT_EQ(programtest::CzekajNaKoniec(program, Log, 150000), 0) << Log.toStdString();
    EXPECT_EQ(ZawartoscKopii(kopie), QStringList{QStringLiteral("FIRMA01.gbk")});
}

} // namespace
