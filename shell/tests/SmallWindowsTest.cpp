/*
 * Checks the about box, the start window and the error dialog, with program data and pictures
 * supplied by a fake behind the global zg_NazProg. Modal windows block their caller, so a test
 * first registers a callback with WhenModal, then makes the blocking call; the callback inspects
 * the window and closes it. The error tests also put a recording helper behind ServerHelper, and
 * one replaces the clock and the thread's exception data. The fixture resets the shared pointers
 * and the program name after each test, while the clock and exception data are reset by the test
 * that sets them.
 */
#include "controls/panels/AnimTxt.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/system/NazProg.h"
#include "foundation/system/biblStr.h"
#include "foundation/tests/TestServerHelper.h"
#include "shell/desktop/AboutProg.h"
#include "shell/desktop/RE_InterfaceStart.h"
#include "shell/desktop/vhErrorDialog.h"
#include "testing/WindowLayoutCheck.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A holder of distributor data with fixed lines and pictures named by their colour.
class TNazProgTestowy : public INazProg {
public:
    // Dane switches the whole fake between having distributor data and having none. It must be set
    // before a window is built if the window is to see it from the start.
    bool JestDysData() override { return Dane; }
    QString DaneDystrybutora(int32_t nr) override { return Dane ? QStringLiteral("linia %1").arg(nr) : QString(); }
    // Each request is recorded, but the image is left untouched for unknown names. The caller's
    // image then stays null, which leads it to the case without a picture.
    void LoadBitmapNazProg(QImage& IM, const QString& ResName) override
    {
        Wczytane << ResName;
        if (ResName == QStringLiteral("NP_LUMERAK") || ResName.startsWith(QStringLiteral("resDOBRY"))) {
            IM = QImage(40, 20, QImage::Format_RGB32);
            IM.fill(Qt::darkCyan);
        }
    }
    bool Dane = true;
    QStringList Wczytane;
};

// Connects the fake to the global pointer for the length of one test. The pointer is cleared in
// TearDown, before the fake is destroyed with the fixture.
class SmallWindowsTest : public ::testing::Test {
protected:
    void SetUp() override { zg_NazProg = &NazProg; }
    void TearDown() override
    {
        zg_NazProg = nullptr;
        biblStr::NazwaProgramu.clear();
        ServerHelper = nullptr;
    }
    TNazProgTestowy NazProg;
};

} // namespace

TEST_F(SmallWindowsTest, AboutBoxShowsTheDistributorInsteadOfTheMakersContacts)
{
    // A name beginning with resDOBRY makes the fake deliver a picture, which the check of IM_Prog
    // further down needs.
    biblStr::NazwaProgramu = QStringLiteral("resDOBRY");
    TfRE_AboutProg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("O programie"));
    QStringList memo{QStringLiteral("Dystrybutor:")};
    for (int nr = 0; nr <= 7; ++nr)
        memo << QStringLiteral("linia %1").arg(nr);
    EXPECT_EQ(about.Memo1->toPlainText().split(u'\n'), memo);
    EXPECT_FALSE(about.Memo1->isHidden());
    for (QLabel* label : about.KontaktProducenta)
        EXPECT_TRUE(label->isHidden());
    const QStringList przewijany = memo.mid(0, 6) + QStringList{QString()} + memo.mid(6) + QStringList{QString(), QString()};
    EXPECT_EQ(about.TekstPrzewijany(), przewijany);
    // "Info" shows the scrolling text and starts it, and hides and stops it again.
    EXPECT_TRUE(about.P_Przewijanie->isHidden());
    EXPECT_FALSE(about.P_Przewijanie->Active());
    EXPECT_EQ(about.P_Przewijanie->ScrollDelay(), 35);
    about.Info();
    EXPECT_FALSE(about.P_Przewijanie->isHidden());
    EXPECT_TRUE(about.P_Przewijanie->Active());
    EXPECT_TRUE(about.P_Przewijanie->Timer()->isActive());
    about.Info();
    EXPECT_TRUE(about.P_Przewijanie->isHidden());
    EXPECT_FALSE(about.P_Przewijanie->Active());
    EXPECT_FALSE(about.IM_Prog->pixmap().isNull());
    // Registered before ShowModal, which does not return until the click on B_OK closes the window
    // with Accepted.
    wintest::WhenModal([](QWidget* modal) {
        auto* okno = static_cast<TfRE_AboutProg*>(modal);
        EXPECT_TRUE(okno->L_Wersja->text().startsWith(QStringLiteral("Wersja ")));
        okno->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/about-box.png"));
        okno->B_OK->click();
    });
    EXPECT_EQ(about.ShowModal(), QDialog::Accepted);
}

TEST_F(SmallWindowsTest, AboutBoxWithoutDistributorDataKeepsTheMaker)
{
    NazProg.Dane = false;
    biblStr::NazwaProgramu = QStringLiteral("Kadry");
    TfRE_AboutProg about;
    EXPECT_TRUE(about.Memo1->isHidden());
    EXPECT_TRUE(about.IM_Prog->isHidden());
    for (QLabel* label : about.KontaktProducenta)
        EXPECT_FALSE(label->isHidden());
    EXPECT_TRUE(about.TekstPrzewijany().isEmpty());
    // The maker's lines carry the version block's values; the version and the date follow on activation.
    QStringList producent;
    for (QLabel* label : about.KontaktProducenta)
        producent << label->text();
    // Reads the expected values from the same version block the window uses, so the test holds no
    // fixed version that would need changing with each release.
    const auto wartosc = [](const char* AKlucz) { return Global::GetFileVersionInfoParam(QLatin1String(AKlucz)); };
    EXPECT_EQ(producent, (QStringList{QStringLiteral("Producent: ") + wartosc("CompanyName"),
                                      QStringLiteral("Produkt: ") + wartosc("ProductName"),
                                      QStringLiteral("Program: ") + wartosc("FileDescription"),
                                      QStringLiteral("Wersja produktu: ") + wartosc("ProductVersion")}));
    // The version and the date are checked inside the callback because they are not filled in
    // until the window is activated.
    wintest::WhenModal([&wartosc](QWidget* modal) {
        auto* okno = static_cast<TfRE_AboutProg*>(modal);
        EXPECT_EQ(okno->L_Wersja->text(), QStringLiteral("Wersja ") + wartosc("FileVersion"));
        EXPECT_EQ(okno->L_Data->text(), wartosc("Data"));
        // No field left blank, no caption cut.
        for (const QLabel* label : okno->findChildren<QLabel*>())
            if (label->isVisible()) {
                // Takes what follows the last colon, or the whole text if there is no colon. A
                // caption such as "Producent: " with nothing after it therefore counts as blank.
                EXPECT_FALSE(label->text().section(u':', -1).trimmed().isEmpty() || label->text().endsWith(u' '))
                    << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\"";
            }
        EXPECT_EQ(vhtest::LayoutFaults(*okno), std::vector<std::string>());
        okno->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/about-box-maker.png"));
        okno->B_OK->click();
    });
    EXPECT_EQ(about.ShowModal(), QDialog::Accepted);
}

TEST_F(SmallWindowsTest, StartWindowWithoutAProgramPictureShowsTheDefaultAndTheTitle)
{
    TfStart start;
    EXPECT_EQ(start.windowTitle(), QStringLiteral("Uruchamianie programu ..."));
    start.SetNazwaProgramu(QStringLiteral("Kadry"));
    // Only the default picture was requested. The name Kadry was not tried as a picture, so the
    // window shows the application's display name instead.
    EXPECT_EQ(NazProg.Wczytane, QStringList{QStringLiteral("NP_LUMERAK")});
    EXPECT_FALSE(start.L_InnaNazwaProgramu->isHidden());
    EXPECT_EQ(start.L_InnaNazwaProgramu->text(), QApplication::applicationDisplayName());

    TfStart zObrazem;
    zObrazem.SetNazwaProgramu(QStringLiteral("resDOBRY"));
    EXPECT_TRUE(zObrazem.L_InnaNazwaProgramu->isHidden());
    zObrazem.SetWersjaProgramu(QStringLiteral("1.2.3"));
    zObrazem.Czynnosc(QStringLiteral("Logowanie"));
    // The flag chooses the word after the file name, Załadowana for true and Pominięta for false,
    // and the second number becomes the bar's maximum.
    zObrazem.PlgProgress(2, 5, true, QStringLiteral("wtyczka.so"));
    EXPECT_EQ(zObrazem.l_plg->text(), QStringLiteral("wtyczka.so.... Załadowana"));
    zObrazem.PlgProgress(3, 5, false, QStringLiteral("inna.so"));
    EXPECT_EQ(zObrazem.l_plg->text(), QStringLiteral("inna.so.... Pominięta"));
    EXPECT_EQ(zObrazem.PB_PlgProgress->maximum(), 5);
    zObrazem.show();
    // Pokazany follows visibility: it returns this window once shown and null after hide.
    EXPECT_EQ(TfStart::Pokazany(), &zObrazem);
    EXPECT_EQ(zObrazem.PB_progress->value(), 0);
    zObrazem.SetPostepUruchomienia(50);
    zObrazem.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/start-window.png"));
    zObrazem.hide();
    // Hiding completes the bar: it stood at 0 when shown and was set to 50, yet reads 100
    // afterwards.
    EXPECT_EQ(zObrazem.PB_progress->value(), 100);
    EXPECT_EQ(TfStart::Pokazany(), nullptr);
}

TEST_F(SmallWindowsTest, IdenticalErrorReportsWithinASecondAreShownOnce)
{
    int64_t tick = 5000;
    // The clock reads the local variable by reference, so the test moves time by changing tick,
    // without waiting.
    ErrorDialog::SetTickCount([&tick] { return tick; });
    ErrorDialog::WyjatekWatku() = {QStringLiteral("EAccessViolation"), QStringLiteral("dostęp"), QString()};
    TTestServerHelper host(false);
    ServerHelper = &host;
    int pokazane = 0;
    QString szczegoly;
    // Reports an error that is expected to open a dialog. Where none is expected the test calls
    // ShowErrorDialog directly, since a registered callback would have no window to close.
    const auto zglos = [&] {
        wintest::WhenModal([&](QWidget* modal) {
            ++pokazane;
            auto* okno = static_cast<TvhErrorDialog*>(modal);
            szczegoly = okno->MDetail->toPlainText();
            EXPECT_EQ(okno->windowTitle(), QStringLiteral("Błąd"));
            okno->accept();
        });
        ShowErrorDialog(QStringLiteral("Błąd dostępu do pamięci!"), QStringLiteral("Błąd"));
    };
    zglos();
    EXPECT_EQ(pokazane, 1);
    EXPECT_EQ(szczegoly, QStringLiteral("Błąd dostępu do pamięci!")) << "without details the text";
    // The clock runs 5000, 5400, 5500, 6501. The report at 5400 is suppressed, the one at 5500
    // appears again, and the one at 6501 comes 1001 after its predecessor and appears too.
    tick += 400;
    ShowErrorDialog(QStringLiteral("Błąd dostępu do pamięci!"), QStringLiteral("Błąd"));
    EXPECT_EQ(pokazane, 1);
    tick += 100;
    zglos();
    EXPECT_EQ(pokazane, 2) << "the third identical report is shown again";
    tick += 1001;
    zglos();
    EXPECT_EQ(pokazane, 3);
    // Four reports were made and three shown; the suppressed one is logged as well.
    ASSERT_EQ(host.Lines.size(), 4);
    // The line joins title and text with " - ", then adds the exception's class and message, each
    // part closed by a line feed and carriage return in that order.
    EXPECT_EQ(host.Lines.first(), QStringLiteral("0|Błąd - Błąd dostępu do pamięci!\n\rEAccessViolation\n\rdostęp\n\r"));
    ErrorDialog::WyjatekWatku() = {};
    // The installed clock refers to the local tick, so it must be removed before the test returns.
    ErrorDialog::SetTickCount(nullptr);
}

TEST_F(SmallWindowsTest, ServerModeOnlyLogsTheErrorReport)
{
    // The argument true selects server mode. No callback is registered, so a dialog opened here
    // would block the test.
    TTestServerHelper host(true);
    ServerHelper = &host;
    ShowErrorDialog(QStringLiteral("tekst"), QString());
    // An empty title drops the " - " as well, and without exception data only the two breaks
    // follow the text.
    EXPECT_EQ(host.Lines, QStringList{QStringLiteral("0|tekst\n\r\n\r")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
