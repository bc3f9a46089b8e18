/*
 * Starts a child program in a controlled environment and collects its result. Przygotuj must run
 * before the caller starts the process, since the environment and the working folder take effect
 * at the start; CzekajNaKoniec then polls until the process ends or its time is up. The two meet
 * in the answers: one writes them to a file named in the environment, the other searches stderr
 * for messages about answers that failed.
 */
#include "shell/program/tests/ProgramPodTestem.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <algorithm>
#include <gtest/gtest.h>

namespace programtest {

namespace {

// In milliseconds, counted from the first time the message about an unanswered window is seen.
constexpr qint64 CzasNaKoniecBezOdpowiedzi = 10000;

} // namespace

void Przygotuj(QProcess& AProgram, const vhtest::TempDir& ADir, const QStringList& AOdpowiedzi,
               const TZmienne& AZmienne)
{
    const QString plik = ADir.Write(QStringLiteral("odpowiedzi.txt"), AOdpowiedzi.join(u'\n').toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VH_ODPOWIEDZI"), plik);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("HOME"), ADir.Path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), ADir.File(QStringLiteral("dane")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), ADir.File(QStringLiteral("konfig")));
    env.insert(QStringLiteral("TMPDIR"), ADir.File(QStringLiteral("tmp")));
    // Inserted last, so a caller's variable replaces one set above.
    for (const auto& [nazwa, wartosc] : AZmienne)
        env.insert(nazwa, wartosc);
    AProgram.setProcessEnvironment(env);
    AProgram.setWorkingDirectory(ADir.Path());
}

int CzekajNaKoniec(QProcess& AProgram, QString& ALog, int ALimitMs)
{
    if (!AProgram.waitForStarted()) {
        ALog = AProgram.errorString();
        return -1;
    }
    ALog.clear();
    QElapsedTimer czas;
    czas.start();
    // A window left without an answer ends the program itself: it gets a little time for that.
    qint64 limit = ALimitMs;
    while (AProgram.state() != QProcess::NotRunning && czas.elapsed() < limit) {
        // The 200 ms cap brings the loop back to its time check while the program is silent.
        AProgram.waitForReadyRead(200);
        ALog += QString::fromUtf8(AProgram.readAllStandardError());
        // The message stays in ALog, so this runs again on each later pass; the minimum keeps the
        // earliest deadline. Seen at 5000 ms, it sets the limit to 15000, and a pass at 5200
        // leaves it there. Seen at 145000 of 150000, it does not extend the limit.
        if (ALog.contains(QStringLiteral("Okno bez odpowiedzi")))
            limit = std::min<qint64>(limit, czas.elapsed() + CzasNaKoniecBezOdpowiedzi);
    }
    if (AProgram.state() != QProcess::NotRunning) {
        AProgram.kill();
        AProgram.waitForFinished();
        ALog += QString::fromUtf8(AProgram.readAllStandardError());
        return -1;
    }
    // Picks up what was written between the last read in the loop and the exit.
    ALog += QString::fromUtf8(AProgram.readAllStandardError());
    for (const char* blad : {"Odpowiedź nie użyta", "Brak przycisku", "Brak pozycji"})
        EXPECT_FALSE(ALog.contains(QString::fromUtf8(blad))) << ALog.toStdString();
    // After a crash exitCode has no meaning, so a crash also gives -1.
    return AProgram.exitStatus() == QProcess::NormalExit ? AProgram.exitCode() : -1;
}

} // namespace programtest
