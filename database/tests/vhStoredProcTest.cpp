/*
 * Runs TvhStoredProc against a temporary Firebird database whose schema defines three procedures.
 * The tests follow a call from the procedure name, through the EXECUTE PROCEDURE text and the
 * typed parameters, to the output fields. They also check how the option strings change what a
 * failure does: return false quietly, or show a message and abort. The fixture begins its
 * transaction in SetUp and does not commit it.
 */
#include "vhDatabaseTestSupport.h"

#include "database/uFIBControler.h"
#include "database/vhDbError.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"

#include <gtest/gtest.h>

using namespace vhdbtest;

namespace {

// The terminator is switched to ^ while the procedures are created, because their bodies contain
// semicolons. The tests rely on row 1: it makes a count after one insert equal 2, and it makes a
// second insert of ID 1 break PK_PARENT.
QString ProcSchema()
{
    return QStringLiteral(R"(
CREATE TABLE PARENT (ID INTEGER NOT NULL, NAZWA VARCHAR(40), CONSTRAINT PK_PARENT PRIMARY KEY (ID));
SET TERM ^ ;
CREATE PROCEDURE DODAJ (ID INTEGER, NAZWA VARCHAR(40)) RETURNS (ILE INTEGER) AS
BEGIN
  INSERT INTO PARENT (ID, NAZWA) VALUES (:ID, :NAZWA);
  SELECT COUNT(*) FROM PARENT INTO :ILE;
END^
CREATE PROCEDURE "Małe litery" RETURNS (X INTEGER) AS
BEGIN
  X = 7;
END^
CREATE PROCEDURE OPISZ (KOD VARCHAR(10), ILE SMALLINT, KWOTA NUMERIC(15,2)) RETURNS (OPIS VARCHAR(80)) AS
BEGIN
  OPIS = KOD || '|' || ILE || '|' || KWOTA;
END^
SET TERM ; ^
INSERT INTO PARENT (ID, NAZWA) VALUES (1, 'Łódź');
GRANT ALL ON PARENT TO PUBLIC;
GRANT EXECUTE ON PROCEDURE DODAJ TO PUBLIC;
GRANT EXECUTE ON PROCEDURE "Małe litery" TO PUBLIC;
GRANT EXECUTE ON PROCEDURE OPISZ TO PUBLIC;
)");
}

class vhStoredProcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name must be set for the error text checked below, which prints it as "Baza danych
        // :FirmaDb".
        Database.setObjectName(QStringLiteral("FirmaDb"));
        ConnectEmbedded(Database, File);
        Transaction.SetDefaultDatabase(&Database);
        ASSERT_TRUE(Transaction.vhBeginTrans(QString()));
        Proc.SetDatabase(&Database);
        Proc.SetTransaction(&Transaction);
    }

    // Members are destroyed in reverse order, so the file declared first outlives the connection
    // and the objects that use it.
    vhtest::TempFirebirdDatabase File{ProcSchema()};
    TvhDatabase Database;
    TvhTransaction Transaction;
    TvhStoredProc Proc;
};

TEST_F(vhStoredProcTest, NameBuildsTheCallAndExecProcRunsIt)
{
    Proc.SetStoredProcName(QStringLiteral("dodaj"));
    // The name was given as dodaj but is found as DODAJ. Nobody listed the parameters here: they
    // come from the procedure's definition in the database.
    EXPECT_EQ(Proc.SQLText(), QStringLiteral("EXECUTE PROCEDURE \"DODAJ\" (:\"ID\", :\"NAZWA\")"));
    ASSERT_TRUE(Proc.vhPrepare(QString()));
    Proc.ParamByName(QStringLiteral("ID")).SetAsInteger(2);
    Proc.ParamByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Gdańsk"));
    ASSERT_TRUE(Proc.vhExecProc(QString()));
    EXPECT_EQ(Proc.FieldByName(QStringLiteral("ILE")).AsInteger(), 2);
    EXPECT_EQ(CurrentOperationType, toInne);

    // A new name replaces the earlier call on the same object. Case and the space must be kept for
    // this one, since the schema declares it as a quoted identifier. It also runs without a
    // vhPrepare by the caller.
    Proc.SetStoredProcName(QStringLiteral("Małe litery"));
    ASSERT_TRUE(Proc.vhExecProc(QString()));
    EXPECT_EQ(Proc.Field(0).AsInteger(), 7);
}

TEST_F(vhStoredProcTest, PrepareBuildsTheCallWhenTheNameCameBeforeTheTransaction)
{
    TvhStoredProc proc;
    proc.SetStoredProcName(QStringLiteral("DODAJ"));
    // Without a database and a transaction the parameters cannot be looked up, so the text stays
    // empty until vhPrepare builds it.
    EXPECT_TRUE(proc.SQLText().isEmpty());
    proc.SetDatabase(&Database);
    proc.SetTransaction(&Transaction);
    ASSERT_TRUE(proc.vhPrepare(QString()));
    EXPECT_TRUE(proc.Prepared());
    EXPECT_EQ(proc.ParamCount(), 2);
}

TEST_F(vhStoredProcTest, FailureWithoutAbortOrMessageReturnsFalse)
{
    TMessageCapture messages;
    Proc.SetStoredProcName(QStringLiteral("DODAJ"));
    ASSERT_TRUE(Proc.vhPrepare(QString()));
    // ID 1 is already in PARENT, so the insert inside the procedure breaks the primary key.
    Proc.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    EXPECT_FALSE(Proc.vhExecProc(QStringLiteral("-e-a")));
    EXPECT_TRUE(messages.Texts.isEmpty());
    EXPECT_EQ(CurrentOperationType, toInne);
    // The error code is recorded even though the options hold back both the message and the
    // exception.
    EXPECT_EQ(LastDbErrorCode, 335544665);
}

TEST_F(vhStoredProcTest, DefaultModeShowsTheProcedureAndAbortsSilently)
{
    TMessageCapture messages;
    Proc.SetStoredProcName(QStringLiteral("DODAJ"));
    Proc.ParamByName(QStringLiteral("ID")).SetAsInteger(1);
    // Empty options keep both reactions: one message is shown, then EAbort unwinds to the caller.
    EXPECT_THROW(Proc.vhExecProc(QString()), EAbort);
    EXPECT_EQ(CurrentOperationType, toInne);
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("Obiekt :DODAJ")));
    EXPECT_TRUE(messages.Texts.at(0).contains(QStringLiteral("Baza danych :FirmaDb")));
}

// The ERP's typed writes reach a procedure's parameters by the types the server gives them: the first
// write to a parameter of unknown type prepares the procedure.
TEST_F(vhStoredProcTest, TypedWritesPrepareTheProcedureAndConvertToTheServersTypes)
{
    Proc.SetStoredProcName(QStringLiteral("OPISZ"));
    ASSERT_FALSE(Proc.Prepared());
    ASSERT_EQ(Proc.vhParams().Count(), 3);
    // The reference is taken before the procedure is prepared and read afterwards, so preparing
    // must keep the same TParam objects and only fill in their types.
    TParam& kod = Proc.vhParams()[0];
    EXPECT_EQ(kod.DataType(), ftUnknown);

    Proc.vhParamByName(QStringLiteral("kod")).SetAsInteger(5);
    EXPECT_TRUE(Proc.Prepared());
    EXPECT_EQ(kod.DataType(), ftString);
    EXPECT_EQ(kod.Value(), QVariant(QStringLiteral("5")));
    EXPECT_EQ(Proc.vhParams()[1].DataType(), ftSmallint);
    EXPECT_EQ(Proc.vhParams()[2].DataType(), ftBCD);
    EXPECT_EQ(Proc.vhParamByName(QStringLiteral("KOD")).Data().sqltype, 452);

    // A number the parameter cannot hold is refused at the write, not cut when bound.
    EXPECT_THROW(Proc.vhParamByName(QStringLiteral("ILE")).SetAsInteger(70000), EConvertError);
    Proc.vhParamByName(QStringLiteral("ILE")).SetAsShort(7);
    Proc.vhParamByName(QStringLiteral("KWOTA")).SetAsInteger(12);
    ASSERT_TRUE(Proc.vhExecProc(QString()));
    // KWOTA has two decimals, so the integer 12 comes back as 12.00.
    EXPECT_EQ(Proc.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("5|7|12.00"));

    // Raw currency counts ten-thousandths. 12345 is 1.2345, which two decimals reduce to 1.23, and
    // -20000 is exactly -2, which the SMALLINT parameter can take.
    Proc.vhParamByName(QStringLiteral("KWOTA")).SetAsCurrency(Currency::FromRaw(12345));
    Proc.vhParamByName(QStringLiteral("ILE")).SetAsCurrency(Currency::FromRaw(-20000));
    Proc.vhParamByName(QStringLiteral("KOD")).SetAsVariant(QStringLiteral("ab"));
    ASSERT_TRUE(Proc.vhExecProc(QString()));
    EXPECT_EQ(Proc.FieldByName(QStringLiteral("OPIS")).AsString(), QStringLiteral("ab|-2|1.23"));
    EXPECT_EQ(Proc.vhParamByName(QStringLiteral("KOD")).vhOldValue(), QVariant(QStringLiteral("ab")));
    // The old value is kept in a child object of the procedure, found by VH_OV_ followed by the
    // parameter name.
    EXPECT_NE(Proc.findChild<QObject*>(QStringLiteral("VH_OV_KOD")), nullptr);
    EXPECT_THROW(Proc.vhParamByName(QStringLiteral("NIE_MA")), EDatabaseError);
}

TEST_F(vhStoredProcTest, UnknownProcedureFailsItsPrepare)
{
    TMessageCapture messages;
    Proc.SetStoredProcName(QStringLiteral("NIE_MA"));
    EXPECT_FALSE(Proc.vhPrepare(QStringLiteral("-a-e")));
    EXPECT_FALSE(Proc.Prepared());
    EXPECT_TRUE(messages.Texts.isEmpty());
}

TEST_F(vhStoredProcTest, UnPrepareAndTheUpdateOperations)
{
    // Nothing has been named or prepared yet, and unpreparing still counts as success.
    EXPECT_TRUE(Proc.vhUnPrepare(QString()));
    Proc.SetStoredProcName(QStringLiteral("DODAJ"));
    ASSERT_TRUE(Proc.vhPrepare(QString()));
    EXPECT_TRUE(Proc.vhUnPrepare(QString()));
    EXPECT_FALSE(Proc.Prepared());
    EXPECT_FALSE(Proc.vhApplyUpdates(QString()));
    EXPECT_FALSE(Proc.vhCancelUpdates(QString()));

    auto owned = std::make_unique<TvhStoredProc>();
    owned->SetDatabase(&Database);
    owned->SetTransaction(&Transaction);
    owned->SetStoredProcName(QStringLiteral("DODAJ"));
    ASSERT_TRUE(owned->vhPrepare(QString()));
    // Ownership is handed over with the move, so owned must not be used after this call.
    TvhStoredProc::UnPrepareFree(std::move(owned));
}

} // namespace
