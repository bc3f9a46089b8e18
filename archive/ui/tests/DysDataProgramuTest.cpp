#include "archive/paker/Paker.h"
#include "shell/program/tests/ProgramNaDemo.h"
#include "testing/ResFileWriter.h"
#include "testing/TempDir.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

// The distributor's archive in the real program, run on a copy of the demo's databases with its windows answered
// from a file, as the program's menu tests run it.
namespace {

class MenuProgramuTest : public programtest::TProgramNaDemo {};

// A distributor's archive "dysData.dat" beside the program is unpacked at start: the about box shows the
// distributor's lines read from it.
TEST_F(MenuProgramuTest, TheDistributorsArchiveBesideTheProgramShowsInTheAboutBox)
{
    vhtest::TempDir zrodlo;
    QImage nazwa(8, 6, QImage::Format_RGB32);
    nazwa.fill(Qt::red);
    vhtest::TResFileWriter zasoby;
    zasoby.AddBitmap(QStringLiteral("NP_LUMERAKQOR"), nazwa);
    zasoby.AddStringBlock(1, {QStringLiteral("Dystrybutor Bałtyk Sp. z o.o."), QStringLiteral("ul. Długa 1"),
                              QStringLiteral("80-001 Gdańsk"), QString(), QStringLiteral("tel. 58 000 00 00"),
                              QString(), QString(), QString(), QStringLiteral("Lumerak QOR Bałtyk")});
    zasoby.Save(zrodlo.File(QStringLiteral("dysData.res")));
    Tpaker paker;
    ASSERT_TRUE(paker.PakExecuteEx(QStringLiteral("-w"), zrodlo.Path(), QStringLiteral("*.*"),
                                   zrodlo.File(QStringLiteral("dysData.VHP"))));
    ASSERT_TRUE(QFile::rename(zrodlo.File(QStringLiteral("dysData.VHP")), Dir.File(QStringLiteral("dysData.dat"))));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AP_About; klik=AO_Exit"),
                       QStringLiteral("TfRE_AboutProg: tekst=Dystrybutor Bałtyk Sp. z o.o.; klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
}

} // namespace
