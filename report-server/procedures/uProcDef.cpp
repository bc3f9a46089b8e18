/*
 * Turns a procedure definition kept in the database into a real stored procedure and runs it.
 * LoadMainData reads the name, kind and user's body; PrepareProcSource then needs these to read
 * the parameters and compose the full CREATE PROCEDURE text. CreateProc checks and executes that
 * text, adding a result table for some kinds, and ExecuteProcEx binds the inputs and collects the
 * outputs. Definitions are read through FQr, while structure changes go through FvhSQL in the
 * object's own transaction, FTransEdit.
 */
#include "report-server/procedures/uProcDef.h"

#include "database/DefFields.h"
#include "database/vhDbError.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "foundation/system/uGlobalInterface.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "report-server/procedures/uInputParamsHooks.h"

#include <QRegularExpression>

namespace {

const QString ParametrTable = QStringLiteral("PARAMETR");

// The prefix must match in case and something must follow it: with the prefix SP$_, the name
// "SP$_A1" passes, while "SP$_" alone, "sp$_A1" and "SP$_A B" fail.
bool IsNameWithPrefix(const QString& name, const QString& prefix)
{
    static const QRegularExpression rest(QStringLiteral("^[A-Za-z0-9_]+$"));
    return name.startsWith(prefix) && rest.match(name.mid(prefix.size())).hasMatch();
}

// Splits text with any of the three line-end styles. An empty text gives no lines at all, where
// split would give one empty line.
QStringList TextLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString lines = text;
    // The pair has to go first: replacing single carriage returns before it would turn each CR LF
    // into two breaks and add empty lines.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines.split(u'\n');
}

TFieldType FieldTypeOf(TParamsType kind)
{
    switch (kind) {
    case ptInteger: return ftInteger;
    case ptNumeric: return ftBCD;
    case ptSmallInt: return ftSmallint;
    case ptTimeStamp: return ftDateTime;
    case ptVarchar: return ftString;
    case ptInt64: return ftLargeint;
    }
    // Reached only by a value outside the cases above.
    return ftUnknown;
}

// The display kind follows the decimals of a numeric size such as "18,4".
TrodzajWysw DisplayKindOf(const QString& size)
{
    // "18,4" gives 4 and so rwCztery, "18,3" gives rwWartoscTrzy. "18,2" gives rwInne, and so does
    // "30", because a missing second part converts to 0.
    const int decimals = size.section(u',', 1, 1).trimmed().toInt();
    if (decimals >= 4)
        return rwCztery;
    return decimals == 3 ? rwWartoscTrzy : rwInne;
}

// Checks the stored number before the cast, so that a bad row raises an error instead of becoming
// a meaningless kind. The check relies on ptInteger and ptInt64 being the lowest and highest
// kinds.
TParamsType ParamsTypeOf(int32_t value)
{
    if (value < ptInteger || value > ptInt64)
        throw ERangeError(QStringLiteral("Nieznany typ parametru procedury definiowanej: %1").arg(value));
    return static_cast<TParamsType>(value);
}

} // namespace

namespace ProcDef {

bool IsProcedureName(const QString& name) { return IsNameWithPrefix(name, QStringLiteral("SP$_")); }
bool IsTableName(const QString& name) { return IsNameWithPrefix(name, QStringLiteral("ST$_")); }

// Throws instead of answering false. The name is pasted into statements such as DROP PROCEDURE,
// where a bound parameter cannot stand for it.
void CheckProcedureName(const QString& name)
{
    if (!IsProcedureName(name))
        throw Exception(QStringLiteral("Nieprawidłowa nazwa procedury definiowanej: \"%1\".").arg(name));
}

void CheckTableName(const QString& name)
{
    if (!IsTableName(name))
        throw Exception(QStringLiteral("Nieprawidłowa nazwa tabeli procedury definiowanej: \"%1\".").arg(name));
}

} // namespace ProcDef

// Two transactions are in play: ATrans, when given, serves the reads of FQr, while structure
// changes use FTransEdit, so committing them does not commit the caller's work. The parameter
// lists start empty but not null, so the methods can be called before PrepareProcSource.
TProcDef::TProcDef(TvhTransaction* ATrans)
    : FTransEdit(TvhTransaction::CreateTransaction(nullptr)), FQr(std::make_unique<TvhQuery>()),
      FvhSQL(std::make_unique<TvhSQL>()),
      FInputListParams(std::make_unique<TListParamsProcDef>(klpInput, 0)),
      FOutputListParams(std::make_unique<TListParamsProcDef>(klpOutput, 0)),
      FVariableListParams(std::make_unique<TListParamsProcDef>(klpVariable, 0))
{
    if (ATrans)
        FQr->SetTransaction(ATrans);
    FvhSQL->SetTransaction(FTransEdit.get());
}

// Loads, composes and creates in the order these steps need. A procedure that already exists is
// left as it is. For an id without a row the name stays empty, and CreateProc then throws. The
// object is returned also when CreateProc answers false.
std::unique_ptr<TProcDef> TProcDef::MCreateExistsProc(int32_t AId_ProcDef)
{
    auto procDef = std::make_unique<TProcDef>(nullptr);
    procDef->LoadMainData(AId_ProcDef, true);
    procDef->PrepareProcSource();
    procDef->CreateProc(false);
    return procDef;
}

// The query and the statement object go before the transaction, since they may still refer to it.
TProcDef::~TProcDef()
{
    FQr->Close();
    FvhSQL.reset();
    FQr.reset();
    FTransEdit.reset();
}

// An id without a row raises no error and leaves the members as they were. The two source texts
// are read only on request.
void TProcDef::LoadMainData(int32_t AId_ProcDef, bool ALoadProcSource)
{
    const QString sources = ALoadProcSource ? QStringLiteral(", PD.TrescProc, PD.UserTrescProc") : QString();
    FQr->Close();
    // Each literal is filled in on its own before they are joined, which is why both can use %1.
    FQr->SetSQL({QStringLiteral("SELECT PD.NazwaDB, PD.Rodzaj%1, PD.PLUGINSTYPE, PD.PLUGINS_B, PD.PLUGINS_A").arg(sources)
                 + QStringLiteral(" FROM ProcDef PD WHERE PD.Id_ProcDef = %1").arg(AId_ProcDef)});
    FQr->vhOpen(QString());
    if (FQr->Active() && !FQr->IsEmpty()) {
        const int32_t rodzaj = FQr->FieldByName(QStringLiteral("RODZAJ"))->AsInteger();
        // Checked before the first member is assigned, so an unknown kind does not leave the
        // object half loaded.
        if (rodzaj < kpdZestProc || rodzaj > kpdLOGPoZapisDysp)
            throw ERangeError(QStringLiteral("Nieznany rodzaj procedury definiowanej: %1").arg(rodzaj));
        FId_ProcDef = AId_ProcDef;
        // Firebird stores unquoted names in upper case, and ProcedureExists compares this name
        // with the system table.
        FNameDB = FQr->FieldByName(QStringLiteral("NAZWADB"))->AsString().toUpper();
        FKindProcDef = static_cast<TKindProcDef>(rodzaj);
        FPluginsType = FQr->FieldByName(QStringLiteral("PLUGINSTYPE"))->AsInteger();
        FPluginsProcNameB = FQr->FieldByName(QStringLiteral("PLUGINS_B"))->AsString();
        FPluginsProcNameA = FQr->FieldByName(QStringLiteral("PLUGINS_A"))->AsString();
        if (ALoadProcSource) {
            FCompleteProcSource = TextLines(FQr->FieldByName(QStringLiteral("TRESCPROC"))->AsString());
            FUserProcSource = TextLines(FQr->FieldByName(QStringLiteral("USERTRESCPROC"))->AsString());
        }
    }
    FQr->Close();
}

void TProcDef::LoadMainDataAndPrepare(int32_t AId_ProcDef)
{
    LoadMainData(AId_ProcDef, true);
    PrepareProcSource();
}

void TProcDef::PrepareProcSource()
{
    // Fresh lists, so that a second call does not add the parameters twice.
    FInputListParams = std::make_unique<TListParamsProcDef>(klpInput, FId_ProcDef);
    FOutputListParams = std::make_unique<TListParamsProcDef>(klpOutput, FId_ProcDef);
    FVariableListParams = std::make_unique<TListParamsProcDef>(klpVariable, FId_ProcDef);
    FQr->Close();
    FQr->SetSQL({QStringLiteral("SELECT PP.Id_ProcDefParam, PP.Nazwa, PP.Tytul, PP.OpisTyp, PP.Rozmiar, PP.Typ, PP.Rodzaj, "
                                "PP.Wymagany, PP.PytajOWartosc, PP.KLU_ID_PROCDEFPARAMOPCJONALNE FROM PROCDEFPARAM PP "
                                "WHERE (PP.ID_PROCDEF = %1)")
                     .arg(FId_ProcDef)});
    FQr->vhOpen(QString());
    for (; FQr->Active() && !FQr->Eof(); FQr->Next()) {
        auto field = [this](const char* name) { return FQr->FieldByName(QString::fromLatin1(name)); };
        auto parametr = std::make_unique<TParametrProcDef>(
            field("ID_PROCDEFPARAM")->AsInteger(), field("NAZWA")->AsString(), field("TYTUL")->AsString(),
            field("OPISTYP")->AsString(), field("ROZMIAR")->AsString(), ParamsTypeOf(field("TYP")->AsInteger()),
            field("WYMAGANY")->AsInteger(), field("PYTAJOWARTOSC")->AsInteger(),
            field("KLU_ID_PROCDEFPARAMOPCJONALNE")->AsInteger());
        switch (field("RODZAJ")->AsInteger()) {
        case klpInput:
            FInputListParams->AddParametr(std::move(parametr));
            break;
        case klpOutput:
            FOutputListParams->AddParametr(std::move(parametr));
            break;
        case klpVariable:
            FVariableListParams->AddParametr(std::move(parametr));
            break;
        // A row of another kind is passed over, and its parameter is then missing from the source.
        default:
            break;
        }
    }
    FQr->Close();
    FInputListParams->ReadParamsValues(FId_ProcDef);

    // Puts one parameter on each line, with a comma after each but the last: two parameters give
    // "(", "  A ...,", "  B ..." and ")".
    auto declarations = [this](const TListParamsProcDef& list) {
        QStringList lines{QStringLiteral("(")};
        for (int i = 0; i < list.Count(); ++i)
            lines << QStringLiteral("  ") + list.GetParametr(i)->ParamSQL() + (i + 1 < list.Count() ? QStringLiteral(",") : QString());
        lines << QStringLiteral(")");
        return lines;
    };
    // Replaces whatever LoadMainData read as the complete source. A section without parameters is
    // left out together with its parentheses. For SP$_A with no parameters and the body "X = 1;"
    // the lines are CREATE PROCEDURE SP$_A, AS, BEGIN, the indented body and END.
    FCompleteProcSource.clear();
    FCompleteProcSource << QStringLiteral("CREATE PROCEDURE %1").arg(FNameDB);
    if (FInputListParams->Count() > 0)
        FCompleteProcSource << declarations(*FInputListParams);
    if (FOutputListParams->Count() > 0)
        FCompleteProcSource << QStringLiteral("RETURNS") << declarations(*FOutputListParams);
    FCompleteProcSource << QStringLiteral("AS");
    for (int i = 0; i < FVariableListParams->Count(); ++i)
        FCompleteProcSource << QStringLiteral("  DECLARE VARIABLE %1;").arg(FVariableListParams->GetParametr(i)->ParamSQL());
    FCompleteProcSource << QStringLiteral("BEGIN");
    for (const QString& line : std::as_const(FUserProcSource))
        FCompleteProcSource << QStringLiteral("  ") + line;
    FCompleteProcSource << QStringLiteral("END");
}

// The kinds whose output parameters also become columns of an ST$_ table. CreateProc and DropProc
// both ask here, so creating and dropping stay in step.
bool TProcDef::HasResultTable() const
{
    return FKindProcDef == kpdZestProc || FKindProcDef == kpdFormularzDef || FKindProcDef == kdpOpNaDanych;
}

// Kinds listed here skip the checks in CheckBody. A new kind falls under default and is held to
// those checks until it is added to the list.
bool TProcDef::KindMayChangeAnyTable() const
{
    switch (FKindProcDef) {
    case kpdZestProc: case kpdRunCykl: case kpdPW: case kpdZamykanieZdarzCrm: case kpdZakladaniaZlecProd:
    case kdpZapisNagl: case kdpZapisPoz: case kdpZlecPr: case kdpMeldunki: case kdpStartStop: case kdpPanelDotOperZp:
    case kdpPanelDotSurProd: case kdpSterGraf: case kdpOpNaDanych: case kdpPoIndeksiePosrednim: case kdpKanbanKod:
    case kdpWRDprzedAkcja: case kdpWRDpoAkcji: case kdpRekompZapisPoz: case kdpDodanieSkladnikaPrzedmiotu:
    case kdpZPMeldunek: case kdpZPHarmonogramZasobow: case kdpPoZapisKontrah: case kdpPoZapisZlSer:
    case kdpWRDprzedCzyn: case kdpWRDpoCzyn: case kdpHMAfterDok: case kdpZPMeldunekRozlicz: case kpdLOGPoZapisDysp:
        return true;
    default:
        return false;
    }
}

// Judges the composed source, so PrepareProcSource has to run first. A refusal is shown to the
// user and returned as false, which makes CreateProc stop before it drops anything.
bool TProcDef::CheckBody() const
{
    if (KindMayChangeAnyTable())
        return true;
    if (FOutputListParams->Count() == 0 && FKindProcDef != kdpLogMMobPoRealizacji) {
        BladOk(QStringLiteral("W procedurze definiowanej musi być przynajmniej jeden parametr wyjściowy."), 100);
        return false;
    }
    const QString tableName = ProcTableName();
    for (const QString& line : FCompleteProcSource) {
        for (const QString& keyword : {QStringLiteral("UPDATE "), QStringLiteral("INSERT INTO "), QStringLiteral("DELETE FROM ")}) {
            const qsizetype at = line.indexOf(keyword, 0, Qt::CaseInsensitive);
            if (at < 0)
                continue;
            const QString rest = line.mid(at + keyword.size());
            // The keyword is found in any letter case, but the table name must match exactly. For
            // SP$_ABC, "update ST$_ABC set" is accepted, while "UPDATE KONTRAH" and "update
            // st$_abc" are refused.
            if (!rest.startsWith(tableName) && !rest.startsWith(ParametrTable)) {
                BladOk(QStringLiteral("W tej procedurze definiowanej można edytować tylko dwie tabele: \"%1\" i \"PARAMETR\".")
                           .arg(tableName),
                       100);
                return false;
            }
            break;
        }
    }
    return true;
}

bool TProcDef::ProcedureExists()
{
    ProcDef::CheckProcedureName(FNameDB);
    FQr->Close();
    FQr->SetSQL({QStringLiteral("SELECT P.RDB$PROCEDURE_NAME FROM RDB$PROCEDURES P WHERE P.RDB$PROCEDURE_NAME = :NAZWA")});
    FQr->ParamByName(QStringLiteral("NAZWA")).SetAsString(FNameDB);
    // A query that vhOpen reports as not opened counts as "does not exist".
    const bool exists = FQr->vhOpen(QString()) && !FQr->IsEmpty();
    FQr->Close();
    return exists;
}

bool TProcDef::TableExists()
{
    // The name is derived from FNameDB and checked here, before callers paste it into DROP TABLE
    // or CREATE TABLE.
    const QString tableName = ProcTableName();
    ProcDef::CheckTableName(tableName);
    FQr->Close();
    FQr->SetSQL({QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAZWA")});
    FQr->ParamByName(QStringLiteral("NAZWA")).SetAsString(tableName);
    const bool exists = FQr->vhOpen(QString()) && !FQr->IsEmpty();
    FQr->Close();
    return exists;
}

// Runs one structure statement and commits it at once, so the next one already finds the change:
// CreateProc can create a table right after dropping its namesake. An error is shown to the user
// under aHeading and then thrown on, so the caller's later steps do not run.
void TProcDef::ExecuteStructure(const QString& aText, const QString& aHeading)
{
    const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
    try {
        TvhZakresTransakcji zakres(*FTransEdit, TvhRodzajZakresu::Poziom, QStringLiteral("-a"));
        FvhSQL->SetSQL(aText);
        FvhSQL->vhExecQuery(QString());
        zakres.Commit();
    } catch (const Exception& e) {
        QString message = e.Message();
        // A database error also carries a Polish message, which is put above the raw text.
        if (const auto* dbError = dynamic_cast<const EVhDbError*>(&e))
            message = dbError->PolMessage() + QStringLiteral("\r\n") + message;
        // The server's own wording is searched for, so that a procedure held by another user gets
        // a plain explanation instead of the raw error.
        if (message.contains(QStringLiteral("is in use")))
            BladOk(QStringLiteral("Operacja niemożliwa. Inny użytkownik aktualnie używa tej procedury w zestawieniu."), 100);
        else
            BladOk(aHeading + QStringLiteral("\r\n\r\n") + message, 100);
        throw;
    }
}

// Without AForced an existing procedure is enough, and neither it nor its table is touched. With
// AForced both are dropped and built again from the prepared source. False means a refused body; a
// failed statement arrives as an exception.
bool TProcDef::CreateProc(bool AForced)
{
    ProcDef::CheckProcedureName(FNameDB);
    if (!AForced && ProcedureExists())
        return true;
    // The body is checked before the drop, so a refused body leaves the existing procedure in
    // place.
    if (!CheckBody() || !DropProc())
        return false;
    ExecuteStructure(FCompleteProcSource.join(u'\n'), QStringLiteral("<b>Błąd podczas tworzenia procedury o treści: </b>"));
    if (HasResultTable()) {
        // Besides finding a leftover table, the call checks the table name that goes into CREATE
        // TABLE below.
        if (TableExists())
            ExecuteStructure(QStringLiteral("DROP TABLE %1").arg(ProcTableName()),
                             QStringLiteral("<b>Błąd podczas usuwania tabeli o treści: </b>"));
        QStringList columns;
        for (int i = 0; i < FOutputListParams->Count(); ++i) {
            const TParametrProcDef* parametr = FOutputListParams->GetParametr(i);
            // Text columns get the Windows-1250 character set with Polish collation; the other
            // kinds take no such clause.
            columns << parametr->ParamSQL()
                           + (parametr->Kind() == ptVarchar ? QStringLiteral(" CHARACTER SET WIN1250 COLLATE PXW_PLK") : QString());
        }
        // For id 7 and SP$_ABC this creates ST$_ABC with the key columns ID_7 and ID_ST$_ABC,
        // followed by one column for each output parameter. All four texts go in through a single
        // arg call, so a percent sign inside one of them is not taken for another placeholder.
        ExecuteStructure(QStringLiteral("CREATE TABLE %1 (  %2 T_ID64 NOT NULL,   %3 T_ID64 NOT NULL,   %4 );")
                             .arg(ProcTableName(), ProcTableIdZestColumn(), ProcTableIdRowColumn(), columns.join(u',')),
                         QStringLiteral("<b>Błąd podczas tworzenia tabeli o treści: </b>"));
    }
    return true;
}

// Skips whatever does not exist, so it can be called for a procedure not yet created. The result
// is always true, since a failed drop leaves through the exception from ExecuteStructure.
bool TProcDef::DropProc()
{
    if (HasResultTable() && TableExists())
        ExecuteStructure(QStringLiteral("DROP TABLE %1").arg(ProcTableName()),
                         QStringLiteral("<b>Błąd podczas usuwania tabeli o treści: </b>"));
    if (ProcedureExists())
        ExecuteStructure(QStringLiteral("DROP PROCEDURE %1").arg(FNameDB),
                         QStringLiteral("<b>Błąd podczas usuwania procedury o treści: </b>"));
    return true;
}

// Runs in the object's own transaction, which is rolled back even on success: the output values
// remain, but the data changes made in that transaction do not.
bool TProcDef::ExecuteProc(QString& AParamsValue) { return ExecuteProcEx(nullptr, AParamsValue); }

// With aTrans the work happens in the caller's transaction, which the caller must commit or roll
// back. Without it FTransEdit is started and rolled back here. False means the procedure was not
// run; errors are thrown.
bool TProcDef::ExecuteProcEx(TvhTransaction* aTrans, QString& AParamsValue)
{
    // Creation comes first, so a setting that forbids running still lets the procedure be created.
    if (!CreateProc(false) || KonfigNieWykonujProcDef())
        return false;
    TvhTransaction* trans = aTrans ? aTrans : FTransEdit.get();
    if (!aTrans)
        FTransEdit->vhBeginTrans(QString());
    try {
        TvhStoredProc proc;
        proc.SetDatabase(trans->DefaultDatabase());
        proc.SetTransaction(trans);
        proc.SetStoredProcName(FNameDB);
        if (!proc.vhPrepare(QString()))
            throw Exception(QStringLiteral("Nie można przygotować procedury %1.").arg(FNameDB));
        // Values are bound by position, not by name. This works because PrepareProcSource declared
        // the parameters in the order of the same list. The shorter of the two counts ends the
        // loop.
        for (int i = 0; i < proc.ParamCount() && i < FInputListParams->Count(); ++i)
            proc.Param(i).SetValue(FInputListParams->GetParametr(i)->SqlValue());
        AParamsValue.clear();
        // From plug-in type 4 up the procedure is only prepared, not executed; the result is still
        // true and AParamsValue stays empty.
        if (FPluginsType < 4) {
            if (!proc.vhExecProc(QString()))
                throw Exception(QStringLiteral("Nie można wykonać procedury %1.").arg(FNameDB));
            QStringList values;
            for (int i = 0; i < proc.FieldCount(); ++i)
                values << proc.Field(i).AsString();
            // The outputs 5 and ABC come back as "5;ABC".
            AParamsValue = values.join(u';');
        }
        proc.Close();
    } catch (...) {
        // Only the transaction started here is rolled back. The error then goes on, and a caller's
        // transaction is left as it stands.
        if (!aTrans && FTransEdit->Active())
            FTransEdit->vhRollback(QStringLiteral("-a"));
        throw;
    }
    if (!aTrans)
        FTransEdit->vhRollback(QString());
    return true;
}

// True means the run may go on, also when nothing had to be asked: in web mode, or when the input
// list wants no window.
bool TProcDef::GetInputParamsWindow(bool aTestowanie)
{
    if ((ServerHelper != nullptr && ServerHelper->WebMode()) || !FInputListParams->ShowInputParamsWindow())
        return true;
    // Without the window of an interactive program nobody can answer: the procedure does not run.
    if (!InputParamsHooks::InputParamsWindow)
        return false;
    if (!InputParamsHooks::InputParamsWindow(FId_ProcDef, aTestowanie, *FInputListParams))
        return false;
    // Reached only after a confirmation, so the values of a cancelled window are not kept for next
    // time.
    FInputListParams->SaveParamsValues();
    return true;
}

// Joins the inputs as SQL text. One empty value gives up the whole list through Abort(), and aKom
// decides whether the user is first told which parameter it was.
QString TProcDef::GetInputParams(const QString& aZnakRozdzielajacy, bool aKom) const
{
    QString result;
    for (int i = 0; i < FInputListParams->Count(); ++i) {
        const TParametrProcDef* parametr = FInputListParams->GetParametr(i);
        const QString value = parametr->SqlStrValue();
        if (value.isEmpty()) {
            if (aKom)
                BladOk(QStringLiteral("Parametr wejściowy \"%1\" nie został zdefiniowany.").arg(parametr->Title()), 100);
            Abort();
        }
        result += value + aZnakRozdzielajacy;
    }
    // Removes the last separator, which must therefore be a single character: "1;2;" becomes
    // "1;2". An empty result stays empty.
    result.chop(1);
    return result;
}

// Lists only inputs that are optional and still asked for, as name&value pairs: "A&5;B&x" with a
// semicolon as separator. Unlike GetInputParams it accepts empty values.
QString TProcDef::GetValueAndNameInputNotRequiredParams(const QString& aZnakRozdzielajacy) const
{
    QString result;
    for (int i = 0; i < FInputListParams->Count(); ++i) {
        const TParametrProcDef* parametr = FInputListParams->GetParametr(i);
        if (!parametr->Wymagany() && parametr->PytajOWartosc())
            result += parametr->Name() + u'&' + parametr->Value() + aZnakRozdzielajacy;
    }
    result.chop(1);
    return result;
}

// Describes the output parameters as fields of a table definition registered under the procedure's
// name, then adds each of them to the query under the alias ST. The caller's query has to use that
// alias as well.
void TProcDef::SetFieldsToQuery(TvhQuery& aQuery, bool aWithStandardZestTableFields)
{
    static const QString alias = QStringLiteral("ST");
    auto fields = std::make_shared<TdefPol>();
    // The same two key columns, in the same order, that CreateProc puts at the front of the result
    // table.
    if (aWithStandardZestTableFields) {
        for (const QString& column : {ProcTableIdZestColumn(), ProcTableIdRowColumn()})
            fields->DodajPoleDef(column, ftLargeint, 0, false, true, QString(), QString(), QString(), rpData, rwInne,
                                 false, false);
    }
    for (int i = 0; i < FOutputListParams->Count(); ++i) {
        const TParametrProcDef& parametr = *FOutputListParams->GetParametr(i);
        // Numeric fields get 4 whatever size was declared; the declared decimals only choose the
        // display kind below. A varchar of size "50" gets 50, and the other kinds get 0.
        const int32_t size = parametr.Kind() == ptNumeric ? 4
                             : parametr.Kind() == ptVarchar ? parametr.Size().trimmed().toInt()
                                                            : 0;
        fields->DodajPoleDef(parametr.Name(), FieldTypeOf(parametr.Kind()), size, false, true, parametr.Title(),
                             QString(), QString(), rpData, DisplayKindOf(parametr.Size()), false, false);
    }
    const int32_t id = RegisterDefTabeli(FNameDB, QString(), fields);
    GetDefTabeli(id)->AliasTabeli = alias;
    for (int i = 0; i < fields->Count(); ++i)
        aQuery.AddField(id, fields->PodajPole(i)->FieldName, alias);
}

// Tells whether the parameters fit the procedure's kind. It reads the lists, so PrepareProcSource
// must have run; kinds without a rule of their own pass.
bool TProcDef::RequiredParamsOk()
{
    switch (FKindProcDef) {
    case kpdZestProc:
    case kdpOpNaDanych:
        return FOutputListParams->Count() > 0;
    case kpdDoZamDost: {
        int keys = 0;
        for (int i = 0; i < FInputListParams->Count() && keys < 2; ++i) {
            const TParametrProcDef* parametr = FInputListParams->GetParametr(i);
            // Both integer inputs are needed, with their names in any letter case, and the search
            // ends at the second match.
            if (parametr->Kind() == ptInteger
                && (parametr->Name().compare(QStringLiteral("ID_MAGAZYN"), Qt::CaseInsensitive) == 0
                    || parametr->Name().compare(QStringLiteral("ID_KARTOTEKA"), Qt::CaseInsensitive) == 0))
                ++keys;
        }
        if (keys < 2)
            return false;
        for (int i = 0; i < FOutputListParams->Count(); ++i) {
            const TParametrProcDef* parametr = FOutputListParams->GetParametr(i);
            // Here the match is exact: ILOSC must be numeric and its size written as "18,4", so
            // "18,2" does not count.
            if (parametr->Kind() == ptNumeric && parametr->Name() == QStringLiteral("ILOSC") && parametr->Size() == QStringLiteral("18,4"))
                return true;
        }
        return false;
    }
    default:
        return true;
    }
}

// In Firebird SUSPEND hands a row to the caller, which is what makes a procedure usable in SELECT.
// Only the user's body is searched, in any letter case.
TTypeProcDef TProcDef::TypeProcDef() const
{
    return FUserProcSource.join(u'\n').contains(QStringLiteral("SUSPEND;"), Qt::CaseInsensitive) ? tpdSelect : tpdExecutable;
}

// Drops the four characters of the SP$_ prefix, so SP$_ABC gives ST$_ABC. FNameDB must therefore
// be loaded and carry that prefix.
QString TProcDef::ProcTableName() const { return QStringLiteral("ST$_") + FNameDB.mid(4); }
QString TProcDef::ProcTableIdZestColumn() const { return QStringLiteral("ID_") + QString::number(FId_ProcDef); }
// Built on the table name, so for SP$_ABC it is ID_ST$_ABC, which cannot clash with the numeric
// ID_7 of the other key column.
QString TProcDef::ProcTableIdRowColumn() const { return QStringLiteral("ID_") + ProcTableName(); }
