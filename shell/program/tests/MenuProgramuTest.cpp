#include "shell/program/tests/ProgramNaDemo.h"
#include "shell/program/tests/ProgramPodTestem.h"
#include "platform/rtl/Finally.h"
#include "testing/CupsPdfPrinter.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

// The program's menus, run in the real program on a copy of the demo's databases with its windows answered
// from a file: every item opens its window, and a list's count prints through the print dialog and its
// preview to a PDF file and to the CUPS PDF printer.
namespace {

QString TekstPdf(const QString& APlik)
{
    const auto pdftotext = vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), APlik, QStringLiteral("-")});
    EXPECT_EQ(pdftotext.ExitCode, 0) << pdftotext.Err.toStdString();
    return pdftotext.Out;
}

// The words of a PDF's first page with their boxes, as pdftotext reads them.
struct TSlowoPdf {
    QString Tekst;
    double XMin = 0;
    double XMax = 0;
    double YMin = 0;
};

QList<TSlowoPdf> SlowaPdf(const QString& APlik)
{
    const auto pdftotext = vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), APlik, QStringLiteral("-")});
    EXPECT_EQ(pdftotext.ExitCode, 0) << pdftotext.Err.toStdString();
    static const QRegularExpression slowo(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.-]+)" xMax="([\d.]+)" yMax="[\d.-]+">([^<]*)</word>)re"));
    QList<TSlowoPdf> slowa;
    for (auto it = slowo.globalMatch(pdftotext.Out); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        slowa.append({m.captured(4), m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble()});
    }
    return slowa;
}

// A statement run by isql-fb on an embedded database; stderr stays empty.
void Isql(const QString& ABaza, const QString& APolecenie)
{
    const auto isql = vhtest::RunTool(QStringLiteral("isql-fb"),
                                      {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"), ABaza},
                                      (APolecenie + QStringLiteral(";\nCOMMIT;\n")).toUtf8());
    ASSERT_NE(isql.ExitCode, -1) << "isql-fb did not run to its end";
    EXPECT_TRUE(isql.Err.isEmpty()) << isql.Err.toStdString();
}

class MenuProgramuTest : public programtest::TProgramNaDemo {};

// Each item of the main window's menus and of "Narzędzia" opens its window: the lists in the MDI area, the
// dialogs modally, answered in the order the items run.
TEST_F(MenuProgramuTest, EveryItemOpensItsWindow)
{
    const QString kopie = Dir.File(QStringLiteral("kopie"));
    const struct {
        const char* Pozycja;
        // The windows the item shows, each with its answer.
        QStringList Okna;
        // A step of the main window after the item's.
        const char* Potem = nullptr;
    } pozycje[] = {
        {"AN_ParamNaDate", {QStringLiteral("TfParamNaDateWart:")}},
        {"AN_DefDok", {QStringLiteral("TfDefDok:")}},
        {"AN_DefDokParam", {QStringLiteral("TfDefDokIParametryNaDate: tekst=Parametry; klawisz=Esc")}},
        {"MI_KonfiguracjaProgramu", {QStringLiteral("TfDefDokIParametryNaDate: klawisz=Esc")}},
        {"AN_BankiFirmy", {QStringLiteral("TfBankiFirmy:")}},
        {"AN_Uzytkownicy", {QStringLiteral("TfUzytkownicy:")}},
        {"AN_DaneUzytkownika", {QStringLiteral("TfUzytkownicyEd: klawisz=Esc")}},
        {"AN_ZmianaHasla", {QStringLiteral("TfUzytkownicyZmianaHasla: klawisz=Esc")}},
        // The alerts' panel pops up from the status bar's button.
        {"AO_Alerts", {QStringLiteral("QFrame:")}},
        {"AN_MonitorTransakcji",
         {QStringLiteral("TfKomunikat: tekst=Sprawdzenie aktywnych transakcji; klik=Firmowej"),
          QStringLiteral("TfKomunikat: tekst=Nie wykryto otwartych transakcji; klik=OK")}},
        {"AN_Kalkulator", {QStringLiteral("TKalkulatorProgramu: tekst=Kalkulator; klawisz=Esc")}},
        // Without a default printer the settings open and close without a word: the printer is chosen in them.
        {"AN_UstawieniaWydruku", {QStringLiteral("TfDrukarzUst: klik=BZamknij")}},
        {"AN_KodyDruk", {QStringLiteral("TfKodyDruk: tekst=Kody sterujące drukarki; klawisz=Esc")}},
        // Cancelled, the signing settings are not saved, and the printer is not asked again.
        {"AN_PodpisPDF", {QStringLiteral("TfUstawieniaPodpisPDF: klawisz=Esc")}},
        // "Archiwizuj" makes the copy of the ticked company into the folder typed, with the copy's progress
        // windows, and says where it went.
        {"AN_Archiwizacja",
         {QStringLiteral("TfArchiw: tekst=Katalog archiwizacji; edArch=%1; klik=CBWszys; klik=BitBtn2; klawisz=Esc")
              .arg(kopie),
          QStringLiteral("TfKomunikat: tekst=Utworzono kopie danych:; klik=OK")}},
        {"AN_DrukFiskStatus", {QStringLiteral("TfKomunikat: tekst=nie ustawiono drukarki fiskalnej; klik=OK")}},
        {"AS_DaneFirmy", {QStringLiteral("TfDaneFirmy: klawisz=Esc")}},
        {"AS_WygladProgramu", {QStringLiteral("TfKonfigWygl: klik=Ok")}},
        {"MI_UstawIkony", {QStringLiteral("TfIkony: tekst=Na pasku ikon; klawisz=Esc")}},
        {"AS_ZmianaFirmy", {QStringLiteral("TfZmianaFirmy: klawisz=Esc")}},
        {"AP_About", {QStringLiteral("TfRE_AboutProg: klawisz=Esc")}},
        {"AP_Pomoc", {QStringLiteral("TfKomunikat: tekst=Brak dostępnej pomocy; klik=OK")}},
    };
    QStringList klik;
    QStringList okna;
    for (const auto& pozycja : pozycje) {
        klik << QStringLiteral("klik=%1").arg(QLatin1String(pozycja.Pozycja));
        if (pozycja.Potem != nullptr)
            klik << QLatin1String(pozycja.Potem);
        okna << pozycja.Okna;
    }
    const QString obraz = Dir.File(QStringLiteral("menu.png"));
    // Every window is watched idle: it paints next to nothing.
    ASSERT_EQ(Uruchom(QStringList{QStringLiteral("Bezczynne=300"),
                                  QStringLiteral("TfProgramMNU: %1; zrzut=%2; klik=AO_Exit")
                                      .arg(klik.join(QStringLiteral("; ")), obraz)}
                      + okna + QStringList{Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(QFile::exists(obraz));
    // The copy of the company: its archive with both databases' backups and its descriptor.
    QStringList pliki;
    for (QDirIterator it(kopie, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pliki << QFileInfo(it.next()).fileName();
    pliki.sort();
    EXPECT_EQ(pliki, (QStringList{QStringLiteral("FIRMA01.VHP"), QStringLiteral("FIRMA01.ini")})) << pliki.join(u' ').toStdString();
}

// An ordinary user with a right to one company of two archives that company alone: "Archiwizuj wszystko" copies
// no company he may not work in.
TEST_F(MenuProgramuTest, TheArchiveOffersOnlyTheCompaniesOfTheUser)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AO_Exit"), Wyjscie}), 0) << Log.toStdString();
    const QDir baza(Dir.File(QStringLiteral("BAZA")));
    ASSERT_TRUE(QFile::copy(baza.filePath(QStringLiteral("FIRMA01.gdb")), baza.filePath(QStringLiteral("FIRMA02.gdb"))));
    // JAN's password "Jan.2026", hashed beforehand with a fixed salt.
    Isql(baza.filePath(QStringLiteral("systemvh.gdb")),
         QStringLiteral("INSERT INTO FIRMA (ID_FIRMA, IDENTYFIKATOR, NAZWA, OPIS, ODDZIAL, JESTBAZADD, ZMIANA_UZYT) "
                        "VALUES (2, 'FIRMA02', 'Druga firma', 'Druga firma', 0, 0, 0);\n"
                        "INSERT INTO GRUPAUZYT (ID_GRUPAUZYT, NAZWAGRUPY) VALUES (2, 'Księgowość');\n"
                        "INSERT INTO UZYTKOWNIK (ID_UZYTKOWNIK, ID_GRUPAUZYT, LOGIN, NAZWISKOIMIE, HASLO, DATAZMIANYHASLA, "
                        "AKTYWNY, ID_REGULYHASEL) VALUES (2, 2, 'JAN', 'Kowalski Jan', "
                        "'pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw$-1n9asuO4k0AUZj5Wx-6aJmDN9PEh_Bm"
                        "$-xq-Mujp3foOBQ5aA6KIgdXADI5j6SfA', CURRENT_TIMESTAMP, 1, 1);\n"
                        "INSERT INTO PRAWODOFIRMY (ID_UZYTKOWNIK, ID_FIRMA) VALUES (2, 1)"));
    const QString kopie = Dir.File(QStringLiteral("kopie"));
    QProcess program;
    programtest::Przygotuj(
        program, Dir,
        {QStringLiteral("TfLogin: E_uzyt=JAN; E_haslo=Jan.2026; klik=BitBtn1"),
         QStringLiteral("TfProgramMNU: klik=AN_Archiwizacja; klik=AO_Exit"),
         QStringLiteral("TfArchiw: edArch=%1; klik=CBWszys; klik=BitBtn2; klawisz=Esc").arg(kopie),
         QStringLiteral("TfKomunikat: tekst=Utworzono kopie danych:; klik=OK"), Wyjscie});
    program.start(Dir.File(QStringLiteral("LumerakQOR")), {});
    ASSERT_EQ(programtest::CzekajNaKoniec(program, Log, 150000), 0) << Log.toStdString();
    QStringList pliki;
    for (QDirIterator it(kopie, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pliki << QFileInfo(it.next()).fileName();
    pliki.sort();
    EXPECT_EQ(pliki, (QStringList{QStringLiteral("FIRMA01.VHP"), QStringLiteral("FIRMA01.ini")})) << pliki.join(u' ').toStdString();
}

// The icon bar of a first start holds the program's icons: its first button opens the dated parameters' list in
// the MDI area, its third the calculator.
TEST_F(MenuProgramuTest, TheIconBarOfAFirstStartOpensItsWindows)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=ikona0; czekajNa=TfParamNaDateWart; klik=ikona2; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart:"),
                       QStringLiteral("TKalkulatorProgramu: tekst=Kalkulator; klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
}

// The "Okno" items over two open lists: the window list offers both, the arrangements and the closing of all run,
// and "Zmiana użytkownika" asks for the login again.
TEST_F(MenuProgramuTest, TheWindowItemsArrangeTheListsAndTheUserChangeAsksForTheLogin)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AN_BankiFirmy; "
                                      "czekajNa=TfBankiFirmy; klik=AO_ListaOkienMI; czekajNa=QMenu; klik=AO_WCascade; "
                                      "klik=AO_WTitle; klik=AO_WypWolny; klik=AO_WNext; klik=AO_WPrev; klik=AO_CloseAll; "
                                      "klik=AS_ZmianaUzyt; czekajNa=TfLogin; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart:"), QStringLiteral("TfBankiFirmy:"),
                       QStringLiteral("QMenu: tekst=Banki firmy | Parametr na datę; klawisz=Esc"),
                       QStringLiteral("TfLogin: E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo), Wyjscie}),
              0)
        << Log.toStdString();
}

// A scripted start logs in from its command line and the password variable; a later user change asks the person.
TEST_F(MenuProgramuTest, TheScriptedLoginServesTheStartOnly)
{
    Argumenty = {QStringLiteral("/u"), QStringLiteral("ADMIN"), QStringLiteral("/w")};
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AS_ZmianaUzyt; czekajNa=TfLogin; klik=AO_Exit"),
                       // As slow as a person: nothing confirms the window meanwhile.
                       QStringLiteral("TfLogin: czekaj=200; E_uzyt=ADMIN; E_haslo=%1; klik=BitBtn1").arg(Haslo),
                       Wyjscie},
                      {{QStringLiteral("VH_LOGIN_PASSWORD"), Haslo}}),
              0)
        << Log.toStdString();
}

// The users' list is an info window with details: it opens in the MDI area with its tab, and its menus lead to
// the column chooser, the names of the column sets, the filter window and the account editor of the current row.
TEST_F(MenuProgramuTest, TheUsersInfoListLeadsToTheColumnChooserTheFilterAndTheEditor)
{
    const QString obraz = Dir.File(QStringLiteral("uzytkownicy.png"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_Uzytkownicy; czekajNa=TfUzytkownicy; zrzut=%1; klik=AO_Exit")
                           .arg(obraz),
                       QStringLiteral("TfUzytkownicy: klik=AW_KolumnyDisp; klik=AW_NazwyUstawien; "
                                      "klik=AS_UstalFiltr; klik=AD_Pokaz"),
                       QStringLiteral("TfQueryFieldsWnd: tekst=Wybrane kolumny (5); klawisz=Esc"),
                       QStringLiteral("TfSelectedColumnsNames: klawisz=Esc"),
                       QStringLiteral("TformaParPol: tekst=Dane filtru; klik=Zamknij"),
                       QStringLiteral("TfUzytkownicyEd: klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(QFile::exists(obraz));
}

// An active list's "Okno" items head the main window's "Okno" menu, over its own items, instead of a second
// "Okno" in the menu bar.
TEST_F(MenuProgramuTest, AListsWindowMenuMergesIntoTheMainWindowsOne)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; menu=MIG_Okno; "
                                      "czekajNa=QMenu; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart:"),
                       QStringLiteral("QMenu: tekst=Zlicz | Zaznaczanie | Widok | Pokaż tabele zaawansowaną/prostą | "
                                      "Zamknij | Panel ikon widoczny; klawisz=Esc"),
                       Wyjscie}),
              0)
        << Log.toStdString();
}

// A list without saved filters opens the filter window on F7; a filter saved there puts the saved filters' menu
// on F7, whose "Definiowanie filtrów" opens the saved-filters window with it.
TEST_F(MenuProgramuTest, AFilterSavedFromTheFilterWindowLeadsToTheSavedFiltersWindow)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart: klik=AS_UstalFiltr; czekajNa=TformaParPol; klik=AS_UstalFiltr; "
                                      "czekajNa=QMenu"),
                       QStringLiteral("TformaParPol: tekst=Dane filtru; klik=Zapisz filtr; QNazwa=Bieżące; "
                                      "klik=Zapisz filtr"),
                       QStringLiteral("QMenu: tekst=Definiowanie filtrów; klik=DefiniujFiltry"),
                       QStringLiteral("TfFiltry: tekst=Filtry; klik=AZ_ZamknijRezygnuj"), Wyjscie}),
              0)
        << Log.toStdString();
}

// With translations switched on, the demo's company translates the dated parameters' values: the edit window of
// the list shows the translate button, which opens the translation editor.
TEST_F(MenuProgramuTest, TheDatedParametersEditWindowOpensTheTranslationEditor)
{
    // The company's switch of the translations.
    Isql(QDir(Dir.File(QStringLiteral("BAZA"))).filePath(QStringLiteral("FIRMA01.gdb")),
         QStringLiteral("INSERT INTO KONFFIRMY (NUMERPARAM, WARTOSC) VALUES (2216, '1')"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart: klik=AD_Popraw"),
                       QStringLiteral("TfKomunikat: tekst=Czy na pewno poprawić; klik=Tak"),
                       // Each window is painted before its buttons are clicked.
                       QStringLiteral("TfParamNaDateWartEd: czekajNaObraz; klik=BBTranslate; klik=BBanuluj"),
                       QStringLiteral("TFTranslationMgrEd: tekst=Tłumaczenie danych; czekajNaObraz; klik=BBanuluj"),
                       Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_FALSE(Log.contains(QStringLiteral("Błąd"))) << Log.toStdString();
}

// A list's command with its window open offers the open windows and "[Nowe okno]", which opens a second one.
TEST_F(MenuProgramuTest, AListsCommandOpensASecondWindowOfTheList)
{
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AN_ParamNaDate; "
                                      "czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart:"),
                       QStringLiteral("QMenu: tekst=[Nowe okno]; klik=AN_ParamNaDate_NoweOkno"),
                       QStringLiteral("TfParamNaDateWart:"), Wyjscie}),
              0)
        << Log.toStdString();
}

// A list's "Wydruki definiowane" opens the print window, idle there, and its "Zaawansowane" the printout's column
// options.
TEST_F(MenuProgramuTest, AListsDefinedPrintLeadsToThePrintWindowAndItsAdvancedOptions)
{
    ASSERT_EQ(Uruchom({QStringLiteral("Bezczynne=300"), QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"), QStringLiteral("TfPostepOp_V3:"),
                       QStringLiteral("TfPrintWindow: tekst=Kolumny na wydruku; klik=Zaawansowane; klik=Zamknij"),
                       QStringLiteral("TfPrintTableAdvanceParams: klik=Anuluj"), Wyjscie}),
              0)
        << Log.toStdString();
}

// What "Wydruki definiowane" keeps with "Tak" to its closing question (the output kind and folder here) is there
// when the window opens again and after the program starts again: the next "Zapisz" writes a PDF into that folder.
// The settings live in the installation's shared folder, the workstation's own among the program's settings in a
// folder of the station and user.
TEST_F(MenuProgramuTest, ADefinedPrintsSavedSettingsComeBackOnReopeningAndAfterARestart)
{
    const QString folder = Dir.File(QStringLiteral("wydruki"));
    QDir().mkpath(folder);
    const QString zapisano = QStringLiteral("TfKomunikat: tekst=Wydruk zapisano w pliku: %1/; klik=OK").arg(folder);
    const QString lista = QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit");
    ASSERT_EQ(Uruchom({lista, QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef; klik=AD_DrukDef"),
                       QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do PDF; QEKatalog=%1; klik=Zamknij").arg(folder),
                       QStringLiteral("TfKomunikat: tekst=Czy zapisać dane?; klik=Tak"),
                       QStringLiteral("TfPrintWindow: klik=Zapisz; klik=Zamknij"), zapisano, Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1);
    ASSERT_EQ(UruchomPonownie({lista, QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                               QStringLiteral("TfPrintWindow: klik=Zapisz; klik=Zamknij"), zapisano, Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 2);
    const QDir wspolny(Dir.File(QStringLiteral("SHARED")));
    EXPECT_TRUE(QFile::exists(wspolny.filePath(QStringLiteral("UstOnlyWydr"))));
    QStringList stanowiska;
    for (QDirIterator it(wspolny.path(), {QStringLiteral("UstWydr")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        stanowiska << it.next();
    ASSERT_EQ(stanowiska.size(), 1);
    EXPECT_TRUE(QFileInfo(stanowiska.first()).path().startsWith(wspolny.filePath(QStringLiteral("PROFILE/LumerakQOR/Wydruki_"))))
        << stanowiska.first().toStdString();
    QFile ustWydr(stanowiska.first());
    ASSERT_TRUE(ustWydr.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(ustWydr.readAll()).contains(QStringLiteral("DIRECTORYNAME=") + folder));
}

// Keeping the settings where the shared settings file may not be written (here one made immutable) says so with
// the file and the cause in Polish; nothing of the save is kept, and the list's printout goes on as before.
TEST_F(MenuProgramuTest, ADefinedPrintsSaveThatCannotBeDoneSaysWhyAndTheListGoesOn)
{
    const QString folder = Dir.File(QStringLiteral("wydruki"));
    QDir().mkpath(folder);
    const QString lista = QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit");
    ASSERT_EQ(Uruchom({lista, QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                       QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do PDF; QEKatalog=%1; klik=Zamknij").arg(folder),
                       QStringLiteral("TfKomunikat: tekst=Czy zapisać dane?; klik=Tak"), Wyjscie}),
              0)
        << Log.toStdString();
    const QString wspolny = Dir.File(QStringLiteral("SHARED/UstOnlyWydr"));
    if (vhtest::RunTool(QStringLiteral("chattr"), {QStringLiteral("+i"), wspolny}).ExitCode != 0)
        GTEST_SKIP() << "no immutable files here";
    const TFinally zwolnij([&wspolny] { vhtest::RunTool(QStringLiteral("chattr"), {QStringLiteral("-i"), wspolny}); });
    const QString zapisano = QStringLiteral("TfKomunikat: tekst=Wydruk zapisano w pliku: %1/; klik=OK").arg(folder);
    ASSERT_EQ(UruchomPonownie({lista, QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef; klik=AD_DrukDef"),
                               QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do pliku HTML; klik=Zamknij"),
                               QStringLiteral("TfKomunikat: tekst=Czy zapisać dane?; klik=Tak"),
                               QStringLiteral("TfKomunikat: tekst=nie zostały zapisane: plik \"%1\": brak uprawnień "
                                              "do zapisu.; klik=OK")
                                   .arg(wspolny),
                               QStringLiteral("TfPrintWindow: klik=Zapisz; klik=Zamknij"), zapisano, Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 1) << "still a PDF";
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.htm*")}, QDir::Files).size(), 0);
}

// A list's "Zlicz" grouped by a column prints its results ("Wyniki zliczania") through the table print dialog:
// the preview, a PDF file in the folder set in the printer's options, and the CUPS PDF printer chosen there.
TEST_F(MenuProgramuTest, AListsCountPrintsThroughThePreviewToAPdfFileAndToThePdfPrinter)
{
    VH_CUPS_PDF_PRINTER();
    const QStringList przed = vhtest::CupsPdfPrinter::Outputs();
    const QString folder = Dir.File(QStringLiteral("wydruki"));
    QDir().mkpath(folder);
    const QString podglad = Dir.File(QStringLiteral("podglad.png"));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                       QStringLiteral("TfParamNaDateWart: klik=AS_Zlicz"),
                       QStringLiteral("TfRE_Zlicz: klik=RB_Grup; wybierz=CB_KolGrup:Id parametru; klik=Ok"),
                       QStringLiteral("tfRE_ZliczSpis: klik=BB_Druk; klik=Zamknij"),
                       QStringLiteral("TfRE_WydrukTab: tekst=Wyniki zliczania; klik=BBpod; klik=BBopcje; klik=BBDruk; "
                                      "klik=BBopcje; klik=BBDruk; klik=BBanuluj"),
                       QStringLiteral("TEkranForm: zrzut=%1; klawisz=Esc").arg(podglad),
                       QStringLiteral("TfDrukarzUst: wybierz=CBGdzie:Do pliku PDF; EKatalog=%1; klik=BZamknij")
                           .arg(folder),
                       QStringLiteral("TfKomunikat: tekst=Utworzono pliki; klik=OK"),
                       QStringLiteral("TfDrukarzUst: wybierz=CBGdzie:Graficzny; wybierz=CBPrinters:%1; klik=BZamknij")
                           .arg(vhtest::CupsPdfPrinter::Name()),
                       Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_TRUE(QFile::exists(podglad));
    const QStringList pdfy = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfy.size(), 1) << Log.toStdString();
    const QString tekst = TekstPdf(QDir(folder).filePath(pdfy.first()));
    for (const char* czesc :
         {"Wyniki zliczania", "Parametr na datę", "Lp", "Id parametru", "Ilość", "RAZEM:", "Str. 1 z 1"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(czesc))) << czesc << "\n" << tekst.toStdString();
    // The header "Ilość" stands over its column: centred between the right edges of the group's and the count's
    // cells on the one line.
    const QList<TSlowoPdf> slowa = SlowaPdf(QDir(folder).filePath(pdfy.first()));
    const auto naglowek = std::find_if(slowa.begin(), slowa.end(), [](const TSlowoPdf& s) { return s.Tekst == QStringLiteral("Ilość"); });
    ASSERT_NE(naglowek, slowa.end()) << tekst.toStdString();
    QList<TSlowoPdf> wiersz;
    for (const TSlowoPdf& s : slowa)
        if (s.YMin > naglowek->YMin && (wiersz.isEmpty() || s.YMin == wiersz.first().YMin) && s.Tekst == QStringLiteral("1"))
            wiersz.append(s);
    ASSERT_EQ(wiersz.size(), 3) << tekst.toStdString();
    std::sort(wiersz.begin(), wiersz.end(), [](const TSlowoPdf& a, const TSlowoPdf& b) { return a.XMax < b.XMax; });
    const double komorka = wiersz[2].XMax - wiersz[1].XMax;
    EXPECT_NEAR((naglowek->XMin + naglowek->XMax) / 2, wiersz[2].XMax - komorka / 2, komorka / 4);
    const QString drukarka = vhtest::CupsPdfPrinter::WaitForNewOutput(przed, QStringLiteral("Wyniki_zliczania"));
    EXPECT_TRUE(drukarka.contains(QStringLiteral("Wyniki zliczania")) && drukarka.contains(QStringLiteral("RAZEM:")))
        << drukarka.toStdString();
}

} // namespace
