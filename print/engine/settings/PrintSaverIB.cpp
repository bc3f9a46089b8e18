/*
 * Loads and stores the settings of one printout in the system database, with some values kept
 * through PrintKonfig instead. BeginRead or BeginWrite starts the edit transaction and opens the
 * main rows; the Read or Write methods then work on those rows, and CommitRead or CommitWrite ends
 * the session, with Close discarding whatever was not committed. List and kit reads go through one
 * shared fQuery, so only one of them can be in progress at a time. New paper sizes, code printers
 * and kits get database keys during writing, and fNewKeys maps their earlier IDs to those keys so
 * that later writes and CommitWrite can correct references.
 */
#include "print/engine/settings/PrintSaverIB.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTransaction.h"
#include "platform/rtl/Exception.h"
#include "print/engine/settings/KitOfParams.h"
#include "print/engine/settings/PrintKonfig.h"
#include "print/engine/settings/PrintParamList.h"
#include "tables/generated/system-database.h"

using systemdb::TQPRINT_KIT_NAGL;
using systemdb::TQPRINT_STANPARAMS;

namespace {

// A small-integer Boolean as the tables keep it.
int16_t IbBool(bool value) { return value ? 1 : 0; }

// Any non-zero number counts as true, so -1 or 2 reads as true as well as the 1 that IbBool
// writes. The field is not tested for null here; IbFlag does that first.
bool IbIsTrue(const TField* field) { return field->AsInteger() != 0; }

// Reads an enum stored as its number. A null or a number outside 0..last leaves value as the
// caller set it, so the caller must put a usable default there first. With last equal to 2, the
// numbers 0, 1 and 2 are taken, while 3 and -1 are ignored. The caller has to pass the highest
// enumerator, so adding one at the end of an enum means updating the calls too.
template <class E>
void IbOrdinal(const TField* field, E& value, E last)
{
    if (field->IsNull())
        return;
    // The range is tested on the plain integer before the cast, so a number with no matching
    // enumerator does not become an E.
    const int32_t number = field->AsInteger();
    if (number >= 0 && number <= int32_t(last))
        value = E(number);
}

// Null means "not stored": value keeps what it held before the call. The same rule holds for
// IbFlag, IbText and IbLength, which lets the readers overlay database values on defaults. A
// stored zero is a real value and does overwrite.
void IbInt(const TField* field, int32_t& value)
{
    if (!field->IsNull())
        value = field->AsInteger();
}

void IbFlag(const TField* field, bool& value)
{
    if (!field->IsNull())
        value = IbIsTrue(field);
}

void IbText(const TField* field, QString& value)
{
    if (!field->IsNull())
        value = field->AsString();
}

void IbLength(const TField* field, TPrintLength& value)
{
    if (!field->IsNull())
        value = field->AsCurrency();
}

// Removes the parameter rows of one kit. WriteUserKit runs it before deleting a kit and after
// updating one, so that WriteKitParam can append the parameters afresh.
const QString IbKitPozDelete = QStringLiteral("DELETE FROM PRINT_KIT_POZ WHERE ID_PRINT_KIT_NAGL = :ID_PRINT_KIT_NAGL");

} // namespace

// Prepares the queries without opening them. Editable queries share fEditTrans, which belongs to
// this saver and can be rolled back without touching GlobalSystemTransaction. fQuery is attached
// to the global transaction, so list reads run outside the edit transaction.
TPrintSaverIB::TPrintSaverIB(QObject* AOwner) : TPrintSaver(AOwner)
{
    // Tested before anything is created, because both globals are handed to the helper objects
    // below.
    if (!GlobalSystemDatabase || !GlobalSystemTransaction)
        throw Exception(QStringLiteral("Ustawienia wydruków w bazie danych wymagają połączenia z bazą systemową"));
    fEditTrans = new TvhTransaction(this);
    fEditTrans->SetDefaultDatabase(GlobalSystemDatabase);
    // T is deduced from the member pointer, so each query is created as its own generated row
    // class and its columns can be used as typed members. The where text fixes which parameters
    // must be bound before the query is opened.
    const auto editable = [this]<class T>(T*& query, const QString& from, const QString& where) {
        query = TvhQuery::NewEditable<T>(this, fEditTrans, true, true, false);
        query->SqlSet(QStringLiteral("P.*"), from, where);
    };
    editable(fQStanParams, QStringLiteral("PRINT_STANPARAMS P"),
             QStringLiteral("P.ID_STANOW = :ID_STANOW AND P.ID_WYDRUK = :ID_WYDRUK"));
    editable(fQStanParamsDef, QStringLiteral("PRINT_STANPARAMSDEF P"),
             QStringLiteral("P.ID_PARAM = :ID_PARAM AND P.ID_PRINT_STANPARAMS = :ID_PRINT_STANPARAMS"));
    editable(fQStanFirmaParams, QStringLiteral("PRINT_FIRMAPARAMS P"),
             QStringLiteral("P.ID_STANOW = :ID_STANOW AND P.ID_FIRMA = :ID_FIRMA AND P.ID_WYDRUK = :ID_WYDRUK"));
    editable(fQPrintParams, QStringLiteral("PRINT_PARAMS P"), QStringLiteral("P.ID_WYDRUK = :ID_WYDRUK"));
    // This selection is only the starting one: WriteUserKit and WritePredefinedKit each set their
    // own condition on fQKitNagl before opening it.
    editable(fQKitNagl, QStringLiteral("PRINT_KIT_NAGL P"), QStringLiteral("P.ID_PRINT_KIT_NAGL = :ID_PRINT_KIT_NAGL"));
    editable(fQKitPoz, QStringLiteral("PRINT_KIT_POZ P"),
             QStringLiteral("P.ID_PRINT_KIT_NAGL = :ID_PRINT_KIT_NAGL AND P.ID_PARAM = :ID_PARAM"));
    // Names are kept as typed, apostrophes included.
    for (TmySF* text : {fQStanParams->PRINTER, fQStanParams->USERFONTNAME, fQKitNagl->NAZWA, fQKitNagl->USERFONTNAME,
                        fQKitNagl->PORTTOPRINT})
        text->SetNieZmieniajApostrofu(true);
    // Statements run through fSql belong to the same transaction as the editable rows, so inserts,
    // updates and deletes made by ExecSql are committed or rolled back together with them.
    fSql = new TvhSQL(this);
    fSql->SetDatabase(GlobalSystemDatabase);
    fSql->SetTransaction(fEditTrans);
    fQuery = new TvhQuery(this);
    fQuery->SetDatabase(GlobalSystemDatabase);
    fQuery->SetTransaction(GlobalSystemTransaction);
}

TPrintSaverIB::~TPrintSaverIB() = default;

// Turns a failed database call into an exception, which stops the session at that step. aWhat
// completes the Polish sentence "nie udało się ...", so it must start with an infinitive, as in
// "rozpocząć transakcji".
void TPrintSaverIB::Check(bool aDone, const QString& aWhat)
{
    if (!aDone)
        throw Exception(QStringLiteral("Ustawienia wydruku: nie udało się ") + aWhat);
}

// Opens the session for writing and leaves the three main rows in edit or append state. Failure is
// reported by an exception from Check, not by the return value, which is always true.
bool TPrintSaverIB::BeginWrite(TPrintParamList* aPrintParamList)
{
    Open(false, aPrintParamList);
    return true;
}

bool TPrintSaverIB::BeginRead(TPrintParamList* aPrintParamList)
{
    Open(true, aPrintParamList);
    return true;
}

// Common start of reading and writing. It begins the transaction, selects the main rows for the
// identifiers taken from PrintKonfig and for the list's PrintID, and in write mode makes sure that
// each of the three rows exists or is being appended. The order matters: access mode first, then
// the transaction, then the queries.
void TPrintSaverIB::Open(bool aReadOnly, TPrintParamList* aPrintParamList)
{
    // Forgets the code printer of an earlier session, so that CommitWrite does not look up an
    // outdated number when WriteStanParams was not called this time.
    fWrittenTxtCodePrinter = 0;
    fEditTrans->SetAsReadOnly(aReadOnly);
    Check(fEditTrans->vhBeginTrans(QString()), QStringLiteral("rozpocząć transakcji"));
    const int32_t stanowisko = PrintKonfig::AktStanowiskoId();
    const int32_t firma = PrintKonfig::AktFirma();
    // Kept for the whole session: kit reads and newly appended kit rows use it later without
    // receiving the parameter list again.
    fId_Wydruk = aPrintParamList->PrintID();

    fQStanParams->ParamByName(QStringLiteral("ID_STANOW")).SetAsInteger(stanowisko);
    fQStanParams->ParamByName(QStringLiteral("ID_WYDRUK")).SetAsInteger(fId_Wydruk);
    Check(fQStanParams->vhOpen(QString()), QStringLiteral("odczytać PRINT_STANPARAMS"));
    fQStanFirmaParams->ParamByName(QStringLiteral("ID_STANOW")).SetAsInteger(stanowisko);
    fQStanFirmaParams->ParamByName(QStringLiteral("ID_FIRMA")).SetAsInteger(firma);
    fQStanFirmaParams->ParamByName(QStringLiteral("ID_WYDRUK")).SetAsInteger(fId_Wydruk);
    Check(fQStanFirmaParams->vhOpen(QString()), QStringLiteral("odczytać PRINT_FIRMAPARAMS"));
    fQPrintParams->ParamByName(QStringLiteral("ID_WYDRUK")).SetAsInteger(fId_Wydruk);
    Check(fQPrintParams->vhOpen(QString()), QStringLiteral("odczytać PRINT_PARAMS"));

    // In read mode a missing row stays missing, and the Read methods then leave the caller's
    // values alone.
    if (!aReadOnly) {
        // Unlike the other two tables, a new PRINT_STANPARAMS row is posted at once and then put
        // back into edit state. Its ID_PRINT_STANPARAMS is needed below, because WriteParam stores
        // that key in PRINT_STANPARAMSDEF before CommitWrite posts the main row for the last time.
        if (fQStanParams->IsEmpty()) {
            Check(fQStanParams->vhAppendNextRow(QString()), QStringLiteral("dodać wiersza PRINT_STANPARAMS"));
            fQStanParams->ID_STANOW->SetAsInteger(stanowisko);
            fQStanParams->ID_WYDRUK->SetAsInteger(fId_Wydruk);
            Check(fQStanParams->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_STANPARAMS"));
        }
        Check(fQStanParams->vhEdit(QStringLiteral("-l")), QStringLiteral("poprawić wiersza PRINT_STANPARAMS"));
        // Only the identifying columns are filled in for a new row. It stays unposted until
        // CommitWrite, so WriteActKitOfParams can still set its value.
        if (fQStanFirmaParams->IsEmpty()) {
            Check(fQStanFirmaParams->vhAppend(QString()), QStringLiteral("dodać wiersza PRINT_FIRMAPARAMS"));
            fQStanFirmaParams->ID_STANOW->SetAsInteger(stanowisko);
            fQStanFirmaParams->ID_FIRMA->SetAsInteger(firma);
            fQStanFirmaParams->ID_WYDRUK->SetAsInteger(fId_Wydruk);
        } else {
            Check(fQStanFirmaParams->vhEdit(QStringLiteral("-l")), QStringLiteral("poprawić wiersza PRINT_FIRMAPARAMS"));
        }
        if (fQPrintParams->IsEmpty()) {
            Check(fQPrintParams->vhAppend(QString()), QStringLiteral("dodać wiersza PRINT_PARAMS"));
            fQPrintParams->ID_WYDRUK->SetAsInteger(fId_Wydruk);
        } else {
            Check(fQPrintParams->vhEdit(QStringLiteral("-l")), QStringLiteral("poprawić wiersza PRINT_PARAMS"));
        }
    }
    // The value -1 stands for "no row", which happens in read mode when nothing was saved yet.
    // ReadParams then searches for children of -1 and is expected to find none.
    fCurrID_PRINT_STANPARAMS = fQStanParams->IsEmpty() ? -1 : fQStanParams->ID_PRINT_STANPARAMS->AsInteger();
}

// Ends a session whatever state it is in. Queries are closed before the transaction they run in is
// rolled back, and after a successful commit no saved data is lost because the loop runs only
// while a transaction is still active.
void TPrintSaverIB::Close()
{
    for (TvhQuery* query : std::initializer_list<TvhQuery*>{fQStanParams, fQStanFirmaParams, fQPrintParams,
                                                           fQStanParamsDef, fQKitNagl, fQKitPoz, fQuery})
        query->vhClose(QStringLiteral("-a"));
    // Repeated until InTransaction reports false, so one call to Close is enough even if a single
    // rollback does not end the transaction.
    while (fEditTrans->InTransaction())
        fEditTrans->vhRollback(QStringLiteral("-a"));
}

// Reading changes nothing in the edit transaction, so it is ended by a rollback.
void TPrintSaverIB::CommitRead() { fEditTrans->vhRollback(QString()); }

// Reopens the shared fQuery with a new selection, which drops the previous result. A caller must
// therefore finish its loop, or copy its rows, before calling anything that comes back here. The
// parameters are bound after SqlSet because they belong to the new text.
void TPrintSaverIB::OpenQuery(const QString& aSelect, const QString& aFrom, const QString& aWhere,
                              const QList<std::pair<QString, int32_t>>& aParams)
{
    fQuery->vhClose(QString());
    fQuery->SqlSet(aSelect, aFrom, aWhere);
    for (const auto& [name, value] : aParams)
        fQuery->ParamByName(name).SetAsInteger(value);
    Check(fQuery->vhOpen(QString()), QStringLiteral("odczytać ") + aFrom);
}

// Runs one statement in the edit transaction and does not commit it. Names and values are bound
// separately from the text. A RETURNING value has to be read from fSql before the next call
// replaces the statement.
void TPrintSaverIB::ExecSql(const QString& aSql, const QList<std::pair<QString, QVariant>>& aParams)
{
    fSql->SetSQL(aSql);
    for (const auto& [name, value] : aParams)
        fSql->ParamByName(name).SetValue(value);
    Check(fSql->vhExecQuery(QString()), QStringLiteral("wykonać polecenia ") + aSql);
}

// An absent setting leaves the argument as it was, so the caller's default stands.
void TPrintSaverIB::ReadGlobalParams(bool& DoNazwaPlikDodajNazwaFirma)
{
    if (const std::optional<bool> value = PrintKonfig::ReadDoNazwyPlikDodFirma())
        DoNazwaPlikDodajNazwaFirma = *value;
}

// These values come from PrintKonfig rather than from the opened rows. Each one is optional, and
// an absent one keeps what aValues already holds.
void TPrintSaverIB::ReadStanParams(TPrintStanValues& aValues)
{
    const PrintKonfig::TStan stan = PrintKonfig::ReadStan();
    // Applies the range rule of IbOrdinal to an optional number: absent, negative or above last
    // means the current value stays.
    const auto ordinal = []<class E>(const std::optional<int32_t>& number, E& value, E last) {
        if (number && *number >= 0 && *number <= int32_t(last))
            value = E(*number);
    };
    aValues.PortToPrint = stan.PortToPrint.value_or(aValues.PortToPrint);
    ordinal(stan.PolishLetters, aValues.PolishLetters, WithOutPl);
    aValues.GreyColor = stan.GreyColor.value_or(aValues.GreyColor);
    ordinal(stan.VersionDBF, aValues.DBFVersion, dvFoxPro);
    aValues.DirectoryName = stan.DirectoryName.value_or(aValues.DirectoryName);
    ordinal(stan.PrintTypeToEmail, aValues.PrintTypeToEmail, ptPDFBase);
    ordinal(stan.CalcFileSeparator, aValues.CalcFileSeparator, cfsComma);
    ordinal(stan.CalcFileExtention, aValues.CalcFileExtention, cfeARK);
    aValues.JoinFontToPDF = stan.JoinFontToPDF.value_or(aValues.JoinFontToPDF);
    aValues.TxtCodePrinter = stan.TxtCodePrinter.value_or(aValues.TxtCodePrinter);
}

// Overlays the stored row on aValues. A missing row changes nothing, and a null column leaves just
// its own value at the default.
void TPrintSaverIB::ReadPrintParams(TPrintPrintoutValues& aValues)
{
    if (fQStanParams->IsEmpty())
        return;
    const TQPRINT_STANPARAMS& row = *fQStanParams;
    IbLength(row.MARG_LEWY, aValues.MarginesLewy);
    IbLength(row.MARG_PRAWY, aValues.MarginesPrawy);
    IbLength(row.MARG_GORNY, aValues.MarginesGorny);
    IbLength(row.MARG_DOLNY, aValues.MarginesDolny);
    IbFlag(row.FOOTERONTOP, aValues.FooterOnTop);
    IbFlag(row.DATEANDTIMEONFOOTER, aValues.DateAndTimeOnFooter);
    IbInt(row.LPI, aValues.LPI);
    IbText(row.PRINTER, aValues.PrinterName);
    IbInt(row.SKALAWYDRUK, aValues.PrintScale);
    IbInt(row.SKALACZCIONKA, aValues.FontScale);
    IbText(row.USERFONTNAME, aValues.FontName);
    IbFlag(row.USERFONTNAMEUSE, aValues.UseFontName);
    IbInt(row.USERFONTSIZE, aValues.FontSize);
    IbFlag(row.USERFONTSIZEUSE, aValues.UseFontSize);
    IbFlag(row.DRUKUJBEZPODZIALSTR, aValues.TxtPaperFullHeight);
    IbInt(row.TXTPAPERSIZE, aValues.TxtPaperSize);
    IbOrdinal(row.PRINTTYPE, aValues.PrintType, ptPDFBase);
    IbOrdinal(row.ORIENTATION, aValues.Orientation, poLandscape);
    IbOrdinal(row.PAGEORDERTYPE, aValues.PageOrderType, potAscEveryPage);
    IbInt(row.COPYCOUNT, aValues.CopyCount);
    IbInt(row.PREVIEWSCALE, aValues.PreviewScale);
    IbFlag(row.PRINTORIGINALCOPY, aValues.PrintOriginalCopy);
}

// Fetches the saved values of the list's parameters in one query and applies them by parameter
// number, so the order of the returned rows does not matter. Parameters without a stored row keep
// their present value.
void TPrintSaverIB::ReadParams(TPrintParamList* aPrintParamList)
{
    // An empty list would produce "IN ()", which is not valid SQL.
    if (aPrintParamList->Count() == 0)
        return;
    QStringList placeholders;
    QList<std::pair<QString, int32_t>> params{{QStringLiteral("ID_PRINT_STANPARAMS"), fCurrID_PRINT_STANPARAMS}};
    // Gives each parameter its own placeholder. For parameters numbered 7 and 12 the condition
    // ends in "ID_PARAM IN (:ID_PARAM_0,:ID_PARAM_1)", with 7 and 12 bound to them; the suffix is
    // the position in the list, not the parameter number.
    for (int i = 0; i < aPrintParamList->Count(); ++i) {
        const QString name = QStringLiteral("ID_PARAM_") + QString::number(i);
        placeholders << u':' + name;
        params.append({name, aPrintParamList->ParamAt(i)->ParamNo()});
    }
    OpenQuery(QStringLiteral("ID_PARAM, WARTOSC"), QStringLiteral("PRINT_STANPARAMSDEF"),
              QStringLiteral("ID_PRINT_STANPARAMS = :ID_PRINT_STANPARAMS AND ID_PARAM IN (")
                  + placeholders.join(u',') + u')',
              params);
    for (; !fQuery->Eof(); fQuery->vhNext(QString())) {
        const TField* value = fQuery->FieldByName(QStringLiteral("WARTOSC"));
        // A null WARTOSC is treated like a missing row, so the parameter is not overwritten by it.
        if (!value->IsNull())
            ApplyParamValueByNo(aPrintParamList, fQuery->FieldByName(QStringLiteral("ID_PARAM"))->AsInteger(),
                                value->AsString());
    }
    fQuery->vhClose(QString());
}

// The row can be missing in read mode; aID then stays as passed in.
void TPrintSaverIB::ReadActKitOfParams(int32_t& aID)
{
    if (!fQStanFirmaParams->IsEmpty())
        IbInt(fQStanFirmaParams->ID_KITOFPARAMS, aID);
}

void TPrintSaverIB::ReadSaveToRegisterKind(int32_t& aKind)
{
    if (!fQPrintParams->IsEmpty())
        IbInt(fQPrintParams->RODZAJZAPISDOBAZY, aKind);
}

// No condition and no parameters: the whole table is read, whichever printout is being opened.
void TPrintSaverIB::ReadTxtPaperSizes(TSaveParamList* aList)
{
    OpenQuery(QStringLiteral("ID_PRINT_TXTPAPERSIZE, NAZWA, WIDTH, HEIGHT"), QStringLiteral("PRINT_TXTPAPERSIZE"),
              QString(), {});
    // Height is passed before width, the reverse of the column order in the selection. Both have
    // the same type, so the compiler would not notice if they were swapped.
    for (; !fQuery->Eof(); fQuery->vhNext(QString()))
        StoreReadTxtPaperSize(aList, fQuery->FieldByName(QStringLiteral("ID_PRINT_TXTPAPERSIZE"))->AsInteger(),
                              fQuery->FieldByName(QStringLiteral("HEIGHT"))->AsCurrency(),
                              fQuery->FieldByName(QStringLiteral("WIDTH"))->AsCurrency(),
                              fQuery->FieldByName(QStringLiteral("NAZWA"))->AsString());
    fQuery->vhClose(QString());
}

void TPrintSaverIB::ReadTxtCodePrinters(TSaveParamList* aList)
{
    OpenQuery(QStringLiteral("ID_PRINT_TXTCODEPRINTER, NAZWA, KODYCPI, KODYLPI, BOLDON, BOLDOFF, ITALON, ITALOFF, "
                             "NEXTPAGE, CIAGINIT"),
              QStringLiteral("PRINT_TXTCODEPRINTER"), QString(), {});
    const auto text = [this](const char* column) { return fQuery->FieldByName(QString::fromLatin1(column))->AsString(); };
    // The text arguments follow a different order from the selected columns. They are all strings,
    // so a mix-up would compile and attach a code to the wrong property.
    for (; !fQuery->Eof(); fQuery->vhNext(QString()))
        StoreReadTxtCodePrinter(aList, fQuery->FieldByName(QStringLiteral("ID_PRINT_TXTCODEPRINTER"))->AsInteger(),
                                text("NAZWA"), text("CIAGINIT"), text("NEXTPAGE"), text("ITALOFF"), text("ITALON"),
                                text("BOLDOFF"), text("BOLDON"), text("KODYLPI"), text("KODYCPI"));
    fQuery->vhClose(QString());
}

// Reads the kits stored for this printout in two passes: first the rows are copied into records,
// then each record is handed to ReadKitOfParams. The key travels beside the record because the
// record is filled without it.
void TPrintSaverIB::ReadKitsOfParams(TPrintParamList* aPrintParamList)
{
    OpenQuery(QStringLiteral("P.*"), QStringLiteral("PRINT_KIT_NAGL P"), QStringLiteral("P.ID_WYDRUK = :ID_WYDRUK"),
              {{QStringLiteral("ID_WYDRUK"), fId_Wydruk}});
    const auto field = [this](const char* column) { return fQuery->FieldByName(QString::fromLatin1(column)); };
    QList<std::pair<int32_t, TPrintKitRecord>> rows;
    for (; !fQuery->Eof(); fQuery->vhNext(QString())) {
        // Each row starts from a new record, so a null column falls back to the value given by
        // Fresh and not to that of the preceding kit.
        TPrintKitRecord kit = TPrintKitRecord::Fresh();
        kit.Name = field("NAZWA")->AsString();
        kit.NrPredefiniowany = field("NRPREDEFINIOWANY")->AsInteger();
        kit.UserEnabled = field("USERENABLED")->AsInteger() == 1;
        IbLength(field("MARG_LEWY"), kit.MarginesLewy);
        IbLength(field("MARG_PRAWY"), kit.MarginesPrawy);
        IbLength(field("MARG_GORNY"), kit.MarginesGorny);
        IbLength(field("MARG_DOLNY"), kit.MarginesDolny);
        IbFlag(field("FOOTERONTOP"), kit.FooterOnTop);
        IbFlag(field("DATEANDTIMEONFOOTER"), kit.DateAndTimeOnFooter);
        IbInt(field("SKALAWYDRUK"), kit.PrintScale);
        IbInt(field("SKALACZCIONKA"), kit.FontScale);
        IbText(field("USERFONTNAME"), kit.FontName);
        IbFlag(field("USERFONTNAMEUSE"), kit.UseFontName);
        IbInt(field("USERFONTSIZE"), kit.FontSize);
        IbFlag(field("USERFONTSIZEUSE"), kit.UseFontSize);
        IbFlag(field("JOINFONTTOPDF"), kit.JoinFontToPDF);
        IbOrdinal(field("PRINTTYPETOEMAIL"), kit.PrintTypeToEmail, ptPDFBase);
        IbOrdinal(field("CALCFILEEXTENSION"), kit.CalcFileExtention, cfeARK);
        IbOrdinal(field("CALCFILESEPARATOR"), kit.CalcFileSeparator, cfsComma);
        IbOrdinal(field("VERSIONDBF"), kit.DBFVersion, dvFoxPro);
        IbInt(field("LPI"), kit.LPI);
        IbOrdinal(field("POLISHLETTERS"), kit.PolishLetters, WithOutPl);
        IbFlag(field("DRUKUJBEZPODZIALSTR"), kit.TxtPaperFullHeight);
        IbText(field("PORTTOPRINT"), kit.PortToPrint);
        IbInt(field("TXTCODEPRINTER"), kit.TxtCodePrinter);
        IbInt(field("TXTPAPERSIZE"), kit.TxtPaperSize);
        IbOrdinal(field("PRINTTYPE"), kit.PrintType, ptPDFBase);
        IbOrdinal(field("ORIENTATION"), kit.Orientation, poLandscape);
        IbOrdinal(field("PAGEORDERTYPE"), kit.PageOrderType, potAscEveryPage);
        IbInt(field("COPYCOUNT"), kit.CopyCount);
        IbFlag(field("PRINTORIGINALCOPY"), kit.PrintOriginalCopy);
        rows.append({field("ID_PRINT_KIT_NAGL")->AsInteger(), kit});
    }
    // The shared query is finished before the kits are processed. ReadKitParams opens the same
    // fQuery, and doing so inside the loop above would replace the result being walked through.
    fQuery->vhClose(QString());
    for (const auto& [id, kit] : rows)
        ReadKitOfParams(aPrintParamList, id, kit);
}

// Loads the parameters of one kit by its database key. Unlike ReadParams, it hands over every row,
// including those whose WARTOSC is null.
void TPrintSaverIB::ReadKitParams(TKitOfParams* aKit)
{
    OpenQuery(QStringLiteral("P.*"), QStringLiteral("PRINT_KIT_POZ P"),
              QStringLiteral("P.ID_PRINT_KIT_NAGL = :ID_PRINT_KIT_NAGL"),
              {{QStringLiteral("ID_PRINT_KIT_NAGL"), aKit->ID()}});
    for (; !fQuery->Eof(); fQuery->vhNext(QString())) {
        // Set again for each row, so a null or out-of-range window number gives ppwMain and not
        // the window of the previous parameter.
        TPrintParamWindow window = ppwMain;
        IbOrdinal(fQuery->FieldByName(QStringLiteral("PRINTPARAMONWINDOW")), window, ppwKit);
        AddReadKitParam(aKit, fQuery->FieldByName(QStringLiteral("ID_PARAM"))->AsInteger(),
                        fQuery->FieldByName(QStringLiteral("WARTOSC"))->AsString(), window,
                        fQuery->FieldByName(QStringLiteral("CANCHANGE"))->AsInteger() == 1);
    }
    fQuery->vhClose(QString());
}

void TPrintSaverIB::WriteGlobalParams(bool DoNazwaPlikDodajNazwaFirma)
{
    PrintKonfig::WriteDoNazwyPlikDodFirma(DoNazwaPlikDodajNazwaFirma);
}

// Passes the values to PrintKonfig right away instead of waiting for CommitWrite. The chosen code
// printer may be a new one whose ID is not yet a database key, so its number is remembered and
// CommitWrite stores the key once it is known to be committed.
void TPrintSaverIB::WriteStanParams(const TPrintStanValues& aValues)
{
    PrintKonfig::TStan stan;
    stan.PortToPrint = aValues.PortToPrint;
    stan.PolishLetters = aValues.PolishLetters;
    stan.TxtCodePrinter = aValues.TxtCodePrinter;
    stan.JoinFontToPDF = aValues.JoinFontToPDF;
    stan.CalcFileExtention = aValues.CalcFileExtention;
    stan.CalcFileSeparator = aValues.CalcFileSeparator;
    stan.PrintTypeToEmail = aValues.PrintTypeToEmail;
    stan.DirectoryName = aValues.DirectoryName;
    stan.VersionDBF = aValues.DBFVersion;
    stan.GreyColor = aValues.GreyColor;
    PrintKonfig::WriteStan(stan);
    fWrittenTxtCodePrinter = aValues.TxtCodePrinter;
}

// Only fills the columns of the row that BeginWrite left in edit state; CommitWrite posts it.
// TXTPAPERSIZE may still carry the earlier ID of a new paper size, which CommitWrite replaces
// before posting.
void TPrintSaverIB::WritePrintParams(const TPrintPrintoutValues& aValues)
{
    TQPRINT_STANPARAMS& row = *fQStanParams;
    row.MARG_LEWY->SetAsCurrency(aValues.MarginesLewy);
    row.MARG_PRAWY->SetAsCurrency(aValues.MarginesPrawy);
    row.MARG_GORNY->SetAsCurrency(aValues.MarginesGorny);
    row.MARG_DOLNY->SetAsCurrency(aValues.MarginesDolny);
    row.FOOTERONTOP->SetAsInteger(IbBool(aValues.FooterOnTop));
    row.DATEANDTIMEONFOOTER->SetAsInteger(IbBool(aValues.DateAndTimeOnFooter));
    row.LPI->SetAsInteger(aValues.LPI);
    row.PRINTER->SetAsString(aValues.PrinterName);
    row.SKALAWYDRUK->SetAsInteger(aValues.PrintScale);
    row.SKALACZCIONKA->SetAsInteger(aValues.FontScale);
    row.USERFONTNAME->SetAsString(aValues.FontName);
    row.USERFONTNAMEUSE->SetAsInteger(IbBool(aValues.UseFontName));
    row.USERFONTSIZE->SetAsInteger(aValues.FontSize);
    row.USERFONTSIZEUSE->SetAsInteger(IbBool(aValues.UseFontSize));
    row.DRUKUJBEZPODZIALSTR->SetAsInteger(IbBool(aValues.TxtPaperFullHeight));
    row.TXTPAPERSIZE->SetAsInteger(aValues.TxtPaperSize);
    row.PRINTTYPE->SetAsInteger(aValues.PrintType);
    row.ORIENTATION->SetAsInteger(aValues.Orientation);
    row.PAGEORDERTYPE->SetAsInteger(aValues.PageOrderType);
    row.COPYCOUNT->SetAsInteger(aValues.CopyCount);
    row.PREVIEWSCALE->SetAsInteger(aValues.PreviewScale);
    row.PRINTORIGINALCOPY->SetAsInteger(IbBool(aValues.PrintOriginalCopy));
}

// Updates the parameter's row, or appends it if there is none. It needs the parent key found by
// Open in write mode. The row is posted here but becomes permanent only with CommitWrite.
void TPrintSaverIB::WriteParam(TPrintParam* aPrintParam)
{
    fQStanParamsDef->vhClose(QString());
    fQStanParamsDef->ParamByName(QStringLiteral("ID_PARAM")).SetAsInteger(aPrintParam->ParamNo());
    fQStanParamsDef->ParamByName(QStringLiteral("ID_PRINT_STANPARAMS")).SetAsInteger(fCurrID_PRINT_STANPARAMS);
    Check(fQStanParamsDef->vhOpen(QString()), QStringLiteral("odczytać PRINT_STANPARAMSDEF"));
    if (fQStanParamsDef->IsEmpty()) {
        Check(fQStanParamsDef->vhAppend(QString()), QStringLiteral("dodać wiersza PRINT_STANPARAMSDEF"));
        fQStanParamsDef->ID_PRINT_STANPARAMS->SetAsInteger(fCurrID_PRINT_STANPARAMS);
        fQStanParamsDef->ID_PARAM->SetAsInteger(aPrintParam->ParamNo());
    } else {
        Check(fQStanParamsDef->vhEdit(QStringLiteral("-l")), QStringLiteral("poprawić wiersza PRINT_STANPARAMSDEF"));
    }
    fQStanParamsDef->WARTOSC->SetAsString(aPrintParam->GetString());
    Check(fQStanParamsDef->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_STANPARAMSDEF"));
    fQStanParamsDef->vhClose(QString());
}

void TPrintSaverIB::WriteActKitOfParams(int32_t aID) { fQStanFirmaParams->ID_KITOFPARAMS->SetAsInteger(aID); }

void TPrintSaverIB::WriteSaveToRegisterKind(TPrintSaveToRegisterKind aKind)
{
    fQPrintParams->RODZAJZAPISDOBAZY->SetAsInteger(aKind);
}

// Builds and runs the statement that fits the item's state. Table and column names become part of
// the SQL text, so they must be plain identifiers, as the literals of both callers are. aColumns
// and aValues must have the same length and order, since they are paired by position.
void TPrintSaverIB::WriteTxtItem(const QString& aTable, TSaveParam* aItem, const QStringList& aColumns,
                                 const QList<QVariant>& aValues, QHash<int32_t, int32_t>& aNewKeys)
{
    const QString key = QStringLiteral("ID_") + aTable;
    QList<std::pair<QString, QVariant>> params;
    for (int i = 0; i < aColumns.size(); ++i)
        params.append({aColumns.at(i), aValues.at(i)});
    switch (aItem->State()) {
    case spsNew: {
        // For PRINT_TXTPAPERSIZE this gives "INSERT INTO PRINT_TXTPAPERSIZE
        // (ID_PRINT_TXTPAPERSIZE,NAZWA,WIDTH,HEIGHT) VALUES (GEN_ID(GEN_PRINT_TXTPAPERSIZE,
        // 1),:NAZWA,:WIDTH,:HEIGHT) RETURNING ID_PRINT_TXTPAPERSIZE". The table name therefore
        // also decides the names of the key column and the generator.
        QStringList placeholders;
        for (const QString& column : aColumns)
            placeholders << u':' + column;
        ExecSql(QStringLiteral("INSERT INTO ") + aTable + QStringLiteral(" (") + key + u',' + aColumns.join(u',')
                    + QStringLiteral(") VALUES (GEN_ID(GEN_") + aTable + QStringLiteral(", 1),")
                    + placeholders.join(u',') + QStringLiteral(") RETURNING ") + key,
                params);
        // Records which key replaced the item's own ID. If an item with ID 900 is inserted under
        // key 57, references to 900 are later rewritten to 57.
        aNewKeys.insert(aItem->ID(), fSql->Field(0).AsInteger());
        break;
    }
    case spsDeleted:
        // Only the key is bound, because this statement has no placeholders for the other columns.
        ExecSql(QStringLiteral("DELETE FROM ") + aTable + QStringLiteral(" WHERE ") + key + QStringLiteral(" = :") + key,
                {{key, aItem->ID()}});
        break;
    case spsChanged: {
        QStringList pairs;
        for (const QString& column : aColumns)
            pairs << column + QStringLiteral(" = :") + column;
        // The key joins the parameters after the SET list has been built from aColumns, so it
        // appears in the condition but is not itself updated.
        params.append({key, aItem->ID()});
        ExecSql(QStringLiteral("UPDATE ") + aTable + QStringLiteral(" SET ") + pairs.join(u',') + QStringLiteral(" WHERE ")
                    + key + QStringLiteral(" = :") + key,
                params);
        break;
    }
    case spsNorm:
        break;
    }
}

// New paper sizes have to be written before the kits and before CommitWrite, since both translate
// paper IDs through fNewKeys.Papers.
void TPrintSaverIB::WriteTxtPaperSize(TTxtPaperSize* aPaperSize)
{
    WriteTxtItem(QStringLiteral("PRINT_TXTPAPERSIZE"), aPaperSize,
                 {QStringLiteral("NAZWA"), QStringLiteral("WIDTH"), QStringLiteral("HEIGHT")},
                 {aPaperSize->Name(), QVariant::fromValue(aPaperSize->Width()), QVariant::fromValue(aPaperSize->Height())},
                 fNewKeys.Papers);
}

// The value list has to follow the column list one for one. New keys go to fNewKeys.Codes, which
// WriteKitOfParams and CommitWrite consult, so code printers must be written before either of them
// runs.
void TPrintSaverIB::WriteTxtCodePrinter(TTxtCodePrinter* aCodePrinter)
{
    WriteTxtItem(QStringLiteral("PRINT_TXTCODEPRINTER"), aCodePrinter,
                 {QStringLiteral("NAZWA"), QStringLiteral("KODYCPI"), QStringLiteral("KODYLPI"), QStringLiteral("BOLDON"),
                  QStringLiteral("BOLDOFF"), QStringLiteral("ITALON"), QStringLiteral("ITALOFF"),
                  QStringLiteral("NEXTPAGE"), QStringLiteral("CIAGINIT")},
                 {aCodePrinter->Name(), aCodePrinter->CPIToMemo(), aCodePrinter->LPIToMemo(), aCodePrinter->BoldOn(),
                  aCodePrinter->BoldOff(), aCodePrinter->ItalicOn(), aCodePrinter->ItalicOff(), aCodePrinter->NextPage(),
                  aCodePrinter->Init()},
                 fNewKeys.Codes);
}

// Stores one kit and returns its database key, or -1 when no row is left for it. A
// NrPredefiniowany of 0 or less means a user's kit, stored in full; 1 and above means a predefined
// kit, for which aState and aID are not used.
int32_t TPrintSaverIB::WriteKitOfParams(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit)
{
    // Works on a copy so that paper and code printer IDs can be replaced by the keys of newly
    // inserted rows. An ID missing from the map is kept: with 900 mapped to 57, a kit using 900 is
    // stored with 57, while one using 12 stays at 12.
    TPrintKitRecord kit = aKit;
    kit.TxtPaperSize = fNewKeys.Papers.value(kit.TxtPaperSize, kit.TxtPaperSize);
    kit.TxtCodePrinter = fNewKeys.Codes.value(kit.TxtCodePrinter, kit.TxtCodePrinter);
    const int32_t key = kit.NrPredefiniowany < 1 ? WriteUserKit(aState, aID, kit) : WritePredefinedKit(kit);
    fQKitNagl->vhClose(QString());
    return key;
}

// Fills the fQKitNagl row, which must already be in edit or append state, and leaves posting to
// the caller. ID_WYDRUK is not set here because WriteUserKit assigns it only to a new row.
void TPrintSaverIB::SetKitColumns(const TPrintKitRecord& aKit)
{
    TQPRINT_KIT_NAGL& row = *fQKitNagl;
    row.NAZWA->SetAsString(aKit.Name);
    row.USERENABLED->SetAsInteger(IbBool(aKit.UserEnabled));
    row.NRPREDEFINIOWANY->SetAsInteger(aKit.NrPredefiniowany);
    row.MARG_LEWY->SetAsCurrency(aKit.MarginesLewy);
    row.MARG_PRAWY->SetAsCurrency(aKit.MarginesPrawy);
    row.MARG_GORNY->SetAsCurrency(aKit.MarginesGorny);
    row.MARG_DOLNY->SetAsCurrency(aKit.MarginesDolny);
    row.FOOTERONTOP->SetAsInteger(IbBool(aKit.FooterOnTop));
    row.DATEANDTIMEONFOOTER->SetAsInteger(IbBool(aKit.DateAndTimeOnFooter));
    row.SKALAWYDRUK->SetAsInteger(aKit.PrintScale);
    row.SKALACZCIONKA->SetAsInteger(aKit.FontScale);
    row.USERFONTNAME->SetAsString(aKit.FontName);
    row.USERFONTNAMEUSE->SetAsInteger(IbBool(aKit.UseFontName));
    row.USERFONTSIZE->SetAsInteger(aKit.FontSize);
    row.USERFONTSIZEUSE->SetAsInteger(IbBool(aKit.UseFontSize));
    row.JOINFONTTOPDF->SetAsInteger(IbBool(aKit.JoinFontToPDF));
    row.PRINTTYPETOEMAIL->SetAsInteger(aKit.PrintTypeToEmail);
    row.CALCFILEEXTENSION->SetAsInteger(aKit.CalcFileExtention);
    row.CALCFILESEPARATOR->SetAsInteger(aKit.CalcFileSeparator);
    row.VERSIONDBF->SetAsInteger(aKit.DBFVersion);
    row.LPI->SetAsInteger(aKit.LPI);
    row.POLISHLETTERS->SetAsInteger(aKit.PolishLetters);
    row.DRUKUJBEZPODZIALSTR->SetAsInteger(IbBool(aKit.TxtPaperFullHeight));
    row.PORTTOPRINT->SetAsString(aKit.PortToPrint);
    row.TXTCODEPRINTER->SetAsInteger(aKit.TxtCodePrinter);
    row.TXTPAPERSIZE->SetAsInteger(aKit.TxtPaperSize);
    row.PRINTTYPE->SetAsInteger(aKit.PrintType);
    row.ORIENTATION->SetAsInteger(aKit.Orientation);
    row.PAGEORDERTYPE->SetAsInteger(aKit.PageOrderType);
    row.COPYCOUNT->SetAsInteger(aKit.CopyCount);
    row.PRINTORIGINALCOPY->SetAsInteger(IbBool(aKit.PrintOriginalCopy));
}

// Deletes, updates or appends a user's kit. After an update the old parameter rows are gone, so
// the kit's parameters have to be written again with WriteKitParam under the returned key.
int32_t TPrintSaverIB::WriteUserKit(TSaveParamState aState, int32_t aID, const TPrintKitRecord& aKit)
{
    fQKitNagl->vhClose(QString());
    fQKitNagl->SqlSet(QStringLiteral("P.*"), QStringLiteral("PRINT_KIT_NAGL P"),
                      QStringLiteral("P.ID_PRINT_KIT_NAGL = :ID_PRINT_KIT_NAGL"));
    // A new kit is looked up under -1, so that its provisional ID cannot match the key of a stored
    // kit. The empty result then leads to the append below.
    fQKitNagl->ParamByName(QStringLiteral("ID_PRINT_KIT_NAGL")).SetAsInteger(aState == spsNew ? -1 : aID);
    Check(fQKitNagl->vhOpen(QString()), QStringLiteral("odczytać PRINT_KIT_NAGL"));
    if (aState == spsDeleted) {
        if (!fQKitNagl->IsEmpty()) {
            // The dependent parameter rows go first, while the kit's key can still be read from
            // the current row.
            ExecSql(IbKitPozDelete, {{QStringLiteral("ID_PRINT_KIT_NAGL"), fQKitNagl->ID_PRINT_KIT_NAGL->AsInteger()}});
            Check(fQKitNagl->vhDelete(QString()), QStringLiteral("usunąć wiersza PRINT_KIT_NAGL"));
        }
        return -1;
    }
    // Depends on what was found, not on aState: a changed kit whose row no longer exists is
    // appended again and receives a new key.
    const bool appended = fQKitNagl->IsEmpty();
    if (appended) {
        Check(fQKitNagl->vhAppendNextRow(QString()), QStringLiteral("dodać wiersza PRINT_KIT_NAGL"));
        fQKitNagl->ID_WYDRUK->SetAsInteger(fId_Wydruk);
    } else {
        Check(fQKitNagl->vhEdit(QString()), QStringLiteral("poprawić wiersza PRINT_KIT_NAGL"));
    }
    SetKitColumns(aKit);
    Check(fQKitNagl->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_KIT_NAGL"));
    const int32_t key = fQKitNagl->ID_PRINT_KIT_NAGL->AsInteger();
    // An appended kit has no parameter rows yet but needs its new key recorded, so that
    // CommitWrite can correct the active kit. An existing kit keeps its key, and its old
    // parameters are cleared instead.
    if (appended)
        fNewKeys.Kits.insert(aID, key);
    else
        ExecSql(IbKitPozDelete, {{QStringLiteral("ID_PRINT_KIT_NAGL"), key}});
    return key;
}

// For a predefined kit only the disabled state is stored. A row with USERENABLED 0 means switched
// off, and no row means enabled. Disabling kit 3 leaves a row with NRPREDEFINIOWANY 3 and returns
// its key; enabling it removes that row and returns -1. Its margins, fonts and other settings are
// not written.
int32_t TPrintSaverIB::WritePredefinedKit(const TPrintKitRecord& aKit)
{
    fQKitNagl->vhClose(QString());
    // The kit is found by printout and predefined number instead of by key, so the selection left
    // by WriteUserKit has to be replaced.
    fQKitNagl->SqlSet(QStringLiteral("P.*"), QStringLiteral("PRINT_KIT_NAGL P"),
                      QStringLiteral("P.ID_WYDRUK = :ID_WYDRUK AND P.NRPREDEFINIOWANY = :NRPREDEFINIOWANY"));
    fQKitNagl->ParamByName(QStringLiteral("ID_WYDRUK")).SetAsInteger(fId_Wydruk);
    fQKitNagl->ParamByName(QStringLiteral("NRPREDEFINIOWANY")).SetAsInteger(aKit.NrPredefiniowany);
    Check(fQKitNagl->vhOpen(QString()), QStringLiteral("odczytać PRINT_KIT_NAGL"));
    if (aKit.UserEnabled) {
        if (!fQKitNagl->IsEmpty())
            Check(fQKitNagl->vhDelete(QString()), QStringLiteral("usunąć wiersza PRINT_KIT_NAGL"));
    } else {
        if (fQKitNagl->IsEmpty()) {
            Check(fQKitNagl->vhAppendNextRow(QString()), QStringLiteral("dodać wiersza PRINT_KIT_NAGL"));
            fQKitNagl->ID_WYDRUK->SetAsInteger(fId_Wydruk);
            fQKitNagl->NRPREDEFINIOWANY->SetAsInteger(aKit.NrPredefiniowany);
        } else {
            Check(fQKitNagl->vhEdit(QString()), QStringLiteral("poprawić wiersza PRINT_KIT_NAGL"));
        }
        fQKitNagl->USERENABLED->SetAsInteger(0);
        Check(fQKitNagl->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_KIT_NAGL"));
    }
    return fQKitNagl->IsEmpty() ? -1 : fQKitNagl->ID_PRINT_KIT_NAGL->AsInteger();
}

// Appends one parameter to a stored kit. aKitID goes into the row as given, without a lookup in
// fNewKeys.Kits, so it must already be the key that WriteKitOfParams returned. The unnamed text
// argument is not used.
void TPrintSaverIB::WriteKitParam(int32_t aKitID, const QString&, const QString& aValue,
                                  TPrintParamWindow aPrintParamOnWindow, bool aCanChange, int32_t aParamNo,
                                  TSaveParamState aKitState)
{
    // A deleted kit has already lost its row and its parameters, so nothing may be added for it.
    if (aKitState == spsDeleted)
        return;
    fQKitPoz->vhClose(QString());
    fQKitPoz->ParamByName(QStringLiteral("ID_PRINT_KIT_NAGL")).SetAsInteger(aKitID);
    fQKitPoz->ParamByName(QStringLiteral("ID_PARAM")).SetAsInteger(aParamNo);
    Check(fQKitPoz->vhOpen(QString()), QStringLiteral("odczytać PRINT_KIT_POZ"));
    // There is no update branch: for a user's kit WriteUserKit has already removed the earlier
    // parameters.
    Check(fQKitPoz->vhAppend(QString()), QStringLiteral("dodać wiersza PRINT_KIT_POZ"));
    fQKitPoz->ID_PRINT_KIT_NAGL->SetAsInteger(aKitID);
    fQKitPoz->ID_PARAM->SetAsInteger(aParamNo);
    fQKitPoz->CANCHANGE->SetAsInteger(IbBool(aCanChange));
    fQKitPoz->PRINTPARAMONWINDOW->SetAsInteger(aPrintParamOnWindow);
    fQKitPoz->WARTOSC->SetAsString(aValue);
    Check(fQKitPoz->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_KIT_POZ"));
    fQKitPoz->vhClose(QString());
}

// Completes the three rows left open by BeginWrite and commits everything in the edit transaction.
// It must come after the papers, code printers and kits have been written, because it needs their
// new keys. If a step fails, Check throws before the commit, and Close can still roll the changes
// back.
void TPrintSaverIB::CommitWrite()
{
    // References are corrected before posting. If paper 900 was inserted as 57, the row is saved
    // with 57; an ID that is not in the map, such as that of an older paper, is saved unchanged.
    // The active kit below is treated the same way.
    const int32_t paper = fQStanParams->TXTPAPERSIZE->AsInteger();
    fQStanParams->TXTPAPERSIZE->SetAsInteger(fNewKeys.Papers.value(paper, paper));
    const int32_t kit = fQStanFirmaParams->ID_KITOFPARAMS->AsInteger();
    fQStanFirmaParams->ID_KITOFPARAMS->SetAsInteger(fNewKeys.Kits.value(kit, kit));
    Check(fQStanParams->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_STANPARAMS"));
    Check(fQStanFirmaParams->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_FIRMAPARAMS"));
    Check(fQPrintParams->vhPost(QString()), QStringLiteral("zapisać wiersza PRINT_PARAMS"));
    Check(fEditTrans->vhCommit(QString()), QStringLiteral("zatwierdzić zapisu"));
    // Runs only after the commit has succeeded, so PrintKonfig is not given the key of a code
    // printer whose insert was rolled back. Nothing is rewritten when the chosen printer already
    // had a database key. Only TxtCodePrinter is set in this record.
    if (fNewKeys.Codes.contains(fWrittenTxtCodePrinter)) {
        PrintKonfig::TStan stan;
        stan.TxtCodePrinter = fNewKeys.Codes.value(fWrittenTxtCodePrinter);
        PrintKonfig::WriteStan(stan);
    }
}
