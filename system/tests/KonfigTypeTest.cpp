#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <gtest/gtest.h>

using systest::TSystemAndCompany;

namespace {

// "Tak" for a true value, nothing otherwise.
class TTakFormatter : public TParamFormatter {
public:
    TParamValue& getFormat(const TParamValue& aValue) override
    {
        FFormatParam.SetAsString(aValue.AsBoolean() ? QStringLiteral("Tak") : QString());
        return FFormatParam;
    }
};

class KonfigTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PostAlertHandler = [this](int32_t id, const QString& text) { Alerts << QStringLiteral("%1:%2").arg(id).arg(text); };
        Konf.SetAktStanowisko(QStringLiteral("KASA 2"));
        Konf.SetAktUser(5);
        Konf.TypesRegister().UstawKontekstDlaTypowKonfiguracji();
    }
    void TearDown() override { PostAlertHandler = nullptr; }

    QStringList Register() const
    {
        return TSystemAndCompany::Rows(Db.SystemFile,
                                       QStringLiteral("SELECT ID_REJESTROPER_ZRODLO, ID_UZYTKOWNIK, ID_GDZIE, COROBIONO "
                                                      "FROM REJESTROPER ORDER BY ID_REJESTROPER"));
    }

    TSystemAndCompany Db;
    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
    QStringList Alerts;
};

TEST_F(KonfigTypeTest, UndefinedParameterGivesNothing)
{
    TKonfigType& type = *Konf.TypesRegister().ktProgramu;
    EXPECT_EQ(type.GetParam(99), nullptr);
    EXPECT_FALSE(type.GetParamBool(99));
    EXPECT_EQ(type.GetParamInt(99), 0);
    EXPECT_EQ(type.GetParamStr(99), QString());
    EXPECT_EQ(Konf.KonfigManager().RejestrujParametr(1, QStringLiteral("x"), nullptr, &type, 19, QString()), nullptr);
    EXPECT_TRUE(Konf.KonfigManager().ParamsList().Count() == 0);
}

TEST_F(KonfigTypeTest, DefinedParameterReadsItsDefaultUntilStored)
{
    TKonfigType& type = *Konf.TypesRegister().ktProgramu;
    Konf.KonfigManager2().RejestrujParametr(30, QStringLiteral("Limit"), nullptr, &type, 1, QStringLiteral("12"));
    EXPECT_EQ(type.GetParamInt(30), 12);
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 12);
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (30, '44');"));
    // The held value stays until the scope is marked for a fresh read.
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 12);
    type.RozpocznijCzytanieZeZrodla();
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 44);
    Db.SystemFile.Execute(QStringLiteral("UPDATE KONFPROGR SET WARTOSC = '45';"));
    Konf.TypesRegister().ReadParamsFromDatabase = true;
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 45);
}

TEST_F(KonfigTypeTest, ChangedParameterIsLoggedAndAlertedUnchangedWritesNothing)
{
    TKonfigType& station = *Konf.TypesRegister().ktStanowiska;
    TDefParam* def = Konf.KonfigManager().RejestrujParametr(117, QStringLiteral("Panel stron"), nullptr, &station, 0, QStringLiteral("1"));
    def->SetFormatter(SharedParamObjects::Instance<TTakFormatter>());
    TParamValue& value = *station.GetParam(117);
    EXPECT_EQ(value.Value(), QStringLiteral("1"));
    value.OldValue = QStringLiteral("0");
    value.SetAsString(QStringLiteral("1"));
    ASSERT_TRUE(station.SetParam(117, value));
    const int32_t id = Konf.AktStanowiskoId();
    EXPECT_EQ(Register(),
              QStringList{QStringLiteral("23|5|117|F5: Parametr: id - 117, nazwa - Panel stron;Zmiana dla stanowiska (ID) - %1;"
                                         "Stara wartość parametru: 0;Nowa wartość parametru: 1").arg(id)});
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("3:Parametry stanowiska zapisywane w systemie<br>Stanowisko: KASA 2<br>"
                                                 "Panel stron:<br><b>[PUSTA WARTOŚĆ]</b> -> <b>Tak</b>")});
    EXPECT_EQ(value.OldValue, QStringLiteral("1"));

    // The same text through the table reader writes, logs and alerts nothing.
    Konf.KonfStan->SetParamBool(117, true);
    EXPECT_EQ(Register().size(), 1);
    EXPECT_EQ(Alerts.size(), 1);
    Konf.KonfStan->SetParamBool(117, false);
    EXPECT_EQ(Register().size(), 2);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFSTANOW WHERE NUMERPARAM = 117")),
              QStringList{QStringLiteral("0")});
}

TEST_F(KonfigTypeTest, ProgramAlertNamesNoOwnerAndUndefinedParameterUsesItsNumber)
{
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    TParamValue value(8);
    value.SetAsString(QStringLiteral("nowa"));
    value.OldValue = QStringLiteral("stara");
    ASSERT_TRUE(program.SetParam(8, value));
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("3:Parametry programu<br>8:<br><b>stara</b> -> <b>nowa</b>")});
    EXPECT_EQ(Register(), QStringList{QStringLiteral("22|5|8|F5: Parametr: id - 8, nazwa - ;"
                                                     "Stara wartość parametru: stara;Nowa wartość parametru: nowa")});
}

TEST_F(KonfigTypeTest, UserAlertNamesTheUserAndCompanyScopesLogInTheCompany)
{
    TKonfigType& user = *Konf.TypesRegister().ktUzytkownikFirma;
    user.EnableChangeParamAlert = true;
    TParamValue value(4);
    value.SetAsString(QStringLiteral("2"));
    ASSERT_TRUE(user.SetParam(4, value));
    ASSERT_EQ(Alerts.size(), 1);
    EXPECT_TRUE(Alerts[0].startsWith(QStringLiteral("3:Parametry użytkownika zapisywane w firmie<br>Użytkownik: Nowak Anna<br>")));
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT GDZIE, ID_GDZIE, COROBIONO FROM HISTORIA")),
              QStringList{QStringLiteral("320|4|F5: Parametr: id - 4, nazwa - ;Zmiana dla użytkownika (ID) - 5;"
                                         "Stara wartość parametru: ;Nowa wartość parametru: 2")});
}

} // namespace
