/*
 * Builds a folder with copies of two databases, a settings file and the program's binary, then
 * runs that binary as a child process whose windows are answered from a script. The constructor
 * fills the folder for each test, and both kinds of start go through Start, which places the login
 * between the first-start answers and the caller's. The folder outlives each process, so a later
 * start in the same test finds what the earlier one left there.
 */
#include "shell/program/tests/ProgramNaDemo.h"

#include "shell/program/tests/ProgramPodTestem.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace programtest {

TProgramNaDemo::TProgramNaDemo()
{
    QDir(Dir.Path()).mkpath(QStringLiteral("BAZA"));
    // Przygotuj points the program's TMPDIR at this folder but does not create it.
    QDir(Dir.Path()).mkpath(QStringLiteral("tmp"));
    for (const QString& baza : {QStringLiteral("systemvh.gdb"), QStringLiteral("FIRMA01.gdb")}) {
        const QString cel = QDir(Dir.File(QStringLiteral("BAZA"))).filePath(baza);
        // ASSERT macros return from the function and cannot stand in a constructor, so a failed
        // copy is recorded and the setup goes on.
        EXPECT_TRUE(QFile::copy(QDir(QStringLiteral(VH_DEMO_BAZA_DIR)).filePath(baza), cel)) << baza.toStdString();
        // QFile::copy carries the source's permissions over; a copy of a read-only database would
        // otherwise stay read-only.
        QFile::setPermissions(cel, QFile::ReadOwner | QFile::WriteOwner);
    }
    Dir.Write(QStringLiteral("baza.set"), "[MAIN]\r\nREMOTE=0\r\n");
    EXPECT_TRUE(QFile::copy(QStringLiteral(VH_LUMERAKQOR), Dir.File(QStringLiteral("LumerakQOR"))));
}

int TProgramNaDemo::Uruchom(const QStringList& AOdpowiedzi, const TZmienne& AZmienne)
{
    // The order follows the program's first start: the regional settings question, then the same
    // password twice.
    const QStringList start = {
        QStringLiteral("TfKomunikat: tekst=ustawień regionalnych; klik=Nie"),
        QStringLiteral("TfCzytajCos: tekst=Hasło administratora; Edit=%1; klik=BitBtn1").arg(Haslo),
        QStringLiteral("TfCzytajCos: tekst=Hasło administratora powtórzone; Edit=%1; klik=BitBtn1").arg(Haslo)};
    return Start(start, AOdpowiedzi, AZmienne);
}

int TProgramNaDemo::UruchomPonownie(const QStringList& AOdpowiedzi, const TZmienne& AZmienne)
{
    // Needs an earlier Uruchom in this test, because the login uses the password given there.
    return Start({}, AOdpowiedzi, AZmienne);
}

int TProgramNaDemo::Start(const QStringList& APrzedLogowaniem, const QStringList& AOdpowiedzi, const TZmienne& AZmienne)
{
    // "/w" confirms the login by itself.
    const QString logowanie = Argumenty.contains(QStringLiteral("/w"))
                                  ? QStringLiteral("TfLogin: czekaj=200")
                                  : QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo);
    QProcess program;
    Przygotuj(program, Dir, APrzedLogowaniem + QStringList{logowanie} + AOdpowiedzi, AZmienne);
    program.start(Dir.File(QStringLiteral("LumerakQOR")), Argumenty);
    return CzekajNaKoniec(program, Log, 150000);
}

} // namespace programtest
