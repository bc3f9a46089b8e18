#include "system/rights/BrakPrawa.h"
#include "system/rights/DM_prawa.h"
#include "system/rights/ListaPraw.h"
#include "system/rights/prawaDoCenSprz.h"
#include "system/rights/prawaDoMagazynow.h"
#include "system/rights/uPrawoDoOpcjiDlaModulu.h"

#include "database/vhDatabaseEventAlerter.h"
#include "database/vhQuery.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "foundation/system/biblStr.h"
#include "system/config/KonfigType.h"
#include "system/register/RejestrOper.h"
#include "system/tests/SystemTestSupport.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/trade-stock-bookkeeping.h"
#include "foundation/forms/WindowRights.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTreeWidget>

namespace {

QString RightsDdl()
{
    return QStringLiteral(R"(
CREATE TABLE PRAWODOOPCJI (ID_GRUPAUZYT INTEGER NOT NULL, ID_O1 INTEGER NOT NULL, ID_WO1 INTEGER NOT NULL,
  ID_O2 INTEGER NOT NULL, ID_WO2 INTEGER NOT NULL, ID_O3 INTEGER NOT NULL, ID_WO3 INTEGER NOT NULL,
  ID_O4 INTEGER NOT NULL, ID_WO4 INTEGER NOT NULL, ID_O5 INTEGER NOT NULL, ID_WO5 INTEGER NOT NULL,
  ID_OKNA INTEGER NOT NULL, ID_AKCJI INTEGER NOT NULL, POZWOLENIE SMALLINT);
CREATE TABLE FIRMA (ID_FIRMA INTEGER NOT NULL PRIMARY KEY, IDENTYFIKATOR VARCHAR(20), OPIS VARCHAR(60));
INSERT INTO FIRMA VALUES (3, 'ALFA', 'Alfa sp. z o.o.');
SET TERM ^ ;
CREATE PROCEDURE PS_STORE_PRAWO (G INTEGER, O1 INTEGER, WO1 INTEGER, O2 INTEGER, WO2 INTEGER, O3 INTEGER,
  WO3 INTEGER, O4 INTEGER, WO4 INTEGER, O5 INTEGER, WO5 INTEGER, OKNO INTEGER, AKCJA INTEGER, P SMALLINT) AS
BEGIN
  UPDATE OR INSERT INTO PRAWODOOPCJI VALUES (:G, :O1, :WO1, :O2, :WO2, :O3, :WO3, :O4, :WO4, :O5, :WO5, :OKNO,
    :AKCJA, :P) MATCHING (ID_GRUPAUZYT, ID_O1, ID_WO1, ID_O2, ID_WO2, ID_O3, ID_WO3, ID_O4, ID_WO4, ID_O5, ID_WO5,
    ID_OKNA, ID_AKCJI);
END^
SET TERM ; ^
GRANT ALL ON PRAWODOOPCJI TO PUBLIC;
GRANT ALL ON FIRMA TO PUBLIC;
GRANT EXECUTE ON PROCEDURE PS_STORE_PRAWO TO PUBLIC;
GRANT ALL ON PRAWODOOPCJI TO PROCEDURE PS_STORE_PRAWO;
)");
}

QString CompanyRowsDdl()
{
    return systest::GeneratedTables({QStringLiteral("DEFCENY"), QStringLiteral("MAGAZYN")}) + QStringLiteral(R"(
INSERT INTO MAGAZYN (ID_MAGAZYN, NAZWAMAG, AKTYWNY) VALUES (7, 'Główny', 1);
)");
}

// A key: ids of the five levels as (object, row) pairs, window and action.
struct TKlucz {
    std::vector<std::pair<int32_t, int32_t>> Poziomy;
    int32_t Okno;
    int32_t Akcja;
};

class PrawaTest : public ::testing::Test {
protected:
    PrawaTest()
    {
        Db.SystemFile.Execute(RightsDdl());
        Db.FirmaFile.Execute(CompanyRowsDdl());
        delete GlobalDefPraw;
        GlobalDefPraw = new TDefPraw();
        // The chain action, A 500, T1 magazyn, B 400, T2 firma, C program 50, root.
        for (const char* line : {"-[50;prog.exe;Program]", "--<10000;FIRMA;Firmy;Wszystkie firmy;ID_FIRMA;IDENTYFIKATOR,OPIS;;>",
                                 "---400;Okno B", "----<10010;MAGAZYN;Magazyny;Wszystkie magazyny;ID_MAGAZYN;NAZWAMAG;;>",
                                 "-----500;Okno A"})
            GlobalDefPraw->AddEl(QString::fromUtf8(line));
        GlobalDefPraw->AddEd(QStringLiteral("------$"));
        Prawa.SetID_GRUPAUZYT(2);
    }
    ~PrawaTest() override
    {
        delete GlobalDefPraw;
        GlobalDefPraw = new TDefPraw();
    }

    void Wstaw(const TKlucz& k, int pozwolenie, int grupa = 2)
    {
        QStringList v{QString::number(grupa)};
        for (size_t i = 0; i < 5; ++i) {
            v << QString::number(i < k.Poziomy.size() ? k.Poziomy[i].first : 0)
              << QString::number(i < k.Poziomy.size() ? k.Poziomy[i].second : 0);
        }
        v << QString::number(k.Okno) << QString::number(k.Akcja) << QString::number(pozwolenie);
        Db.SystemFile.Execute(QStringLiteral("INSERT INTO PRAWODOOPCJI VALUES (%1);").arg(v.join(u',')));
    }
    void Wyczysc()
    {
        Db.SystemFile.Execute(QStringLiteral("DELETE FROM PRAWODOOPCJI;"));
        Prawa.PrawaQuery().Clear();
    }

    systest::TSystemAndCompany Db;
    TDMprawa Prawa;
};

TEST(ListaPrawTest, DollarLinesAddTheStandardActions)
{
    TDefPraw def;
    def.AddEl(QStringLiteral("-100;Okno"));
    def.AddEd(QStringLiteral("--$"));
    def.AddEl(QStringLiteral("-200;Drugie"));
    def.AddEd(QStringLiteral("--$$"));
    TElPraw* okno = def.GetElement(100, 0);
    ASSERT_NE(okno, nullptr);
    ASSERT_EQ(okno->FChildren->Count(), 5);
    const QStringList labels{"Pokaż", "Dodaj", "Popraw", "Usuń", "Drukuj"};
    for (int i = 0; i < 5; ++i) {
        const TElPraw* akcja = okno->FChildren->GetEl(i);
        EXPECT_EQ(akcja->FActionId, i + 1);
        EXPECT_EQ(akcja->FWindowId, 100);
        EXPECT_EQ(akcja->FPoziom, 2);
        EXPECT_EQ(akcja->FDisplayLabel, labels[i]);
    }
    EXPECT_EQ(def.GetElement(200, 0)->FChildren->Count(), 4);
    EXPECT_EQ(def.GetElement(200, 5), nullptr);
    EXPECT_EQ(okno->FChildren->GetEl(1)->FPrevSibling, okno->FChildren->GetEl(0));
}

TEST(ListaPrawTest, TreeShapeTypesAndLookup)
{
    TDefPraw def;
    def.AddEl(QStringLiteral("-[1;a.exe;Program]"));
    def.AddEl(QStringLiteral("--{2;Moduł}"));
    def.AddEl(QStringLiteral("---<10010;MAGAZYN;Magazyny;Wszystkie;ID_MAGAZYN;NAZWAMAG;AKTYWNY=1;W>"));
    def.AddEl(QStringLiteral("----3;Głęboko"));
    def.AddEl(QStringLiteral("--3;Drugi raz"));
    def.AddEl(QStringLiteral("-4;Obok"));
    EXPECT_EQ(def.GetElement(0, 0)->FElType, elpRoot);
    EXPECT_EQ(def.GetElement(0, 0)->FDisplayLabel, "Prawa");
    EXPECT_EQ(def.GetElement(3, 0)->FDisplayLabel, "Głęboko");
    const TElPraw* tabela = def.GetElement(10010, 0);
    EXPECT_EQ(tabela->FElType, elpTabela);
    EXPECT_EQ(tabela->FTable_Name, "MAGAZYN");
    EXPECT_EQ(tabela->FTable_DisplayAllLabel, "Wszystkie");
    EXPECT_EQ(tabela->FTable_IdColumn, "ID_MAGAZYN");
    EXPECT_EQ(tabela->FTable_Where, "AKTYWNY=1");
    EXPECT_EQ(tabela->FTable_Wybor, "W");
    EXPECT_EQ(def.GetElement(1, 0)->FNazwaExe, "a.exe");
    EXPECT_EQ(def.GetElement(2, 0)->FElType, elpModul);
    const TElPraw* drugi = def.GetElement(1, 0)->FChildren->GetEl(1);
    EXPECT_EQ(drugi->FDisplayLabel, "Drugi raz");
    EXPECT_EQ(drugi->FPrevSibling, def.GetElement(2, 0));
    EXPECT_EQ(def.GetElement(4, 0)->FParent, def.GetElement(0, 0));
    EXPECT_THROW(def.AddEl(QStringLiteral("-x;Zła")), Exception);
    EXPECT_EQ(def.GetElement(4, 0)->FNextSibling, nullptr);
    EXPECT_EQ(def.GetElement(0, 0)->FChildren->Count(), 2);
    EXPECT_THROW(def.AddEl(QStringLiteral("5;Bez poziomu")), Exception);
}

TEST(ListaPrawTest, EditKeys)
{
    const std::vector<std::pair<Global::Tklawisz, int32_t>> cases{
        {Global::F2, 1}, {Global::F3, 2}, {Global::F5, 3}, {Global::F8, 4},
        {Global::F9, 5}, {Global::CtrlA, 6}, {Global::CtrlZ, 7}, {Global::F4, 0}};
    for (const auto& [key, id] : cases)
        EXPECT_EQ(IdAkcjiZKlawisza(key), id) << int(key);
}

TEST(ListaPrawTest, PrawoDataLevels)
{
    TPrawoData d;
    d.SetID_O(2, 10010);
    d.SetID_WO(2, 7);
    d.SetID_O(6, 1);
    EXPECT_EQ(d.GetID_O(6), 0);
    EXPECT_EQ(d.LastAssigned(), 2);
    TPrawoData kopia;
    kopia.FPozwolenie = true;
    kopia.Assign(d, false);
    EXPECT_EQ(kopia.GetID_WO(2), 7);
    EXPECT_TRUE(kopia.FPozwolenie);
    TListaStanowObjPraw stany;
    EXPECT_EQ(stany.GetStanObjPraw(5), -1);
    stany.SetStanObjPraw(5, 1);
    stany.SetStanObjPraw(5, 2);
    EXPECT_EQ(stany.GetStanObjPraw(5), 2);
    EXPECT_EQ(stany.Count(), 1);
}

TEST_F(PrawaTest, AdministratorsAndUnknownElementsAreAllowedWithoutRows)
{
    EXPECT_TRUE(Prawa.JestPrawo(500, 1, false, 1, false, QString(), false, false));
    Prawa.SetID_GRUPAUZYT(1);
    EXPECT_TRUE(JestPrawoDoAkcji(500, 1, false));
    TPrawoData d;
    EXPECT_TRUE(Prawa.SprawdzPrawo_Jest(1, d));
    EXPECT_TRUE(Prawa.SprawdzPrawo_Pozwolenie(1, d));
    Prawa.SetID_GRUPAUZYT(2);
    EXPECT_TRUE(JestPrawoDoAkcji(999, 0, false));
    EXPECT_TRUE(Prawa.PrawaQuery().FListaQueryGrup.empty());
}

TEST_F(PrawaTest, UnsetObjectRefusesSilentlyAndNoRowRefusesWithEmptyLevel)
{
    QString poziom = QStringLiteral("x");
    EXPECT_FALSE(Prawa.JestPrawo(500, 1, true, -1, false, QString(), true, true, poziom));
    EXPECT_TRUE(poziom.isEmpty());
    Prawa.SetStanObjPraw(10000, 3);
    Prawa.SetStanObjPraw(10010, 7);
    EXPECT_FALSE(Prawa.JestPrawo(500, 1, false, -1, false, QString(), false, true, poziom));
    EXPECT_TRUE(poziom.isEmpty());
}

TEST_F(PrawaTest, KeysAreTriedInTheirOrder)
{
    Prawa.SetStanObjPraw(10000, 3);
    Prawa.SetStanObjPraw(10010, 7);
    const std::vector<std::pair<int32_t, int32_t>> yx{{10000, 3}, {10010, 7}}, y0{{10000, 3}, {10010, 0}},
        y{{10000, 3}}, z{{10000, 0}, {10010, 0}};
    const std::vector<TKlucz> order{{yx, 500, 1}, {yx, 500, 0}, {yx, 10010, 0}, {y0, 500, 1}, {y0, 500, 0},
                                    {y0, 10010, 0}, {y, 400, 0}, {y, 10000, 0}, {z, 500, 1}, {z, 500, 0},
                                    {z, 10010, 0}, {z, 400, 0}, {z, 10000, 0}, {{}, 50, 0}, {{}, 0, 0}};
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        Wyczysc();
        Wstaw(order[i], 1);
        Wstaw(order[i + 1], 0);
        EXPECT_TRUE(Prawa.JestPrawo(500, 1, false, -1, false, QString(), false, true)) << i;
        Wyczysc();
        Wstaw(order[i], 0);
        Wstaw(order[i + 1], 1);
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, false, -1, false, QString(), false, true)) << i;
    }
}

// The no-access window's call as the window layer receives it.
struct TOkno {
    TTypBrakDostepu Typ;
    QString Poziom;
    bool AllowInny;
    bool operator==(const TOkno&) const = default;
};

// The no-access window as the window layer registers it: records each call and answers as told.
class TOknoBrakuPrawa {
public:
    explicit TOknoBrakuPrawa(TPrawoOdInnego AOdpowiedz = {})
    {
        PokazBrakPrawaHandler = [this, AOdpowiedz](TTypBrakDostepu typ, const QString& poziom, bool allowInny) {
            Wywolania.push_back({typ, poziom, allowInny});
            return AOdpowiedz;
        };
    }
    ~TOknoBrakuPrawa() { PokazBrakPrawaHandler = nullptr; }
    TOknoBrakuPrawa(const TOknoBrakuPrawa&) = delete;
    TOknoBrakuPrawa& operator=(const TOknoBrakuPrawa&) = delete;

    std::vector<TOkno> Wywolania;
};

TEST_F(PrawaTest, RefusalLevelNamesRowsAndGoesToTheWindow)
{
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO MAGAZYN (ID_MAGAZYN, NAZWAMAG, AKTYWNY) VALUES (8, 'Boczny', 1);"));
    Prawa.SetStanObjPraw(10000, 3);
    Prawa.SetStanObjPraw(10010, 8);
    Wstaw({{{10000, 3}, {10010, 8}}, 500, 0}, 0);
    const QString level = QStringLiteral("Program#ALFA - Alfa sp. z o.o.#Okno B#Boczny#Okno A");
    QString poziom;
    // Without a window the refusal is silent.
    EXPECT_FALSE(Prawa.JestPrawo(500, 1, true, -1, true, QString(), true, true, poziom));
    EXPECT_EQ(poziom, level);
    {
        // A program without a user hears of it through the message redirect, not the window.
        TOknoBrakuPrawa okno;
        QStringList received;
        TMessageRedirect redirect{true, [&](const QString& text) { received << text; }};
        MessageRedirect = &redirect;
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, false, -1, true, QString(), true, true, poziom));
        EXPECT_TRUE(received.isEmpty());
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, true, -1, true, QString(), true, true, poziom));
        Prawa.PokazBrakPrawaDoFirmy(QStringLiteral("Firma : \"ALFA\""));
        MessageRedirect = nullptr;
        EXPECT_EQ(received, (QStringList{"Brak dostępu Brak dostępu dla grupy użytkowników na poziomie: " + level,
                                         "Brak dostępu do firmy Brak dostępu dla użytkownika na poziomie: Firma : \"ALFA\""}));
        EXPECT_TRUE(okno.Wywolania.empty());
    }
    {
        TOknoBrakuPrawa okno;
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, false, -1, true, QString(), true, true, poziom));
        EXPECT_TRUE(okno.Wywolania.empty());
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, true, -1, true, QString(), true, true, poziom));
        EXPECT_FALSE(Prawa.PrawoOdInnyOperator());
        EXPECT_FALSE(Prawa.JestPrawo(500, 1, true, -1, false, QString(), false, true, poziom));
        Prawa.PokazBrakPrawaDoFirmy(QStringLiteral("Firma : \"ALFA\""));
        EXPECT_EQ(okno.Wywolania, (std::vector<TOkno>{{bdOpcja, level, true}, {bdFirma, "Firma : \"ALFA\"", false}}));
    }
    {
        // Another operator granting the right answers for this check.
        TOknoBrakuPrawa okno({true, 7});
        EXPECT_TRUE(Prawa.JestPrawo(500, 1, true, -1, true, QString(), true, true, poziom));
        EXPECT_TRUE(Prawa.PrawoOdInnyOperator());
        EXPECT_EQ(Prawa.PrawoOdInny_Id_Operator(), 7);
    }

    Prawa.AktywnyModul = [] { return 6; };
    delete GlobalDefPraw;
    GlobalDefPraw = new TDefPraw();
    GlobalDefPraw->AddEl(QStringLiteral("-[59;qor.exe;QOR]"));
    GlobalDefPraw->AddEl(QStringLiteral("--{60;Handlowo-Magazynowy}"));
    GlobalDefPraw->AddEl(QStringLiteral("---61;System"));
    GlobalDefPraw->AddEl(QStringLiteral("----62;Konfiguracja"));
    Wstaw({{}, 62, 0}, 0);
    Prawa.PrawaQuery().Clear();
    EXPECT_TRUE(Prawa.JestPrawo(62, 0, false, -1, false, QString(), false, false, poziom));
    Prawa.AktywnyModul = [] { return 5; };
    EXPECT_FALSE(Prawa.JestPrawo(62, 0, false, -1, false, QString(), false, false, poziom));
    EXPECT_EQ(poziom, "QOR#Handlowo-Magazynowy#System#Konfiguracja");
}

TEST_F(PrawaTest, RowChecksKeepOrRestoreTheObjectValue)
{
    Prawa.SetStanObjPraw(10000, 3);
    Wstaw({{{10000, 3}, {10010, 7}}, 10010, 0}, 1);
    Wstaw({{{10000, 3}, {10010, 9}}, 10010, 0}, 0);
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (1, 1);"
                                        "INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (2, 1);"
                                        "INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (3, 1);"));
    TPrawaDoMagazynow mag;
    EXPECT_TRUE(mag.JestPrawoDoMag(7));
    EXPECT_EQ(Prawa.GetStanObjPraw(10010), 7);
    EXPECT_FALSE(mag.JestPrawoDoMag(9));
    EXPECT_EQ(Prawa.GetStanObjPraw(10010), 7);
    EXPECT_TRUE(mag.JestPrawoDoWszystkich());
    EXPECT_EQ(mag.GetMagWhere(QStringLiteral("M")), "(M.ID_MAGAZYN in (7))");
}

TEST_F(PrawaTest, PriceDefinitionConditions)
{
    TPrawaDoCenSprz ceny(false);
    EXPECT_TRUE(ceny.JestPrawoDoWszystkich());
    EXPECT_TRUE(ceny.NieMaPrawaDoZadnej());
    EXPECT_EQ(ceny.GetDefCenWhere(QString()), "(ID_DEFCENY = -1)");
    delete GlobalDefPraw;
    GlobalDefPraw = new TDefPraw();
    GlobalDefPraw->AddEl(QStringLiteral("-<10110;DEFCENY;Ceny;Wszystkie ceny;ID_DEFCENY;NAZWACENY;;>"));
    Db.FirmaFile.Execute(QStringLiteral("INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (1, 1);"
                                        "INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (2, 1);"
                                        "INSERT INTO DEFCENY (ID_DEFCENY, AKTYWNY) VALUES (3, 1);"));
    GetQDefCeny()->vhClose(QString());
    Wstaw({{{10110, 0}}, 10110, 0}, 1);
    Wstaw({{{10110, 2}}, 10110, 0}, 0);
    EXPECT_FALSE(ceny.JestPrawoDoWszystkich());
    EXPECT_FALSE(ceny.NieMaPrawaDoZadnej());
    EXPECT_EQ(ceny.GetDefCenWhere(QStringLiteral("D")), "(D.ID_DEFCENY in (1,3))");
}

TEST_F(PrawaTest, ModuleOptions)
{
    delete GlobalDefPraw;
    GlobalDefPraw = new TDefPraw();
    for (int opcja : {21580, 21280, 21180, 21650, 21350, 21240})
        GlobalDefPraw->AddEl(QStringLiteral("-%1;Opcja").arg(opcja));
    Wstaw({{}, 21280, 0}, 1);
    Wstaw({{}, 21240, 0}, 1);
    EXPECT_TRUE(TPrawoDoOpcjiDlaModulu::JestPrawoDoZestDefDlaModulu(15));
    EXPECT_FALSE(TPrawoDoOpcjiDlaModulu::JestPrawoDoZestProcDlaModulu(15));
    EXPECT_FALSE(TPrawoDoOpcjiDlaModulu::JestPrawoDoOpNaDanychDlaModulu(6));
    EXPECT_TRUE(TPrawoDoOpcjiDlaModulu::JestPrawoDoZestProcDlaModulu(16));
    EXPECT_FALSE(TPrawoDoOpcjiDlaModulu::JestPrawoDoOpNaDanychDlaModulu(5));
    EXPECT_FALSE(TPrawoDoOpcjiDlaModulu::JestPrawoDoZestDefDlaModulu(5));
    const int32_t program = biblStr::IdentyfikatorProgramu;
    biblStr::IdentyfikatorProgramu = -11;
    EXPECT_TRUE(TPrawoDoOpcjiDlaModulu::JestPrawoDoZestDefDlaModulu(5));
    biblStr::IdentyfikatorProgramu = program;
}

TEST_F(PrawaTest, ZapiszPrawaKeepsUnloadedFirmsAndLogsTheChanges)
{
    Wstaw({{{10000, 3}}, 400, 0}, 1);
    Wstaw({{{10000, 4}}, 10000, 0}, 1);
    Wstaw({{{10000, 5}}, 10000, 0}, 1);
    TPrawoData korzen, program, firma4;
    korzen.FDef = GlobalDefPraw->GetElement(0, 0);
    program.FDef = GlobalDefPraw->GetElement(50, 0);
    program.FPozwolenie = true;
    firma4.FDef = GlobalDefPraw->GetElement(10000, 0);
    firma4.SetID_O(1, 10000);
    firma4.SetID_WO(1, 4);
    firma4.FPozwolenie = true;
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree);
    UstawPrawoDataWezla(root, &korzen);
    UstawPrawoDataWezla(new QTreeWidgetItem(root), &program);
    UstawPrawoDataWezla(new QTreeWidgetItem(root), &firma4);
    TRejestrOper rejestr;
    rejestr.SetDatabase(&Db.System);
    Prawa.SetRejestrSystemu(&rejestr);
    QStringList zmiany{QStringLiteral("T Program"), QStringLiteral("K z grupy 3")};
    Prawa.ZapiszPrawa(&tree, zmiany, 2, QStringLiteral("Księgowość"));
    EXPECT_TRUE(zmiany.isEmpty());
    EXPECT_EQ(systest::TSystemAndCompany::Rows(Db.SystemFile,
                                               "SELECT ID_O1, ID_WO1, ID_OKNA, POZWOLENIE FROM PRAWODOOPCJI "
                                               "ORDER BY ID_OKNA, ID_WO1"),
              QStringList({"0|0|0|0", "0|0|50|1", "10000|4|10000|1"}));
    EXPECT_EQ(systest::TSystemAndCompany::Rows(Db.SystemFile,
                                               "SELECT ID_REJESTROPER_ZRODLO, ID_GDZIE, COROBIONO FROM REJESTROPER "
                                               "ORDER BY ID_REJESTROPER"),
              QStringList({"7|2|Dodano prawo; \r\nGrupa:Księgowość; \r\nOpcja:Program;",
                           "7|2|Skopiowano prawa; \r\nGrupa:Księgowość; \r\nz grupy 3;"}));
}

TEST_F(PrawaTest, ZapiszPrawaIsAllOrNothing)
{
    Wstaw({{}, 400, 0}, 1);
    TPrawoData korzen;
    korzen.FDef = GlobalDefPraw->GetElement(0, 0);
    QTreeWidget tree;
    UstawPrawoDataWezla(new QTreeWidgetItem(&tree), &korzen);
    QStringList zmiany{QStringLiteral("T Okno B")};
    // Without a register writer nothing is stored unlogged.
    EXPECT_THROW(Prawa.ZapiszPrawa(&tree, zmiany, 2, QStringLiteral("Księgowość")), Exception);
    EXPECT_EQ(systest::TSystemAndCompany::Rows(Db.SystemFile, "SELECT ID_OKNA, POZWOLENIE FROM PRAWODOOPCJI"),
              QStringList{"400|1"});
    TRejestrOper rejestr;
    rejestr.SetDatabase(&Db.System);
    Prawa.SetRejestrSystemu(&rejestr);
    Db.SystemFile.Execute(QStringLiteral("DROP PROCEDURE PS_STORE_PRAWO;"));
    EXPECT_ANY_THROW(Prawa.ZapiszPrawa(&tree, zmiany, 2, QStringLiteral("Księgowość")));
    EXPECT_EQ(systest::TSystemAndCompany::Rows(Db.SystemFile, "SELECT ID_OKNA, POZWOLENIE FROM PRAWODOOPCJI"),
              QStringList{"400|1"});
    EXPECT_TRUE(systest::TSystemAndCompany::Rows(Db.SystemFile, "SELECT COROBIONO FROM REJESTROPER").isEmpty());
}

TEST_F(PrawaTest, EventPrawaReadsTheRowsAgain)
{
    const uint8_t mode = vhQuery::SystemCacheMode;
    vhQuery::SystemCacheMode = 1;
    TvhEventAlerterQuery* alerter = Prawa.UtworzAlerterSystemu(Db.System);
    Db.System.SetEventAlerterQuery(alerter);
    EXPECT_FALSE(JestPrawoDoAkcji(50, 0, false));
    Wstaw({{}, 50, 0}, 1);
    EXPECT_FALSE(JestPrawoDoAkcji(50, 0, false));
    Db.SystemFile.Execute(QStringLiteral("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN POST_EVENT 'PRAWA'; END^\nSET TERM ; ^\n"));
    QDeadlineTimer deadline(15000);
    while (!JestPrawoDoAkcji(50, 0, false) && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(JestPrawoDoAkcji(50, 0, false));
    Db.System.SetEventAlerterQuery(nullptr);
    vhQuery::SystemCacheMode = mode;
    EXPECT_EQ(Prawa.UtworzAlerterFirmy(Db.Firma, {})->Events(),
              QStringList({"STALE_SLOWNIKI", "ZMIENNE_SLOWNIKI", "SLOWNIKI_FK", "WYLOGUJ"}));
}

TEST(PrawaSesjiTest, TheSystemDataModuleCreatesTheRightsModule)
{
    tables::AssignTableDefinitionIds();
    ZainstalujPrawaWSesji();
    {
        TDMsystem dm;
        ASSERT_NE(DMprawa, nullptr);
        EXPECT_EQ(dm.Prawa(), static_cast<IPrawaSesji*>(DMprawa));
        EXPECT_EQ(DMprawa->objectName(), "DMprawa");
        EXPECT_EQ(DMprawa->PrawaEditTrans()->TRParams(), QStringList({"read_committed", "rec_version", "nowait"}));
        EXPECT_FALSE(DMprawa->PrawaEditTrans()->Active());
        EXPECT_TRUE(JestPrawoDoAkcjiHandler(999, 0, false));
        // The windows ask the same module.
        EXPECT_TRUE(WindowRights::JestPrawo(999, 0, false));
    }
    EXPECT_EQ(DMprawa, nullptr);
    HakiSesji.UtworzPrawa = nullptr;
    JestPrawoDoAkcjiHandler = nullptr;
    JestPrawoDoAkcjiOknaHandler = nullptr;
}


} // namespace
