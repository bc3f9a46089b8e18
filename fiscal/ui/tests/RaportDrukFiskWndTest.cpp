/*
 * Checks how the error text of a driver program reaches the user, first through a whole driver
 * call and then on the viewer alone. The first test sets up a driver on a temporary directory that
 * holds a script and reads the report from the message redirect. The second opens the real modal
 * window, with GdyPokazany armed beforehand to read and close it.
 */
#include "fiscal/drivers/PorgZew.h"
#include "fiscal/drivers/RaportDrukFisk.h"
#include "fiscal/tests/FiscalTestSupport.h"
#include "fiscal/ui/RaportDrukFiskWnd.h"
#include "controls/rich/vhRichEdit.h"
#include "windows/dialogs/fShowRaportRtf.h"

#include <QApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

namespace {

using fiscaltest::TFiscalTest;

// The report viewer of the external driver programs: the error file shown back in Windows-1250 letters.
class RaportDrukFiskWndTest : public TFiscalTest {
protected:
    vhtest::TempDir FKatalog;
    QString FTytul;
    QStringList FLinie;
    int FPokazano = 0;

    void SetUp() override
    {
        TFiscalTest::SetUp();
        ZainstalujRaportDrukFisk();
    }
    void TearDown() override
    {
        PokazRaportDrukFisk = nullptr;
        TFiscalTest::TearDown();
    }

    // Records the modal viewer once it is shown, then closes it.
    void GdyPokazany()
    {
        // The timer fires once an event loop runs, here that of the modal window, so this has to
        // be called before the blocking ShowRaport. Without accept() the window would stay open
        // and the test would hang.
        QTimer::singleShot(0, [this] {
            auto* okno = qobject_cast<TfShowRaportRtf*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            ++FPokazano;
            FTytul = okno->windowTitle();
            FLinie = okno->RichEditLines();
            okno->accept();
        });
    }

    void Zapisz(const QString& nazwa, const QByteArray& dane) const
    {
        QFile plik(FKatalog.File(nazwa));
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write(dane);
    }

    std::unique_ptr<TdfPorgZew> Sterownik()
    {
        // QFile::copy does not overwrite, so a test can call this once for its directory.
        const QString program = FKatalog.File(QStringLiteral("sPOSNET"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(STEROWNIK_SKRYPT), program));
        QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto drukarka = TdrukFisk::Utworz<TdfPorgZew>(rsdfPosnet, FKatalog.Path());
        drukarka->KonfFisk.NrStanow = "2";
        // Caps each wait at 20 ms: a wait of 500 ms takes 20, one of 5 ms stays 5.
        drukarka->Czekaj = [](int ms) { QThread::msleep(static_cast<unsigned long>(qMin(ms, 20))); };
        return drukarka;
    }
};

TEST_F(RaportDrukFiskWndTest, TheProgramsErrorFileIsShownInTheReportViewer)
{
    auto drukarka = Sterownik();
    // "Brak papieru w drukarce: ż" with the Mazovia letter, then a line aligned with blanks.
    Zapisz(QStringLiteral("skrypt_err"), "Brak papieru w drukarce: \xA7\r\nkod   12\r\n");
    // The messages go to the fixture's redirect, and so does the report instead of its window.
    drukarka->DobowyRaportFiskalny();
    // The two lines come joined by a comma and a blank, with byte A7 read as ż and the three
    // blanks before 12 kept.
    EXPECT_TRUE(FShown.contains(QStringLiteral(": , Brak papieru w drukarce: ż, kod   12"))) << FShown.join(u'|').toStdString();
    EXPECT_TRUE(drukarka->BladTrans);
}

TEST_F(RaportDrukFiskWndTest, TheViewerShowsNothingWithoutLinesAndHeadsTheTextWithAGivenCaption)
{
    const auto pusty = TfShowRaportRtf::CreateRaport(nullptr, QStringLiteral("Tytuł"));
    EXPECT_EQ(pusty->windowTitle(), QStringLiteral("Tytuł"));
    pusty->ShowRaport(QString());
    EXPECT_FALSE(pusty->isVisible());

    const auto raport = TfShowRaportRtf::CreateRaport(nullptr, QStringLiteral("Tytuł"));
    raport->SetRichEditLines({QStringLiteral("a  b")});
    GdyPokazany();
    // With the redirect off the viewer opens its window; it is set again right after the call.
    MessageRedirect = nullptr;
    raport->ShowRaport(QStringLiteral("Nagłówek"));
    MessageRedirect = &FRedirect;
    EXPECT_EQ(FPokazano, 1);
    EXPECT_EQ(FTytul, QStringLiteral("Nagłówek"));
    EXPECT_EQ(FLinie, QStringList{QStringLiteral("a  b")});
    EXPECT_EQ(raport->RE_Raport->RichEdit()->toPlainText(), QStringLiteral("a  b"));
    const QString html = raport->GetAsHtml(false);
    EXPECT_LT(html.indexOf(QStringLiteral(">&nbspNagłówek")), html.indexOf(QStringLiteral("\na  b\n")));
    // A missing heading gives index -1, which would pass the comparison above, so its presence is
    // checked separately.
    EXPECT_GE(html.indexOf(QStringLiteral(">&nbspNagłówek")), 0);
}

} // namespace
