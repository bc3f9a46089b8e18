/*
 * Drives a program's main window through start-up, logins, menus, child windows and closing
 * against temporary databases, and checks what it shows, stores and frees. Most tests use a
 * fixture that swaps the global hooks for recorders and hands out a window subclass whose
 * overridden steps write their names to a list. A test sets the window's public fields first, then
 * calls Uruchom, which runs those steps, and last compares the recorded lists, messages and
 * globals. Hooks, folders and format settings are process-wide state, so the fixture puts back the
 * values it replaces. The menu tests at the end use a lighter test window and need no database.
 */
#include "testing/TimeBounds.h"
#include "windows/main/fRE_MNU.h"

#include "controls/buttons/vhStyle.h"
#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhDatabase.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/settings/propSaver.h"
#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "report-server/engine/DesktopGlobals.h"
#include "system/config/Konfiguracja.h"
#include "system/monitor/LMKMonitor.h"
#include "system/session/DM_system.h"
#include "system/session/vhUserPaswd.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/cache/SharedDictionaries.h"
#include "testing/TempDir.h"
#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/dialogs/CzytajCos.h"
#include "windows/dialogs/oKrDBGridSchowek.h"
#include "windows/forms/ActionList.h"
#include "windows/forms/OknaHooks.h"
#include "windows/forms/fRE_formaPODSTAWA.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"
#include "windows/main/ProgramMainWndLogo.h"
#include "windows/menus/MdiSeriesFormControl.h"
#include "windows/tests/GlowneOknoTestowe.h"
#include "windows/tests/PinnedScreen.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <utility>

namespace {

// The start-up window's texts and percentages as the main window reports them.
class TOknoStartuZapis : public IOknoStartu {
public:
    // Each override appends one entry to the caller's list, so calls of different kinds end up in
    // one sequence: SetPostepUruchomienia(20) adds "20%", Czynnosc adds its text unchanged, and
    // Pokaz and Ukryj add a fixed word.
    explicit TOknoStartuZapis(QStringList& AKroki) : FKroki(AKroki) {}
    void SetNazwaProgramu(const QString& AName) override { FKroki << QStringLiteral("nazwa ") + AName; }
    void SetWersjaProgramu(const QString& AText) override { FKroki << QStringLiteral("wersja ") + AText; }
    void SetPostepUruchomienia(int32_t AValue) override { FKroki << QString::number(AValue) + u'%'; }
    void Czynnosc(const QString& ATekst) override { FKroki << ATekst; }
    void Pokaz() override { FKroki << QStringLiteral("pokaz"); }
    void Ukryj() override { FKroki << QStringLiteral("ukryj"); }

private:
    // A reference, because the window that receives this object may free it before the test reads
    // the record. The list has to outlive the object.
    QStringList& FKroki;
};

// The start-up reads the client library and the program's settings file beside the executable, where some
// tests put their own. Every test of this executable runs in its own process: they share a lock on that
// place, a test that puts a file there takes it alone.
class TPlikiObokProgramu {
public:
    // The lock file is named after the executable, so processes running the same program meet on
    // the same file. The lock lasts as long as FPlik is open and goes when this object is
    // destroyed.
    TPlikiObokProgramu() : FPlik(QCoreApplication::applicationFilePath() + QStringLiteral(".lock"))
    {
        EXPECT_TRUE(FPlik.open(QIODevice::WriteOnly));
        // LOCK_SH waits while another process holds the exclusive lock, so a test cannot begin
        // while another one has its own files beside the program.
        EXPECT_EQ(::flock(FPlik.handle(), LOCK_SH), 0);
    }
    // Turns the shared lock into an exclusive one and waits until the other holders are gone.
    // flock may drop the old lock before it grants the new one, so call this before putting a file
    // beside the program and do not rely on what was read there earlier.
    void Wylacznie() { EXPECT_EQ(::flock(FPlik.handle(), LOCK_EX), 0); }

private:
    QFile FPlik;
};

// A program's main window on the test databases: the system database embedded (or on the server), the
// company's embedded beside it, the settings in a temporary folder. Every step it is asked to run is noted.
class TOknoGlowneTestowe : public TfRE_MNU {
public:
    TOknoGlowneTestowe(systest::TSystemAndCompany& ADb, const QString& AFolder,
                       const vhtest::TempFirebirdDatabase* ASystemNaSerwerze = nullptr)
        : FDb(ADb), FFolder(AFolder), FSystemNaSerwerze(ASystemNaSerwerze)
    {
    }
    // The configuration is destroyed here in the body, while the other members still exist and
    // before the destructor of TfRE_MNU runs.
    ~TOknoGlowneTestowe() override { Konf.reset(); }

    QStringList Kroki;
    // Empty until TworzKonfiguracje runs. A window that was not started, or whose connection step
    // threw, has no configuration of its own.
    std::unique_ptr<TKonfig> Konf;

    void PrzygotujProgram() override { Kroki << QStringLiteral("PrzygotujProgram"); }
    // The path passed in is ignored. Both the settings folder and the shared folder become the
    // test's temporary folder, and the fixture restores the two globals afterwards. The real
    // implementation can still be reached by a qualified call, as one test does.
    void UstawKatalogi(const QString&) override
    {
        Kroki << QStringLiteral("UstawKatalogi");
        zg_UstawieniaKatalog = FFolder;
        biblStr::GlobalSharedFolder = FFolder;
    }
    void PolaczZBaza() override
    {
        Kroki << QStringLiteral("PolaczZBaza");
        // The step is already noted when this throws, and UtworzDMsystem has not been called yet,
        // so the simulated failure strikes before this window has made its databases.
        if (!BladPolaczenia.isEmpty())
            throw Exception(BladPolaczenia);
        UtworzDMsystem();
        // The location is set before SetConnected(true), because the connection opens whatever
        // location is set at that moment. Without a server database the system database is opened
        // from its file. The company's database is embedded in both cases.
        if (FSystemNaSerwerze)
            vhdbtest::Locate(*DMsystem->SystemDatabase(), *FSystemNaSerwerze, QStringLiteral("127.0.0.1/3050"));
        else
            vhdbtest::Locate(*DMsystem->SystemDatabase(), FDb.SystemFile);
        DMsystem->SystemDatabase()->SetConnected(true);
        vhdbtest::ConnectEmbedded(*DMsystem->FirmaDatabase(), FDb.FirmaFile);
    }
    void TworzKonfiguracje() override
    {
        Kroki << QStringLiteral("TworzKonfiguracje");
        Konf = std::make_unique<TKonfig>();
        Konf->SetAktFirma(1, QStringLiteral("FIRMA1"), QStringLiteral("Hurtownia Bałtyk"), false);
        // An empty Wzorzec leaves the configuration without a pattern, so tests that do not care
        // about the connection string are not stopped by it.
        if (!Wzorzec.isEmpty())
            Konf->SetWymusCiagPolaczenia(Wzorzec);
    }
    void PoUtworzeniuIkon() override { Kroki << QStringLiteral("PoUtworzeniuIkon"); }
    void InicjalizacjaProgramu() override { Kroki << QStringLiteral("InicjalizacjaProgramu"); }
    void InicjalizacjaBazy() override { Kroki << QStringLiteral("InicjalizacjaBazy"); }
    QString WersjaPliku() const override { return Wersja; }
    // One optional field carries two settings: no value means the ordinary mode, and a value means
    // panel mode of that kind. In the ordinary mode FRodzajPanelu still gets a definite value,
    // rpPanelPP.
    void UstawOpcjePanelowa() override
    {
        FOpcjaPanelowa = Panel.has_value();
        FRodzajPanelu = Panel.value_or(rpPanelPP);
    }

    std::optional<TRodzajPanelu> Panel;
    // A fixed size keeps the results the same on any machine. The extra logo's limit follows from
    // it: 1920 / 3 = 640 and 1080 / 3 = 360.
    QSize RozmiarEkranu() const override { return {1920, 1080}; }

    QString Wzorzec;
    // When not empty, PolaczZBaza throws an Exception with this text. Like Panel, Wzorzec and
    // Wersja, it must be set before the call that reads it.
    QString BladPolaczenia;
    QString Wersja = QStringLiteral("26.1.0.7");

private:
    systest::TSystemAndCompany& FDb;
    QString FFolder;
    const vhtest::TempFirebirdDatabase* FSystemNaSerwerze;
};

// The program's settings file made for the test and put back as it was afterwards.
class TPlikSet {
public:
    TPlikSet()
    {
        // The content is kept in memory and the file is removed, so a test begins without settings
        // left by an earlier run.
        QFile plik(biblStr::SetFileName());
        FBylo = plik.open(QIODevice::ReadOnly);
        if (FBylo)
            FTresc = plik.readAll();
        QFile::remove(biblStr::SetFileName());
    }
    ~TPlikSet()
    {
        // Whatever the test wrote is removed first. The file is written again only if there was
        // one at the start, so an absent file stays absent.
        QFile::remove(biblStr::SetFileName());
        if (!FBylo)
            return;
        QFile plik(biblStr::SetFileName());
        if (plik.open(QIODevice::WriteOnly))
            plik.write(FTresc);
    }
    TPlikSet(const TPlikSet&) = delete;
    TPlikSet& operator=(const TPlikSet&) = delete;

private:
    // Tells a missing file from an empty one, since FTresc is empty in both cases.
    bool FBylo = false;
    QByteArray FTresc;
};

// Gives each test its own databases, folder and recorders. The constructor saves the globals and
// then replaces them, and the destructor puts them back. A test may replace the hooks again,
// because the destructor clears them whoever set them.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        // Created only when missing. The fixture does not free it, so it stays for the rest of the
        // process.
        if (!zg_InterfaceProp)
            zg_InterfaceProp = TInterfaceProperties::CreateDefault();
        FSavedFolder = zg_UstawieniaKatalog;
        FSavedUser = zg_UstawieniaUserId;
        zg_UstawieniaUserId = 5;
        // The program's own formats, with nothing for the regional check to correct.
        FormatSettings().ThousandSeparator = u' ';
        FSavedShared = biblStr::GlobalSharedFolder;
        FSavedName = biblStr::NazwaProgramu;
        FSavedVersion = biblStr::WersjaProgramu;
        // The lambda captures this fixture, and the start-up window writes to Kroki through it.
        // The hook therefore has to be cleared in the destructor, before the fixture's members go.
        MainHooks.UtworzOknoStartu = [this](QWidget*) { return std::make_unique<TOknoStartuZapis>(Kroki); };
        // Stands in for the login window. The flags are noted as digits: "0 1" is an ordinary
        // login at program start and "0 0" one made later. OdpowiedzLogowania is read at the
        // moment of the call, so a test can change it after the fixture is built.
        HakiSesji.OknoLogowania = [this](TDMsystem&, bool AOnlyAdmin, bool AToJestStart) {
            Logowania << QStringLiteral("%1 %2").arg(AOnlyAdmin).arg(AToJestStart);
            return OdpowiedzLogowania;
        };
    }
    ~MainWindowTest() override
    {
        // Settings kept for writing belong to this test's folder, which goes with it.
        TpropSaver::ClearCache();
        // The hooks may capture this fixture or locals of the finished test, so none may stay
        // callable after this point.
        HakiSesji.OknoLogowania = nullptr;
        MainHooks = TMainHooks();
        zg_UstawieniaKatalog = FSavedFolder;
        zg_UstawieniaUserId = FSavedUser;
        biblStr::GlobalSharedFolder = FSavedShared;
        biblStr::NazwaProgramu = FSavedName;
        biblStr::WersjaProgramu = FSavedVersion;
        ObslugaWyjatkuAplikacji = nullptr;
    }

    // Returns a window that is neither started nor shown, so the test can still fill in its fields
    // before Uruchom. The window refers to Db and must be destroyed before the fixture is, which a
    // local variable of the test body ensures.
    std::unique_ptr<TOknoGlowneTestowe> Okno(const vhtest::TempFirebirdDatabase* ASystemNaSerwerze = nullptr)
    {
        auto okno = std::make_unique<TOknoGlowneTestowe>(Db, Dir.Path(), ASystemNaSerwerze);
        okno->resize(1000, 700);
        return okno;
    }

    // Declared before PlikSet on purpose. Members are built in order and destroyed in reverse, so
    // the lock is held while PlikSet removes the settings file and is released only after the file
    // has been put back.
    TPlikiObokProgramu PlikiObokProgramu;
    TPlikSet PlikSet;
    TFormatSettingsGuard Formaty;
    systest::TSystemAndCompany Db;
    vhtest::TempDir Dir;
    QStringList Kroki;
    QStringList Logowania;
    bool OdpowiedzLogowania = true;

private:
    QString FSavedFolder;
    int32_t FSavedUser = 0;
    QString FSavedShared;
    QString FSavedName;
    QString FSavedVersion;
};

// A series of plain list windows noting when the control is freed.
class TSeriaMiast : public TMdiSeriesFormControl {
public:
    // The list of events is held by reference and is written to from the destructor, so it must
    // outlive the window that owns the series.
    TSeriaMiast(QAction* AMenuItem, QAction* AAction, QStringList& AKolejnosc)
        : TMdiSeriesFormControl(AMenuItem, AAction, 0), FKolejnosc(AKolejnosc)
    {
    }
    ~TSeriaMiast() override { FKolejnosc << QStringLiteral("seria"); }
    // Entries are not removed when a window closes; the QPointer just becomes null. Titles are
    // numbered from the size of this list, so the first window is "Miasta 1" and a number is not
    // used twice.
    QList<QPointer<TfRE_formaBazyProsta>> Okna;

protected:
    TfRE_formaBazyProsta* UtworzOkno() override
    {
        auto* okno = new TfRE_formaBazyProsta;
        okno->setWindowTitle(QStringLiteral("Miasta %1").arg(Okna.size() + 1));
        Okna << okno;
        return okno;
    }

private:
    QStringList& FKolejnosc;
};

// The main window's MDI area is where list windows open.
class TObszarOkna {
public:
    // Keeps a reference to the window and reads MdiArea at each call. Declare this object after
    // the window, so that the hook is cleared before the window is destroyed.
    explicit TObszarOkna(TfRE_MNU& AOkno) { OknaHooks.ObszarMDI = [&AOkno] { return AOkno.MdiArea; }; }
    ~TObszarOkna() { OknaHooks.ObszarMDI = nullptr; }
    TObszarOkna(const TObszarOkna&) = delete;
    TObszarOkna& operator=(const TObszarOkna&) = delete;
};

// A shared dictionary of the company's database, as windows make them during a run.
QPointer<TvhQuery> SlownikFirmy()
{
    // The database and transaction globals are read when the maker runs, so call this after the
    // window's start. RDB$DATABASE is a Firebird system table with one row, so the query works
    // without any of the company's tables. The QPointer becomes null once the query is destroyed,
    // which is what the callers check.
    return slowniki::GetRokMies(0, [] {
        auto* query = new TvhQuery(nullptr);
        query->SetDatabase(GlobalFirmaDatabase);
        query->SetTransaction(GlobalFirmaTransaction);
        query->SetSQL({QStringLiteral("SELECT 1 FROM RDB$DATABASE")});
        return query;
    });
}

// The window items at the end of "&Okno", after the window commands, "-" and "Wyjście"; "*" marks the checked.
QStringList PozycjeOkien(const QMenu* AMenu)
{
    QStringList pozycje;
    bool poWyjsciu = false;
    // The flag is raised after the test for it, so "Wyjście" itself is left out. A menu ending in
    // "Wyjście", a separator, "Kontrahenci" and a checked "Towary" gives "-", "Kontrahenci",
    // "Towary*". If nothing follows "Wyjście", or it is missing, the list is empty.
    for (const QAction* pozycja : AMenu->actions()) {
        if (poWyjsciu)
            pozycje << (pozycja->isSeparator() ? QStringLiteral("-")
                                                : pozycja->text() + (pozycja->isChecked() ? QStringLiteral("*") : QString()));
        poWyjsciu = poWyjsciu || pozycja->text() == QStringLiteral("Wyjście");
    }
    return pozycje;
}

} // namespace

TEST_F(MainWindowTest, StartUpRunsItsStepsInOrderBehindTheStartUpWindow)
{
    // Set before the window is made, because the start-up window is told both names as its first
    // two entries.
    biblStr::NazwaProgramu = QStringLiteral("resHANDEL");
    biblStr::WersjaProgramu = QStringLiteral("26.1");
    auto okno = Okno();
    okno->Uruchom();
    EXPECT_TRUE(okno->StartOk);
    // The login is not in this list, since it goes through a hook and is recorded in Logowania.
    // Its place in the sequence shows in the start-up texts below, between the configuration and
    // the program's initialisation.
    EXPECT_EQ(okno->Kroki, (QStringList{"PrzygotujProgram", "UstawKatalogi", "PolaczZBaza", "TworzKonfiguracje",
                                        "PoUtworzeniuIkon", "InicjalizacjaProgramu", "InicjalizacjaBazy"}));
    // After "pokaz" each text comes before its percentage: "Łączenie z serwerem" is shown first
    // and "30%" follows. The opening "0%" is different, as it is set before the first text and
    // before the window appears.
    EXPECT_EQ(Kroki, (QStringList{"nazwa resHANDEL", "wersja 26.1", "0%", "Inicjalizacja interfejsu", "pokaz",
                                  "Przygotowanie katalogów", "20%", "Łączenie z serwerem", "30%",
                                  "Tworzenie konfiguracji", "40%", "Logowanie", "50%", "Inicjalizacja programu",
                                  "60%", "Inicjalizacja bazy danych", "70%", "Uruchamianie", "100%", "ukryj"}));
    EXPECT_EQ(Logowania, QStringList{"0 1"});
    EXPECT_EQ(Konfig->AktStanowisko(), Global::GetComputerNameStr());
    EXPECT_EQ(okno->P_firma->text(), QStringLiteral(" FIRMA1 - Hurtownia Bałtyk"));
    EXPECT_EQ(okno->P_user->text(), u' ' + Konfig->AktUserOpisDoOkna());
    ASSERT_NE(okno->PropSaver(), nullptr);
    EXPECT_EQ(okno->PropSaver()->WindowID(), 1);
}

// The window starts maximised; where nothing maximises it (no window manager), or when it is restored, it still
// covers the screen's free area, with room for a list instead of its small design size.
TEST_F(MainWindowTest, TheWindowStartsAsLargeAsTheScreenAllows)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    EXPECT_TRUE(okno->windowState().testFlag(Qt::WindowMaximized));
    const QRect wolne = okno->screen()->availableGeometry();
    // Leaving the maximised state reveals the normal geometry underneath. The events are processed
    // first, so that the resize has taken effect before the comparison.
    okno->setWindowState(Qt::WindowNoState);
    QApplication::processEvents();
    EXPECT_EQ(okno->geometry(), wolne);
}

// Logged in, the program speaks Polish, and so does Qt's own file dialog on a machine whose locale is "C": a
// file's date as Polish writes it.
TEST_F(MainWindowTest, AfterTheLoginQtsFileDialogWritesTheFilesDatesInPolish)
{
    // A default-constructed QLocale copies the current default, which the login changes for the
    // whole process. The guard is declared before the window, so it restores the locale after the
    // window is gone, and also when an ASSERT leaves the test early.
    const QLocale poprzedni;
    const TFinally przywroc([&poprzedni] { QLocale::setDefault(poprzedni); });
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    const QString sciezka = Dir.Write(QStringLiteral("wydruk.txt"), "Wydruk");
    {
        // setFileTime needs an open file. The inner block closes the file before the dialog reads
        // the folder, so the date it finds is the final one.
        QFile plik(sciezka);
        ASSERT_TRUE(plik.open(QIODevice::ReadWrite));
        const QDateTime zmiana(QDate(2024, 3, 15), QTime(10, 20));
        ASSERT_TRUE(plik.setFileTime(zmiana, QFileDevice::FileModificationTime));
    }
    QFileDialog dialog(okno.get(), QString(), Dir.Path());
    // A native dialog has no Qt child widgets, and the lookups of the tree view and the file model
    // below would return null.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* widok = dialog.findChild<QTreeView*>();
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(widok != nullptr && model != nullptr);
    // QFileSystemModel reads folders in the background, so the file's index becomes valid only
    // after some time in the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->index(sciezka).isValid(); }, vhtest::EventWaitMs));
    // Column 3 of QFileSystemModel is the modification date, after the name, size and type.
    const QModelIndex data = model->index(sciezka).siblingAtColumn(3);
    // initStyleOption is protected. The using-declaration makes it accessible through TDostep,
    // while the member pointer taken from it still belongs to QStyledItemDelegate, so it can be
    // called on the view's own delegate without a cast to TDostep.
    struct TDostep : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* delegat = qobject_cast<QStyledItemDelegate*>(widok->itemDelegateForIndex(data));
    ASSERT_NE(delegat, nullptr);
    QStyleOptionViewItem komorka;
    (delegat->*(&TDostep::initStyleOption))(&komorka, data);
    EXPECT_EQ(komorka.text.toStdString(), "15.03.2024 10:20");
}

// Two failed starts are compared. A refused login closes the start-up window and leaves no
// message, while an exception from a step is shown behind a fixed introduction. In both cases
// Uruchom returns normally and StartOk tells the outcome.
TEST_F(MainWindowTest, ARefusedLoginEndsSilentlyAndAnyOtherErrorIsShown)
{
    wintest::TMessages komunikaty;
    OdpowiedzLogowania = false;
    auto odmowa = Okno();
    odmowa->Uruchom();
    EXPECT_FALSE(odmowa->StartOk);
    EXPECT_EQ(Kroki.last(), QStringLiteral("ukryj"));
    // PolaczZBaza had already connected the database when the login was refused, so the failed
    // start has to disconnect it. DMsystem itself is still there, because the window that made it
    // is alive.
    EXPECT_FALSE(DMsystem->SystemDatabaseConnected());
    EXPECT_TRUE(komunikaty.Texts.isEmpty());

    auto blad = Okno();
    blad->BladPolaczenia = QStringLiteral("Serwer nie odpowiada");
    blad->Uruchom();
    EXPECT_FALSE(blad->StartOk);
    EXPECT_EQ(komunikaty.Texts,
              QStringList{"Wystąpił błąd podczas uruchamiania programu : Serwer nie odpowiada"});
}

// The notice is answered once: either answer keeps it from coming back at the next start.
TEST_F(MainWindowTest, RegionalFormatsAreCorrectedForTheProgramAndTheAnswersKept)
{
    PlikiObokProgramu.Wylacznie();
    // One case: the formats found in the system, the settings already stored, the answers to give,
    // and then the formats and settings expected afterwards.
    struct TPrzypadek {
        const char* Opis;
        QString Data;
        QChar Tysiace;
        QChar Dziesietny;
        QStringList Klucze; // KEY=VALUE already in the settings file
        QList<TKomButtonType> Odpowiedzi;
        QString DataPo;
        QChar TysiacePo;
        QChar DziesietnyPo;
        QStringList KluczePo;
    };
    // The order here decides the order of the collected list, so KluczePo must name its keys in
    // the same order.
    const QString klucze[] = {"PYTAJ_DATA", "PYTAJ_SEPARATOR", "PYTAJ_PRZECINEK", "PYTAJ_TOSAMO",
                              "NIE_KORYGUJ_REGIONALNYCH"};
    // Silencing a question does not stop the correction. In the third case nothing is asked, yet
    // "dd.mm.yy" becomes "yyyy-mm-dd", the no-break space becomes a plain space and the decimal
    // 'x' a comma. In the second case the comma stays as the decimal separator and only the
    // thousand separator changes, to an apostrophe. A question answered "Tak" is stored as T and
    // one answered "Nie" as N.
    const TPrzypadek przypadki[] = {
        {"two-digit year, asked, the notice declined", "dd.mm.yy", u' ', u',', {},
         {TKomButtonType::kTak, TKomButtonType::kNie}, "yyyy-mm-dd", u' ', u',',
         {"PYTAJ_DATA=T", "NIE_KORYGUJ_REGIONALNYCH=T"}},
        {"comma for both, the question silenced, the notice accepted", "yyyy-mm-dd", u',', u',', {},
         {TKomButtonType::kNie, TKomButtonType::kTak}, "yyyy-mm-dd", u'\'', u',',
         {"PYTAJ_TOSAMO=N", "NIE_KORYGUJ_REGIONALNYCH=T"}},
        {"silenced questions and notice", "dd.mm.yy", QChar(0x00A0), u'x',
         {"PYTAJ_DATA=N", "PYTAJ_PRZECINEK=N", "NIE_KORYGUJ_REGIONALNYCH=T"}, {}, "yyyy-mm-dd", u' ', u',',
         {"PYTAJ_DATA=N", "PYTAJ_PRZECINEK=N", "NIE_KORYGUJ_REGIONALNYCH=T"}},
        {"an unknown thousand separator", "yyyy-mm-dd", u'_', u'.', {},
         {TKomButtonType::kTak, TKomButtonType::kTak}, "yyyy-mm-dd", u'\'', u'.',
         {"PYTAJ_SEPARATOR=T", "NIE_KORYGUJ_REGIONALNYCH=T"}},
        {"nothing to correct", "yyyy-mm-dd", u' ', u',', {}, {}, "yyyy-mm-dd", u' ', u',', {}},
    };
    for (const TPrzypadek& p : przypadki) {
        // The answers are kept in this file, so without removing it one case would silence the
        // questions of the next.
        QFile::remove(biblStr::SetFileName());
        // Each entry is split at the equals sign: "PYTAJ_DATA=N" gives the key PYTAJ_DATA and the
        // value N.
        for (const QString& klucz : p.Klucze)
            biblStr::WriteSetString(klucz.section(u'=', 0, 0), klucz.section(u'=', 1));
        TFormatSettings& f = FormatSettings();
        f.ShortDateFormat = p.Data;
        f.ThousandSeparator = p.Tysiace;
        f.DecimalSeparator = p.Dziesietny;
        wintest::TMessages komunikaty(p.Odpowiedzi);
        auto okno = Okno();
        EXPECT_TRUE(okno->SprawdzUstawieniaRegionalne()) << p.Opis;
        EXPECT_EQ(f.ShortDateFormat, p.DataPo) << p.Opis;
        EXPECT_EQ(f.ThousandSeparator, p.TysiacePo) << p.Opis;
        EXPECT_EQ(f.DecimalSeparator, p.DziesietnyPo) << p.Opis;
        // No answers left means that each expected question was really asked. An additional
        // question would have found no answer prepared for it.
        EXPECT_TRUE(PresetAnswers.isEmpty()) << p.Opis;
        EXPECT_TRUE(komunikaty.Texts.isEmpty()) << p.Opis;
        QStringList po;
        // A key that is missing and a key with an empty value read the same here, and both are
        // left out.
        for (const QString& klucz : klucze)
            if (!biblStr::ReadSetString(klucz).isEmpty())
                po << klucz + u'=' + biblStr::ReadSetString(klucz);
        EXPECT_EQ(po, p.KluczePo) << p.Opis;
    }
}

// The file's content is the same in both rounds and only its modification time differs, so the
// time alone decides. The limit lies between noon on 4 January 2001, which is refused, and noon on
// 5 January, which is accepted. With no such file the check passes.
TEST_F(MainWindowTest, AnOldClientLibraryBesideTheProgramStopsIt)
{
    PlikiObokProgramu.Wylacznie();
    const QString biblioteka = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libgds32.so"));
    auto okno = Okno();
    wintest::TMessages komunikaty;
    EXPECT_TRUE(okno->SprawdzGds32());
    for (const auto& [dzien, wynik] : {std::pair{4, false}, std::pair{5, true}}) {
        QFile plik(biblioteka);
        ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
        plik.write("ELF");
        // The buffered bytes must reach the file before its time is set, because a later write
        // would replace that time with the current one.
        plik.flush();
        ASSERT_TRUE(plik.setFileTime(QDateTime(QDate(2001, 1, dzien), QTime(12, 0)), QFileDevice::FileModificationTime));
        plik.close();
        EXPECT_EQ(okno->SprawdzGds32(), wynik) << dzien;
    }
    QFile::remove(biblioteka);
    // Of the three checks only the one that refused the library may show a message.
    EXPECT_EQ(komunikaty.Texts.size(), 1);
    EXPECT_TRUE(komunikaty.Texts.value(0).startsWith(QStringLiteral("Nie można uruchomić programu, gdyż biblioteka")));
    EXPECT_TRUE(okno->SprawdzWersjeWindows());
}

// An empty pattern lets the start go on. For an embedded database the connection string is its
// file path, so the folder matches even in lower case, which shows that case is ignored. "serwer:"
// does not match, and the message quotes it in capitals.
TEST_F(MainWindowTest, TheConnectionStringMustBeginWithThePattern)
{
    const QString folder = QFileInfo(Db.SystemFile.FilePath()).absolutePath();
    for (const auto& [wzorzec, wynik] : {std::pair{QString(), true}, std::pair{folder.toLower(), true},
                                         std::pair{QStringLiteral("serwer:"), false}}) {
        wintest::TMessages komunikaty;
        auto okno = Okno();
        okno->Wzorzec = wzorzec;
        okno->Uruchom();
        EXPECT_EQ(okno->StartOk, wynik) << wzorzec.toStdString();
        // A message appears exactly when the start fails, so both checks share the same expected
        // value.
        EXPECT_EQ(komunikaty.Texts.isEmpty(), wynik) << wzorzec.toStdString();
        if (!wynik) {
            EXPECT_TRUE(komunikaty.Texts.value(0).contains(QStringLiteral("Ciąg wzorcowy: SERWER:")));
        }
    }
}

TEST_F(MainWindowTest, TheUserChangeRunsAfterItsTimerAndLogsInAgain)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    // The action does not log in at once but starts a timer of 100 ms. The test then calls the
    // timer's slot itself instead of waiting, and the slot has to stop the timer or the change
    // would run again.
    okno->Akcja("AS_ZmianaUzyt")->trigger();
    EXPECT_TRUE(okno->T_Relogin->isActive());
    EXPECT_EQ(okno->T_Relogin->interval(), 100);
    okno->ZmianaUzytkownika();
    EXPECT_FALSE(okno->T_Relogin->isActive());
    EXPECT_FALSE(okno->FZmianaUzytkownika);
    EXPECT_TRUE(okno->FLoginAfterAppStart);
    // The second entry has 0 as its last flag: the login after a user change is not reported as a
    // program start.
    EXPECT_EQ(Logowania, (QStringList{"0 1", "0 0"}));
    // The settings were saved before the new login.
    EXPECT_TRUE(QFileInfo::exists(okno->PropSaver()->PlainFilePath()) || TpropSaver::GetUseCache());
    okno->Akcja("AS_ZmianaFirmy")->trigger();
    EXPECT_TRUE(okno->T_FirmaChange->isActive());
    okno->ZmianaFirmy();
    EXPECT_FALSE(okno->T_FirmaChange->isActive());
}

// The user change, the company change and the look: a failure of their work is shown where the timer's or the
// action's slot ends, never thrown through Qt, and the window takes the next change.
TEST_F(MainWindowTest, AFailedUserCompanyOrLookChangeIsShownAndTheWindowGoesOn)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    const auto blad = [] { throw Exception(QStringLiteral("Serwer bazy danych nie odpowiada")); };
    // The return after the throwing call is never reached. It is there for the hook's bool result.
    HakiSesji.OknoLogowania = [blad](TDMsystem&, bool, bool) -> bool { blad(); return true; };
    MainHooks.ZmienFirme = [blad](QWidget*) -> bool { blad(); return true; };
    MainHooks.PokazKonfiguracjeWygladu = [blad]() -> bool { blad(); return true; };
    for (const char* akcja : {"AS_ZmianaUzyt", "AS_ZmianaFirmy", "AS_WygladProgramu"}) {
        SCOPED_TRACE(akcja);
        wintest::TMessages komunikaty;
        okno->Akcja(akcja)->trigger();
        // The user and company changes run from their timers, so the event loop has to turn before
        // the error appears. The change of look has no such timer to wait for. Ten seconds is only
        // the upper limit.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !komunikaty.Texts.isEmpty(); }, 10000));
        EXPECT_EQ(komunikaty.Texts, QStringList{"Serwer bazy danych nie odpowiada"});
        EXPECT_FALSE(okno->T_Relogin->isActive());
        EXPECT_FALSE(okno->T_FirmaChange->isActive());
    }
    // The flag must be cleared on the error path too, since the window has to accept the next user
    // change.
    EXPECT_FALSE(okno->FZmianaUzytkownika);
    okno->DisplayCloseQuery = false;
}

// Checks the two phases of archiving. The hook runs while the system database is still connected
// and reads what it needs; the function it returns runs after the database has been disconnected
// or its module freed. Both phases write 1 when that holds, which gives "odczyt 1" and then
// "archiwizacja 1".
TEST_F(MainWindowTest, ClosingALocalSystemArchivesAfterYesOnly)
{
    QStringList archiwum;
    MainHooks.PrzygotujArchiwizacje = [&archiwum] {
        archiwum << QStringLiteral("odczyt %1").arg(DMsystem->SystemDatabaseConnected());
        return std::function<void()>([&archiwum] {
            archiwum << QStringLiteral("archiwizacja %1").arg(DMsystem == nullptr || !DMsystem->SystemDatabaseConnected());
        });
    };
    {
        // "Nie" keeps the window open and leaves FCopyEnabled at 0. With the question switched off
        // the window then closes, but without a "Tak" nothing is archived.
        wintest::TMessages komunikaty({TKomButtonType::kNie});
        auto okno = Okno();
        okno->Uruchom();
        okno->show();
        EXPECT_FALSE(okno->close());
        EXPECT_EQ(okno->FCopyEnabled, 0);
        okno->DisplayCloseQuery = false;
        EXPECT_TRUE(okno->close());
    }
    EXPECT_TRUE(archiwum.isEmpty());
    {
        wintest::TMessages komunikaty({TKomButtonType::kTak});
        auto okno = Okno();
        okno->Uruchom();
        okno->show();
        EXPECT_TRUE(okno->close());
        EXPECT_EQ(okno->FCopyEnabled, 1);
        EXPECT_TRUE(PresetAnswers.isEmpty());
    }
    // Compared after the inner block, because the archiving may run as late as the window's
    // destruction.
    EXPECT_EQ(archiwum, (QStringList{"odczyt 1", "archiwizacja 1"}));
}

// "Wyjście" and the window system's close (the close button, Alt+F4) ask the question, and "Tak" archives.
TEST_F(MainWindowTest, EachWayOutOfTheMainWindowArchivesAfterYes)
{
    int archiwizacje = 0;
    MainHooks.PrzygotujArchiwizacje = [&archiwizacje] {
        return std::function<void()>([&archiwizacje] { ++archiwizacje; });
    };
    // The second way closes the QWindow, as the window system does, instead of calling close() on
    // the widget. It needs a native window, which is why the loop waits for the exposure first.
    const std::pair<const char*, std::function<void(TOknoGlowneTestowe&)>> drogi[] = {
        {"Wyjście", [](TOknoGlowneTestowe& o) { o.Akcja("AO_Exit")->trigger(); }},
        {"system okien", [](TOknoGlowneTestowe& o) { o.windowHandle()->close(); }},
    };
    for (const auto& [droga, zamknij] : drogi) {
        SCOPED_TRACE(droga);
        // The counter runs on through both ways, so each round compares it with its own starting
        // value, after the window has been destroyed.
        const int przed = archiwizacje;
        {
            wintest::TMessages komunikaty({TKomButtonType::kTak});
            auto okno = Okno();
            okno->Uruchom();
            okno->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
            zamknij(*okno);
            EXPECT_FALSE(okno->isVisible());
            // The question took its answer.
            EXPECT_TRUE(PresetAnswers.isEmpty());
        }
        EXPECT_EQ(archiwizacje, przed + 1);
    }
}

// The error comes once from the hook that prepares the archiving and once from the function that
// does it. Neither may stop the closing: the window still closes, DMsystem becomes null and the
// shared dictionary is freed.
TEST_F(MainWindowTest, AnErrorWhileClosingIsShownAndTheDatabasesAndSharedObjectsStillGo)
{
    for (const bool wPrzygotowaniu : {true, false}) {
        SCOPED_TRACE(wPrzygotowaniu);
        // The return type is written out because the inner lambda has to be converted to
        // std::function.
        MainHooks.PrzygotujArchiwizacje = [wPrzygotowaniu]() -> std::function<void()> {
            if (wPrzygotowaniu)
                throw Exception(QStringLiteral("Brak ustawień archiwizacji"));
            return [] { throw Exception(QStringLiteral("Brak miejsca na kopię")); };
        };
        wintest::TMessages komunikaty({TKomButtonType::kTak});
        auto okno = Okno();
        okno->Uruchom();
        const QPointer<TvhQuery> slownik = SlownikFirmy();
        okno->show();
        EXPECT_TRUE(okno->close());
        okno.reset();
        EXPECT_TRUE(slownik.isNull());
        EXPECT_EQ(DMsystem, nullptr);
        // Only the last message is compared. With no messages at all, value(-1) gives an empty
        // string, so the check fails instead of reading outside the list.
        EXPECT_EQ(komunikaty.Texts.value(komunikaty.Texts.size() - 1),
                  wPrzygotowaniu ? QStringLiteral("Brak ustawień archiwizacji") : QStringLiteral("Brak miejsca na kopię"));
    }
}

// Even with "Tak" ready as the answer, a system database reached through the server is not
// archived: FCopyEnabled stays 0 and the archiving function does not run.
TEST_F(MainWindowTest, ClosingANetworkSystemNeverArchives)
{
    VH_FIREBIRD_SERVER_DATABASE(serwer, systest::SystemDdl());
    bool archiwizowano = false;
    MainHooks.PrzygotujArchiwizacje = [&archiwizowano] {
        return std::function<void()>([&archiwizowano] { archiwizowano = true; });
    };
    {
        wintest::TMessages komunikaty({TKomButtonType::kTak});
        auto okno = Okno(serwer.get());
        // The pattern is the server's address with the colon that precedes the database in a
        // connection string, so this start also passes the pattern check.
        okno->Wzorzec = QStringLiteral("127.0.0.1/3050:");
        okno->Uruchom();
        ASSERT_TRUE(okno->StartOk);
        ASSERT_TRUE(DMsystem->BazaNaSieci());
        okno->show();
        EXPECT_TRUE(okno->close());
        EXPECT_EQ(okno->FCopyEnabled, 0);
    }
    EXPECT_FALSE(archiwizowano);
}

// The whole text of a status panel fits inside its frame.
void PokazujeCalyTekst(const QLabel* APanel)
{
    // contentsRect leaves out the frame, so this compares the room really available with the width
    // of the text in the panel's own font.
    EXPECT_GE(APanel->contentsRect().width(), APanel->fontMetrics().horizontalAdvance(APanel->text()))
        << APanel->objectName().toStdString() << ": " << APanel->text().toStdString();
}

TEST_F(MainWindowTest, ALongVersionWidensItsPanel)
{
    // The widths are lower limits, since the real ones depend on the font. The 14-character
    // version needs at least 85 + 19 = 104, while the 8 and 13-character ones need only the basic
    // 85. The check that the text fits holds for all three.
    for (const auto& [wersja, szerokosc] : {std::pair{QStringLiteral("26.1.0.7"), 85},
                                            std::pair{QStringLiteral("2026.11.300.14"), 85 + 19},
                                            std::pair{QStringLiteral("3.111.336.184"), 85}}) {
        auto okno = Okno();
        okno->Wersja = wersja;
        okno->PokazWersje();
        EXPECT_EQ(okno->P_InfoWersja->text(), QStringLiteral(" wer. ") + wersja);
        EXPECT_GE(okno->P_InfoWersja->width(), szerokosc) << wersja.toStdString();
        PokazujeCalyTekst(okno->P_InfoWersja);
    }
}

TEST_F(MainWindowTest, TheCompanyAndUserPanelsWidenToALongText)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    // The fixture's short company name leaves the panel at its basic width, which makes the growth
    // below a result of the longer text.
    EXPECT_EQ(okno->P_firma->width(), 185);
    Konfig->SetAktFirma(1, QStringLiteral("FIRMA01"), QStringLiteral("Firma demonstracyjna Hurtownia Bałtyk"), false);
    // The panel is refreshed by an explicit call, because the test changes the company directly in
    // the configuration.
    okno->PokazFirme();
    PokazujeCalyTekst(okno->P_firma);
    EXPECT_GT(okno->P_firma->width(), 185);
    okno->PokazUzytkownika();
    PokazujeCalyTekst(okno->P_user);
    okno->DisplayCloseQuery = false;
}

// A file with the right name that is not a picture leaves the window without a logo label. A real
// picture is then saved over it and gives a label scaled to the limit.
TEST_F(MainWindowTest, TheExtraLogoIsAThirdOfTheScreenAtMost)
{
    auto bezLogo = Okno();
    // Set by hand, because this test does not call Uruchom and the step that sets the folders does
    // not run.
    biblStr::GlobalSharedFolder = Dir.Path();
    Dir.Write(QStringLiteral("dodatkowe_logo.png"), QByteArray("GIF89a not a picture"));
    bezLogo->PokazDodatkoweLogo();
    EXPECT_EQ(bezLogo->findChild<QLabel*>(QStringLiteral("I_Custom_Logo")), nullptr);

    QImage obraz(1600, 900, QImage::Format_RGB32);
    obraz.fill(Qt::darkCyan);
    ASSERT_TRUE(obraz.save(QDir(Dir.Path()).filePath(QStringLiteral("dodatkowe_logo.png")), "PNG"));
    auto okno = Okno();
    okno->PokazDodatkoweLogo();
    auto* logo = okno->findChild<QLabel*>(QStringLiteral("I_Custom_Logo"));
    ASSERT_NE(logo, nullptr);
    // The picture of 1600 x 900 is scaled by 0.4 in both directions, to 640 x 360, so it keeps its
    // proportions.
    EXPECT_EQ(logo->size(), QSize(640, 360));
    // The logo keeps its distance from the right and bottom edges. In a window of 1000 x 700 it
    // stands at x = 1000 - 640 - 45 = 315 and y = 700 - 360 - 35 - 21 - 95 = 189, and after the
    // resize below it has to move along with the edges.
    EXPECT_EQ(logo->x(), okno->width() - 640 - 45);
    EXPECT_EQ(logo->y(), okno->height() - 360 - 35 - 21 - 95);
    okno->show();
    okno->resize(1200, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(logo->x(), okno->width() - 640 - 45);
    EXPECT_EQ(logo->y(), okno->height() - 360 - 35 - 21 - 95);
}

TEST_F(MainWindowTest, TheWindowListShowsTheChildrenLastFirst)
{
    auto okno = Okno();
    okno->Uruchom();
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    // With no children open the shortcut must neither show the list nor leave entries in it.
    QTest::keyClick(okno.get(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(okno->PM_ListaOkien->isVisible());
    EXPECT_TRUE(okno->PM_ListaOkien->actions().isEmpty());

    for (const char* tytul : {"Kontrahenci", "Towary"}) {
        auto* child = new TfRE_formaPozycjaRozmiary(nullptr, 4560, 12, Dir.Path());
        child->setWindowTitle(QLatin1String(tytul));
        okno->MdiArea->addSubWindow(child)->show();
    }
    okno->BudujListeOkien();
    QStringList pozycje;
    for (QAction* pozycja : okno->PM_ListaOkien->actions())
        pozycje << pozycja->text() + u'#' + pozycja->data().toString();
    EXPECT_EQ(pozycje, (QStringList{"Towary#1", "Kontrahenci#0"}));
    okno->WypelnijWolnyObszar();
    EXPECT_EQ(okno->MdiArea->activeSubWindow()->geometry(), okno->MdiArea->viewport()->rect());
    for (QMdiSubWindow* child : okno->MdiArea->subWindowList())
        EXPECT_TRUE(child->isEnabled());
    // The picture goes to the build folder for a person to look at. No check depends on it.
    okno->grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("main-window.png")));
    okno->DisplayCloseQuery = false;
    okno->close();
}

TEST_F(MainWindowTest, TheSavedSettingsSetTheBarsAndTheLookReachesEveryChild)
{
    auto okno = Okno();
    okno->show();
    // Called for its effect, so that the object exists before the settings are read. This test
    // does not run Uruchom, which otherwise sees to it.
    okno->PropSaver();
    okno->WczytajUstawienia();
    okno->PropSaver()->setProperty("VisiblePasekIkon", false);
    EXPECT_FALSE(okno->P_ikony->isVisible());
    EXPECT_FALSE(okno->Akcja("AO_IconPanel")->isChecked());
    okno->PropSaver()->setProperty("VisiblePasekZListaOkien", false);
    EXPECT_FALSE(okno->P_MgrOkienMDI->isVisible());
    QStringList wlasciwosci;
    const QMetaObject* meta = okno->PropSaver()->metaObject();
    // Starting at the base class's property count skips the inherited properties and leaves those
    // the derived class adds, in the order of their declaration.
    for (int i = TpropSaver::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        wlasciwosci << QLatin1String(meta->property(i).name());
    EXPECT_EQ(wlasciwosci.mid(0, 12),
              (QStringList{"KolorTabel", "KolorParzystyTabel", "KolorEditActiv", "KolorEditInActiv", "GridTitleFont",
                           "GridFont", "UstawienieIkon", "VisiblePasekIkon", "VisiblePasekZListaOkien",
                           "AutoSaveOnExit", "ChangeColorsOnceOnXp", "MultiLinesInPC"}));
    EXPECT_EQ(wlasciwosci.last(), QStringLiteral("AlertGlyphFlashing"));

    // The appearance window confirmed: every child hears of the new look.
    struct TDziecko : QWidget {
        // Counts the refresh events that reach this child. The event is still passed on to
        // QWidget, so the child otherwise behaves as usual.
        int Odswiezenia = 0;
        bool event(QEvent* e) override
        {
            if (e->type() == TfRE_formaPODSTAWA::WMRefreshGridLookType)
                ++Odswiezenia;
            return QWidget::event(e);
        }
    };
    QList<TDziecko*> dzieci;
    for (int i = 0; i < 2; ++i) {
        dzieci << new TDziecko;
        okno->MdiArea->addSubWindow(dzieci.last())->show();
    }
    // The hook holds a reference to the local window, so it is cleared again at the end of the
    // test, before the window goes.
    OknaHooks.ObszarMDI = [&okno] { return okno->MdiArea; };
    MainHooks.PokazKonfiguracjeWygladu = [] { return true; };
    okno->Akcja("AS_WygladProgramu")->trigger();
    // Delivers posted events at once. The exact count of 1 then shows that no child is missed and
    // none is told twice.
    QCoreApplication::sendPostedEvents();
    for (TDziecko* dziecko : dzieci)
        EXPECT_EQ(dziecko->Odswiezenia, 1);
    OknaHooks.ObszarMDI = nullptr;
}

TEST_F(MainWindowTest, ActionsCarryTheirCaptionsAndShortcuts)
{
    auto okno = Okno();
    const std::tuple<const char*, const char*, QKeySequence> akcje[] = {
        {"AO_WNext", "Następne", QKeySequence(QStringLiteral("Ctrl+F6"))},
        {"AO_WPrev", "Poprzednie", QKeySequence(QStringLiteral("Ctrl+Shift+F6"))},
        {"AO_ListaOkienSkr", "Lista okien", QKeySequence(QStringLiteral("Ctrl+Alt+W"))},
        {"AS_ZmianaUzyt", "Zmiana użytkownika", QKeySequence(QStringLiteral("Ctrl+Shift+U"))},
        {"AS_ZmianaFirmy", "Zmiana firmy", QKeySequence(QStringLiteral("Ctrl+Shift+F"))},
        {"AO_WypWolny", "Wypełnij wolny obszar", QKeySequence()},
        {"AP_About", "O programie ...", QKeySequence()},
    };
    for (const auto& [nazwa, tytul, skrot] : akcje) {
        QAction* akcja = okno->Akcja(nazwa);
        ASSERT_NE(akcja, nullptr) << nazwa;
        EXPECT_EQ(akcja->text(), QString::fromUtf8(tytul));
        EXPECT_EQ(akcja->shortcut(), skrot) << nazwa;
    }
    QStringList menu;
    for (QAction* pozycja : okno->M_main->actions())
        menu << pozycja->text();
    EXPECT_EQ(menu, (QStringList{"&Inne", "&System", "&Okno", "&Pomoc"}));
    // Separators count as actions too. No child window is open here, so the number covers only the
    // fixed part of the menu.
    EXPECT_EQ(okno->MIG_Okno->actions().size(), 14);
}

TEST_F(MainWindowTest, ClosingAsksUnlessTheQueryIsSwitchedOff)
{
    wintest::TMessages messages({TKomButtonType::kNie, TKomButtonType::kTak});
    auto window = Okno();
    bool canClose = true;
    // canClose is the method's result. "Nie" makes it false and "Tak" makes it true. With the
    // question switched off the method sets it to true itself, which is why the test resets it to
    // false first.
    window->FormCloseQuery(window.get(), canClose);
    EXPECT_FALSE(canClose);
    window->FormCloseQuery(window.get(), canClose);
    EXPECT_TRUE(canClose);
    window->DisplayCloseQuery = false;
    canClose = false;
    window->FormCloseQuery(window.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(PresetAnswers.isEmpty());
}

TEST_F(MainWindowTest, TheSharedFolderComesFromTheDatabaseLocationFile)
{
    const QString ini = Dir.Write(QStringLiteral("baza.set"), QByteArray("[MAIN]\nSHARED_DIR=/srv/qor/SHARED\n"));
    auto window = Okno();
    // The qualified name bypasses the test window's override, which would ignore the file and use
    // the temporary folder.
    window->TfRE_MNU::UstawKatalogi(ini);
    EXPECT_EQ(biblStr::GlobalSharedFolder, QStringLiteral("/srv/qor/SHARED"));
    // Without a profile folder of its own the shared one holds the profiles.
    EXPECT_EQ(zg_UstawieniaKatalog, QStringLiteral("/srv/qor/SHARED/PROFILE/windows_tests"));
}

// The handler receives both exceptions the same way and tells them apart by their type: EAbort is
// dropped without a message, and an ordinary Exception is shown with an introduction before its
// text.
TEST_F(MainWindowTest, ASilentAbortReachingTheEventLoopShowsNothing)
{
    wintest::TMessages komunikaty;
    auto okno = Okno();
    const EAbort przerwanie;
    okno->ObslugaWyjatku(&przerwanie);
    EXPECT_TRUE(komunikaty.Texts.isEmpty());
    const Exception blad(QStringLiteral("Brak towaru"));
    okno->ObslugaWyjatku(&blad);
    EXPECT_EQ(komunikaty.Texts, QStringList{"Błąd o treści : Brak towaru"});
}

TEST_F(MainWindowTest, AnInputMaskErrorOfAnEditIsReportedAsAWrongFormat)
{
    const struct {
        std::function<void()> Rzuc;
        const char* Tekst;
    } przypadki[] = {
        {[] { throw EDBEditError(); }, "Niepoprawny format wprowadzonych danych!"},
        {[] { throw Exception(QStringLiteral("Brak towaru")); }, "Błąd o treści : Brak towaru"},
    };
    auto okno = Okno();
    for (const auto& p : przypadki) {
        wintest::TMessages komunikaty;
        try {
            p.Rzuc();
        } catch (const std::exception& E) {
            // The error is caught as std::exception, so only its dynamic type still tells an input
            // mask error from an ordinary one. It is passed on by address, because a copy made as
            // std::exception would lose that type.
            okno->ObslugaWyjatku(&E);
        }
        EXPECT_EQ(komunikaty.Texts, QStringList{QString::fromUtf8(p.Tekst)});
    }
}

TEST_F(MainWindowTest, TheStartUpShowsTheProgramsLogoAboveTheStatusBar)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    QLabel* logo = okno->I_MainWndLogo;
    EXPECT_FALSE(logo->isHidden());
    // A second instance of the logo form gives the expected picture, so the test does not depend
    // on one particular image.
    const TfProgramMainWndLogo wzor;
    ASSERT_FALSE(wzor.Image1->pixmap().isNull());
    EXPECT_EQ(logo->pixmap().toImage(), wzor.Image1->pixmap().toImage());
    EXPECT_EQ(logo->size(), wzor.Image1->pixmap().size());
    okno->show();
    for (const QSize rozmiar : {QSize(900, 650), QSize(1100, 760)}) {
        okno->resize(rozmiar);
        QCoreApplication::processEvents();
        // The position is taken in the main window's coordinates. The logo stays 2 from the left
        // and ends 70 above the status bar, for both window sizes.
        EXPECT_EQ(logo->mapTo(okno.get(), QPoint()), QPoint(2, okno->P_StatusBar->y() - logo->height() - 70))
            << rozmiar.width();
    }
    // A window of the MDI area placed over the logo hides it: the logo is the area's background.
    const QRect miejsce(logo->mapTo(okno.get(), QPoint()), logo->size());
    const QImage odsloniete = okno->grab(miejsce).toImage();
    auto* lista = new QWidget;
    lista->setAutoFillBackground(true);
    QPalette paleta = lista->palette();
    paleta.setColor(QPalette::Window, QColor(0x20, 0x60, 0xA0));
    lista->setPalette(paleta);
    QMdiSubWindow* okienko = okno->MdiArea->addSubWindow(lista);
    // The logo's place is converted to the MDI viewport's coordinates, in which child windows are
    // positioned. The window is made 40 larger on every side, so that its plain inside, and not
    // its frame or caption, covers the middle of the logo.
    okienko->setGeometry(QRect(okno->MdiArea->viewport()->mapFrom(okno.get(), miejsce.topLeft()), miejsce.size())
                             .adjusted(-40, -40, 40, 40));
    okienko->show();
    QCoreApplication::processEvents();
    const QImage zasloniete = okno->grab(miejsce).toImage();
    EXPECT_NE(zasloniete, odsloniete);
    // The middle pixel must have exactly the list's own colour, which shows that no part of the
    // logo is painted over the child.
    EXPECT_EQ(zasloniete.pixelColor(zasloniete.width() / 2, zasloniete.height() / 2), QColor(0x20, 0x60, 0xA0));
    okno->DisplayCloseQuery = false;
}

TEST_F(MainWindowTest, TheGridCopyDialogKeepsTheHeaderChoiceOfTheConfiguration)
{
    // The dialog is one shared object, so it is set to false first. The true found after
    // WczytajUstawienia can then only have come from the configuration. ZapiszUstawienia carries
    // the value the other way.
    TfCopyGridToClip& kopiowanie = CopyGridToClipDialog();
    kopiowanie.SetcopyHeaders(false);
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    Konfig->SetKopiowacNaglowekGrida(true);
    okno->WczytajUstawienia();
    EXPECT_TRUE(kopiowanie.copyHeaders());
    kopiowanie.SetcopyHeaders(false);
    okno->ZapiszUstawienia();
    EXPECT_FALSE(Konfig->KopiowacNaglowekGrida());
    okno->DisplayCloseQuery = false;
}

TEST_F(MainWindowTest, TheWindows10LookLightensTheIconBarFontOnce)
{
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    okno->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
    TvhStyle::Instance()->SetWin10Look(true);
    // The look belongs to the shared style object and would stay on for later code, so it is
    // switched off again even when a check ends the test early.
    const TFinally przywroc([] { TvhStyle::Instance()->SetWin10Look(false); });
    okno->UstawCzcionkePaska();
    const QColor kolor = okno->P_ikony->palette().color(QPalette::WindowText);
    EXPECT_EQ(kolor, Global::LightenColor(Global::ColorToQColor(zg_InterfaceProp->GridFont.Color), 34));
    EXPECT_EQ(okno->P_ikony->font().pointSizeF(), zg_InterfaceProp->GridFont.pointSizeF() - 2);
    // The second call must give the same colour. Lightening the panel's current colour again would
    // make it paler with each call, so the result has to follow from the grid font's colour.
    okno->UstawCzcionkePaska();
    EXPECT_EQ(okno->P_ikony->palette().color(QPalette::WindowText), kolor);
    okno->PokazFirme();
    okno->PokazUzytkownika();
    okno->PokazWersje();
    QCoreApplication::processEvents();
    okno->grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("main-window-win10.png")));
    okno->DisplayCloseQuery = false;
}

TEST_F(MainWindowTest, ThePanelModeLogsInThroughThePanelExceptTheServerPanel)
{
    QStringList panelowe;
    MainHooks.ZalogujPanelem = [&panelowe](TDMsystem&, bool APanelSprzedazy, bool AThisIsProgramStart) {
        panelowe << QStringLiteral("%1 %2").arg(APanelSprzedazy).arg(AThisIsProgramStart);
        return true;
    };
    // Each row holds the panel kind, the logins expected through the panel and the logins expected
    // through the ordinary window. The first entry of a pair comes from the start and the second
    // from ZmianaUzytkownika. Only rpPanelSprzedazy passes 1 as the first flag, and rpPanelServer
    // uses the ordinary login.
    const std::tuple<TRodzajPanelu, QStringList, QStringList> przypadki[] = {
        {rpPanelPP, {"0 1", "0 0"}, {}},
        {rpPanelSprzedazy, {"1 1", "1 0"}, {}},
        {rpPanelServer, {}, {"0 1", "0 0"}},
    };
    for (const auto& [rodzaj, panelem, zwykle] : przypadki) {
        SCOPED_TRACE(int(rodzaj));
        panelowe.clear();
        Logowania.clear();
        auto okno = Okno();
        okno->Panel = rodzaj;
        okno->Uruchom();
        EXPECT_TRUE(okno->StartOk);
        okno->ZmianaUzytkownika();
        EXPECT_EQ(panelowe, panelem);
        EXPECT_EQ(Logowania, zwykle);
        okno->DisplayCloseQuery = false;
    }
    // A refused panel login ends the start silently.
    MainHooks.ZalogujPanelem = [](TDMsystem&, bool, bool) { return false; };
    wintest::TMessages komunikaty;
    // The last round of the loop left two ordinary logins here. They have to go, so that the final
    // check shows a refused panel login does not fall back to the ordinary one.
    Logowania.clear();
    auto odmowa = Okno();
    odmowa->Panel = rpPanelPP;
    odmowa->Uruchom();
    EXPECT_FALSE(odmowa->StartOk);
    EXPECT_TRUE(komunikaty.Texts.isEmpty());
    EXPECT_TRUE(Logowania.isEmpty());
}

TEST(MainWindowMenuTest, TheWindowMenuListsTheOpenChildrenAndShowsTheChosenOne)
{
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    okno.resize(900, 600);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const TObszarOkna obszar(okno);
    // The signal makes the window rebuild the list without opening the menu on the screen.
    emit okno.MIG_Okno->aboutToShow();
    EXPECT_TRUE(PozycjeOkien(okno.MIG_Okno).isEmpty());

    QList<QPointer<TfRE_formaBazyProsta>> listy;
    for (const char* tytul : {"Kontrahenci", "Towary"}) {
        auto* lista = new TfRE_formaBazyProsta;
        lista->setWindowTitle(QLatin1String(tytul));
        lista->ShowMdiWindow();
        listy << lista;
    }
    auto* ramka = qobject_cast<QMdiSubWindow*>(listy.at(0)->parentWidget());
    ASSERT_NE(ramka, nullptr);
    // "Kontrahenci" is minimised and "Towary" made active, so the check mark has one certain place
    // and choosing "Kontrahenci" has something to restore.
    ramka->showMinimized();
    okno.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(listy.at(1)->parentWidget()));

    okno.MIG_Okno->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(okno.MIG_Okno));
    EXPECT_EQ(PozycjeOkien(okno.MIG_Okno), (QStringList{"-", "Kontrahenci", "Towary*"}));
    // The open windows are the last two entries, "Kontrahenci" and "Towary", so the first of them
    // stands at size - 2.
    QAction* kontrahenci = okno.MIG_Okno->actions().at(okno.MIG_Okno->actions().size() - 2);
    QTest::mouseClick(okno.MIG_Okno, Qt::LeftButton, {}, okno.MIG_Okno->actionGeometry(kontrahenci).center());
    // Choosing a window only starts its timer. The test calls the timer's handler directly, and
    // that is what restores and activates the window.
    ASSERT_TRUE(listy.at(0)->TimerWndState()->isActive());
    listy.at(0)->TimerWndStateTimer();
    EXPECT_FALSE(ramka->isMinimized());
    EXPECT_EQ(okno.MdiArea->activeSubWindow(), ramka);

    ramka->close();
    okno.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(listy.at(1)->parentWidget()));
    emit okno.MIG_Okno->aboutToShow();
    EXPECT_EQ(PozycjeOkien(okno.MIG_Okno), (QStringList{"-", "Towary*"}));
    okno.ZamknijWszystkieOkna();
    emit okno.MIG_Okno->aboutToShow();
    EXPECT_TRUE(PozycjeOkien(okno.MIG_Okno).isEmpty());
}

// "Kaskada" lays the lists out from the top left, each a caption's step from the one before, with the active
// one last and on top: every list's caption shows whole, uncovered by the lists above it.
TEST(MainWindowMenuTest, TheCascadeShowsEveryListsCaptionWithTheActiveOneOnTop)
{
    // Declared before the window, so the screen keeps its fixed size until the window has been
    // destroyed.
    const wintest::TPinnedScreen ekran(1024, 768);
    wintest::TGlowneOkno okno;
    okno.DisplayCloseQuery = false;
    okno.setGeometry(0, 0, 1024, 768);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));
    const TObszarOkna obszar(okno);
    // Declared last of the guards and so run first: the lists close while the MDI hook and the
    // main window still exist.
    const TFinally zamknij([&okno] { okno.ZamknijWszystkieOkna(); });
    QList<QMdiSubWindow*> ramki;
    for (const char* tytul : {"Kontrahenci", "Towary", "Banki"}) {
        auto* lista = new TfRE_formaBazyProsta;
        lista->setWindowTitle(QLatin1String(tytul));
        lista->ShowMdiWindow();
        ramki << qobject_cast<QMdiSubWindow*>(lista->parentWidget());
        ASSERT_NE(ramki.last(), nullptr);
        // The lists begin at x = 40, 80 and 120, all at the same height, so they cover one
        // another's captions until the cascade moves them.
        ramki.last()->setGeometry(40 * int(ramki.size()), 30, 700, 450);
    }
    // The middle list is made active, so its place at the top of the cascade cannot come from the
    // order of opening.
    QMdiSubWindow* aktywna = ramki.at(1);
    okno.MdiArea->setActiveSubWindow(aktywna);

    okno.AL_Main->findChild<QAction*>(QStringLiteral("AO_WCascade"))->trigger();
    QCoreApplication::processEvents();
    okno.grab().save(QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("main-window-cascade.png")));

    // StackingOrder lists the windows from the bottom to the top, so the last one is the one in
    // front.
    const QList<QMdiSubWindow*> stos = okno.MdiArea->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stos.size(), 3);
    EXPECT_EQ(stos.last(), aktywna);
    EXPECT_EQ(okno.MdiArea->activeSubWindow(), aktywna);
    const QRect obszarOkien = okno.MdiArea->viewport()->rect();
    EXPECT_EQ(stos.first()->geometry().topLeft(), obszarOkien.topLeft());
    for (int i = 0; i < stos.size(); ++i) {
        const QMdiSubWindow* ramka = stos.at(i);
        SCOPED_TRACE(ramka->windowTitle().toStdString());
        // The caption's height is the distance from the top of the frame to the list inside it.
        // Each caption is then compared with all the windows lying above it.
        const QRect tytul(ramka->geometry().topLeft(), QSize(ramka->width(), ramka->widget()->y()));
        ASSERT_GT(tytul.height(), 0);
        EXPECT_TRUE(obszarOkien.contains(ramka->geometry()));
        for (int j = i + 1; j < stos.size(); ++j) {
            EXPECT_FALSE(stos.at(j)->geometry().intersects(tytul)) << stos.at(j)->windowTitle().toStdString();
            // Each lies lower and further right than the ones under it.
            EXPECT_GT(stos.at(j)->x(), ramka->x());
            EXPECT_GT(stos.at(j)->y(), ramka->y());
        }
    }
}

TEST(MainWindowMenuTest, ASeriesIsFreedBeforeTheMenuItemItGivesBack)
{
    // Declared outside the block, because the entries are written while the main window is being
    // destroyed at the block's end.
    QStringList kolejnosc;
    QPointer<TfRE_formaBazyProsta> lista;
    {
        auto okno = std::make_unique<wintest::TGlowneOkno>();
        okno->DisplayCloseQuery = false;
        const TObszarOkna obszar(*okno);
        QAction* akcja = okno->AL_Main->Add(QStringLiteral("AK_Miasta"), QStringLiteral("Miasta"));
        QAction* polecenie = okno->M_main->addMenu(QStringLiteral("Kartoteki"))->addAction(QStringLiteral("Miasta"));
        QObject::connect(polecenie, &QObject::destroyed, [&kolejnosc] { kolejnosc << QStringLiteral("pozycja"); });
        QObject::connect(akcja, &QObject::destroyed, [&kolejnosc] { kolejnosc << QStringLiteral("akcja"); });
        // DodajSerie takes over the series and returns a pointer to it. The cast relies on the
        // object having been made as TSeriaMiast in this same call. The pointer is valid only
        // while the window keeps the series.
        auto* seria = static_cast<TSeriaMiast*>(
            okno->DodajSerie(std::make_unique<TSeriaMiast>(polecenie, akcja, kolejnosc)));
        QObject::connect(akcja, &QAction::triggered, [seria] { seria->Run(); });
        akcja->trigger();
        akcja->trigger();
        ASSERT_EQ(seria->WndCount(), 1) << "the second run pops the series' menu up";
        seria->PopupMenu()->close();
        lista = seria->Okna.at(0);
        ASSERT_FALSE(lista.isNull());
        // The menu item shows a menu that belongs to the series. The series therefore has to be
        // freed while the item still exists, which the order of the entries below confirms.
        EXPECT_EQ(polecenie->menu(), seria->MenuItemMenu());
    }
    ASSERT_FALSE(kolejnosc.isEmpty());
    // Only the first place is fixed. The menu item and the action may go in either order after the
    // series.
    EXPECT_EQ(kolejnosc.first(), QStringLiteral("seria"));
    EXPECT_TRUE(kolejnosc.contains(QStringLiteral("pozycja")));
    EXPECT_TRUE(kolejnosc.contains(QStringLiteral("akcja")));
    EXPECT_TRUE(lista.isNull()) << "the open window went with the main window";
}

namespace {

// Answers the "Podaj" dialogs shown meanwhile with the texts in turn and notes what each asked.
class TOdpowiedziPodaj : public QObject {
public:
    explicit TOdpowiedziPodaj(QStringList AOdpowiedzi) : FOdpowiedzi(std::move(AOdpowiedzi))
    {
        // A modal dialog runs its own event loop and blocks the test's code, so the answers are
        // given from a timer that keeps firing inside that loop.
        connect(&FTimer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<TfCzytajCos*>(QApplication::activeModalWidget());
            // A tick that finds no ready dialog does nothing and leaves the answer for a later
            // one. The check for an empty list also keeps takeFirst from being called without an
            // answer.
            if (dialog == nullptr || !dialog->isVisible() || !dialog->isActiveWindow() || FOdpowiedzi.isEmpty())
                return;
            Pytania << dialog->Label1->text();
            QTest::keyClicks(dialog->Edit, FOdpowiedzi.takeFirst());
            QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        });
        FTimer.start(10);
    }

    QStringList Pytania;

private:
    QStringList FOdpowiedzi;
    QTimer FTimer;
};

} // namespace

TEST_F(MainWindowTest, AFreshSystemDatabaseGetsItsAdministratorWithTheFirstPasswordBeforeTheFirstLogin)
{
    PlikiObokProgramu.Wylacznie();
    // Empties the table of users to imitate a fresh installation, and adds the generator and the
    // rights needed for making an account.
    Db.SystemFile.Execute(QStringLiteral("DELETE FROM UZYTKOWNIK; CREATE GENERATOR GEN_UZYTKOWNIK; "
                                         "GRANT USAGE ON GENERATOR GEN_UZYTKOWNIK TO PUBLIC; "
                                         "GRANT ALTER ANY SEQUENCE TO PUBLIC;"));
    QStringList kontaPrzyLogowaniu;
    // Replaces the fixture's login and reads the accounts at the moment of logging in, which shows
    // whether the administrator already exists by then.
    HakiSesji.OknoLogowania = [this, &kontaPrzyLogowaniu](TDMsystem&, bool, bool) {
        kontaPrzyLogowaniu = systest::Rows(Db.SystemFile, QStringLiteral("SELECT ID_UZYTKOWNIK, LOGIN FROM UZYTKOWNIK"));
        return true;
    };
    TOdpowiedziPodaj podaj({QStringLiteral("Pierwsze1"), QStringLiteral("Pierwsze1")});
    // Without the account's id from the installation nothing is asked or made.
    Okno()->Uruchom();
    EXPECT_TRUE(podaj.Pytania.isEmpty());
    EXPECT_TRUE(kontaPrzyLogowaniu.isEmpty());

    biblStr::WriteSetString(QStringLiteral("ID_ADMINISTRATORA"), QStringLiteral("3"));
    auto okno = Okno();
    okno->Uruchom();
    EXPECT_TRUE(okno->StartOk);
    EXPECT_EQ(podaj.Pytania, (QStringList{"Hasło administratora", "Hasło administratora powtórzone"}));
    // Rows joins the columns with "|", so this is the account with the id 3 taken from the
    // settings and the login ADMIN.
    EXPECT_EQ(kontaPrzyLogowaniu, QStringList{"3|ADMIN"});
    const QStringList haslo = systest::Rows(Db.SystemFile, QStringLiteral("SELECT HASLO FROM UZYTKOWNIK"));
    ASSERT_EQ(haslo.size(), 1);
    EXPECT_TRUE(SprawdzHaslo(QStringLiteral("Pierwsze1"), 3, haslo[0]));
    okno.reset();

    // The next start finds the account.
    Okno()->Uruchom();
    // Still the two questions from the previous start, so an existing account is neither asked
    // about nor made again.
    EXPECT_EQ(podaj.Pytania.size(), 2);
    EXPECT_EQ(systest::Rows(Db.SystemFile, QStringLiteral("SELECT COUNT(*) FROM UZYTKOWNIK")), QStringList{"1"});
}

TEST_F(MainWindowTest, EveryLoginSetsTheUserAndTheProfileFolderOfTheDesktop)
{
    int32_t uzytkownik = 5;
    // The user's number is captured by reference, so changing the variable makes the next login
    // set a different user.
    HakiSesji.OknoLogowania = [&uzytkownik](TDMsystem&, bool, bool) {
        Konfig->SetAktUser(uzytkownik);
        return true;
    };
    zg_UserId = 0;
    UserProfileFolder.clear();
    const TFinally przywroc([] {
        zg_UserId = 0;
        UserProfileFolder.clear();
    });
    auto okno = Okno();
    okno->Uruchom();
    ASSERT_TRUE(okno->StartOk);
    EXPECT_EQ(zg_UserId, 5);
    EXPECT_EQ(UserProfileFolder, Dir.Path());
    uzytkownik = 7;
    // Cleared so that the folder found below must have been set by the second login and is not
    // left over from the first.
    UserProfileFolder.clear();
    okno->ZmianaUzytkownika();
    EXPECT_EQ(zg_UserId, 7);
    EXPECT_EQ(UserProfileFolder, Dir.Path());
}

TEST_F(MainWindowTest, TheSharedObjectsAreFreedAtTheEndAlsoAfterAFailedStart)
{
    // The second round fails in the connection step, before the window has made its own databases.
    // The shared dictionary made afterwards still has to be freed together with the window.
    for (const bool nieudany : {false, true}) {
        SCOPED_TRACE(nieudany);
        auto okno = Okno();
        okno->BladPolaczenia = nieudany ? QStringLiteral("Serwer nie odpowiada") : QString();
        wintest::TMessages komunikaty;
        okno->Uruchom();
        EXPECT_EQ(okno->StartOk, !nieudany);
        const QPointer<TvhQuery> slownik = SlownikFirmy();
        ASSERT_FALSE(slownik.isNull());
        // A dictionary read during the run is still open when the databases go.
        EXPECT_TRUE(nieudany || slownik->vhOpen(QString()));
        okno.reset();
        EXPECT_TRUE(slownik.isNull());
    }
}

TEST_F(MainWindowTest, TheSqlMonitorRunsOnlyWhenTheProgramsSettingsAskForIt)
{
    PlikiObokProgramu.Wylacznie();
    // The system picks a free port for the listening server. Its number is noted and the server
    // closed, so that the monitor can use that port.
    QTcpServer wolny;
    ASSERT_TRUE(wolny.listen(QHostAddress::LocalHost));
    const QString port = QString::number(wolny.serverPort());
    wolny.close();
    // The monitor runs only when both settings are given: "1" without a client and a client with
    // "0" each leave it off.
    const struct {
        const char* Wlaczony;
        const char* Klient;
        bool Dziala;
    } przypadki[] = {{"", "", false}, {"1", "", false}, {"0", "konsola", false}, {"1", "konsola", true}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(testing::Message() << p.Wlaczony << " " << p.Klient);
        // Written before Uruchom, which reads the settings during the start. Every round writes
        // all four values, so nothing remains from the previous one.
        biblStr::WriteSetString(QStringLiteral("SQL_MONITOR"), QString::fromUtf8(p.Wlaczony));
        biblStr::WriteSetString(QStringLiteral("SQL_MONITOR_KLIENT"), QString::fromUtf8(p.Klient));
        biblStr::WriteSetString(QStringLiteral("SQL_MONITOR_PORT"), port);
        biblStr::WriteSetString(QStringLiteral("SQL_MONITOR_ADRES"), QStringLiteral("127.0.0.1"));
        auto okno = Okno();
        okno->Uruchom();
        ASSERT_TRUE(okno->StartOk);
        EXPECT_EQ(GlobalLMKMonitor != nullptr, p.Dziala);
        EXPECT_TRUE(GlobalLMKMonitor == nullptr || GlobalLMKMonitor->Enable());
        okno.reset();
        // The monitor must go with the window. Otherwise the next round would find the old one and
        // its check would prove nothing.
        EXPECT_EQ(GlobalLMKMonitor, nullptr);
    }
}
