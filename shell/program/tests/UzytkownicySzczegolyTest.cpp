#include "shell/program/tests/ProgramNaDemo.h"
#include "shell/program/tests/ProgramPodTestem.h"

#include <QProcess>
#include <gtest/gtest.h>

// The users' list reads the system database: its details beside it read there too, in the real program on a copy
// of the demo's databases.
namespace {

class UzytkownicySzczegolyTest : public programtest::TProgramNaDemo {
protected:
    // A later start of the program in the same folder: the login, then the given answers.
    int UruchomPonownie(const QStringList& AOdpowiedzi)
    {
        QProcess program;
        programtest::Przygotuj(
            program, Dir,
            QStringList{QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo)} + AOdpowiedzi);
        program.start(Dir.File(QStringLiteral("LumerakQOR")), {});
        return programtest::CzekajNaKoniec(program, Log, 150000);
    }
};

// "Szczegóły z prawej" shows the current account's details without a message, and the choice, kept when the
// program ends, opens the list with its details at the next start.
TEST_F(UzytkownicySzczegolyTest, TheDetailsOnTheRightShowAlsoAtTheNextOpening)
{
    // The list reads its details a moment after its row changed: the list's line waits for that read.
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_Uzytkownicy; czekajNa=TfUzytkownicy; klik=AO_Exit"),
                       QStringLiteral("TfUzytkownicy: klik=AW_SzczLewa; czekajNaCzasomierz=Tdetails"), Wyjscie}),
              0)
        << Log.toStdString();
    ASSERT_EQ(UruchomPonownie({QStringLiteral("TfProgramMNU: klik=AN_Uzytkownicy; czekajNa=TfUzytkownicy; klik=AO_Exit"),
                               QStringLiteral("TfUzytkownicy: czekajNaCzasomierz=Tdetails"), Wyjscie}),
              0)
        << Log.toStdString();
}

} // namespace
