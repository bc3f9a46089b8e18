/*
 * Drives the print dialogs through their buttons and handlers and checks what comes out: the
 * dialog's state, the text files, the preview and the mails that reach a test SMTP server. A
 * dialog is created over the fixture's printer and given a procedure that fills the pages, which
 * runs anew for a preview or a print. Windows that block their caller are answered by a zero-delay
 * timer queued just before the step that opens them. The mail tests replace global hooks and
 * environment variables, so scope guards put these back.
 */
#include "foundation/forms/vhBitBtn.h"
#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/Instalacja.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/tests/MailTestSupport.h"
#include "print/tables/tests/DrukarzTabSupport.h"
#include "print/tables/ui/fRE_Wydruk.h"
#include "testing/EnvGuard.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"
#include "testing/TimeLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <csignal>
#include <functional>

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

// Sends the activation event straight to the window, so the dialog's reaction has finished when
// this returns and does not depend on the window system giving it focus. The tests need that exact
// moment, because activation clears BylWydruk.
void Aktywuj(QWidget* okno)
{
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(okno, &e);
}

// The name has to carry its extension, since QPixmap::save picks the image format from it. The
// picture lands beside the test executable and replaces an earlier one of the same name.
void Zdjecie(QWidget* okno, const QString& nazwa)
{
    okno->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(nazwa));
}

// Closes the preview window as soon as the run opens it.
void ZamknijPodglad(TAllPrinter& urzadzenie)
{
    // The timer fires only when an event loop runs, here the one of the preview, so this has to be
    // called right before the click. FormaPodglad is read at that later moment, and the null check
    // covers a run that opened no preview.
    QTimer::singleShot(0, [&urzadzenie] {
        if (urzadzenie.FormaPodglad)
            urzadzenie.FormaPodglad->close();
    });
}

// The devices' windows (the preview, the printer's settings) installed as the program installs them.
class fRE_WydrukTest : public ::testing::Test, public drukarztabtest::TDrukarzTabFixture {
protected:
    // GoogleTest builds a new fixture object for each test, so Zainstaluj runs again before each
    // one and has to bear repeated calls in one process.
    fRE_WydrukTest() { printdevices_ui::Zainstaluj(); }
};

TEST_F(fRE_WydrukTest, OptionsOpenThePrintersSettingsDialog)
{
    const std::unique_ptr<TfRE_Wydruk> f = TfRE_Wydruk::mCreate(nullptr, QStringLiteral("Formularz: Karta"), 0, {}, &Urzadzenie);
    f->show();
    Aktywuj(f.get());
    QString otwarte;
    // The click below does not return while the settings dialog is open, so its closing is
    // arranged first. If no dialog opens, otwarte stays empty and the title comparison fails.
    QTimer::singleShot(0, [&otwarte] {
        if (QWidget* okno = QApplication::activeModalWidget()) {
            otwarte = okno->windowTitle();
            okno->close();
        }
    });
    QTest::mouseClick(f->BBopcje, Qt::LeftButton);
    EXPECT_EQ(otwarte, QStringLiteral("Ustawienia wydruku"));

    // A user-defined table print still offers every setting, the output kind among them.
    const std::unique_ptr<TfRE_WydrukTab> t = TfRE_WydrukTab::mCreateTabDef(nullptr, QStringLiteral("Dokumenty"), 0, &Query, 1, &Urzadzenie);
    t->show();
    Aktywuj(t.get());
    bool wyborWyjscia = false;
    QTimer::singleShot(0, [&wyborWyjscia] {
        if (QWidget* okno = QApplication::activeModalWidget()) {
            // The control is looked up by its object name, so renaming CBGdzie breaks this test. A
            // missing control and a disabled one both leave the flag false.
            const auto* gdzie = okno->findChild<QWidget*>(QStringLiteral("CBGdzie"));
            wyborWyjscia = gdzie && gdzie->isEnabled();
            okno->close();
        }
    });
    QTest::mouseClick(t->BBopcje, Qt::LeftButton);
    EXPECT_TRUE(wyborWyjscia);
}

TEST_F(fRE_WydrukTest, TheLineReportDialogPreviewsPrintsAndCloses)
{
    const std::unique_ptr<TfRE_Wydruk> f = TfRE_Wydruk::mCreate(nullptr, QStringLiteral("Formularz: Karta"), 0, {}, &Urzadzenie);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Wydruk"));
    EXPECT_EQ(f->size(), QSize(415, 147));
    EXPECT_EQ(f->LTytul->text(), QStringLiteral("Formularz: Karta"));
    EXPECT_EQ(f->Wydruk().Drukarz()->Tytul(), QStringLiteral("Formularz: Karta"));
    // The list follows the buttons from left to right, and captions do not match member names:
    // BBPomoc reads "Wyślij" and BBanuluj reads "Zamknij". With a width of 75 the buttons stand 1
    // pixel apart (20 + 75 = 95, next at 96), except for the gap of 15 between 247 and 262.
    const QList<TvhBitBtn*> przyciski = {f->BBpod, f->BBDruk, f->BBPomoc, f->BBopcje, f->BBanuluj};
    const QStringList napisy = {u"&Podgląd"_qs, u"&Drukuj"_qs, u"&Wyślij"_qs, u"&Opcje"_qs, u"&Zamknij"_qs};
    const int lewe[] = {20, 96, 172, 262, 338};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(przyciski[i]->text(), napisy[i]);
        EXPECT_EQ(przyciski[i]->geometry(), QRect(lewe[i], 118, 75, 27));
    }
    int wypelnienia = 0;
    QList<bool> podglady;
    // Recording podglad on each run lets the test prove the order: true for the preview first,
    // then false for the print. The counters are captured by reference, so they have to live as
    // long as the dialog can print.
    f->Wydruk().OnProceduraDruk = [&](TDrukarz& d, bool podglad) {
        Ustawienia(d);
        ++wypelnienia;
        podglady << podglad;
        d.Poz.AddTekst(QStringLiteral("Pozycja raportu"), QString());
        d.Poz.NastepnaLinia();
    };
    f->show();
    Aktywuj(f.get());
    ZamknijPodglad(Urzadzenie);
    QTest::mouseClick(f->BBpod, Qt::LeftButton);
    EXPECT_FALSE(f->Wydruk().BylWydruk()) << "a preview is no print";
    QTest::mouseClick(f->BBDruk, Qt::LeftButton);
    EXPECT_TRUE(f->Wydruk().BylWydruk());
    EXPECT_TRUE(f->isVisible()) << "without ZamknijPoDrukuj the dialog stays";
    EXPECT_TRUE(Plik(QStringLiteral("*.txt")).contains("Pozycja raportu"));
    EXPECT_EQ(podglady, QList<bool>({true, false}));
    Zdjecie(f.get(), QStringLiteral("RE_Wydruk.png"));
    Aktywuj(f.get());
    EXPECT_FALSE(f->Wydruk().BylWydruk()) << "activation clears it";
    f->Wydruk().ZamknijPoDrukuj = true;
    f->BBDruk->click();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), 1);
    f->show();
    // A caller can tell the two endings apart by the result: 1 after a print that closed the
    // dialog, 13 when the user closed it, with the button or with Escape.
    QTest::mouseClick(f->BBanuluj, Qt::LeftButton);
    EXPECT_EQ(f->result(), 13);
    f->show();
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->result(), 13);
    // One preview, one print by mouse and one print that closed the dialog make three; closing the
    // dialog filled nothing.
    EXPECT_EQ(wypelnienia, 3);
}

TEST_F(fRE_WydrukTest, TheTableDialogWritesItsChoicesIntoTheTablePrinter)
{
    const std::unique_ptr<TfRE_WydrukTab> f = TfRE_WydrukTab::mCreateTab(nullptr, QStringLiteral("Dokumenty"), 0, &Query, 2, &Urzadzenie);
    // The table dialog keeps its printer in DrukarzTab(), and the accessor it shares with the line
    // report dialog gives null. Code that handles both dialogs has to allow for that.
    EXPECT_EQ(f->Wydruk().Drukarz(), nullptr);
    EXPECT_EQ(f->size(), QSize(459, 227));
    EXPECT_EQ(f->WydrukTab().DrukarzTab().PlikDoDruku, &Query);
    EXPECT_EQ(f->WydrukTab().DrukarzTab().ZageszczenieTabeli, 2);
    QStringList przerwy;
    for (int i = 0; i < f->CBPrzerw->count(); ++i)
        przerwy << f->CBPrzerw->itemText(i);
    EXPECT_EQ(przerwy, QStringList({u"Nie oddzielaj pozycji"_qs, u"Podkreśl każdą pozycję"_qs, u"Po każdej pozycji zrób przerwę"_qs}));
    QStringList linie;
    for (int i = 0; i < f->CBIlelinii->count(); ++i)
        linie << f->CBIlelinii->itemText(i);
    EXPECT_EQ(linie, QStringList({u"Bez ograniczeń"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs, u"9"_qs, u"10"_qs}));
    // Index and line count agree because entry 0 means no limit and entry n means n lines. The two
    // Key_Down presses below therefore go from 1 to 3, the value expected in IloscLiniiWydruku.
    EXPECT_EQ(f->CBIlelinii->currentIndex(), 1);
    EXPECT_TRUE(f->Pzazn->isHidden()) << "a query without marked rows";

    f->show();
    Aktywuj(f.get());
    EXPECT_EQ(f->focusWidget(), f->BBpod);
    f->CBIlelinii->setFocus();
    QTest::keyClick(f->CBIlelinii, Qt::Key_Down);
    QTest::keyClick(f->CBIlelinii, Qt::Key_Down);
    f->CBPrzerw->setCurrentIndex(1);
    f->WydrukTab().OnProceduraDrukTab = [this](TDrukarzTab& d, bool) {
        Ustawienia(d);
        d.AddLpWzgledne(3);
        d.AddField(Pole("NAZWA"), 12, QString());
        d.standardPoz(QString());
    };
    f->BBDruk->click();
    EXPECT_EQ(f->WydrukTab().DrukarzTab().Ustaw.IloscLiniiWydruku, 3);
    EXPECT_EQ(f->WydrukTab().DrukarzTab().Ustaw.SposobPodkreslenia, spPodkreslenie);
    const QString tekst = QString::fromLatin1(Plik(QStringLiteral("*.txt")));
    // Three rows are expected to break the name after "Dokument", row 12 among them: its "12"
    // moves to a second line under an empty number cell. The dashes after it come from the
    // underlining chosen above.
    EXPECT_EQ(tekst.count(QStringLiteral("|Dokument    |")), 3) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("|12 |Dokument    |\r\n|   |12          |\r\n---"))) << "a long name goes on in the row's second line";
    f->CBIlelinii->setCurrentIndex(0);
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->WydrukTab().DrukarzTab().Ustaw.IloscLiniiWydruku, 0) << "closing writes the choices";
}

TEST_F(fRE_WydrukTest, MarkedRowsAreChosenWhenTheQueryHasThem)
{
    // The mark has to exist before the dialog is created, because the checks right after creation
    // already expect the panel to be shown and "Tylko zaznaczone" to be chosen.
    Query.PrepareMark(QStringLiteral("ID"));
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), 4));
    Query.MarkRow();
    const std::unique_ptr<TfRE_WydrukTab> f = TfRE_WydrukTab::mCreateTab(nullptr, QStringLiteral("Dokumenty"), 0, &Query, 1, &Urzadzenie);
    EXPECT_FALSE(f->Pzazn->isHidden());
    EXPECT_TRUE(f->RadioButton2->isChecked());
    EXPECT_EQ(f->RadioButton2->text(), QStringLiteral("Tylko zaznaczone"));
    f->show();
    Zdjecie(f.get(), QStringLiteral("RE_WydrukTab.png"));
    f->WydrukTab().OnProceduraDrukTab = [this](TDrukarzTab& d, bool) {
        Ustawienia(d);
        d.AddLpBezWzgledne(3);
        d.AddField(Pole("NAZWA"), 12, QString());
        d.standardPoz(QString());
    };
    f->BBDruk->click();
    const QString tekst = QString::fromLatin1(Plik(QStringLiteral("*.txt")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Dokument 4"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Dokument 5"))) << tekst.toStdString();
    QTest::mouseClick(f->RadioButton1, Qt::LeftButton);
    // Carries the state of the radio buttons into DrukarzTab without printing or closing the
    // dialog; TylkoZaznaczone is read only after this call.
    f->WydrukTab().ZapiszOpcje();
    EXPECT_FALSE(f->WydrukTab().DrukarzTab().TylkoZaznaczone);
}

// The routine shows the dialog with the panels its options leave and runs the caller's procedure.
TEST_F(fRE_WydrukTest, DrukujTabHidesThePanelsItsOptionsName)
{
    Query.PrepareMark(QStringLiteral("ID"));
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), 4));
    Query.MarkRow();
    // Options are a dash and a letter and can be joined: "-z" hides the marked rows panel, "-p-l"
    // hides the underlining and the line count panels and leaves the first, and an empty text
    // hides none.
    const struct {
        const char* opcje;
        bool zazn, podkr, linie;
    } przypadki[] = {{"", true, true, true}, {"-z", false, true, true}, {"-p-l", true, false, false}};
    for (const auto& p : przypadki) {
        bool widoczne[3] = {};
        // The dialog belongs to DrukujTab, which returns after it closes, so the panel states are
        // copied out while it is open. Escape ends it without a print, hence no call of the
        // procedure.
        QTimer::singleShot(0, [&widoczne] {
            auto* f = qobject_cast<TfRE_WydrukTab*>(QApplication::activeModalWidget());
            ASSERT_NE(f, nullptr);
            widoczne[0] = !f->Pzazn->isHidden();
            widoczne[1] = !f->PPodkreslenie->isHidden();
            widoczne[2] = !f->PIleLinii->isHidden();
            QTest::keyClick(f, Qt::Key_Escape);
        });
        int wywolania = 0;
        DrukujTab(QStringLiteral("Dokumenty"), 0, &Query, QString::fromLatin1(p.opcje), 1,
                  [&wywolania](TDrukarzTab&, bool) { ++wywolania; });
        EXPECT_EQ(widoczne[0], p.zazn) << p.opcje;
        EXPECT_EQ(widoczne[1], p.podkr) << p.opcje;
        EXPECT_EQ(widoczne[2], p.linie) << p.opcje;
        EXPECT_EQ(wywolania, 0);
    }
}

// "Wyślij" of the dialog goes through the mail server where no desktop runs; each way an attempt ends (sent,
// refused by the server, not answered in time, stopped with "Przerwij", no mail server) removes the pages made for
// the mail, though the printer's settings do not ask to remove attachments.
TEST_F(fRE_WydrukTest, EveryMailAttemptRemovesThePagesMadeForIt)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::SmtpServerOptions poDanych;
    poDanych.StallAfterData = true;
    VH_SMTP_SERVER(milczacy, poDanych);
    const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
    const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
    // The captures copy both hooks now, before they are replaced, and the guard restores them on
    // each way out, also when a failed ASSERT returns early. PresetAnswers is emptied too, so an
    // unused answer cannot reach a later test.
    const TFinally przywroc([ustaw = UstawPocztyWydrukowHook, podaj = PodajAdresatowWydrukowHook] {
        UstawPocztyWydrukowHook = ustaw;
        PodajAdresatowWydrukowHook = podaj;
        PresetAnswers.clear();
    });
    PodajAdresatowWydrukowHook = [](QString& adresy) {
        adresy = QStringLiteral("anna@example.com");
        return true;
    };
    const std::unique_ptr<TfRE_Wydruk> f = TfRE_Wydruk::mCreate(nullptr, QStringLiteral("Wyniki zliczania"), 0, {}, &Urzadzenie);
    f->Wydruk().OnProceduraDruk = [this](TDrukarz& d, bool) {
        Ustawienia(d);
        d.Poz.AddTekst(QStringLiteral("Razem: 12"), QString());
        d.Poz.NastepnaLinia();
    };
    f->show();
    // The two attempts on the silent server differ by CzasMs: 1000 lets the waiting run out, while
    // 10000 leaves time for the interruption to come first.
    const struct {
        const char* Nazwa;
        int Port; // 0: no mail server is set up
        int CzasMs;
        bool Przerwij;
        QString Wynik;
    } proby[] = {
        {"sent", serwer.Port(), 5000, false, QStringLiteral("Wysłano wydruk e-mailem do: anna@example.com.")},
        {"no server listens", vhtest::ClosedPort(), 5000, false, QStringLiteral("Nie można połączyć się z serwerem poczty")},
        {"not answered in time", milczacy.Port(), 1000, false, QStringLiteral("nie odpowiedział w wyznaczonym czasie")},
        {"stopped with Przerwij", milczacy.Port(), 10000, true, QStringLiteral("przerwano")},
        {"no mail server", 0, 0, false, QStringLiteral("Brak ustawień serwera poczty")},
    };
    for (const auto& p : proby) {
        SCOPED_TRACE(p.Nazwa);
        // Drops the setting of the previous attempt. Without this the last case, whose port 0
        // skips the setup below, would still find the mail server of the case before it.
        UstawPocztyWydrukowHook = nullptr;
        if (p.Port != 0)
            printtest::UstawSerwerPoczty(p.Port, p.CzasMs);
        printtest::TPrzerwijPoZatrzymaniu przerwij(milczacy);
        if (p.Przerwij) {
            PresetAnswers = {TKomButtonType::kTak};
            przerwij.Start();
        }
        Komunikaty.Shown.clear();
        // An attempt can end with a shown message, with EAbort or with another exception. All
        // three are turned into one text, so a single comparison serves each case; EAbort has its
        // own handler and becomes "przerwano".
        QString wynik;
        try {
            // The handler of "Wyślij", called directly: an abort thrown through Qt's click would unwind frames
            // that run no destructors.
            f->Wydruk().BBPomocClick();
            wynik = Komunikaty.Shown.join(u'|');
        } catch (const EAbort&) {
            wynik = QStringLiteral("przerwano");
        } catch (const std::exception& e) {
            wynik = ExceptionMessage(e);
        }
        EXPECT_TRUE(wynik.contains(p.Wynik)) << wynik.toStdString();
        const QStringList strony = QDir(Katalog.Path()).entryList(QDir::Files);
        EXPECT_TRUE(strony.isEmpty()) << "the pages made for the mail are gone: " << strony.join(u' ').toStdString();
    }
    // Of the five attempts only "sent" reaches this server, since the silent ones talk to
    // milczacy, so exactly one mail is expected.
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, QStringList{QStringLiteral("anna@example.com")});
}

// A print or a mail of the table's window refused while its pages are made (the printout folder cannot be made, no
// free file name, a full disk), on every kind that writes files, tells the user and leaves the window's printer as it
// was: the next preview, print or mail with a good folder makes the whole table once, and ends.
TEST_F(fRE_WydrukTest, AfterARefusedPrintoutTheNextPreviewPrintAndMailWork)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
    const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
    const TFinally przywroc([ustaw = UstawPocztyWydrukowHook, podaj = PodajAdresatowWydrukowHook] {
        UstawPocztyWydrukowHook = ustaw;
        PodajAdresatowWydrukowHook = podaj;
    });
    PodajAdresatowWydrukowHook = [](QString& adresy) {
        adresy = QStringLiteral("anna@example.com");
        return true;
    };
    printtest::UstawSerwerPoczty(serwer.Port(), 5000);
    // A folder cannot be made beneath a plain file, so asking for "Wydruki" under plik fails
    // whatever rights the test runs with.
    const vhtest::TempDir inny;
    const QString plik = inny.Write(QStringLiteral("plik"), "x");
    // These variables steer the runs: the fill procedure captures them by reference and copies
    // them into the printer each time. Changing them between two steps is enough, and the same
    // dialog is used throughout, which is the point of the test.
    QString katalog;
    QString nazwa;
    TRodzajDrukowania rodzaj = rdDoPlikuTxt;
    const std::unique_ptr<TfRE_WydrukTab> f =
        TfRE_WydrukTab::mCreateTab(nullptr, QStringLiteral("Wyniki zliczania"), 0, &Query, 1, &Urzadzenie);
    f->WydrukTab().OnProceduraDrukTab = [&](TDrukarzTab& d, bool) {
        Ustawienia(d);
        d.Ustaw.KatalogPlikow = katalog;
        d.Urzadzenie().SetRodzajDrukowania(rodzaj);
        // An empty nazwa takes the handler away instead of supplying an empty name, so a name set
        // for a refused run does not live on into the next one.
        d.onNazwaPliku = nazwa.isEmpty() ? TStringEvent() : TStringEvent([&nazwa](QString& n) { n = nazwa; });
        d.AddLpWzgledne(3);
        d.AddFieldNagl(QStringLiteral("NAZWA"), QStringLiteral("Nazwa"), 12, QString());
        d.standardNagTab();
        d.standardPoz(QString());
        d.DodajStopkeStream(false, true);
    };
    f->show();
    TRE_WydrukTab& w = f->WydrukTab();
    QString podglad;
    // Each use queues a fresh timer, because a single-shot timer serves one preview only. podglad
    // gets pages and columns, as in "1 z 1", and stays empty when no preview opened.
    const std::function<void()> podgladaj = [&] {
        QTimer::singleShot(0, [&] {
            if (Urzadzenie.FormaPodglad) {
                podglad = QStringLiteral("%1 z %2").arg(Urzadzenie.IloscStron).arg(Urzadzenie.IloscKolumn);
                Urzadzenie.FormaPodglad->close();
            }
        });
        w.BBpodClick();
    };
    const std::function<void()> drukuj = [&w] { w.BBDrukClick(); };
    const std::function<void()> wyslij = [&w] { w.BBPomocClick(); };
    // Why the refusal comes, and what its message names.
    const struct {
        const char* Nazwa;
        QString Katalog;
        QString Plik;
        bool PelnyDysk;
        QString Wynik;
    } przyczyny[] = {
        {"no folder", QDir(plik).filePath(QStringLiteral("Wydruki")), QString(), false, plik},
        {"no file name", Katalog.Path(), QString(300, u'x'), false, Katalog.Path()},
        {"a full disk", Katalog.Path(), QString(), true, Katalog.Path()},
    };
    const struct {
        const char* Nazwa;
        TRodzajDrukowania Rodzaj;
        std::function<void()> Krok;
        // A text file or a sheet keeps what was written before the refusal; no other kind leaves a file.
        bool ZostawiaPlik;
    } odmowy[] = {{"Drukuj TXT", rdDoPlikuTxt, drukuj, true}, {"Drukuj GIF", rdGIF, drukuj, false},
                  {"Drukuj PDF", rdPDF, drukuj, false},       {"Drukuj DBF", rdDoDbf, drukuj, false},
                  {"Drukuj arkusz", rdArkusz, drukuj, true},  {"Wyślij", rdDoPlikuTxt, wyslij, false}};
    const struct {
        const char* Nazwa;
        std::function<void()> Krok;
    } nastepne[] = {{"Podgląd", podgladaj}, {"Drukuj", drukuj}, {"Wyślij", wyslij}};
    // A full disk as the process meets it: every write past the limit fails.
    std::signal(SIGXFSZ, SIG_IGN);
    // The signal is ignored before any limit is set, because the default action of SIGXFSZ ends
    // the process; once ignored, the write just returns an error. The limit read here is the one
    // restored after each refused step.
    rlimit bezLimitu{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &bezLimitu), 0);
    // Counts mails over the whole test, as the server keeps the earlier ones. Three causes, six
    // refused steps and three next steps make 54 rounds, 18 of them ending with a mail; a mail
    // sent by a refused step would upset the count.
    int wyslane = 0;
    for (const auto& przyczyna : przyczyny)
        for (const auto& odmowa : odmowy)
            for (const auto& nastepny : nastepne) {
                const std::string opis =
                    std::string(odmowa.Nazwa) + " refused for " + przyczyna.Nazwa + ", then " + nastepny.Nazwa;
                SCOPED_TRACE(opis);
                katalog = przyczyna.Katalog;
                nazwa = przyczyna.Plik;
                rodzaj = odmowa.Rodzaj;
                Komunikaty.Shown.clear();
                QString blad;
                {
                    // Only the soft limit is lowered, since a process may raise it again up to the
                    // unchanged hard limit. It holds for the whole process, so the block covers
                    // the refused step alone and the guard lifts it before anything else is
                    // written.
                    rlimit limit = bezLimitu;
                    limit.rlim_cur = przyczyna.PelnyDysk ? 0 : bezLimitu.rlim_cur;
                    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
                    const TFinally przywrocLimit([&bezLimitu] { ::setrlimit(RLIMIT_FSIZE, &bezLimitu); });
                    try {
                        odmowa.Krok();
                    } catch (const std::exception& e) {
                        blad = ExceptionMessage(e);
                    }
                }
                // A refusal may come as an exception or as a shown message, so both are joined
                // before looking for the path.
                blad += u'|' + Komunikaty.Shown.join(u'|');
                EXPECT_TRUE(blad.contains(przyczyna.Wynik)) << blad.toStdString();
                const QStringList pozostale = QDir(Katalog.Path()).entryList(QDir::Files);
                if (!odmowa.ZostawiaPlik) {
                    EXPECT_TRUE(pozostale.isEmpty()) << pozostale.join(u' ').toStdString();
                }
                // Clears what a text or sheet print was allowed to leave, so the checks after the
                // next step see only that step's files.
                for (const QString& pozostaly : pozostale)
                    QFile::remove(Katalog.File(pozostaly));
                katalog = Katalog.Path();
                nazwa.clear();
                rodzaj = rdDoPlikuTxt;
                Komunikaty.Shown.clear();
                podglad.clear();
                {
                    // Turns a next step that never ends into a failure that carries the
                    // description of its round.
                    const vhtest::TTimeLimit limit(opis, std::chrono::milliseconds(vhtest::EventWaitMs));
                    nastepny.Krok();
                }
                const std::string krok = nastepny.Nazwa;
                if (krok == "Podgląd") {
                    EXPECT_EQ(podglad, QStringLiteral("1 z 1"));
                } else if (krok == "Drukuj") {
                    const QByteArray tekst = Plik(QStringLiteral("*.txt"));
                    // The space after "Dokument 1" keeps rows 10 to 12 from matching. The first
                    // and the last row found once each show that the table is whole and that
                    // nothing from the refused run was added to it.
                    EXPECT_EQ(tekst.count("Dokument 1 "), 1) << tekst.toStdString();
                    EXPECT_EQ(tekst.count("Dokument 12"), 1) << tekst.toStdString();
                } else {
                    const QList<vhtest::ReceivedMail> listy = serwer.WaitForMessages(++wyslane);
                    ASSERT_EQ(listy.size(), wyslane) << Komunikaty.Shown.join(u'|').toStdString();
                    QStringList strony;
                    // Only parts with a file name are attachments; the text of the mail has none.
                    // Two names here would mean that pages of the refused run were sent along.
                    for (const QJsonValue& czesc : vhtest::ParseMail(listy.last().Data).value(QStringLiteral("parts")).toArray())
                        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty())
                            strony << czesc.toObject().value(QStringLiteral("filename")).toString();
                    EXPECT_EQ(strony.size(), 1) << strony.join(u' ').toStdString();
                }
                // Holds after "Drukuj" as well, so it counts on Plik having removed the file it
                // read.
                EXPECT_TRUE(QDir(Katalog.Path()).entryList(QDir::Files).isEmpty());
            }
}
} // namespace
