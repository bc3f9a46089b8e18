/*
 * Runs line and table reports without any window and reads the produced text files to see what was
 * printed. A report gets its content from a callback or, when none is set, from an overridden
 * procedure; BBDrukClick starts that procedure and records that a print took place. The tests also
 * follow how the dialog's choices reach the printer, when a dialog is told to close, and how
 * showing one is refused if no window code is installed. The fixture supplies the output device,
 * the dataset, the printer settings and access to the printed file.
 */
#include "foundation/forms/ModalResult.h"
#include "platform/rtl/Exception.h"
#include "print/tables/RE_Wydruk.h"
#include "print/tables/tests/DrukarzTabSupport.h"

#include <gtest/gtest.h>

namespace {

const QString BrakOkna = QStringLiteral("Okno wydruku jest niedostępne: program nie ma okien wydruków wierszowych.");

// A line report whose own procedure fills the printer.
class TWlasnyWydruk : public TRE_Wydruk {
public:
    // The base constructor gets only a title and a settings number, so the printer is created
    // here, on the device of the test. The callback lets the fixture adjust the printer's settings
    // at the start of each run.
    TWlasnyWydruk(TAllPrinter& urzadzenie, std::function<void(TDrukarz&)> ustawienia)
        : TRE_Wydruk(QStringLiteral("Własny"), 0), FUstawienia(std::move(ustawienia))
    {
        Fdrukarz = std::make_unique<TDrukarz>(&urzadzenie, 0);
    }
    int Wypelnienia = 0;

protected:
    void ProceduraDruk(TDrukarz& drukarz, bool) override
    {
        // Counting the runs lets a test prove that this procedure was not called once an event had
        // taken its place.
        ++Wypelnienia;
        FUstawienia(drukarz);
        drukarz.Poz.AddTekst(QStringLiteral("Wiersz własny"), QString());
    }

private:
    std::function<void(TDrukarz&)> FUstawienia;
};

// The prints run without any window: the report server has none.
class RE_WydrukTest : public ::testing::Test, public drukarztabtest::TDrukarzTabFixture {};

TEST_F(RE_WydrukTest, PrintAndSendAreRecordedUntilTheNextActivation)
{
    const std::unique_ptr<TRE_Wydruk> w = TRE_Wydruk::mCreate(QStringLiteral("Formularz: Karta"), 3600, {}, &Urzadzenie);
    EXPECT_EQ(w->Tytul(), QStringLiteral("Formularz: Karta"));
    EXPECT_EQ(w->Drukarz()->Tytul(), QStringLiteral("Formularz: Karta"));
    EXPECT_EQ(w->NrUstawien(), 3600);
    QList<bool> podglady;
    w->OnProceduraDruk = [&](TDrukarz& d, bool podglad) {
        Ustawienia(d);
        podglady << podglad;
        d.Poz.AddTekst(QStringLiteral("Pozycja raportu"), QString());
        d.Poz.NastepnaLinia();
    };
    EXPECT_FALSE(w->BylWydruk());
    w->BBDrukClick();
    EXPECT_TRUE(w->BylWydruk());
    EXPECT_TRUE(Plik(QStringLiteral("*.txt")).contains("Pozycja raportu"));
    w->FormActivate();
    EXPECT_FALSE(w->BylWydruk()) << "activation clears it";
    // Exactly one run, with the preview flag false: neither creating nor activating the print
    // fills the printer.
    EXPECT_EQ(podglady, QList<bool>({false}));
}

TEST_F(RE_WydrukTest, APrintThatClosesAfterPrintingClosesTheDialogShowingIt)
{
    const std::unique_ptr<TRE_Wydruk> w = TRE_Wydruk::mCreate(QString(), 0, {}, &Urzadzenie);
    w->OnProceduraDruk = [this](TDrukarz& d, bool) {
        Ustawienia(d);
        d.Poz.AddTekst(QStringLiteral("Pozycja"), QString());
    };
    // Collects the results passed to the handler, so the test sees both that closing was asked for
    // and how often. The list must stay empty until ZamknijPoDrukuj is set, and then hold a single
    // mrOk.
    QList<int> zamkniecia;
    w->OnZamknij = [&zamkniecia](int wynik) { zamkniecia << wynik; };
    w->BBDrukClick();
    EXPECT_FALSE(Plik(QStringLiteral("*.txt")).isEmpty());
    EXPECT_TRUE(zamkniecia.isEmpty()) << "without ZamknijPoDrukuj the dialog stays";
    w->ZamknijPoDrukuj = true;
    w->BBDrukClick();
    EXPECT_FALSE(Plik(QStringLiteral("*.txt")).isEmpty());
    EXPECT_EQ(zamkniecia, QList<int>({mrOk}));
    // Without a dialog the print closes itself: it saves the printer's settings and stays usable.
    w->OnZamknij = nullptr;
    w->BBDrukClick();
    EXPECT_FALSE(Plik(QStringLiteral("*.txt")).isEmpty());
    w->BBDrukClick();
    EXPECT_FALSE(Plik(QStringLiteral("*.txt")).isEmpty());
    EXPECT_EQ(zamkniecia, QList<int>({mrOk}));
}

TEST_F(RE_WydrukTest, TheDescendantsProcedureFillsThePrinterUnlessTheEventIsSet)
{
    TWlasnyWydruk w(Urzadzenie, [this](TDrukarz& d) { Ustawienia(d); });
    w.BBDrukClick();
    EXPECT_EQ(w.Wypelnienia, 1);
    // The bytes are read as Latin-1, which has no "ł", so only the part of the text before that
    // letter is compared.
    EXPECT_TRUE(QString::fromLatin1(Plik(QStringLiteral("*.txt"))).contains(QStringLiteral("Wiersz w")));
    int zdarzenia = 0;
    w.OnProceduraDruk = [this, &zdarzenia](TDrukarz& d, bool) {
        Ustawienia(d);
        ++zdarzenia;
        d.Poz.AddTekst(QStringLiteral("Ze zdarzenia"), QString());
    };
    // The event replaces the overridden procedure and does not run beside it: the procedure's
    // counter stays at 1 from the first print while the event's goes to 1.
    w.BBDrukClick();
    EXPECT_EQ(w.Wypelnienia, 1);
    EXPECT_EQ(zdarzenia, 1);
}

// The three choices start as the printer and the dataset give them and go into the printer before the run.
TEST_F(RE_WydrukTest, TheTableChoicesAreWrittenIntoThePrinterBeforeTheRun)
{
    Query.PrepareMark(QStringLiteral("ID"));
    ASSERT_TRUE(Query.Locate(QStringLiteral("ID"), 4));
    // The row is marked before the dialog is created, because TylkoZaznaczone is expected to start
    // as true right after creation when marked rows exist.
    Query.MarkRow();
    const std::unique_ptr<TRE_WydrukTab> w = TRE_WydrukTab::mCreateTab(QStringLiteral("Dokumenty"), 0, &Query, 2, &Urzadzenie);
    // A table report keeps its printer in DrukarzTab(); the printer of the plain line report is
    // null here, so code that handles both kinds must not rely on Drukarz().
    EXPECT_EQ(w->Drukarz(), nullptr);
    EXPECT_EQ(w->DrukarzTab().PlikDoDruku, &Query);
    EXPECT_EQ(w->DrukarzTab().ZageszczenieTabeli, 2);
    EXPECT_EQ(w->DrukarzTab().Tytul(), QStringLiteral("Dokumenty"));
    EXPECT_EQ(w->SposobPodkreslenia, w->DrukarzTab().Ustaw.SposobPodkreslenia);
    EXPECT_TRUE(w->WyborZaznaczonych);
    EXPECT_TRUE(w->TylkoZaznaczone) << "marked rows are chosen when there are some";
    // These two values are set only on the dialog. The checks after the print show that
    // BBDrukClick copies them into the printer's settings.
    w->SposobPodkreslenia = spPodkreslenie;
    w->IloscLiniiWydruku = 3;
    w->OnProceduraDrukTab = [this](TDrukarzTab& d, bool) {
        Ustawienia(d);
        d.AddLpBezWzgledne(3);
        d.AddField(Pole("NAZWA"), 12, QString());
        d.standardPoz(QString());
    };
    w->BBDrukClick();
    EXPECT_EQ(w->DrukarzTab().Ustaw.SposobPodkreslenia, spPodkreslenie);
    EXPECT_EQ(w->DrukarzTab().Ustaw.IloscLiniiWydruku, 3);
    const QString tekst = QString::fromLatin1(Plik(QStringLiteral("*.txt")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Dokument 4"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Dokument 5"))) << tekst.toStdString();
    // A choice the dialog does not offer is not applied.
    w->WyborZaznaczonych = false;
    w->BBDrukClick();
    EXPECT_FALSE(w->DrukarzTab().TylkoZaznaczone);
    EXPECT_TRUE(QString::fromLatin1(Plik(QStringLiteral("*.txt"))).contains(QStringLiteral("Dokument 5")));
    w->IloscLiniiWydruku = 0;
    w->FormClose();
    EXPECT_EQ(w->DrukarzTab().Ustaw.IloscLiniiWydruku, 0) << "closing writes the choices";
}

// A program without the dialogs' windows refuses to show them and runs no print procedure.
TEST_F(RE_WydrukTest, WithoutTheWindowsShowingADialogIsRefused)
{
    // The hooks are global, so they are kept here and put back at the end; otherwise later tests
    // in the same process would run without them.
    const TRE_WydrukHooks zainstalowane = RE_WydrukHooks;
    RE_WydrukHooks = TRE_WydrukHooks();
    int wywolania = 0;
    // Covers both kinds of dialog and the DrukujTab shortcut. Each has to throw the same message,
    // and the counter proves that the shortcut gives up before calling its print procedure.
    const std::function<void()> pokazy[] = {
        [&] { TRE_Wydruk::mCreate(QString(), 0, {}, &Urzadzenie)->ShowModal(nullptr); },
        [&] { TRE_WydrukTab::mCreateTab(QString(), 0, &Query, 1, &Urzadzenie)->ShowModal(nullptr); },
        [&] { DrukujTab(QStringLiteral("Dokumenty"), 0, &Query, QString(), 1, [&wywolania](TDrukarzTab&, bool) { ++wywolania; }); },
    };
    for (const auto& pokaz : pokazy) {
        try {
            pokaz();
            ADD_FAILURE() << "a dialog was shown without its window";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), BrakOkna);
        }
    }
    EXPECT_EQ(wywolania, 0);
    RE_WydrukHooks = zainstalowane;
}

} // namespace
