#pragma once

#include "shell/program/tests/ProgramPodTestem.h"
#include "testing/TempDir.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace programtest {

// The real program in the test's folder on copies of the demo's databases, started for the first time: its first
// start is answered up to the main window.
class TProgramNaDemo : public ::testing::Test {
protected:
    TProgramNaDemo();

    // The first start's answers up to the main window, then the given ones, with the variables given. Returns
    // the exit code, 3 when a window was left without an answer, -1 when the time was up; the program's stderr
    // is kept in Log.
    int Uruchom(const QStringList& AOdpowiedzi, const TZmienne& AZmienne = {});
    // A later start of the same installation: the login, then the given answers.
    int UruchomPonownie(const QStringList& AOdpowiedzi, const TZmienne& AZmienne = {});

    // The program's command line.
    QStringList Argumenty;

    // The administrator's password given at the first start.
    inline static const QString Haslo = QStringLiteral("Demo.2026");
    // The answer that closes the program from its main window.
    inline static const QString Wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");

    vhtest::TempDir Dir;
    QString Log;

private:
    // The answers before the login, the login's, then the given ones.
    int Start(const QStringList& APrzedLogowaniem, const QStringList& AOdpowiedzi, const TZmienne& AZmienne);
};

} // namespace programtest
