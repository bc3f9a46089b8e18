/*
 * Checks how printer settings are saved, shared and read back, by letting one printer object go
 * out of scope and building another with the same settings number. The destructor does the saving,
 * so the inner blocks in the tests are what separates writing from reading. Settings go through
 * the printer's own saver into a temporary folder that the fixture puts in the KatalogUstawien
 * global, with the key file in a second folder. Other tests cover value limits, savers supplied by
 * the caller, the signature box handed to the device and the errors given when no settings window
 * exists.
 */
#include "foundation/settings/propSaver.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "print/devices/drukarz/Drukarz.h"
#include "print/devices/drukarz/UstawieniaDrukarza.h"
#include "print/devices/printer/AllPrinters.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/TempDir.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A printer of one workstation; the workstation stands in for the program's configuration.
class TDrukarzStanowiska : public TDrukarz {
public:
    TDrukarzStanowiska(TAllPrinter* d, int nr, int32_t stanowisko) : TDrukarz(d, nr), FStanowisko(stanowisko)
    {
        // While the base constructor runs, a virtual call cannot reach the overrides below and
        // FStanowisko is not yet set. Reading here, once both are ready, makes the settings those
        // of the given workstation.
        ZEW_OdczytajUstawienia();
    }
    int32_t IdStanowiska() const override { return FStanowisko; }
    // With false, the printout's settings are common to the workstations: font and density saved
    // under 7 are read under 8.
    bool UstawieniaStanowiskowe() const override { return false; }

private:
    int32_t FStanowisko;
};

class DrukarzUstawienia : public ::testing::Test {
protected:
    // The previous folder and key variable are copied before the body replaces them, for the
    // destructor to put back.
    DrukarzUstawienia() : FKatalog(KatalogUstawien), FKlucz(qgetenv("VH_CONFIG_KEY_FILE"))
    {
        KatalogUstawien = Ustawienia.Path();
        // The key file lives in its own folder, so it never shows up in Pliki(), and tests
        // expecting no saved files can compare with an empty list.
        qputenv("VH_CONFIG_KEY_FILE", Klucz.File(QStringLiteral("konfig.key")).toUtf8());
    }
    ~DrukarzUstawienia() override
    {
        // Window settings kept for writing belong to this test's folder, which goes with it: they would be
        // written at the program's end into a folder made again in the machine's temporary folder.
        TpropSaver::ClearCache();
        KatalogUstawien = FKatalog;
        // qgetenv returns an empty array both for an unset and for an empty variable, so in either
        // case the variable ends up unset.
        if (FKlucz.isEmpty())
            qunsetenv("VH_CONFIG_KEY_FILE");
        else
            qputenv("VH_CONFIG_KEY_FILE", FKlucz);
    }

    // Lists files in subfolders too, with full paths, and always from the fixture's folder, even
    // after a test has cleared KatalogUstawien.
    QStringList Pliki() const
    {
        QStringList pliki;
        for (QDirIterator it(Ustawienia.Path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            pliki << it.next();
        return pliki;
    }

    printtest::TScriptedMessages Komunikaty;
    vhtest::TempDir Ustawienia;
    vhtest::TempDir Klucz;
    TAllPrinter Urzadzenie;

private:
    QString FKatalog;
    QByteArray FKlucz;
};

TEST_F(DrukarzUstawienia, TwoWorkstationsShareThePrintoutsSettingsAndKeepTheirOwn)
{
    {
        // No save is called in this block; the values reach the disk when the printer is destroyed
        // at its end.
        TDrukarzStanowiska a(&Urzadzenie, 1234, 7);
        a.Ustaw.FontName = QStringLiteral("Arial");
        a.Ustaw.Zag = 3;
        a.Ustaw.PolecenieSystemowe = QStringLiteral("LPT1");
        a.Ustaw.KatalogPlikow = QStringLiteral("/srv/wydruki");
        a.Ustaw.PodpisCertZPlikHaslo = QStringLiteral("tajne hasło");
        // The orientation is set through the saver's property, not the field, and comes back below
        // as OrientPion being false.
        a.PropSaver()->setProperty("Orientacja", int(poLandscape));
        ASSERT_NE(a.PropSaver(), nullptr);
    }
    {
        const TDrukarzStanowiska b(&Urzadzenie, 1234, 8);
        EXPECT_EQ(b.Ustaw.FontName, u"Arial"_qs) << "the printout's settings are shared";
        EXPECT_EQ(b.Ustaw.Zag, 3);
        EXPECT_FALSE(b.Ustaw.OrientPion);
        EXPECT_TRUE(b.Ustaw.PolecenieSystemowe.isEmpty()) << "the workstation's own";
        EXPECT_EQ(b.Ustaw.KatalogPlikow, u"C:\\Temp\\Wydruki"_qs);
        EXPECT_TRUE(b.Ustaw.PodpisCertZPlikHaslo.isEmpty());
    }
    // The printer of workstation 8 has come and gone by now, so this also shows that its defaults
    // did not replace what 7 had stored.
    const TDrukarzStanowiska a(&Urzadzenie, 1234, 7);
    EXPECT_EQ(a.Ustaw.PolecenieSystemowe, u"LPT1"_qs);
    EXPECT_EQ(a.Ustaw.KatalogPlikow, u"/srv/wydruki"_qs);
    EXPECT_EQ(a.Ustaw.PodpisCertZPlikHaslo, u"tajne hasło"_qs);
    for (const QString& plik : Pliki()) {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray tresc = f.readAll();
        // Only the plain ASCII part of the password is searched for, so the check does not depend
        // on how the file encodes ł.
        EXPECT_FALSE(tresc.contains("tajne")) << plik.toStdString();
        // This property name marks the files with signing settings; those must have neither the
        // group's nor the others' read bit.
        if (tresc.contains("PodpiszDokPDF")) {
            EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
                << plik.toStdString();
        }
    }
}

TEST_F(DrukarzUstawienia, TheZoomIsKeptWithinItsLimits)
{
    TDrukarzStanowiska a(&Urzadzenie, 0, 7);
    TPropSaverWspolne s(&a, TpropSaver::KindDrukStan);
    // Writing the property stores the corrected value in the field at once: 20 becomes 50 and 400
    // becomes 300.
    s.setProperty("SkalaPodgladu", 20);
    EXPECT_EQ(a.Ustaw.SkalaPodgladu, 50);
    s.setProperty("SkalaPodgladu", 400);
    EXPECT_EQ(a.Ustaw.SkalaPodgladu, 300);
    // Direct assignment to the fields bypasses the saver's setter, so here the correction has to
    // happen on reading: 0 is read as 200 and 10 as 280.
    a.Ustaw.SzerokoscTekst2 = 0;
    a.Ustaw.WysokoscTekst3 = 10;
    EXPECT_EQ(s.property("SzerokoscTekst2").toInt(), 200);
    EXPECT_EQ(s.property("WysokoscTekst3").toInt(), 280);
}

TEST_F(DrukarzUstawienia, NumberZeroAndAProgramWithoutASettingsFolderSaveNothing)
{
    {
        TDrukarzStanowiska zero(&Urzadzenie, 0, 7);
        // A changed value makes sure there would be something to save if number zero were saved.
        zero.Ustaw.FontName = QStringLiteral("Arial");
    }
    EXPECT_TRUE(Pliki().isEmpty()) << Pliki().join(u' ').toStdString();
    KatalogUstawien.clear();
    {
        TDrukarzStanowiska bez(&Urzadzenie, 1234, 7);
        // Without a settings folder the printer has no saver at all, so code using PropSaver() has
        // to allow for null.
        EXPECT_EQ(bez.PropSaver(), nullptr);
        EXPECT_EQ(bez.Ustaw.FontName, u"Times New Roman"_qs);
    }
    QObject okno;
    const auto wlasny = TDrukarz::mCreatePropSaver(&okno, 56, [](TDrukarz& drukarz) {
        return std::make_unique<TWydrPropSaver>(&drukarz, TpropSaver::KindDruk);
    }, &Urzadzenie);
    // A saver supplied by the caller does exist here, and an explicit save must still write
    // nothing while the folder is empty.
    wlasny->ZapiszUstawienia();
    EXPECT_TRUE(Pliki().isEmpty());
}

// Reading the settings again restores the defaults, but the signing settings (read once per workstation)
// and what callers set stay, so the next save loses nothing.
TEST_F(DrukarzUstawienia, ReadingAgainKeepsTheSigningSettingsAndWhatCallersSet)
{
    {
        TDrukarzStanowiska a(&Urzadzenie, 1234, 7);
        a.Ustaw.PodpisAutor = QStringLiteral("Jan");
        a.Ustaw.PodpisCertZPlikHaslo = QStringLiteral("tajne hasło");
    }
    {
        TDrukarzStanowiska a(&Urzadzenie, 1234, 7);
        a.Ustaw.KatalogTempPodpisEletr = QStringLiteral("/tmp/podpis");
        a.Ustaw.UsunZalacznikiZDysku = true;
        // Set before the second read on purpose: unlike the signing and attachment fields, the
        // density goes back to its stored 0 and NazwaPlikuJestUnikalna to false.
        a.Ustaw.Zag = 4;
        a.NazwaPlikuJestUnikalna = true;
        a.ZEW_OdczytajUstawienia();
        EXPECT_EQ(a.Ustaw.PodpisAutor, u"Jan"_qs);
        EXPECT_EQ(a.Ustaw.PodpisCertZPlikHaslo, u"tajne hasło"_qs);
        EXPECT_EQ(a.Ustaw.KatalogTempPodpisEletr, u"/tmp/podpis"_qs);
        EXPECT_TRUE(a.Ustaw.UsunZalacznikiZDysku);
        EXPECT_EQ(a.Ustaw.Zag, 0) << "the stored density, none";
        EXPECT_FALSE(a.NazwaPlikuJestUnikalna);
    }
    // The previous printer saved itself after the second read; had that read blanked the signing
    // fields, the blanks would have been stored and would show here.
    const TDrukarzStanowiska a(&Urzadzenie, 1234, 7);
    EXPECT_EQ(a.Ustaw.PodpisAutor, u"Jan"_qs);
    EXPECT_EQ(a.Ustaw.PodpisCertZPlikHaslo, u"tajne hasło"_qs);
}

// Applying the settings gives the device the box of the visible signature kept by the print settings saver.
TEST_F(DrukarzUstawienia, TheSignatureBoxGoesToTheDeviceWithTheSettings)
{
    TDrukarzStanowiska d(&Urzadzenie, 78, 7);
    ASSERT_NE(d.PropSaver(), nullptr);
    d.PropSaver()->setProperty("PodpisElSygnX", 10);
    d.PropSaver()->setProperty("PodpisElSygnS", 50);
    d.PropSaver()->setProperty("PodpisElSygnW", 20);
    // Kind, settings and paper are applied in this order before the box is read, since the
    // expected sizes use the paper's points per millimetre.
    Urzadzenie.SetRodzajDrukowania(rdPDF);
    d.UstawDrukarke();
    Urzadzenie.UstawPapier();
    const Tpapier& p = Urzadzenie.Papier;
    // X and S are horizontal and scale with pktNaMmSzer, W is vertical and scales with pktNaMmWys.
    // The expected values use the device's own rounding, so they match exactly.
    EXPECT_EQ(Urzadzenie.PodpisPDFMarginesBoczny(), TAllPrinter::Zaokraglij(TPrintLength(10) * p.pktNaMmSzer));
    EXPECT_EQ(Urzadzenie.PodpisPDFSzerokosc(), TAllPrinter::Zaokraglij(TPrintLength(50) * p.pktNaMmSzer));
    EXPECT_EQ(Urzadzenie.PodpisPDFWysokosc(), TAllPrinter::Zaokraglij(TPrintLength(20) * p.pktNaMmWys));
    // With zero points per millimetre the three equalities above would hold as 0 = 0; this rules
    // that out.
    EXPECT_GT(Urzadzenie.PodpisPDFSzerokosc(), 0);
}

// A density stored without a text page kind reads as kind 2; nothing stored reads density 0 and kind 0.
TEST_F(DrukarzUstawienia, ADensityWithoutATextPageKindGivesKindTwo)
{
    {
        TDrukarzStanowiska a(&Urzadzenie, 4321, 7);
        EXPECT_EQ(a.Ustaw.Zag, 0);
        EXPECT_EQ(a.Ustaw.NrUstawienStrTxt, 0);
        a.Ustaw.Zag = 3;
        // The pair 3 and -1 is saved at the end of the block, and the next printer reads it as 3
        // and 2.
        a.Ustaw.NrUstawienStrTxt = -1;
    }
    const TDrukarzStanowiska b(&Urzadzenie, 4321, 7);
    EXPECT_EQ(b.Ustaw.Zag, 3);
    EXPECT_EQ(b.Ustaw.NrUstawienStrTxt, 2);
}

// A user-defined print keeps its settings apart from the plain printout of the same number; a printer
// whose saver the caller supplied leaves the saving to the caller.
TEST_F(DrukarzUstawienia, DefinedPrintsAndCallersSavers)
{
    {
        const auto d = TDrukarz::mCreateDefiniowany(55, &Urzadzenie);
        EXPECT_TRUE(d->WydrukDefiniowany);
        d->Ustaw.FontName = QStringLiteral("Arial");
    }
    // This temporary printer is destroyed at the end of the statement, before the defined print is
    // read again; the next line shows that it left the other's Arial alone.
    EXPECT_EQ(TDrukarz(&Urzadzenie, 55).Ustaw.FontName, u"Times New Roman"_qs);
    EXPECT_EQ(TDrukarz::mCreateDefiniowany(55, &Urzadzenie)->Ustaw.FontName, u"Arial"_qs);

    // The defined print above has already written files, so the later check compares with this
    // list instead of expecting none.
    const QStringList przed = Pliki();
    QObject okno;
    {
        const auto d = TDrukarz::mCreatePropSaver(&okno, 56, [](TDrukarz& drukarz) {
            // The callback asks for KindWydrukDef, yet the finished saver reports KindDruk:
            // mCreatePropSaver settles the kind, window and number itself.
            return std::make_unique<TWydrPropSaver>(&drukarz, TpropSaver::KindWydrukDef);
        }, &Urzadzenie);
        ASSERT_NE(d->PropSaver(), nullptr);
        EXPECT_TRUE(d->WlasnyPropSaver());
        EXPECT_EQ(d->PropSaver()->Kind(), TpropSaver::KindDruk);
        EXPECT_EQ(d->PropSaver()->SavedWindow, &okno);
        EXPECT_EQ(d->NrUstawien, 56);
        // Gives the destructor a change it could save, so that an unchanged file list means
        // something.
        d->Ustaw.FontName = QStringLiteral("Arial");
    }
    EXPECT_EQ(Pliki(), przed) << "nothing is saved at destruction";
}

// A program without the devices' windows answers both settings windows with a clear error, and the
// signature box stays as it was.
TEST_F(DrukarzUstawienia, WithoutTheWindowsTheSettingsWindowsAreAnError)
{
    TDrukarzStanowiska d(&Urzadzenie, 78, 7);
    ASSERT_NE(d.PropSaver(), nullptr);
    d.PropSaver()->setProperty("PodpisElSygnX", 10);
    const struct {
        std::function<void()> Okno;
        QString Komunikat;
    } przypadki[] = {
        {[&d] { d.Ustawienia(false); }, QStringLiteral("Okno ustawień wydruku nie jest dostępne w tym programie.")},
        {[&d] { d.UstawieniaPodpisPDF(); },
         QStringLiteral("Okno ustawień podpisu PDF nie jest dostępne w tym programie.")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Komunikat.toStdString());
        // Returning normally counts as a failure too, so a window call that silently does nothing
        // is caught.
        try {
            p.Okno();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), p.Komunikat);
        }
    }
    // Checked after both calls have thrown: neither may have touched the 10 set at the start.
    EXPECT_EQ(d.PropSaver()->property("PodpisElSygnX").toInt(), 10);
}

} // namespace
