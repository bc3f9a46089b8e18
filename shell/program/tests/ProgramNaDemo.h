#pragma once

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

    // The first start's answers up to the main window, then the given ones. Returns the exit code, -1 when a
    // window waited without an answer or the time was up; the program's stderr is kept in Log.
    int Uruchom(const QStringList& AOdpowiedzi);

    // The administrator's password given at the first start.
    inline static const QString Haslo = QStringLiteral("Demo.2026");
    // The answer that closes the program from its main window.
    inline static const QString Wyjscie = QStringLiteral("TfKomunikat: tekst=Czy na pewno wyjść z programu?; klik=Tak");

    vhtest::TempDir Dir;
    QString Log;
};

} // namespace programtest
