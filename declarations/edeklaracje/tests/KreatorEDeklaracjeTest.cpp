/*
 * Drives the e-Deklaracje export wizard and the ORD-ZU attachment window through real widgets and
 * simulated clicks, checking page order, button states, messages and results. The wizard gets
 * callbacks that stand in for writing the XML and recording the submission. They log their
 * arguments in lists, which the tests compare with what the clicks should have caused. Files go to
 * a temporary folder, message texts are captured by the base fixture, and sending goes to a local
 * stub service. File dialogs and folder opening are replaced by hooks, so no test waits for a
 * person.
 */
#include "controls/lists/SlownikBtn.h"
#include "declarations/edeklaracje/fKreatorEksportuDoEDeklaracje.h"
#include "declarations/edeklaracje/fZalacznikORD_ZU.h"
#include "declarations/edeklaracje/tests/EDeklarTestSupport.h"
#include "testing/EDeklaracjeStub.h"
#include "testing/TempDir.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using Strona = TfKreatorEksportuDoEDeklaracje;

// Each test gets a fresh wizard preset to X.xml in the temporary folder, so Dir.File("X.xml") is
// the path expected unless the test changes it.
class KreatorEDeklaracjeTest : public edtest::TMessages {
protected:
    void SetUp() override
    {
        // The base version installs the message redirect. Without this call the wizard's messages
        // would not reach Texts.
        TMessages::SetUp();
        Kreator = std::make_unique<TfKreatorEksportuDoEDeklaracje>();
        Kreator->SetnazwaPliku(QStringLiteral("X.xml"));
        Kreator->SetkatalogZapisu(Dir.Path());
        Kreator->SetOnZapiszDoXML([this](const QString& f) {
            Zapisane << f;
            Dir.Write(QFileInfo(f).fileName(), "<Deklaracja/>");
            return true;
        });
        // Joins the three arguments into one string, such as X.xml|ABC123|300, so one comparison
        // covers them all. The folder is dropped because it differs from run to run.
        Kreator->SetOnWpiszDoBazy([this](const QString& f, const QString& r, int s) {
            Wpisy << QStringLiteral("%1|%2|%3").arg(QFileInfo(f).fileName(), r).arg(s);
            return true;
        });
    }

    // The assertion here leaves only this helper when it fails; the calling test goes on with its
    // next line. An empty name skips the screenshot.
    void Pokaz(const QString& png = QString())
    {
        Kreator->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Kreator.get()));
        if (!png.isEmpty())
            Zrzut(png);
    }
    // The folder macro must expand to a string literal, since it is joined with the slash at
    // compile time. A picture that cannot be saved fails the test.
    void Zrzut(const QString& name) { EXPECT_TRUE(Kreator->grab().save(QStringLiteral(EDEKLARACJE_PNG_DIR "/") + name)); }
    int StronaTeraz() const { return Kreator->NKreator->currentIndex(); }
    // A click rather than a direct call, so a disabled button does not move the wizard on.
    void Dalej() { QTest::mouseClick(Kreator->BtnNext, Qt::LeftButton); }
    void Wstecz() { QTest::mouseClick(Kreator->BtnPrew, Qt::LeftButton); }

    // Declared before Kreator and therefore destroyed after it: the folder outlives the wizard
    // that works in it.
    vhtest::TempDir Dir;
    std::unique_ptr<TfKreatorEksportuDoEDeklaracje> Kreator;
    QStringList Zapisane;
    QStringList Wpisy;
};

TEST_F(KreatorEDeklaracjeTest, TheManualWayWalksThePagesAndSendsTheSignedFile)
{
    Pokaz(QStringLiteral("Kreator-0-Prolog.png"));
    EXPECT_EQ(Kreator->windowTitle(), QStringLiteral("Kreator eksportu do e-Deklaracje"));
    EXPECT_EQ(Kreator->BBzapisz->text(), QStringLiteral("Wyś&lij"));
    EXPECT_EQ(Kreator->BBzapisz->x(), 156);
    EXPECT_EQ(Kreator->BtnNext->y(), Kreator->BBzapisz->y());
    EXPECT_FALSE(Kreator->BBzapisz->isEnabled());
    EXPECT_FALSE(Kreator->BtnPrew->isEnabled());

    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sKatalog);
    EXPECT_EQ(Kreator->Edit1->text(), Dir.File(QStringLiteral("X.xml")));
    EXPECT_TRUE(Kreator->BtnPrew->isEnabled());
    Zrzut(QStringLiteral("Kreator-1-Katalog.png"));

    // An existing file is overwritten only when the user says so.
    Dir.Write(QStringLiteral("X.xml"), "stary");
    // No answer is preset, so the question takes its default, which here leaves the page unchanged
    // and writes nothing.
    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sKatalog);
    EXPECT_EQ(Texts, QStringList{QStringLiteral("Plik \"%1\" już istnieje.^^Czy chcesz go nadpisać?").arg(Dir.File("X.xml"))});
    EXPECT_EQ(Zapisane, QStringList());
    PresetAnswers = {TKomButtonType::kTak};
    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sPodpis);
    EXPECT_EQ(Kreator->LPlik->text(), Dir.File(QStringLiteral("X.xml")));
    Zrzut(QStringLiteral("Kreator-2-Podpis.png"));

    // With both signatures present the XAdES one is taken.
    Dir.Write(QStringLiteral("X.xml.XAdES"), "<podpisany/>");
    Dir.Write(QStringLiteral("X.xml.sig"), "sig");
    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sSprPodpis);
    EXPECT_EQ(Kreator->LPodpisPlik->text(), Dir.File(QStringLiteral("X.xml.XAdES")));
    EXPECT_TRUE(Kreator->BBzapisz->isEnabled());
    EXPECT_FALSE(Kreator->BtnNext->isEnabled());
    Zrzut(QStringLiteral("Kreator-3-SprPodpis.png"));
    // Going back and forward again makes the wizard look for the signature anew. With both files
    // removed in between, the label turns from the XAdES path into the not-found text and sending
    // is disabled.
    Wstecz();
    EXPECT_EQ(StronaTeraz(), Strona::sPodpis);
    EXPECT_TRUE(Kreator->BtnNext->isEnabled());
    QFile::remove(Dir.File(QStringLiteral("X.xml.XAdES")));
    QFile::remove(Dir.File(QStringLiteral("X.xml.sig")));
    Dalej();
    EXPECT_EQ(Kreator->LPodpisPlik->text(), QStringLiteral("Nie znaleziono pliku z podpisem (rozszerzenia XAdES lub sig)"));
    EXPECT_FALSE(Kreator->BBzapisz->isEnabled());

    // The signed file pointed to by hand is sent.
    const QString reczny = Dir.Write(QStringLiteral("podpis.XAdES"), "<podpisany/>");
    // Stands in for running the dialog: the hook selects the file, and returning true counts as
    // accepting it. It captures by reference, so reczny has to live until the arrow is clicked.
    Kreator->PokazDialog = [&](QFileDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("SaveDialog2"));
        d.selectFile(reczny);
        return true;
    };
    QTest::mouseClick(Kreator->SlownikBtn2->Arrow(), Qt::LeftButton);
    EXPECT_EQ(Kreator->LPodpisPlik->text(), reczny);
    EXPECT_TRUE(Kreator->BBzapisz->isEnabled());

    // The stub has to stay alive until the send click has been handled. Its address and CA file
    // are given to the wizard before that click.
    vhtest::EDeklaracjeStub stub(vhtest::EDeklaracjeStub::TMode::Good);
    ASSERT_TRUE(stub.Running()) << stub.WhyNot().toStdString();
    Kreator->Adresy.EDeklaracje = stub.Address(QStringLiteral("/uslugi/dokumenty"));
    Kreator->Adresy.PlikCA = stub.CaFile();
    // Drops the overwrite questions gathered earlier, so the empty list expected below speaks for
    // the sending alone.
    Texts.clear();
    QTest::mouseClick(Kreator->BBzapisz, Qt::LeftButton);
    EXPECT_EQ(Texts, QStringList());
    // The entry names the declaration X.xml, although the file sent was podpis.XAdES.
    EXPECT_EQ(Wpisy, QStringList{QStringLiteral("X.xml|ABC123|300")});
    ASSERT_EQ(stub.Requests().size(), 1);
    // The document travels as Base64 inside the JSON request, so it is decoded before being
    // compared with the signed file's bytes.
    EXPECT_EQ(QByteArray::fromBase64(stub.Requests()[0].value(QStringLiteral("document")).toString().toLatin1()),
              "<podpisany/>");
    EXPECT_EQ(StronaTeraz(), Strona::sZakonczenie);
    EXPECT_TRUE(Kreator->isVisible());
    EXPECT_EQ(Kreator->BBanuluj->text(), QStringLiteral("Za&kończ"));
    EXPECT_FALSE(Kreator->BBzapisz->isEnabled() || Kreator->BtnNext->isEnabled() || Kreator->BtnPrew->isEnabled());
    Zrzut(QStringLiteral("Kreator-4-Zakonczenie.png"));
    // After a successful sending the same button that otherwise aborts closes the wizard with
    // mrOk.
    QTest::mouseClick(Kreator->BBanuluj, Qt::LeftButton);
    EXPECT_EQ(Kreator->result(), int(mrOk));
}

TEST_F(KreatorEDeklaracjeTest, ComingBackToTheWizardKeepsSendingEnabled)
{
    Pokaz();
    // The wizard must be active first, otherwise showing the other window would not take
    // activation away from it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Kreator.get()));
    Dir.Write(QStringLiteral("X.xml.XAdES"), "<podpisany/>");
    // Three steps lead from the prologue through the folder and signing pages to the signature
    // check. X.xml does not exist yet, so no overwrite question stops the second one.
    Dalej();
    Dalej();
    Dalej();
    ASSERT_EQ(StronaTeraz(), Strona::sSprPodpis);
    ASSERT_TRUE(Kreator->BBzapisz->isEnabled());

    // The user signs outside the program and comes back to send.
    QWidget inne;
    inne.show();
    inne.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inne));
    Kreator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Kreator.get()));
    EXPECT_TRUE(Kreator->BBzapisz->isEnabled());
}

TEST_F(KreatorEDeklaracjeTest, BackGoesToThePreviousPageAndCancelAborts)
{
    Pokaz();
    Dalej();
    // Leaving the page backwards also stores the edited path, split in two: inny becomes the save
    // folder and Y.xml the file name.
    Kreator->Edit1->setText(Dir.File(QStringLiteral("inny/Y.xml")));
    Wstecz();
    EXPECT_EQ(StronaTeraz(), Strona::sProlog);
    EXPECT_FALSE(Kreator->BtnPrew->isEnabled());
    EXPECT_EQ(Kreator->katalogZapisu, Dir.File(QStringLiteral("inny")));
    EXPECT_EQ(Kreator->nazwaPliku, QStringLiteral("Y.xml"));

    Kreator->PokazDialog = [&](QFileDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("SaveDialog1"));
        EXPECT_EQ(d.defaultSuffix(), QStringLiteral("xml"));
        d.selectFile(Dir.File(QStringLiteral("Z.xml")));
        return true;
    };
    Dalej();
    QTest::mouseClick(Kreator->SlownikBtn1->Arrow(), Qt::LeftButton);
    EXPECT_EQ(Kreator->Edit1->text(), Dir.File(QStringLiteral("Z.xml")));
    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sPodpis);
    EXPECT_EQ(Zapisane, QStringList{Dir.File(QStringLiteral("Z.xml"))});
    QString otwarty;
    Kreator->OtworzKatalog = [&](const QString& k) { otwarty = k; };
    QTest::mouseClick(Kreator->Button1, Qt::LeftButton);
    EXPECT_EQ(otwarty, Dir.Path());
    Wstecz();
    EXPECT_EQ(StronaTeraz(), Strona::sKatalog);
    EXPECT_EQ(Kreator->Edit1->text(), Dir.File(QStringLiteral("Z.xml")));

    // A failed write says why and keeps the page.
    Kreator->SetOnZapiszDoXML([](const QString&) -> bool { throw Exception(QStringLiteral("dysk pełny")); });
    // The earlier step forward already created Z.xml, so the overwrite question comes first and
    // needs a yes before the failing write is reached.
    PresetAnswers = {TKomButtonType::kTak};
    Dalej();
    EXPECT_EQ(StronaTeraz(), Strona::sKatalog);
    // Only the last message matters, as the overwrite question precedes it. value() yields an
    // empty string for an empty list, so a missing message fails the comparison instead of
    // crashing.
    EXPECT_EQ(Texts.value(Texts.size() - 1), QStringLiteral("Nie udało się zapisać pliku. Sprawdź czy katalog zapisu jest poprawny^Treść "
                                             "błędu: dysk pełny^Skoryguj zgłoszone wcześniej błędy i spróbuj ponownie "
                                             "wysłać deklarację."));
    QTest::mouseClick(Kreator->BBanuluj, Qt::LeftButton);
    EXPECT_EQ(Kreator->result(), int(mrAbort));
}

TEST_F(KreatorEDeklaracjeTest, AMissingSignedFileIsNamedInTheManualWayOnly)
{
    Pokaz();
    // The pages are not walked here, so the labels from which the sending takes its paths are
    // filled by hand. Neither file exists.
    Kreator->LPlik->setText(Dir.File(QStringLiteral("X.xml")));
    Kreator->LPodpisPlik->setText(Dir.File(QStringLiteral("X.xml.XAdES")));
    EXPECT_FALSE(Kreator->WyslijDoEDeklaracje());
    EXPECT_EQ(Texts, QStringList{QStringLiteral("Błąd podpisu pliku: %1^Oczekiwany, podpisany plik: %2 nie istnieje.")
                                     .arg(Dir.File("X.xml"), Dir.File("X.xml.XAdES"))});

    // The immediate sending writes into the working folder; a cancelled simplified signature ends silently.
    Texts.clear();
    Kreator->NowaObsluga = true;
    Kreator->NowaBiblKatalogZapisu = Dir.File(QStringLiteral("praca"));
    QDir().mkpath(Kreator->NowaBiblKatalogZapisu);
    // The result 1 stands for a cancelled signature: the XML has been written by then, but the
    // sending returns false without a message.
    Kreator->SetOnPodpisUproszczony([](QString&) { return 1; });
    EXPECT_FALSE(Kreator->WyslijDoEDeklaracje());
    EXPECT_EQ(Zapisane, QStringList{Dir.File(QStringLiteral("praca/X.xml"))});
    EXPECT_EQ(Texts, QStringList());
    // A name that climbs out of the working folder is refused: the returned path is empty and a
    // message names the file.
    Kreator->SetnazwaPliku(QStringLiteral("../X.xml"));
    EXPECT_EQ(Kreator->ZapiszXML(), QString());
    ASSERT_EQ(Texts.size(), 1);
    EXPECT_TRUE(Texts[0].contains(QStringLiteral("Nazwa pliku ../X.xml nie może wskazywać innego katalogu.")));
}

TEST_F(KreatorEDeklaracjeTest, TheImmediateWayLocksThePageButtons)
{
    // Set before showing, the flag reverses the first page's buttons: in the manual way Next is
    // enabled and sending disabled.
    Kreator->NowaObsluga = true;
    Pokaz(QStringLiteral("Kreator-NowaObsluga.png"));
    EXPECT_FALSE(Kreator->BtnNext->isEnabled());
    EXPECT_FALSE(Kreator->BtnPrew->isEnabled());
    EXPECT_TRUE(Kreator->BBzapisz->isEnabled());
    EXPECT_EQ(Kreator->BBanuluj->text(), QStringLiteral("&Anuluj"));
}

class ZalacznikORD_ZUTest : public edtest::TMessages {};

TEST_F(ZalacznikORD_ZUTest, ABlankJustificationIsRefused)
{
    TfZalacznikORD_ZU okno;
    // Spaces and a line break alone count as blank.
    okno.SetUzasadnienie(QStringLiteral("  \n "));
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_EQ(okno.windowTitle(), QStringLiteral("Załącznik ORD-ZU"));
    EXPECT_TRUE(okno.grab().save(QStringLiteral(EDEKLARACJE_PNG_DIR "/ZalacznikORD_ZU.png")));
    QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    EXPECT_EQ(Texts, QStringList{QStringLiteral("Musisz podać uzasadnienie")});
    EXPECT_TRUE(okno.isVisible());
    // The refusal keeps the window open and puts the cursor back in the memo, where the typing
    // below continues.
    EXPECT_TRUE(okno.Memo1->hasFocus());
    QTest::keyClicks(okno.Memo1, QStringLiteral("Zla kwota"));
    QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
    EXPECT_FALSE(okno.isVisible());
    EXPECT_EQ(okno.result(), int(mrOk));
    // The typed text joins the blanks already in the memo, hence a check for containing rather
    // than equality.
    EXPECT_TRUE(okno.Uzasadnienie().contains(QStringLiteral("Zla kwota")));
}

TEST_F(ZalacznikORD_ZUTest, WithF2TheJustificationIsOnlyShown)
{
    TfZalacznikORD_ZU okno;
    // The edit key is set before the window is shown. With F2 the memo is read-only and the save
    // button hidden, leaving only closing.
    okno.SetklEdycji(Global::F2);
    okno.SetUzasadnienie(QStringLiteral("Korekta"));
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    EXPECT_TRUE(okno.Memo1->isReadOnly());
    EXPECT_FALSE(okno.BBzapisz->isVisible());
    EXPECT_EQ(okno.BBanuluj->text(), QStringLiteral("&Zamknij"));
}

} // namespace
