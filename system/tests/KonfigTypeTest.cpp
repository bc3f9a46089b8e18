/*
 * Follows a parameter through its scope, from definition and default to the stored row, the entry
 * in the change register and the alert. The fixture sets the workstation and the user, gives the
 * scopes their context and collects alerts through the global handler. Tests change values through
 * the scope, through a table reader such as KonfStan or through the definition, and at times alter
 * the table with SQL behind the program's back. Held value, row, register and alerts must then
 * agree, after a refused write too.
 */
#include "database/vhDbError.h"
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
        // Each call overwrites the same member and returns a reference to it, so a result kept
        // from an earlier call shows the later text. Copy the text before formatting a second
        // value.
        FFormatParam.SetAsString(aValue.AsBoolean() ? QStringLiteral("Tak") : QString());
        return FFormatParam;
    }
};

class KonfigTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stores each alert as "id:text", which is why the expected alerts below begin with "3:".
        // The lambda captures this fixture.
        PostAlertHandler = [this](int32_t id, const QString& text) { Alerts << QStringLiteral("%1:%2").arg(id).arg(text); };
        Konf.SetAktStanowisko(QStringLiteral("KASA 2"));
        Konf.SetAktUser(5);
        // Comes after the workstation and the user are set, because the rows and log entries
        // checked below carry these owners.
        Konf.TypesRegister().UstawKontekstDlaTypowKonfiguracji();
    }
    // The handler is global and would outlive the fixture; left in place, a later alert would
    // write to a destroyed list.
    void TearDown() override { PostAlertHandler = nullptr; }

    // Reads the system database's change register in the order of its IDs, each row as source,
    // user, parameter number and text joined by "|".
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
    // The scope returns null for a number nobody defined or stored, and the typed getters turn
    // that into false, 0 and an empty text.
    EXPECT_EQ(type.GetParam(99), nullptr);
    EXPECT_FALSE(type.GetParamBool(99));
    EXPECT_EQ(type.GetParamInt(99), 0);
    EXPECT_EQ(type.GetParamStr(99), QString());
    // The other definitions pass 0 or 1 where this one passes 19. It is refused with null, and the
    // list of definitions stays empty.
    EXPECT_EQ(Konf.KonfigManager().RejestrujParametr(1, QStringLiteral("x"), nullptr, &type, 19, QString()), nullptr);
    EXPECT_TRUE(Konf.KonfigManager().ParamsList().Count() == 0);
}

TEST_F(KonfigTypeTest, DefinedParameterReadsItsDefaultUntilStored)
{
    TKonfigType& type = *Konf.TypesRegister().ktProgramu;
    Konf.KonfigManager2().RejestrujParametr(30, QStringLiteral("Limit"), nullptr, &type, 1, QStringLiteral("12"));
    EXPECT_EQ(type.GetParamInt(30), 12);
    // The default given with the definition, 12, goes before the caller's fallback of 5.
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 12);
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (30, '44');"));
    // The held value stays until the scope is marked for a fresh read.
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 12);
    // Only marks the scope; the table is read at the next request, which then finds 44.
    type.RozpocznijCzytanieZeZrodla();
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(30, 5), 44);
    Db.SystemFile.Execute(QStringLiteral("UPDATE KONFPROGR SET WARTOSC = '45';"));
    // Raising the flag on the whole register has the same effect as marking the scope: the held 44
    // gives way to 45.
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
    // Stored meanwhile by another program: the change replaces that, not the default held here.
    const int32_t id = Konf.AktStanowiskoId();
    // Rows of this table belong to a workstation, so the insert needs the current one's ID to be
    // found by the scope.
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFSTANOW VALUES (117, %1, '0');").arg(id));
    value.SetAsString(QStringLiteral("1"));
    ASSERT_TRUE(station.SetParam(117, value));
    // 23 is the scope's RejestrOperID, 5 the user and 117 the parameter. The old value is the 0
    // found in the table, although this program still held 1.
    EXPECT_EQ(Register(),
              QStringList{QStringLiteral("23|5|117|F5: Parametr: id - 117, nazwa - Panel stron;Zmiana dla stanowiska (ID) - %1;"
                                         "Stara wartość parametru: 0;Nowa wartość parametru: 1").arg(id)});
    // The alert shows formatted texts where the register keeps the raw ones: 0 is formatted to
    // nothing and appears as the empty-value mark, 1 becomes "Tak".
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("3:Parametry stanowiska zapisywane w systemie<br>Stanowisko: KASA 2<br>"
                                                 "Panel stron:<br><b>[PUSTA WARTOŚĆ]</b> -> <b>Tak</b>")});
    EXPECT_EQ(value.OldValue, QStringLiteral("1"));

    // The same text through the table reader writes, logs and alerts nothing.
    Konf.KonfStan->SetParamBool(117, true);
    EXPECT_EQ(Register().size(), 1);
    EXPECT_EQ(Alerts.size(), 1);
    // false is stored as "0", which differs from the stored "1", so a second entry follows.
    Konf.KonfStan->SetParamBool(117, false);
    EXPECT_EQ(Register().size(), 2);
    EXPECT_EQ(TSystemAndCompany::Rows(Db.SystemFile, QStringLiteral("SELECT WARTOSC FROM KONFSTANOW WHERE NUMERPARAM = 117")),
              QStringList{QStringLiteral("0")});
}

TEST_F(KonfigTypeTest, ProgramAlertNamesNoOwnerAndUndefinedParameterUsesItsNumber)
{
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (8, 'stara');"));
    TParamValue value(8);
    value.SetAsString(QStringLiteral("nowa"));
    ASSERT_TRUE(program.SetParam(8, value));
    // Without a definition there is no name: the alert falls back to the number 8, while the
    // register leaves the name empty. Neither text has an owner part.
    EXPECT_EQ(Alerts, QStringList{QStringLiteral("3:Parametry programu<br>8:<br><b>stara</b> -> <b>nowa</b>")});
    EXPECT_EQ(Register(), QStringList{QStringLiteral("22|5|8|F5: Parametr: id - 8, nazwa - ;"
                                                     "Stara wartość parametru: stara;Nowa wartość parametru: nowa")});
}

TEST_F(KonfigTypeTest, UserAlertNamesTheUserAndCompanyScopesLogInTheCompany)
{
    TKonfigType& user = *Konf.TypesRegister().ktUzytkownikFirma;
    // The program and workstation scopes above raise alerts without this step; here it is switched
    // on before the write.
    user.EnableChangeParamAlert = true;
    TParamValue value(4);
    value.SetAsString(QStringLiteral("2"));
    ASSERT_TRUE(user.SetParam(4, value));
    ASSERT_EQ(Alerts.size(), 1);
    EXPECT_TRUE(Alerts[0].startsWith(QStringLiteral("3:Parametry użytkownika zapisywane w firmie<br>Użytkownik: Nowak Anna<br>")));
    // A company scope logs to HISTORIA in the company database, under its own operation number
    // 320. The entry identifies the user by ID, the alert by name. The old value is empty because
    // the parameter had neither a row nor a default.
    EXPECT_EQ(TSystemAndCompany::Rows(Db.FirmaFile, QStringLiteral("SELECT GDZIE, ID_GDZIE, COROBIONO FROM HISTORIA")),
              QStringList{QStringLiteral("320|4|F5: Parametr: id - 4, nazwa - ;Zmiana dla użytkownika (ID) - 5;"
                                         "Stara wartość parametru: ;Nowa wartość parametru: 2")});
}

// A value the database refuses is reported to the caller and the held value, the register and the alerts stay
// as they were, in a scope with an owner as in one without.
TEST_F(KonfigTypeTest, ARefusedWriteRaisesAndLeavesTheHeldValueUnchanged)
{
    // arg replaces both places of %1, so KONFSTANOW gets the constraint ODMOWA_KONFSTANOW. The
    // refusal thus comes from the database itself, and the name can be looked for in the error
    // text.
    const QString refuse = QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT ODMOWA_%1 CHECK (WARTOSC <> 'zabronione');");
    Db.SystemFile.Execute(refuse.arg(QStringLiteral("KONFSTANOW")));
    Db.FirmaFile.Execute(refuse.arg(QStringLiteral("KONFFIRMY")));
    const struct {
        TKonfigType* type;
        TObsTabelaKonf* reader;
        const char* table;
        const vhtest::TempFirebirdDatabase* file;
    } cases[] = {{Konf.TypesRegister().ktStanowiska, Konf.KonfStan.get(), "KONFSTANOW", &Db.SystemFile},
                 {Konf.TypesRegister().ktFirma, Konf.KonfFirma.get(), "KONFFIRMY", &Db.FirmaFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        TDefParam* def =
            Konf.KonfigManager().RejestrujParametr(140, QStringLiteral("Opcja"), nullptr, c.type, 0, QStringLiteral("domyślna"));
        c.reader->SetParamStr(140, QStringLiteral("dozwolone"));
        // The accepted write has already made its own entry and alert. The register is remembered
        // and the alerts are cleared, so that whatever appears later comes from a refused write.
        const QStringList registered = Register();
        Alerts.clear();
        for (const TvhDbErrorHandlingType mode : {htBezOkna, htOknoIAbort}) {
            TDbErrorHandlingTypeScope handling(mode);
            // Cleared for each mode, so a message found below belongs to this write.
            Messages.Texts.clear();
            EXPECT_ANY_THROW(c.reader->SetParamStr(140, QStringLiteral("zabronione"))) << int(mode);
            // Without windows the error is the exception itself; with them it is shown before the abort.
            if (mode == htOknoIAbort) {
                EXPECT_TRUE(Messages.Texts.join(u'\n').contains(QStringLiteral("ODMOWA_"))) << Messages.Texts.join(u'\n').toStdString();
            }
            EXPECT_EQ(c.type->GetParam(140)->Value(), QStringLiteral("dozwolone"));
            EXPECT_EQ(c.reader->GetParamStr(140, QString()), QStringLiteral("dozwolone"));
        }
        // Caught by hand because the exception's text has to be examined: it must name the
        // violated constraint.
        try {
            TDbErrorHandlingTypeScope handling(htBezOkna);
            c.reader->SetParamStr(140, QStringLiteral("zabronione"));
            ADD_FAILURE() << "the refused write did not raise";
        } catch (const EVhDbError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("ODMOWA_"))) << e.Message().toStdString();
        }
        {
            // An editor changes the held value in place; the refused save puts the stored one back.
            TDbErrorHandlingTypeScope handling(htBezOkna);
            TParamValue* held = def->ReadParam();
            ASSERT_NE(held, nullptr);
            // The old text has to be taken before SetValue replaces it.
            held->OldValue = held->Value();
            held->SetValue(QStringLiteral("zabronione"));
            EXPECT_ANY_THROW(def->SaveParam());
            // The pointer obtained before the failure must still show the restored text, as must
            // the scope itself.
            EXPECT_EQ(held->Value(), QStringLiteral("dozwolone"));
            EXPECT_EQ(c.type->GetParam(140)->Value(), QStringLiteral("dozwolone"));
        }
        // Covers all four refused writes: one in each mode, one caught by hand and one through the
        // definition.
        EXPECT_EQ(Register(), registered);
        EXPECT_TRUE(Alerts.isEmpty());
        EXPECT_EQ(TSystemAndCompany::Rows(*c.file, QStringLiteral("SELECT WARTOSC FROM %1 WHERE NUMERPARAM = 140").arg(QString::fromLatin1(c.table))),
                  QStringList{QStringLiteral("dozwolone")});
        // The scope writes again once the database accepts the value.
        c.reader->SetParamStr(140, QStringLiteral("inne"));
        EXPECT_EQ(c.type->GetParam(140)->Value(), QStringLiteral("inne"));
    }
}

// A failed read is reported, not replaced by the default, and the value is read again on its next use.
TEST_F(KonfigTypeTest, AFailedReadRaisesInsteadOfGivingTheDefault)
{
    TKonfigType& program = *Konf.TypesRegister().ktProgramu;
    // Default 7, caller's fallback 5 and stored 9 all differ, so a wrong result tells which source
    // it came from.
    Konf.KonfigManager().RejestrujParametr(141, QStringLiteral("Próg"), nullptr, &program, 0, QStringLiteral("7"));
    Db.SystemFile.Execute(QStringLiteral("INSERT INTO KONFPROGR VALUES (141, '9');"));
    // Renaming the column makes the query fail but keeps the row, so the stored 9 is there again
    // once the name is restored.
    Db.SystemFile.Execute(QStringLiteral("ALTER TABLE KONFPROGR ALTER WARTOSC TO WARTOSC_STARA;"));
    {
        TDbErrorHandlingTypeScope handling(htBezOkna);
        EXPECT_ANY_THROW(program.GetParam(141));
        EXPECT_ANY_THROW(Konf.KonfProgram->GetParamInt(141, 5));
    }
    Db.SystemFile.Execute(QStringLiteral("ALTER TABLE KONFPROGR ALTER WARTOSC_STARA TO WARTOSC;"));
    // Nothing marks the scope for a fresh read here: the failed attempts must not have left a
    // value held.
    EXPECT_EQ(program.GetParamInt(141), 9);
    EXPECT_EQ(Konf.KonfProgram->GetParamInt(141, 5), 9);
}

} // namespace
