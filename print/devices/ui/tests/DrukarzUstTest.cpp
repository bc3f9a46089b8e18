/*
 * These tests work the print settings dialog with keys and mouse clicks, as a user would, and
 * check the dialog, the settings in `Drukarz.Ustaw`, the state of the device and the messages
 * recorded in `Komunikaty`. A step is queued first and runs once the modal dialog is open; it must
 * close the dialog itself, since `ShowModal()` blocks until then. What the dialog shows is
 * therefore checked inside the step, and what it stored mostly after it. Dialogs opened from the
 * dialog are handled the same way, one level deeper. To prove that settings were really saved, a
 * second device and printer read them back.
 */
#include "controls/buttons/vhSpeedButton.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "controls/pages/vhXPageControl.h"
#include "foundation/forms/ModalResult.h"
#include "platform/rtl/CodePage.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/devices/printer/KodyDruk.h"
#include "print/devices/ui/EkranForm.h"
#include "print/devices/ui/RadioGrupa.h"
#include "print/devices/ui/WyborCzcionki.h"
#include "print/devices/ui/fDrukarzUst.h"
#include "print/devices/ui/oKodyDruk.h"
#include "print/devices/ui/tests/Instalacja.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/EnvGuard.h"
#include "testing/TimeBounds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

namespace {

// Every `TDrukarzStanowiska` uses this same number, so a second instance reads back what the first
// one saved.
constexpr int NumerUstawien = 4711;

// Keeps the order of the list, so the comparisons pin the position of each item as well as its
// text. Some stored settings are such positions.
QStringList Pozycje(const QComboBox* lista)
{
    QStringList pozycje;
    for (int i = 0; i < lista->count(); ++i)
        pozycje << lista->itemText(i);
    return pozycje;
}

// A printer of one workstation: the workstation stands in for the program's configuration.
class TDrukarzStanowiska : public TDrukarz {
public:
    // Settings are read in this body because virtual calls reach this class's overrides only once
    // the base constructor has finished. Read any earlier, they would not see workstation 7.
    explicit TDrukarzStanowiska(TAllPrinter* d) : TDrukarz(d, NumerUstawien) { ZEW_OdczytajUstawienia(); }
    int32_t IdStanowiska() const override { return 7; }
    bool UstawieniaStanowiskowe() const override { return false; }
};

class DrukarzUst : public uitest::Instalacja {
protected:
    // The PDF printer is chosen only if it is installed; otherwise the device keeps its own
    // choice. Tests that cannot do without it begin with `VH_CUPS_PDF_PRINTER()`.
    DrukarzUst()
    {
        Urzadzenie.SetAktDruk(QStringLiteral("EPSON"));
        const int pdf = int(Urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
        if (pdf >= 0)
            Urzadzenie.SetPrinterIndex(pdf);
    }

    // Runs the dialog of the printer; `krok` works in it while it is open.
    int Pokaz(TfDrukarzUst& okno, const std::function<void()>& krok)
    {
        // Has to be registered before `ShowModal()`, which does not return while the dialog is
        // open. The null argument is used for a dialog with no other window beneath it, while
        // nested dialogs pass the window they are opened from.
        GdyOtwarte(nullptr, [krok](QWidget* w) {
            // Focus moves, and edits are left, only in the active window.
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            krok();
        });
        return okno.ShowModal();
    }
    // Moves through the list with the arrow keys from the current item to the named one.
    static void Wybierz(QComboBox* lista, const QString& tekst)
    {
        // Goes item by item, so a list that reacts to changes also reacts to every item passed on
        // the way. From no selection (-1) the first Down leads into the list. The loop ends only
        // when the index reaches its goal, so the list must be able to take keys.
        const int cel = lista->findText(tekst);
        ASSERT_GE(cel, 0) << tekst.toStdString();
        lista->setFocus();
        while (lista->currentIndex() != cel)
            QTest::keyClick(lista, lista->currentIndex() < cel ? Qt::Key_Down : Qt::Key_Up);
    }
    // Replaces the whole content but leaves the focus in the edit. A check or store made on
    // leaving the edit therefore happens at the caller's next key or click, not here.
    static void Wpisz(QLineEdit* edit, const QString& tekst)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, tekst);
    }
    // Clicks 8 pixels from the left edge, where a check box or radio button has its mark. The
    // middle of a wide one may lie beyond its label, where a click does nothing.
    static void Klik(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2)); }

    // The device comes before the printer that holds a pointer to it, so it is also destroyed
    // after it.
    TAllPrinter Urzadzenie;
    TDrukarzStanowiska Drukarz{&Urzadzenie};
};

TEST_F(DrukarzUst, ShowsTheChoicesOfThePrinterAndMakesAnEmptyPortLpt1)
{
    // With both flags set, the spreadsheet and DBF kinds appear in the two lists. The e-mail list
    // offers the file kinds only, six of the nine.
    Drukarz.FMoznaArkusz = true;
    Drukarz.FMoznaDbf = true;
    Drukarz.Ustaw.PolecenieSystemowe.clear();
    TfDrukarzUst okno(Drukarz);
    const int wynik = Pokaz(okno, [&] {
        EXPECT_EQ(okno.windowTitle(), QStringLiteral("Ustawienia wydruku"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSPodstawowe);
        EXPECT_EQ(okno.PGora->parentWidget(), okno.TSPodstawowe);
        EXPECT_EQ(Pozycje(okno.CBGdzie),
                  (QStringList{"Graficzny", "Tekstowo", "Do portu", "Do pliku TXT", "Do arkusza kalkulacyjnego",
                               "Do pliku DBF (DBASE)", "Do pliku GIF", "Do pliku PDF", "Do pliku RTF"}));
        EXPECT_EQ(Pozycje(okno.CBPlikEmail), (QStringList{"Do pliku TXT", "Do arkusza kalkulacyjnego", "Do pliku DBF (DBASE)",
                                                          "Do pliku GIF", "Do pliku PDF", "Do pliku RTF"}));
        EXPECT_EQ(okno.CBGdzie->currentText(), QStringLiteral("Graficzny"));
        EXPECT_EQ(okno.CBPlikEmail->currentText(), QStringLiteral("Do pliku GIF"));
        EXPECT_EQ(Pozycje(okno.CMBZnak), (QStringList{"Średnik", "Tabulacja", "Znak ' | '", "Przecinek"}));
        EXPECT_EQ(okno.CMBZnak->currentText(), QStringLiteral("Przecinek"));
        // The space after "17 CPI" belongs to the item, and code that looks the item up has to
        // include it.
        EXPECT_EQ(Pozycje(okno.CBZag), (QStringList{"Standardowe", "10 CPI", "12 CPI", "15 CPI", "17 CPI ", "20 CPI"}));
        EXPECT_EQ(Pozycje(okno.CBNameDruk), (QStringList{"EPSON", "OKI", "DBF"}));
        EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("EPSON"));
        EXPECT_EQ(okno.EPolecenie->text(), QStringLiteral("LPT1"));
        EXPECT_FALSE(okno.CBDrukujPolec->isEnabled());
        EXPECT_FALSE(okno.b_ustawieniaPDF->isEnabled());
        EXPECT_EQ(okno.LNazwa->text(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(okno.LRozmiar->text(), QStringLiteral("12"));
        EXPECT_FALSE(okno.BtnUstawieniaStan->isHidden());
        // There is one upper panel for all tabs: it is moved to whichever tab is shown, so its
        // parent changes on each switch.
        for (QWidget* tab : {okno.TSPodstawowe, okno.TSGraficzny, okno.TSTekstowy, okno.TSInne}) {
            okno.PageControl1->setCurrentWidget(tab);
            EXPECT_EQ(okno.PGora->parentWidget(), tab);
            Zdjecie(okno, QStringLiteral("DrukarzUst_") + okno.PageControl1->tabText(okno.PageControl1->indexOf(tab)));
        }
        okno.close();
    });
    // The dialog reports a rejection on an ordinary close, and still the LPT1 it filled in for the
    // empty command has reached the settings. The result does not tell whether anything was
    // stored.
    EXPECT_EQ(wynik, int(QDialog::Rejected));
    EXPECT_EQ(Drukarz.Ustaw.PolecenieSystemowe, QStringLiteral("LPT1"));
    EXPECT_TRUE(Komunikaty.Shown.isEmpty());
}

TEST_F(DrukarzUst, WithoutADefaultPrinterTheDialogOpensAndClosesSilentlyAndTakesAChoice)
{
    VH_CUPS_PDF_PRINTER();
    // Names a printer that does not exist, so there is no usable default. The test builds its own
    // devices after this line, because the fixture's device was created before the variable
    // changed.
    const vhtest::TEnvGuard brakDomyslnej("PRINTER", "Nie_Ma_Takiej_Drukarki");
    {
        TAllPrinter urzadzenie;
        TDrukarzStanowiska drukarz(&urzadzenie);
        {
            // The inner blocks destroy the dialog, then the printer and the device, before the
            // messages are checked, so a message shown while they are being taken down would be
            // caught too.
            TfDrukarzUst okno(drukarz);
            Pokaz(okno, [&] {
                EXPECT_EQ(Pozycje(okno.CBPrinters), urzadzenie.Printers());
                // No item is current, and closing the dialog must not turn that into a choice: the
                // device still reports -1 afterwards.
                EXPECT_EQ(okno.CBPrinters->currentIndex(), -1);
                okno.close();
            });
        }
        EXPECT_EQ(urzadzenie.WybranaDrukarka(), -1);
    }
    EXPECT_TRUE(Komunikaty.Shown.isEmpty()) << Komunikaty.Shown.join(QLatin1Char('|')).toStdString();

    TAllPrinter urzadzenie;
    TDrukarzStanowiska drukarz(&urzadzenie);
    const int pdf = int(urzadzenie.Printers().indexOf(vhtest::CupsPdfPrinter::Name()));
    TfDrukarzUst okno(drukarz);
    Pokaz(okno, [&] {
        Wybierz(okno.CBPrinters, vhtest::CupsPdfPrinter::Name());
        Zdjecie(okno, QStringLiteral("DrukarzUst_bez_domyslnej"));
        okno.close();
    });
    // The choice made in the list has to show both as the chosen printer and as the printer in
    // use.
    EXPECT_EQ(urzadzenie.WybranaDrukarka(), pdf);
    EXPECT_EQ(urzadzenie.PrinterIndex(), pdf);
    EXPECT_TRUE(Komunikaty.Shown.isEmpty()) << Komunikaty.Shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(DrukarzUst, APageRangeWithAMinusKeepsTheDialogOpen)
{
    TfDrukarzUst okno(Drukarz);
    const int wynik = Pokaz(okno, [&] {
        Klik(okno.RBWymien);
        Wpisz(okno.ZakStr, QStringLiteral("1-3"));
        // Esc first leaves the edit, and that is when the range is checked. The minus is refused,
        // so the dialog stays open, one message is shown and the device has not yet switched to
        // listed pages.
        QTest::keyClick(okno.ZakStr, Qt::Key_Escape);
        ASSERT_EQ(Komunikaty.Shown.size(), 1);
        EXPECT_EQ(Komunikaty.Shown[0], QStringLiteral("Do oznaczenia zakresu stron należy użyć \"..\" a nie znaku \"-\"!\n\r"
                                                      "Np.: dla zakresu stron od 1 do 3 należy wpisać w pole \"Wymienione\": 1..3"));
        EXPECT_TRUE(okno.isVisible());
        EXPECT_FALSE(Urzadzenie.stronyWymienione);
        Wpisz(okno.ZakStr, QStringLiteral("1..3"));
        Wpisz(okno.zakkol, QStringLiteral("2"));
        QTest::mouseClick(okno.BZamknij, Qt::LeftButton);
    });
    // Closing with the button gives `mrCancel` as well, although the range "1..3" and the column
    // "2" are stored on the device.
    EXPECT_EQ(wynik, int(mrCancel));
    EXPECT_TRUE(Urzadzenie.stronyWymienione);
    EXPECT_EQ(Urzadzenie.Wymienione, QStringLiteral("1..3"));
    EXPECT_EQ(Urzadzenie.KolWymienione, QStringLiteral("2"));
}

TEST_F(DrukarzUst, ClosingStoresTheSettingsWhichTheSaversKeep)
{
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSGraficzny);
        // The handler for the font dialog is registered before the click that opens it, because
        // the click returns only when that dialog has been closed.
        GdyOtwarte(&okno, [](QWidget* w) {
            auto* dialog = qobject_cast<TfWyborCzcionki*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(Pozycje(dialog->CBRozmiar).first(), QStringLiteral("5"));
            EXPECT_EQ(Pozycje(dialog->CBRozmiar).last(), QStringLiteral("20"));
            EXPECT_EQ(dialog->CBRozmiar->currentText(), QStringLiteral("12"));
            Wybierz(dialog->CBNazwa, QStringLiteral("DejaVu Sans"));
            // Size 14 is above the limit of 13 named in the first of the two messages expected
            // below; the size is taken all the same.
            Wybierz(dialog->CBRozmiar, QStringLiteral("14"));
            QTest::keyClick(dialog->CBRozmiar, Qt::Key_Return);
        });
        QTest::mouseClick(okno.Button1, Qt::LeftButton);
        EXPECT_EQ(okno.LNazwa->text(), QStringLiteral("DejaVu Sans"));
        EXPECT_EQ(okno.LRozmiar->text(), QStringLiteral("14"));
        // The second button is landscape, so `OrientPion` is expected to be false after saving.
        Klik(okno.RGOrient->Przycisk(1));
        Klik(okno.RGTableSize->Przycisk(0));
        okno.PageControl1->setCurrentWidget(okno.TSPodstawowe);
        Klik(okno.CBPytac);
        Klik(okno.RGStopka->Przycisk(1));
        Wpisz(okno.MarLew, QStringLiteral("7"));
        okno.PageControl1->setCurrentWidget(okno.TSTekstowy);
        // Stored as a position: "Standardowe" is 0 and 10, 12, 15 and 17 CPI follow, so this item
        // is expected back as 4.
        Wybierz(okno.CBZag, QStringLiteral("17 CPI "));
        Wybierz(okno.CBRodzTab, QStringLiteral("Podwójna"));
        Klik(okno.RGTypLit->Przycisk(1));
        Klik(okno.RGIloscLinii->Przycisk(1));
        okno.PageControl1->setCurrentWidget(okno.TSInne);
        Wybierz(okno.CMBZnak, QStringLiteral("Tabulacja"));
        Wybierz(okno.CBRozszerzenieArk, QStringLiteral("ark"));
        Wybierz(okno.CBPlikEmail, QStringLiteral("Do pliku PDF"));
        Wpisz(okno.EKatalog, QStringLiteral("/srv/wydruki"));
        Klik(okno.FontEmbed);
        Klik(okno.CB_FormDefNrDok);
        // Esc in the last edit both takes over the folder just typed and closes the dialog; there
        // is no separate confirmation.
        QTest::keyClick(okno.EKatalog, Qt::Key_Escape);
    });
    EXPECT_EQ(Komunikaty.Shown,
              (QStringList{"Rozmiar czcionki większy od 13 spowoduje, że wydruk może nie być poprawnie rozplanowany.",
                           "Aby zmiana położenia stopki odniosła skutek należy zamknąć okno drukowania."}));
    Drukarz.ZapiszUstawienia();

    // A new device and printer start without the values held in memory, so whatever they show must
    // have come from the saved settings.
    TAllPrinter drugie;
    TDrukarzStanowiska odczytany(&drugie);
    const TUstaw& u = odczytany.Ustaw;
    EXPECT_EQ(u.FontName, QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(u.FontSize, 14);
    EXPECT_FALSE(u.OrientPion);
    EXPECT_TRUE(u.TableSizeStandart);
    EXPECT_FALSE(u.PapCiagly);
    EXPECT_EQ(u.StoStr, 1);
    EXPECT_EQ(u.MarLew, 7);
    EXPECT_EQ(u.Zag, 4);
    EXPECT_EQ(u.RodzTabTekst, 2);
    EXPECT_EQ(u.TypLit, 1);
    EXPECT_FALSE(u.lpi8);
    // The list shows a word but the setting holds the character itself, here a tab.
    EXPECT_EQ(u.ZnakArkusz, QStringLiteral("\t"));
    EXPECT_EQ(u.RozszerzenieArkusza, 2);
    EXPECT_EQ(u.RodzajPlikuEmail, rdPDF);
    EXPECT_EQ(u.KatalogPlikow, QStringLiteral("/srv/wydruki"));
    EXPECT_TRUE(u.OsadzanieCzcionek);
    EXPECT_TRUE(u.FormDefNrDok);
    EXPECT_EQ(u.TableSize, TPrintLength::FromDouble(2.54));
}

TEST_F(DrukarzUst, TheSeparatorsStandForTheirCharactersAndAnUnknownOneBecomesASemicolon)
{
    // Each case gives the separator in the settings, the item shown for it and the separator after
    // closing. The last one is unknown: "#" is shown as the semicolon item and so comes back as
    // ";", even though nothing was chosen.
    const struct {
        const char* Zapisany;
        const char* Pokazany;
        const char* Zapisywany;
    } przypadki[] = {{";", "Średnik", ";"}, {"\t", "Tabulacja", "\t"}, {"|", "Znak ' | '", "|"},
                     {",", "Przecinek", ","}, {"#", "Średnik", ";"}};
    for (const auto& p : przypadki) {
        // Set before the dialog is built, and a new dialog is built for each case, so none sees
        // the list as the previous case left it.
        Drukarz.Ustaw.ZnakArkusz = QString::fromLatin1(p.Zapisany);
        TfDrukarzUst okno(Drukarz);
        Pokaz(okno, [&] {
            EXPECT_EQ(okno.CMBZnak->currentText(), QString::fromUtf8(p.Pokazany)) << p.Zapisany;
            QTest::keyClick(&okno, Qt::Key_Escape);
        });
        EXPECT_EQ(Drukarz.Ustaw.ZnakArkusz, QString::fromLatin1(p.Zapisywany)) << p.Zapisany;
    }
}

TEST_F(DrukarzUst, PaperKindsShowTheirSizesAndTheEditableOnesAreStored)
{
    // Kind 2 is "Rozmiar 1", whose width and height are the two fields set below.
    Drukarz.Ustaw.NrUstawienStrTxt = 2;
    Drukarz.Ustaw.SzerokoscTekst1 = 210;
    Drukarz.Ustaw.WysokoscTekst1 = 297;
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSTekstowy);
        EXPECT_EQ(okno.CBRodzStrTxt->currentText(), QStringLiteral("Rozmiar 1"));
        EXPECT_EQ(okno.ESzerTekst->Value().toInt(), 210);
        EXPECT_EQ(okno.EWysTekst->Value().toInt(), 297);
        Wybierz(okno.CBRodzStrTxt, QStringLiteral("Szeroki (15 cali)"));
        // The edits now show the fixed size of another paper, but the user's own height has to
        // survive: only the display changes, not `WysokoscTekst1`.
        EXPECT_EQ(Drukarz.Ustaw.WysokoscTekst1, 297);
        EXPECT_EQ(okno.EWysTekst->text(), QStringLiteral("280"));
        // Sizes are in millimetres: 15 × 25.4 = 381 here, and 8 × 25.4 = 203.2 for the narrow
        // paper further down.
        EXPECT_EQ(okno.ESzerTekst->text(), QStringLiteral("381"));
        EXPECT_FALSE(okno.EWysTekst->isEnabled());
        EXPECT_FALSE(okno.ESzerTekst->isEnabled());
        Zdjecie(okno, QStringLiteral("DrukarzUst_Szeroki"));
        Wybierz(okno.CBRodzStrTxt, QStringLiteral("Wąski (8 cali)"));
        EXPECT_EQ(okno.ESzerTekst->text(), QStringLiteral("203.2"));
        // Typing a letter in a list jumps to the item that begins with it. This reaches the
        // continuous paper in one key, without stepping through the items between.
        QTest::keyClick(okno.CBRodzStrTxt, Qt::Key_C);
        EXPECT_EQ(okno.CBRodzStrTxt->currentText(), QStringLiteral("Ciągły"));
        // On continuous paper only the width can be edited; the height stays at the 280 shown for
        // the fixed sizes.
        EXPECT_TRUE(okno.ESzerTekst->isEnabled());
        EXPECT_FALSE(okno.EWysTekst->isEnabled());
        EXPECT_EQ(okno.EWysTekst->text(), QStringLiteral("280"));
        Wpisz(okno.ESzerTekst, QStringLiteral("250"));
        // Leaving the edit with Tab stores the width at once, while the dialog is still open.
        QTest::keyClick(okno.ESzerTekst, Qt::Key_Tab);
        EXPECT_EQ(Drukarz.Ustaw.SzerokoscTekstCiagly, 250);
        QTest::mouseClick(okno.BZamknij, Qt::LeftButton);
    });
    // The continuous width has a field of its own, so the width of "Rozmiar 1" is still 210 after
    // 250 was typed for the other paper.
    EXPECT_EQ(Drukarz.Ustaw.NrUstawienStrTxt, 5);
    EXPECT_EQ(Drukarz.Ustaw.SzerokoscTekst1, 210);
}

TEST_F(DrukarzUst, EscLeavesTheEditBeingTypedInAndARefusedValueKeepsTheDialogOpen)
{
    Drukarz.Ustaw.MarLew = 3;
    Drukarz.Ustaw.NrUstawienStrTxt = 5;
    Drukarz.Ustaw.SzerokoscTekstCiagly = 300;
    TfDrukarzUst okno(Drukarz);
    const int wynik = Pokaz(okno, [&] {
        // 70 is over the limit of 50. Esc must then neither close the dialog nor store the value:
        // the margin remains 3 until an accepted 7 is typed.
        Wpisz(okno.MarLew, QStringLiteral("70"));
        QTest::keyClick(okno.MarLew, Qt::Key_Escape);
        EXPECT_EQ(Komunikaty.Shown, QStringList{QStringLiteral("Podaj wartość mniejszą lub równą: 50")});
        EXPECT_TRUE(okno.isVisible());
        EXPECT_EQ(Drukarz.Ustaw.MarLew, 3);
        Wpisz(okno.MarLew, QStringLiteral("7"));
        // Changing the tab takes the focus out of the margin edit holding the valid 7, and no
        // further message appears.
        okno.PageControl1->setCurrentWidget(okno.TSTekstowy);
        // A width of 5 is refused as well, with the second message, and 300 stays in the settings.
        Wpisz(okno.ESzerTekst, QStringLiteral("5"));
        QTest::keyClick(okno.ESzerTekst, Qt::Key_Escape);
        EXPECT_EQ(Komunikaty.Shown.size(), 2);
        EXPECT_TRUE(okno.isVisible());
        EXPECT_EQ(Drukarz.Ustaw.SzerokoscTekstCiagly, 300);
        Wpisz(okno.ESzerTekst, QStringLiteral("250"));
        // With an accepted value the same key closes the dialog and stores 250. The count of
        // messages below is still 2, so the last try raised none.
        QTest::keyClick(okno.ESzerTekst, Qt::Key_Escape);
    });
    EXPECT_EQ(wynik, int(mrCancel));
    EXPECT_EQ(Komunikaty.Shown.size(), 2);
    EXPECT_EQ(Drukarz.Ustaw.MarLew, 7);
    EXPECT_EQ(Drukarz.Ustaw.SzerokoscTekstCiagly, 250);
}

TEST_F(DrukarzUst, APrinterWithoutTextOffersNoTextKindAndKeepsThePortKind)
{
    // With text output off, the list has no item for the port kind the device is set to, so
    // nothing is current in it. Closing must read that as "no change" and not overwrite the kind.
    Drukarz.FMoznaTekstowo = false;
    Urzadzenie.SetRodzajDrukowania(rdDoPortu);
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        EXPECT_FALSE(Pozycje(okno.CBGdzie).contains(QStringLiteral("Tekstowo")));
        EXPECT_FALSE(Pozycje(okno.CBPlikEmail).contains(QStringLiteral("Do pliku TXT")));
        EXPECT_EQ(okno.CBGdzie->currentIndex(), -1);
        QTest::mouseClick(okno.BZamknij, Qt::LeftButton);
    });
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdDoPortu);
}

TEST_F(DrukarzUst, TheOutputKindShowsItsTabAndOnlyTheTxtFileOffersCopy)
{
    // The certificate is to come from a file that is not there, which is the reason for the single
    // message expected at the end, after PDF signing is switched on.
    Drukarz.Ustaw.PodpisCertZPlik = true;
    Drukarz.Ustaw.PodpisCertZPlikPath = Wspolny.File(QStringLiteral("brak.pfx"));
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        Wybierz(okno.CBGdzie, QStringLiteral("Do portu"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSTekstowy);
        EXPECT_EQ(okno.PGora->parentWidget(), okno.TSTekstowy);
        Wybierz(okno.CBGdzie, QStringLiteral("Do pliku RTF"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSInne);
        Wybierz(okno.CBGdzie, QStringLiteral("Do pliku GIF"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSInne);
        // In the list PDF comes directly after GIF, so the step to it passes no other kind. The
        // basic tab set here is still shown afterwards, which proves that PDF switches no tab.
        okno.PageControl1->setCurrentWidget(okno.TSPodstawowe);
        Wybierz(okno.CBGdzie, QStringLiteral("Do pliku PDF"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSPodstawowe);
        Wybierz(okno.CBGdzie, QStringLiteral("Do pliku TXT"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSInne);
        // Two conditions guard the command edit: the text file kind enables the check box, and
        // only ticking the box enables the edit and its label.
        EXPECT_TRUE(okno.CBDrukujPolec->isEnabled());
        EXPECT_FALSE(okno.EPolecenie->isEnabled());
        Klik(okno.CBDrukujPolec);
        EXPECT_TRUE(okno.EPolecenie->isEnabled());
        EXPECT_TRUE(okno.LPolecenie->isEnabled());
        Wpisz(okno.EPolecenie, QStringLiteral("TalvoRB_Raw"));
        Klik(okno.CHB_PodpiszPDF);
        EXPECT_TRUE(okno.b_ustawieniaPDF->isEnabled());
        Wybierz(okno.CBGdzie, QStringLiteral("Graficzny"));
        EXPECT_EQ(okno.PageControl1->currentWidget(), okno.TSGraficzny);
        EXPECT_FALSE(okno.CBDrukujPolec->isEnabled());
        // Going to the graphic kind disabled the box but did not clear it: after the return to the
        // text file, the tick and the command typed earlier are still stored.
        Wybierz(okno.CBGdzie, QStringLiteral("Do pliku TXT"));
        QTest::mouseClick(okno.BZamknij, Qt::LeftButton);
    });
    EXPECT_EQ(Urzadzenie.RodzajDrukowania(), rdDoPlikuTxt);
    EXPECT_TRUE(Drukarz.Ustaw.DrukowacPoleceniemSystemowym);
    EXPECT_EQ(Drukarz.Ustaw.PolecenieSystemowe, QStringLiteral("TalvoRB_Raw"));
    EXPECT_TRUE(Drukarz.Ustaw.PodpiszDokPDF);
    EXPECT_EQ(Komunikaty.Shown, QStringList{QStringLiteral("Nie odnaleziono pliku certyfikatu!")});
}

TEST_F(DrukarzUst, WithoutSettingsOnlyTheBasicTabIsLeft)
{
    // `Ustawienia()` creates its dialog itself, so the test has no object to pass to `Pokaz()`. It
    // registers the step directly and gets the dialog by casting the window that opens.
    GdyOtwarte(nullptr, [](QWidget* w) {
        auto* okno = qobject_cast<TfDrukarzUst*>(w);
        ASSERT_NE(okno, nullptr);
        for (QWidget* tab : {okno->TSGraficzny, okno->TSTekstowy, okno->TSInne})
            EXPECT_FALSE(okno->PageControl1->isTabVisible(okno->PageControl1->indexOf(tab)));
        EXPECT_TRUE(okno->PageControl1->isTabVisible(okno->PageControl1->indexOf(okno->TSPodstawowe)));
        EXPECT_FALSE(okno->CBGdzie->isEnabled());
        EXPECT_FALSE(okno->RGStopka->isEnabled());
        Zdjecie(*okno, QStringLiteral("DrukarzUst_BezUstawien"));
        QTest::keyClick(okno, Qt::Key_Escape);
    });
    Drukarz.Ustawienia(true);
    // The filling in of LPT1 holds for this reduced dialog too, although the tabs with further
    // settings are hidden.
    EXPECT_EQ(Drukarz.Ustaw.PolecenieSystemowe, QStringLiteral("LPT1"));
}

TEST_F(DrukarzUst, TheLetterTypeChosenReachesTheTextOutput)
{
    // Each case pairs a button of the letter type group with the bytes expected for the same three
    // Polish letters. With the last type they lose their marks and become plain "loz".
    const struct {
        int Pozycja;
        QByteArray Bajty;
    } przypadki[] = {{0, QByteArray("\x88\xA2\xAB", 3)}, {1, QByteArray("\x92\xA2\xA6", 3)}, {2, QByteArray("loz")}};
    for (const auto& p : przypadki) {
        TfDrukarzUst okno(Drukarz);
        Pokaz(okno, [&] {
            okno.PageControl1->setCurrentWidget(okno.TSTekstowy);
            Klik(okno.RGTypLit->Przycisk(p.Pozycja));
            QTest::mouseClick(okno.BZamknij, Qt::LeftButton);
        });
        // The dialog changes the settings only. This call carries them to the device, whose
        // `PolskieZnaki` the conversion below uses.
        Drukarz.UstawDrukarke();
        EXPECT_EQ(KodyDruk::Tekst(QStringLiteral("łóź"), Urzadzenie.PolskieZnaki), p.Bajty) << p.Pozycja;
    }
}

TEST_F(DrukarzUst, PerWorkstationSettingsCloseTheDialogWithoutStoring)
{
    // The answer is prepared before the dialog opens, since the question appears in the middle of
    // the step. Two messages are expected but only the first one takes an answer.
    Komunikaty.Answers = {TKomButtonType::kTak};
    TfDrukarzUst okno(Drukarz);
    const int wynik = Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSGraficzny);
        QTest::mouseClick(okno.Button3, Qt::LeftButton);
        // The same click gives landscape in the test that stores on closing. Here the workstation
        // button closes the dialog without storing, so `OrientPion` has to remain true.
        Klik(okno.RGOrient->Przycisk(1));
        QTest::mouseClick(okno.BtnUstawieniaStan, Qt::LeftButton);
    });
    EXPECT_EQ(wynik, int(mrCancel));
    ASSERT_EQ(Komunikaty.Shown.size(), 2);
    EXPECT_TRUE(Komunikaty.Shown[0].startsWith(QStringLiteral("Opcja ta włączy ustawienia wydruków oddzielnie")));
    EXPECT_EQ(Komunikaty.Shown[1], QStringLiteral("Aby ustawienie odniosło skutek, należy wyjść z okienka drukowania."));
    EXPECT_TRUE(Drukarz.Ustaw.OrientPion);
}

TEST_F(DrukarzUst, TheCodeEditorAndTheTypeListMeetTheDevice)
{
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSTekstowy);
        Wybierz(okno.CBNameDruk, QStringLiteral("OKI"));
        // A printer type picked in the list reaches the device immediately, before the dialog is
        // closed, and the code editor opened next starts from it.
        EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("OKI"));
        GdyOtwarte(&okno, [&](QWidget* w) {
            auto* kody = qobject_cast<TfKodyDruk*>(w);
            ASSERT_NE(kody, nullptr);
            // The editor may still be filling its list when the step begins, so the test waits for
            // the current type to appear instead of reading it once.
            EXPECT_TRUE(QTest::qWaitFor([kody] { return kody->CBNameDruk->currentText() == QStringLiteral("OKI"); },
                                        vhtest::EventWaitMs));
            // Typed into the question's edit itself: focus may not have reached it yet on a slow run.
            GdyOtwarte(kody, [](QWidget* pytanie) {
                auto* nazwa = pytanie->findChild<QLineEdit*>();
                ASSERT_NE(nazwa, nullptr);
                QTest::keyClicks(nazwa, QStringLiteral("STAR"));
                QTest::keyClick(nazwa, Qt::Key_Return);
            });
            QTest::mouseClick(kody->SpeedButton1, Qt::LeftButton);
            // By the time this is clicked the question has been answered, since the click before
            // it returned only after "STAR" was confirmed.
            QTest::mouseClick(kody->BBzapisz, Qt::LeftButton);
        });
        QTest::mouseClick(okno.Button2, Qt::LeftButton);
        // Back from the editor, the list has been read again: the new type is at its end and is
        // the current one, and the device takes it as well.
        EXPECT_EQ(Pozycje(okno.CBNameDruk), (QStringList{"EPSON", "OKI", "DBF", "STAR"}));
        EXPECT_EQ(okno.CBNameDruk->currentText(), QStringLiteral("STAR"));
        QTest::keyClick(&okno, Qt::Key_Escape);
    });
    EXPECT_EQ(Urzadzenie.AktDruk(), QStringLiteral("STAR"));
}

TEST_F(DrukarzUst, TheFolderPickerOpensFromItsKeyAndACancelKeepsTheFolder)
{
    Drukarz.Ustaw.KatalogPlikow = Wspolny.Path();
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSInne);
        // The first visit cancels, so the folder in the edit must stay the same. The second,
        // registered after it, picks another folder.
        GdyOtwarte(&okno, [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wybór katalogu wysyłanych plików"));
            EXPECT_EQ(dialog->directory().absolutePath(), QDir(Wspolny.Path()).absolutePath());
            dialog->reject();
        });
        okno.EKatalog->setFocus();
        QTest::keyClick(okno.EKatalog, Qt::Key_F6);
        EXPECT_EQ(okno.EKatalog->text(), Wspolny.Path());
        GdyOtwarte(&okno, [&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(Ustawienia.Path());
            dialog->selectFile(Ustawienia.Path());
            // `accept()` is protected in `QFileDialog` but public in `QDialog`. The cast makes the
            // call possible, and being virtual it still runs the file dialog's own version.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClick(okno.EKatalog, Qt::Key_F6);
        QTest::keyClick(&okno, Qt::Key_Escape);
    });
    // Both sides go through `QDir`, so a different way of writing the same path does not fail the
    // test.
    EXPECT_EQ(QDir(Drukarz.Ustaw.KatalogPlikow).absolutePath(), QDir(Ustawienia.Path()).absolutePath());
}

TEST_F(DrukarzUst, ThePrinterSetupAppliesAConfirmedOrientationAndACancelChangesNothing)
{
    VH_CUPS_PDF_PRINTER();
    TfDrukarzUst okno(Drukarz);
    Pokaz(okno, [&] {
        okno.PageControl1->setCurrentWidget(okno.TSPodstawowe);
        // Moves to the other queue and back, so that the index is seen to follow the list in both
        // directions. The index then noted must survive the cancelled setup.
        Wybierz(okno.CBPrinters, QStringLiteral("TalvoRB_Raw"));
        EXPECT_EQ(Urzadzenie.Printers().at(Urzadzenie.PrinterIndex()), QStringLiteral("TalvoRB_Raw"));
        Wybierz(okno.CBPrinters, vhtest::CupsPdfPrinter::Name());
        const int drukarka = Urzadzenie.PrinterIndex();
        EXPECT_EQ(Urzadzenie.Printers().at(drukarka), vhtest::CupsPdfPrinter::Name());
        GdyOtwarte(&okno, [](QWidget* w) {
            ASSERT_NE(qobject_cast<QPageSetupDialog*>(w), nullptr);
            auto* pozioma = w->findChild<QRadioButton*>(QStringLiteral("landscape"));
            ASSERT_NE(pozioma, nullptr);
            // Landscape is clicked and then the dialog is rejected, so the device must still be in
            // portrait and the orientation group on its first button.
            pozioma->click();
            Zdjecie(*w, QStringLiteral("DrukarzUst_Drukarka"));
            qobject_cast<QDialog*>(w)->reject();
        });
        QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(Urzadzenie.Orientation(), poPortrait);
        EXPECT_EQ(Urzadzenie.PrinterIndex(), drukarka);
        EXPECT_EQ(okno.RGOrient->ItemIndex(), 0);

        // The same choice, now accepted, goes to the device and to the orientation group of the
        // dialog. From the group it reaches `OrientPion` when the dialog is closed.
        GdyOtwarte(&okno, [](QWidget* w) {
            w->findChild<QRadioButton*>(QStringLiteral("landscape"))->click();
            qobject_cast<QDialog*>(w)->accept();
        });
        QTest::mouseClick(okno.SpeedButton1, Qt::LeftButton);
        EXPECT_EQ(Urzadzenie.Orientation(), poLandscape);
        EXPECT_EQ(okno.RGOrient->ItemIndex(), 1);
        EXPECT_EQ(okno.CBPrinters->currentText(), vhtest::CupsPdfPrinter::Name());
        QTest::keyClick(&okno, Qt::Key_Escape);
    });
    EXPECT_FALSE(Drukarz.Ustaw.OrientPion);
}

// Settings saved while the preview is open keep the kind the user chose, not the preview's screen kind.
TEST_F(DrukarzUst, SettingsSavedFromThePreviewKeepTheChosenKind)
{
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    Drukarz.Ustaw.KatalogPlikow = Wspolny.Path();
    Drukarz.Poz.AddTekst(QStringLiteral("Linia podglądu"), QString());
    Drukarz.Poz.NastepnaLinia();
    // Differs from the expected kind, so the check after the preview also fails if the callback
    // did not run.
    TRodzajDrukowania wPodgladzie = rdGraficzny;
    QTimer::singleShot(0, [&] {
        QWidget* okno = Urzadzenie.FormaPodglad;
        ASSERT_NE(okno, nullptr);
        wPodgladzie = Urzadzenie.RodzajDrukowania();
        // Saving has to happen while the preview is open; after it is closed the test would say
        // nothing about the screen kind getting into the settings.
        Drukarz.ZapiszUstawienia();
        okno->close();
    });
    Drukarz.Podglad();
    EXPECT_EQ(wPodgladzie, rdPDF);

    TAllPrinter drugie;
    // Constructing this printer reads the saved settings and sets the kind on its device, which is
    // why `drugie` is checked and `odczytany` is not used again.
    const TDrukarzStanowiska odczytany(&drugie);
    EXPECT_EQ(drugie.RodzajDrukowania(), rdPDF);
}

} // namespace
