#include "controls/grids/KrDBGrid.h"
#include "database/vhQuery.h"
#include "foundation/settings/propSaver.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Finally.h"
#include "shell/alerts/AlertButton.h"
#include "shell/alerts/SkokiPoTabelach.h"
#include "shell/alerts/oAlertController.h"
#include "shell/alerts/tests/AlertsTestSupport.h"
#include "shell/alerts/uAlerts.h"
#include "shell/docking/vhDockFacade.h"
#include "shell/docking/vhDockGroup.h"
#include "shell/docking/vhDockingUtils.h"
#include "testing/TempDir.h"
#include "windows/forms/OknaHooks.h"
#include "windows/tests/GlowneOknoTestowe.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using alertstest::TAlertDatabases;

namespace {

// The alert tables with two contractors, the records the alerts point to.
class RecordJumpsByTableTest : public ::testing::Test {
protected:
    RecordJumpsByTableTest()
    {
        Db.Execute(systest::GeneratedTables({QStringLiteral("KONTRAH")})
                   + QStringLiteral("INSERT INTO KONTRAH (ID_KONTRAH, NAZWASKR, AKTYWNY) VALUES (1, 'Hurtownia Pod Lipami', 1);\n"
                                    "INSERT INTO KONTRAH (ID_KONTRAH, NAZWASKR, AKTYWNY) VALUES (2, 'Sklep Pod Dębem', 1);\n"));
    }

    // Runs the step; the modal window it opens is given to the check, then closed.
    static void Modalnie(const std::function<void()>& krok, const std::function<void(QWidget*)>& sprawdz)
    {
        bool sprawdzone = false;
        QTimer::singleShot(0, [&] {
            QWidget* okno = QApplication::activeModalWidget();
            ASSERT_NE(okno, nullptr);
            sprawdz(okno);
            sprawdzone = true;
            okno->close();
        });
        krok();
        EXPECT_TRUE(sprawdzone) << "no modal window came";
    }

    // The field's value in the record window.
    static QString Wartosc(QWidget* okno, const QString& pole)
    {
        const auto* rekord = qobject_cast<TfRekord*>(okno);
        if (rekord == nullptr)
            return QStringLiteral("(nie okno rekordu)");
        for (int i = 0; i < rekord->SG_Rekord->rowCount(); ++i)
            if (rekord->SG_Rekord->item(i, 0)->text() == pole)
                return rekord->SG_Rekord->item(i, 1)->text();
        return QStringLiteral("(brak pola)");
    }

    TAlertDatabases Db;
};

// An id field names the table it keys, with or without a table alias; anything else names none.
TEST_F(RecordJumpsByTableTest, AnIdFieldNamesTheTableItKeys)
{
    const std::optional<TTabelaRekordu> kontrahent = TabelaRekordu(QStringLiteral("id_kontrah"));
    ASSERT_TRUE(kontrahent.has_value());
    EXPECT_EQ(kontrahent->Tabela, QStringLiteral("KONTRAH"));
    EXPECT_EQ(kontrahent->Klucz, QStringLiteral("ID_KONTRAH"));
    ASSERT_TRUE(TabelaRekordu(QStringLiteral("uki.id_promtow")).has_value());
    EXPECT_EQ(TabelaRekordu(QStringLiteral("uki.id_promtow"))->Tabela, QStringLiteral("PROMTOW"));
    for (const char* nazwa : {"", "id_", "kontrah", "id_kontrahent", "id_kontrah; DROP TABLE KONTRAH", "nazwaskr"})
        EXPECT_FALSE(TabelaRekordu(QString::fromUtf8(nazwa)).has_value()) << nazwa;
}

// Each entry of the show service names its record by its first id parameter.
TEST_F(RecordJumpsByTableTest, AnEntryNamesItsRecordByItsFirstIdParameter)
{
    const std::pair<const char*, const char*> przypadki[] = {
        {"(int32_t AId_Kontrah)", "ID_KONTRAH"},
        {"(int64_t AId_DokumentST)", "ID_DOKUMENTST"},
        {"(int32_t Id_kbiDok)", "ID_KBIDOK"},
        {"(int32_t aID_PRZYCZYNYBRAKOW)", "ID_PRZYCZYNYBRAKOW"},
        {"(int32_t AID_Kartoteka, int32_t AID_Magazyn)", "ID_KARTOTEKA"},
        {"(int32_t APlanPracyPr)", ""},
        {"(const QString& IdName, int64_t IdValue)", ""},
    };
    for (const auto& [parametry, pole] : przypadki)
        EXPECT_EQ(TShowFromIdTabel::PoleParametru(QLatin1String(parametry)), QString::fromUtf8(pole)) << parametry;
}

// "Pokaż" shows the record's values, by its id-field name or by the entry of its kind; a record that is not
// there is an error.
TEST_F(RecordJumpsByTableTest, ShowShowsTheRecordsValues)
{
    TShowFromIdTabel pokaz;
    EXPECT_TRUE(pokaz.ShowFromIdF2Exists(QStringLiteral("ID_KONTRAH")));
    EXPECT_FALSE(pokaz.ShowFromIdF2Exists(QStringLiteral("id_nieznane")));
    Modalnie([&pokaz] { pokaz.ShowFromIdF2(QStringLiteral("id_kontrah"), 2, 0, 0); },
             [](QWidget* okno) { EXPECT_EQ(Wartosc(okno, QStringLiteral("NAZWASKR")), QStringLiteral("Sklep Pod Dębem")); });
    Modalnie([&pokaz] { pokaz.ShowFromIdF2_Kontrah(1); },
             [](QWidget* okno) { EXPECT_EQ(Wartosc(okno, QStringLiteral("NAZWASKR")), QStringLiteral("Hurtownia Pod Lipami")); });
    EXPECT_THROW(pokaz.ShowFromIdF2(QStringLiteral("id_kontrah"), 99, 0, 0), Exception);
}

// "Idź do" opens the list of the kind's table standing on the record; a kind without a table opens nothing.
TEST_F(RecordJumpsByTableTest, GoToOpensTheTablesListOnTheRecord)
{
    TGoToFromIdTabel skoki;
    const std::unique_ptr<TfRE_formaBazyProsta> lista(skoki.GetGotoModalWindow(Global::gtKontrah, 2));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->GetAktId(), 2);
    EXPECT_EQ(lista->QueryMain()->RecordCount(), 2);
    EXPECT_EQ(skoki.GetGotoModalWindow(Global::gtOperacjaTechZP, 2), nullptr);
}

// The list titles its columns with the fields' display labels, as the other lists do, and still shows every
// column of the table.
TEST_F(RecordJumpsByTableTest, GoToTitlesTheColumnsWithTheFieldsLabels)
{
    const std::optional<TTabelaRekordu> tabela = TabelaRekordu(QStringLiteral("ID_UZYTKOWNIK"));
    ASSERT_TRUE(tabela.has_value());
    TfRekordyTabeli lista(*tabela, Global::gtNone);
    lista.Mcreate(false);
    ASSERT_GT(lista.QueryMain()->RecordCount(), 0);
    lista.resize(700, 300);
    lista.show();
    lista.grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/idz-do-uzytkownik.png"));
    QStringList tytuly;
    for (int i = 0; i < lista.DBGrid()->model()->columnCount(); ++i)
        tytuly << lista.DBGrid()->model()->headerData(i, Qt::Horizontal).toString();
    // LOGIN is a column of the table its definition lacks: the list shows it under its name.
    for (const char* tytul : {"Id użytkownika", "Nazwisko i imię", "Aktywny", "LOGIN"})
        EXPECT_TRUE(tytuly.contains(QString::fromUtf8(tytul))) << tytul << " in " << tytuly.join(u',').toStdString();
    EXPECT_FALSE(tytuly.contains(QStringLiteral("ID_UZYTKOWNIK"))) << tytuly.join(u',').toStdString();
}

// With docking on, "Idź do" shows the list modally over the middle of the main window, no larger than it, also
// after the user moved it over the tab strip and made it larger: a window of its own does not dock, and the place
// it keeps belongs to the main window's list area.
TEST_F(RecordJumpsByTableTest, GoToShowsTheListModallyOverTheMiddleOfTheMainWindow)
{
    vhtest::TempDir ustawienia;
    const int32_t uzytkownik = zg_UstawieniaUserId;
    const QString katalog = zg_UstawieniaKatalog;
    const bool pamiec = TpropSaver::GetUseCache();
    const TFinally przywroc([&] {
        vhDockingUtils::SetMainDockPanel(nullptr);
        vhDockingUtils::SetMainDockTabSet(nullptr);
        OknaHooks = TOknaHooks();
        MainHooks = TMainHooks();
        DockingActive = false;
        zg_UstawieniaUserId = uzytkownik;
        zg_UstawieniaKatalog = katalog;
        TpropSaver::SetUseCache(pamiec);
    });
    zg_UstawieniaUserId = 12;
    zg_UstawieniaKatalog = ustawienia.Path();
    TpropSaver::SetUseCache(false);
    ZainstalujDokowanieWOknach();
    DockingActive = true;
    wintest::TGlowneOkno glowne;
    glowne.fBezPytania = true;
    glowne.PoStarcie();
    glowne.setGeometry(60, 80, 700, 480);
    glowne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
    const QRect obszar = glowne.geometry();
    TGoToFromIdTabel skoki;
    for (const char* otwarcie : {"first", "after the move"})
        Modalnie([&skoki] { skoki.GotoModalFromId(Global::gtKontrah, 2); },
                 [&](QWidget* okno) {
                     SCOPED_TRACE(otwarcie);
                     const auto* lista = qobject_cast<TfRekordyTabeli*>(okno);
                     ASSERT_NE(lista, nullptr);
                     EXPECT_EQ(lista->GetAktId(), 2);
                     EXPECT_TRUE(okno->isModal());
                     EXPECT_EQ(okno->parentWidget(), &glowne);
                     EXPECT_LE((okno->geometry().center() - obszar.center()).manhattanLength(), 2)
                         << okno->geometry().x() << "," << okno->geometry().y() << " " << okno->width() << "x"
                         << okno->height();
                     EXPECT_TRUE(obszar.contains(okno->geometry()));
                     okno->grab().save(QStringLiteral(QT_TESTCASE_BUILDDIR "/idz-do-lista.png"));
                     okno->setGeometry(0, 0, 780, 560);
                 });
}

// An alert about a contractor: its "Pokaż" shows the contractor, its "Idź do" the contractors' list on it.
TEST_F(RecordJumpsByTableTest, TheAlertsShowAndGoToReachTheRecord)
{
    TShowFromIdTabel pokaz;
    TGoToFromIdTabel skoki;
    ShowFromIdService = &pokaz;
    GoToService = &skoki;
    TAlertButton przycisk;
    QTimer zegar;
    AlertEngine.PrepareButton(&przycisk, {});
    AlertEngine.PostAlert(3, QStringLiteral("Nowy kontrahent"), QStringLiteral("id_kontrah"), 2, 7, 0, QStringLiteral("5"),
                          0, 0, 0, 0, 0, nullptr, QString());
    AlertEngine.OnAlertTimer(&zegar);
    const TfAlertController& c = AlertController();
    AlertEngine.PreparePopupActions(przycisk.AlertPanels().last());
    EXPECT_TRUE(c.A_Show->isVisible() && c.A_Goto->isVisible());
    Modalnie([&c] { c.A_Show->trigger(); },
             [](QWidget* okno) { EXPECT_EQ(Wartosc(okno, QStringLiteral("NAZWASKR")), QStringLiteral("Sklep Pod Dębem")); });
    AlertEngine.PreparePopupActions(przycisk.AlertPanels().last());
    Modalnie([&c] { c.A_Goto->trigger(); },
             [](QWidget* okno) {
                 const auto* lista = qobject_cast<TfRekordyTabeli*>(okno);
                 ASSERT_NE(lista, nullptr);
                 EXPECT_EQ(lista->GetAktId(), 2);
             });
    AlertEngine.ClearPopUpedAlert();
    AlertEngine.PrepareButton(nullptr, {});
    GoToService = nullptr;
    ShowFromIdService = nullptr;
}

} // namespace
