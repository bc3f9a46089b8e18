/*
 * Keeps documents attached to a company's records in two databases: the company database has a row
 * with the name, type, link, family key and user, and a second database has the file's bytes under
 * the same id. Loading adds both rows and then stores the bytes, packed by Tpaker if asked; saving
 * reads them back and unpacks them aside before the document takes its name. A document of type 1
 * is a link, with a company row but no stored bytes. The second database has a transaction of its
 * own, started on demand; the company transaction is the caller's or the global one, and its
 * commit is left to them.
 */
#include "archive/store/DodDokZewBaza.h"

#include "archive/paker/Paker.h"
#include "database/BibIB.h"
#include "database/uDatabaseConnect.h"
#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhSQL.h"
#include "database/vhTimeDisconnectDatabase.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/KatalogUzytkownika.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"
#include "system/config/Konfiguracja.h"
#include "system/config/KonfiguracjaOxu.h"
#include "system/register/RejestrOper.h"
#include "system/rights/DM_prawa.h"
#include "system/session/DM_system.h"
#include "system/session/FirmaHooks.h"
#include "system/session/vhDbVersionInfo.h"
#include "tables/generated/contact-user-crm.h"
#include "tables/generated/system-database.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <cstdio>

std::unique_ptr<TDodDokZewBaza> DodDokZewBaza;
std::function<QString(const QString& AFileName, const QString& AFilter)> WybierzPlikDokZewHandler;

// Ties the object's life to the current company: it is made when the first company is set and
// reconnected at each later one. DisConnect has to come before Connect, because Connect returns at
// once while a connection exists. The post routine frees the object while the application object
// is being torn down, earlier than the destructors of static objects would.
void ZainstalujDodDokZewBaze()
{
    PoUstawieniuFirmyHandler = [](const QString& AIdent) {
        if (!DodDokZewBaza)
            DodDokZewBaza = std::make_unique<TDodDokZewBaza>(true);
        DodDokZewBaza->DisConnect();
        DodDokZewBaza->Connect(AIdent);
    };
    PrzedRozlaczeniemFirmyHandler = [] {
        if (DodDokZewBaza)
            DodDokZewBaza->DisConnect();
    };
    if (QCoreApplication::instance())
        qAddPostRoutine([] { DodDokZewBaza.reset(); });
}

namespace DodDokZew {

// The description keeps the commas and the mask part gets semicolons: "*.doc,*.pdf" gives
// "Dokumenty(*.doc,*.pdf)|*.doc;*.pdf".
QString FiltrPlikow(const QString& AFileType)
{
    QString maski = AFileType;
    maski.replace(u',', u';');
    return QStringLiteral("Dokumenty(") + AFileType + QStringLiteral(")|") + maski;
}

} // namespace DodDokZew

namespace {

constexpr int32_t CzasRozlaczenia = 300;
// With the pause below this makes 500 * 20 ms, so about 10 seconds of waiting for a file that
// cannot be opened yet.
constexpr int32_t ProbyBlokady = 500;
constexpr unsigned long CzekanieBlokadyMs = 20;

const QString BrakDokumentu = QStringLiteral("Nie znaleziono dokumentu w bazie dodatkowych dokumentów!");
const QString PlikUzywany = QStringLiteral("UWAGA. Plik jest używany przez inny proces.\r\nZakończ proces i spróbuj ponownie");
const QString UruchomAdministracje = QStringLiteral(
    "Uruchamianie programu nie jest możliwe. Należy uruchomić program administracyjny i dokończyć reorganizację bazy danych.");

// Whether another process holds the file open for writing (it cannot be opened for reading then).
bool PlikZablokowany(const QString& APath)
{
    QFile file(APath);
    return !file.open(QIODevice::ReadOnly);
}

// Opens a file to read, or raises saying why.
void OtworzDoOdczytu(QFile& AFile)
{
    if (const int error = TWholeFile::OpenToRead(AFile); error != 0)
        throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\": %2")
                            .arg(AFile.fileName(), TWholeFile::ErrorText(error, TWholeFile::TUse::Read)));
}

// Reads the whole file into memory, since the database field takes its bytes in one piece. A file
// that cannot be opened raises instead of giving an empty array.
QByteArray CzytajPlik(const QString& APath)
{
    QFile file(APath);
    OtworzDoOdczytu(file);
    return file.readAll();
}

// Whole or not at all: a document cut by a full disk never stands under its name. In a folder the user chose it
// is made as any file of his, or keeps the earlier file's mode, owner and ACL; aside, it is his alone.
void ZapiszPlik(const QString& APath, const QByteArray& AData, TWholeFile::TAccess AAccess)
{
    TWholeFile file(APath, AAccess);
    file.Write(AData);
    file.Commit();
}

// A document made aside, put under its name in the folder the user chose.
void Umiesc(const QString& AZ, const QString& ADo)
{
    QFile source(AZ);
    OtworzDoOdczytu(source);
    TWholeFile file(ADo, TWholeFile::TAccess::Usual);
    file.WriteFrom(source);
    file.Commit();
}

// A folder of its own inside ADirectory, where a document is written before it takes its name there: no other
// file of the folder is touched on the way, and the move stays within one file system.
std::unique_ptr<QTemporaryDir> MiejscePrywatne(const QString& ADirectory)
{
    auto miejsce = std::make_unique<QTemporaryDir>(QDir(ADirectory).filePath(QStringLiteral(".dokument-XXXXXX")));
    // Saved at once, because the calls that follow may change errno before the message is built.
    const int blad = errno;
    if (!miejsce->isValid())
        throw Exception(
            QStringLiteral("Nie można zapisać dokumentu w katalogu \"%1\": %2").arg(ADirectory, TWholeFile::ErrorText(blad)));
    return miejsce;
}

// Gives a written file its permissions and then its name, in place of a file of that name.
bool Przenies(const QString& AZ, const QString& ADo, QFileDevice::Permissions APrawa)
{
    // The permissions are set first, so the file never stands under its final name with other
    // ones. If setting them fails, the rename is not tried and the file under the target name
    // stays as it was.
    return QFile::setPermissions(AZ, APrawa)
           && std::rename(QFile::encodeName(AZ).constData(), QFile::encodeName(ADo).constData()) == 0;
}

const QString RadaDokumentu =
    QStringLiteral("dokument nie został zapisany. Wskaż katalog dokumentów zewnętrznych w konfiguracji użytkownika.");
const QString RadaWczytania = QStringLiteral("dokument nie został wczytany. Wskaż własny katalog w zmiennej TMPDIR.");

// The stored row of a document in the attached-documents database, opened by its id.
std::unique_ptr<systemdb::TQDODDOKUMZEW> OtworzDokument(TvhTransaction* ATransaction, int32_t AId)
{
    // An id without a row is not an error here: the query comes back open at Eof, and callers test
    // that before they touch a field. Only a failed open raises. The query works in the given
    // transaction, so it has to be closed or dropped before that transaction's database goes away.
    std::unique_ptr<systemdb::TQDODDOKUMZEW> query(
        TvhQuery::NewEditable<systemdb::TQDODDOKUMZEW>(nullptr, ATransaction, true, false, false));
    query->SqlSet(QStringLiteral("*"), query->PrimaryTableName(), QStringLiteral("ID_DODDOKUMZEW = :ID"));
    query->ParamByName(QStringLiteral("ID")).SetAsInteger(AId);
    if (!query->vhOpen(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można odczytać dokumentu %1 z bazy dodatkowych dokumentów: %2")
                            .arg(AId)
                            .arg(query->LastErrorStr()));
    return query;
}

// The company row of a document, opened by its id.
std::unique_ptr<TQDODDOKUMZEW> OtworzRekordFirmy(TvhTransaction* ATransaction, int32_t AId)
{
    // Same contract as OtworzDokument, but for the company database: a missing row is left to the
    // caller as Eof.
    std::unique_ptr<TQDODDOKUMZEW> query(TvhQuery::NewEditable<TQDODDOKUMZEW>(nullptr, ATransaction, true, false, false));
    query->SqlSet(QStringLiteral("*"), query->PrimaryTableName(), QStringLiteral("ID_DODDOKUMZEW = :ID"));
    query->ParamByName(QStringLiteral("ID")).SetAsInteger(AId);
    if (!query->vhOpen(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można odczytać dokumentu %1 z bazy firmy: %2").arg(AId).arg(query->LastErrorStr()));
    return query;
}

// Posts the pending row or raises. The error text is taken before vhCancel, which could replace
// it, and the cancel makes sure that the query is not left in edit or append state when the
// exception leaves.
void Post(TvhQuery& AQuery)
{
    if (!AQuery.vhPost(QStringLiteral("-a"))) {
        const QString error = AQuery.LastErrorStr();
        AQuery.vhCancel(QString());
        throw Exception(QStringLiteral("Nie można zapisać dokumentu: %1").arg(error));
    }
}

} // namespace

TDodDokZewBaza::TDodDokZewBaza(bool ADoInternalCommitRollbackTrans)
    : FDoInternalCommitRollbackTrans(ADoInternalCommitRollbackTrans)
{
    // The setting is multiplied by 1024 to get bytes: 500 gives 512000. A negative setting counts
    // as 0, since it would otherwise turn into a huge unsigned number.
    if (KonfOxu)
        FFileSizeLimitGlobal = uint32_t(std::max(KonfOxu->GetLimitRozmiaruDokZew(), 0)) * 1024u;
    // Default handlers that reach into the rest of the system. The module objects are looked up at
    // each call, not now, so this object may be made before them; without the rights module every
    // request is refused, and without the system module nothing is registered.
    JestPrawoHandler = [](int32_t AOkno, bool AWithWindow) {
        return DMprawa && DMprawa->JestPrawo(AOkno, 0, AWithWindow, -1, false, QString(), true, true);
    };
    RejestrHandler = []() -> TRejestrOper* { return DMsystem ? DMsystem->RejFirmaOp() : nullptr; };
    OtworzHandler = [](const QString& APath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(APath)); };
}

TDodDokZewBaza::~TDodDokZewBaza()
{
    DisConnect();
}

// Does nothing for a company that has no database of attached documents according to the
// configuration. Later operations then see Connected() as false and return without work.
void TDodDokZewBaza::Connect(const QString& ANazwaBazyFirmy)
{
    if (Connected() || !Konfig || !Konfig->AktFirmaMaBazeDokZew())
        return;
    ConnectWith(ANazwaBazyFirmy, [&](QString& AError) {
        TDatabaseConnect connect;
        const bool ok = connect.FirmaConnect(FFirmaDatabaseDokZew.get(), false, DokZewDatabaseFileName(ANazwaBazyFirmy));
        AError = connect.ConnectErrorStr();
        return ok;
    });
}

// Takes the location from the caller, so neither the configuration nor the derived database name
// is consulted.
void TDodDokZewBaza::Connect(const QString& ANazwaBazyFirmy, const TDatabaseLocation& ALocation)
{
    if (Connected())
        return;
    ConnectWith(ANazwaBazyFirmy, [&](QString& AError) {
        TDatabaseConnect connect;
        const bool ok = connect.FirmaConnect(FFirmaDatabaseDokZew.get(), false, ALocation);
        AError = connect.ConnectErrorStr();
        return ok;
    });
}

// Shared part of both Connect methods; AConnect does the actual connecting and fills in the error
// text. A refused connection is shown to the user and leaves no database object, without an
// exception. Anything thrown, a wrong database version included, is cleaned up by DisConnect and
// passed on.
void TDodDokZewBaza::ConnectWith(const QString& ANazwaBazyFirmy, const std::function<bool(QString& AError)>& AConnect)
{
    try {
        FFirmaDatabaseDokZew = std::make_unique<TvhTimeDisconectDatabase>();
        FFirmaDatabaseDokZew->SetUseMinBuffers(true);
        FFirmaDatabaseDokZew->SetTimeToAutoDsiconnect(CzasRozlaczenia);
        QString error;
        if (!AConnect(error)) {
            InfOk(QStringLiteral("Błąd połączenia z bazą danych dodatkowych dokumentów firmy \"%1\" o treści: \r\r%2")
                      .arg(ANazwaBazyFirmy, error));
            FFirmaDatabaseDokZew.reset();
            return;
        }
        SprawdzWersjeBazyDokZew();
        // The connection was needed only for the version check, so it is closed again here. The
        // database object stays and is given to the transaction as its default.
        FFirmaDatabaseDokZew->SetConnected(false);
        if (!FFirmaTransDokZew)
            FFirmaTransDokZew = std::make_unique<TvhTransaction>();
        FFirmaTransDokZew->SetDefaultDatabase(FFirmaDatabaseDokZew.get());
    } catch (...) {
        DisConnect();
        throw;
    }
}

// The order matters: an open transaction is rolled back while its database still exists, then the
// transaction lets go of the database, and only then is the database destroyed. Work not committed
// by then is lost. The transaction object itself is kept for the next ConnectWith.
void TDodDokZewBaza::DisConnect()
{
    if (!FFirmaDatabaseDokZew)
        return;
    if (FFirmaTransDokZew) {
        if (FFirmaTransDokZew->InTransaction())
            FFirmaTransDokZew->Rollback();
        FFirmaTransDokZew->SetDefaultDatabase(nullptr);
    }
    FFirmaDatabaseDokZew.reset();
}

// Compares the version of the database with the one the program's version information asks for,
// 100 when that is missing or not a number. With 100 required, 101 is refused as too new, 100 with
// subversion 3 as an interrupted reorganisation, 99 as too old, and 100 with subversion 0 passes.
// The subversion is tested before the older version, so an unfinished reorganisation is named as
// such even when the main version is still low.
void TDodDokZewBaza::SprawdzWersjeBazyDokZew()
{
    bool ok = false;
    int32_t wymagana = Global::GetFileVersionInfoParam(QStringLiteral("VerBFD")).toInt(&ok);
    if (!ok)
        wymagana = 100;
    int32_t wersja = 0;
    int32_t podWersja = 0;
    int32_t naprawa = 0;
    TDateTime archiwum;
    vhDbVersionInfo::PobierzWersjeBazy(*FFirmaDatabaseDokZew, wersja, podWersja, naprawa, archiwum);
    const QString aktualna = vhDbVersionInfo::WersjaBazyTekst(wersja, podWersja);
    const QString wymaganaTekst = vhDbVersionInfo::WersjaBazyTekst(wymagana, -1);
    QString text;
    if (wersja > wymagana)
        text = QStringLiteral("Wersja bazy danych dodatkowych dokumentów jest wyższa niż wymagana przez program.\r\r"
                              "Wersja aktualna = %1\rWersja wymagana = %2\r\rUruchamianie programu nie jest możliwe.")
                   .arg(aktualna, wymaganaTekst);
    else if (podWersja > 0)
        text = QStringLiteral("Przerwano reorganizację bazy danych dodatkowych dokumentów. W celu umożliwienia dalszej "
                              "pracy konieczne jest dokończenie reorganizacji. \r\r%1")
                   .arg(UruchomAdministracje);
    else if (wersja < wymagana)
        text = QStringLiteral("Wersja bazy danych dodatkowych dokumentów nie jest zgodna z wersją wymaganą przez program.\r\r"
                              "Wersja aktualna = %1\rWersja wymagana = %2\r\r%3")
                   .arg(aktualna, wymaganaTekst, UruchomAdministracje);
    if (text.isEmpty())
        return;
    InfOk(text);
    // The user has already seen the text; the exception is what stops ConnectWith from keeping
    // this database.
    throw Exception(text);
}

bool TDodDokZewBaza::Osiagalna()
{
    return FFirmaDatabaseDokZew && FFirmaDatabaseDokZew->CheckConnected();
}

// The key stands for the kind of operation: F3 for loading and copying, F2 for showing and saving,
// F8 for deleting. No handler means no right.
bool TDodDokZewBaza::JestPrawoDoDokZew(Global::Tklawisz AKey, bool AShowWnd) const
{
    return JestPrawoHandler && JestPrawoHandler(DodDokZew::OknoPrawa(AKey), AShowWnd);
}

// Writes nothing, and reports nothing, when there is no register. ANoweId matters for a copy,
// where the entry names both the source and the new document.
void TDodDokZewBaza::ZapiszDoRejestru(Global::Tklawisz AKey, int32_t AId, TvhTransaction* ATransaction, int32_t ANoweId)
{
    TRejestrOper* rejestr = RejestrHandler ? RejestrHandler() : nullptr;
    if (!rejestr)
        return;
    rejestr->AddOper(ATransaction, DodDokZew::KodOperacjiRejestru, AId, DodDokZew::TekstRejestru(AKey, AId, ANoweId),
                     QStringLiteral("-a"));
}

// Can be called repeatedly: a running transaction is kept and joined. The transaction object
// exists only after a successful ConnectWith, so callers check Connected() first.
void TDodDokZewBaza::StartTrans()
{
    if (!FFirmaTransDokZew->InTransaction())
        FFirmaTransDokZew->StartTransaction();
}

// Ends the second database's transaction after each finished step when the object was made to
// commit by itself. Otherwise the changes stay open until its owner calls Commit or Rollback. Code
// that goes on after this call has to use StartTrans again, as the transaction may be over.
void TDodDokZewBaza::InternalCommit()
{
    if (FDoInternalCommitRollbackTrans)
        Commit();
}

void TDodDokZewBaza::Commit()
{
    if (Connected() && FFirmaTransDokZew && FFirmaTransDokZew->InTransaction())
        FFirmaTransDokZew->Commit();
}

void TDodDokZewBaza::Rollback()
{
    if (Connected() && FFirmaTransDokZew && FFirmaTransDokZew->InTransaction())
        FFirmaTransDokZew->Rollback();
}

// Picks the caller's transaction, or the global company one when none is given. Raises if both are
// null, so the queries built on it do not run without a transaction.
TvhTransaction* TDodDokZewBaza::FirmaTrans(TvhTransaction* ATransaction) const
{
    TvhTransaction* transaction = ATransaction ? ATransaction : GlobalFirmaTransaction;
    if (!transaction)
        throw Exception(QStringLiteral("Brak transakcji bazy firmy dla dokumentów dodatkowych"));
    return transaction;
}

// Takes the next value of a generator; RDB$DATABASE has exactly one row, so the query yields one
// number. A generator is not turned back by a rollback, so keys may have gaps but are not handed
// out twice.
int32_t TDodDokZewBaza::NowyKluczRodziny()
{
    TvhSQL query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(FirmaTrans(nullptr));
    query.SQL() = {QStringLiteral("SELECT GEN_ID(GEN_KLU_DODDOKUMZEW,1) FROM RDB$DATABASE")};
    if (!query.vhExecQuery(QStringLiteral("-a")) || query.Eof())
        throw Exception(QStringLiteral("Nie można pobrać klucza rodziny dokumentu: %1").arg(query.LastErrorStr()));
    const int32_t klucz = query.Fields()[0].AsInteger();
    query.vhClose(QString());
    return klucz;
}

// Adds the rows of a new document, without its bytes, and returns the id. The company row comes
// first because its id, read after the post, becomes the key of the stored row. For type 1 the
// full path goes into LINK and no stored row is made.
int32_t TDodDokZewBaza::DodajRekordy(const QString& APath, TvhTransaction* ATransaction, int32_t AKlu, int32_t ATyp,
                                     bool AKompresuj)
{
    const QString nazwa = QFileInfo(APath).fileName();
    std::unique_ptr<TQDODDOKUMZEW> firma(TvhQuery::NewEditable<TQDODDOKUMZEW>(nullptr, FirmaTrans(ATransaction), true, false, false));
    // The condition matches no row: the query is opened empty, just to append to it.
    firma->SqlSet(QStringLiteral("*"), firma->PrimaryTableName(), QStringLiteral("1 = 0"));
    if (!firma->vhOpen(QStringLiteral("-a")) || !firma->vhAppendNextRow(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można dodać dokumentu \"%1\": %2").arg(nazwa, firma->LastErrorStr()));
    firma->NAZWAPLIKU->SetAsString(nazwa);
    if (ATyp == 1)
        firma->LINK->SetAsString(APath);
    firma->TYP->SetAsInteger(ATyp);
    firma->NRWERSJI->SetAsInteger(0);
    // A positive key puts the document into an existing family; zero or less starts a new one.
    firma->KLU_ID_DODDOKUMZEW->SetAsInteger(AKlu > 0 ? AKlu : NowyKluczRodziny());
    firma->ID_UZYTKOWNIK->SetAsInteger(GlobalIdUzytkownik);
    Post(*firma);
    const int32_t id = firma->ID_DODDOKUMZEW->AsInteger();
    firma->vhClose(QString());
    if (ATyp == 1)
        return id;
    StartTrans();
    // Asks for id 0 only to get an editable query to append to; the real id is set below.
    std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), 0);
    if (!dok->vhAppend(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można dodać dokumentu \"%1\": %2").arg(nazwa, dok->LastErrorStr()));
    dok->ID_DODDOKUMZEW->SetAsInteger(id);
    dok->NAZWAPLIKU->SetAsString(nazwa);
    dok->COMPRESSION->SetAsInteger(AKompresuj ? 1 : 0);
    Post(*dok);
    dok->vhClose(QString());
    // Commits just the stored row. The company row stays in the caller's transaction.
    InternalCommit();
    return id;
}

// Loads a file as a new document or, with a positive id, replaces the bytes of an existing one.
// For a new document AId_DodDokumZew receives the new id. All checks of rights, connection,
// existence, size and name come before the first write, so a refusal there leaves both databases
// unchanged.
bool TDodDokZewBaza::LoadDokumentFromFile(int32_t& AId_DodDokumZew, QString& AFileName, TvhTransaction* ATransaction,
                                          uint32_t AFileLimit, bool aKompresuj, int32_t aTyp,
                                          int32_t aKlu_Id_DodDokumZew, bool aPorownajMD5)
{
    if (!JestPrawoDoDokZew(Global::F3, true) || !Connected() || !Osiagalna())
        return false;
    if (!QFileInfo::exists(AFileName)) {
        Uwaga(QStringLiteral("Plik^^<B>") + AFileName + QStringLiteral("</B>^nie istnieje"));
        return false;
    }
    // A link is exempt from the size limits, as only its path is stored.
    if (aTyp != 1
        && !DodDokZew::SprawdzRozmiarPliku(AFileName, QFileInfo(AFileName).size(), FFileSizeLimitGlobal, AFileLimit,
                                           fSilentQuestions))
        return false;
    // The path with the shortened name goes into the rows, while the bytes are still read from
    // AFileName.
    QString sciezkaRekordu;
    if (!DodDokZew::SkrocNazwePliku(AFileName, fSilentQuestions, sciezkaRekordu))
        return false;
    bool kompresuj = aKompresuj;
    if (AId_DodDokumZew > 0) {
        StartTrans();
        std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), AId_DodDokumZew);
        // An existing document keeps the compression stored in its row, and aKompresuj is ignored:
        // the row's COMPRESSION is not rewritten, so bytes packed differently could not be read
        // back. If the row is missing, ZaladujBajty reports it.
        kompresuj = !dok->Eof() && dok->COMPRESSION->AsInteger() == 1;
        dok->vhClose(QString());
    } else {
        AId_DodDokumZew = DodajRekordy(sciezkaRekordu, ATransaction, aKlu_Id_DodDokumZew, aTyp, kompresuj);
    }
    // Needed again, because DodajRekordy may have committed and so ended the transaction.
    StartTrans();
    if (aTyp == 1)
        return true;
    const QString archiwum = DodDokZew::TempArchiwum(KatalogUzytkownika::Wlasny(RadaWczytania));
    // Removes the temporary archive on every way out, exceptions included. Declared after the path
    // it captures, so it runs while the path still exists.
    const TFinally usun([&archiwum] { QFile::remove(archiwum); });
    const bool result = ZaladujBajty(AId_DodDokumZew, AFileName, kompresuj ? archiwum : QString());
    if (result) {
        ZapiszDoRejestru(Global::F3, AId_DodDokumZew, ATransaction);
        // The stored bytes of a packed document are the archive, so they are compared with the
        // archive and not with the source file. This has to happen before the archive is removed
        // at the end. A mismatch is shown to the user and does not change the returned value.
        if (aPorownajMD5 && aTyp == 0 && !PorownajMD5(AId_DodDokumZew, kompresuj ? archiwum : AFileName))
            Blad(QStringLiteral("Plik nieprawidłowo załadowany do bazy. Proszę wykonać operację ponownie."));
    }
    return result;
}

// Puts the bytes into a row that must already exist. An empty AArchiwum means that the source is
// stored as it is; otherwise the source is packed into AArchiwum first and the archive is stored.
// The transaction must have been started by the caller.
bool TDodDokZewBaza::ZaladujBajty(int32_t AId, const QString& AZrodlo, const QString& AArchiwum)
{
    const QString plik = AArchiwum.isEmpty() ? AZrodlo : AArchiwum;
    std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), AId);
    if (dok->Eof()) {
        Uwaga(BrakDokumentu);
        return false;
    }
    bool gotowy = QFileInfo::exists(plik);
    if (!AArchiwum.isEmpty()) {
        Tpaker paker;
        // The path is made absolute because the packer resolves relative folders against its own
        // program folder, not the current one.
        gotowy = paker.PakExecuteEx(QStringLiteral("-w"), QString(), QFileInfo(AZrodlo).absoluteFilePath(), AArchiwum);
    }
    // Nothing to store: the row has not been put into edit state yet, so closing the query is
    // enough.
    if (!gotowy) {
        dok->vhClose(QString());
        return false;
    }
    if (!dok->vhEdit(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można zmienić dokumentu %1: %2").arg(AId).arg(dok->LastErrorStr()));
    Global::TKlepsydraScope klepsydra;
    // A file that opens at once costs no waiting. When all attempts fail, the loop just ends and
    // CzytajPlik below raises with the system's reason.
    for (int proba = 0; proba < ProbyBlokady && PlikZablokowany(plik); ++proba)
        QThread::msleep(CzekanieBlokadyMs);
    try {
        dok->DOKUMENT->SetAsBytes(CzytajPlik(plik));
    } catch (...) {
        // Takes the row out of edit state before the error goes on; the bytes stored earlier
        // remain.
        dok->vhCancel(QString());
        throw;
    }
    Post(*dok);
    InternalCommit();
    dok->vhClose(QString());
    return true;
}

// Reads the bytes back from the database, so the comparison covers what was really stored and not
// the array that was sent.
bool TDodDokZewBaza::PorownajMD5(int32_t AId, const QString& APlik)
{
    TvhSQL query;
    query.SetDatabase(FFirmaDatabaseDokZew.get());
    query.SetTransaction(FFirmaTransDokZew.get());
    query.SQL() = {QStringLiteral("SELECT dokument FROM DodDokumZew WHERE id_DodDokumZew = :ID")};
    // ZaladujBajty may have committed already. A transaction started here is also ended here; one
    // found running is left to whoever started it.
    const bool own = !FFirmaTransDokZew->InTransaction();
    if (own)
        FFirmaTransDokZew->StartTransaction();
    query.ParamByName(QStringLiteral("ID")).SetAsInteger(AId);
    QByteArray stored;
    if (query.vhExecQuery(QStringLiteral("-a")) && !query.Eof())
        stored = query.Fields()[0].AsBytes();
    query.vhClose(QString());
    if (own)
        FFirmaTransDokZew->Commit();
    return DodDokZew::Md5(stored) == DodDokZew::Md5(CzytajPlik(APlik));
}

// Returns false for an id without a company row, with type 0 and an empty link. The callers here
// use only the two values, so such an id is then handled as a stored document, not as a link.
bool TDodDokZewBaza::CzytajTypILink(int32_t AId, TvhTransaction* ATransaction, int32_t& ATyp, QString& ALink)
{
    TvhSQL query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(FirmaTrans(ATransaction));
    query.SQL() = {QStringLiteral("SELECT Typ, LINK FROM DODDOKUMZEW WHERE ID_DODDOKUMZEW = :ID")};
    query.ParamByName(QStringLiteral("ID")).SetAsInteger(AId);
    if (!query.vhExecQuery(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można odczytać dokumentu %1 z bazy firmy: %2").arg(AId).arg(query.LastErrorStr()));
    const bool found = !query.Eof();
    ATyp = found ? query.Fields()[0].AsInteger() : 0;
    ALink = found ? query.Fields()[1].AsString() : QString();
    query.vhClose(QString());
    return found;
}

// A file that does not exist counts as removed. Write permission is given back first, since some
// systems refuse to delete a read-only file.
bool TDodDokZewBaza::UsunPlik(const QString& APath)
{
    if (!QFileInfo::exists(APath))
        return true;
    QFile::setPermissions(APath, QFile::permissions(APath) | QFileDevice::WriteOwner);
    return QFile::remove(APath);
}

// Writes the document into ADirectory and returns its full path in AFileName, since the name comes
// from the database or the archive and not from the caller. Returns false without a right, a
// connection or bytes, and also for a link, which isLink has dealt with by then. A stored name or
// compression that is not accepted raises.
bool TDodDokZewBaza::SaveDokumentToFile(int32_t AId_DodDokumZew, const QString& ADirectory, QString& AFileName,
                                        TvhTransaction* ATransaction)
{
    if (!JestPrawoDoDokZew(Global::F2, true) || !Connected() || !Osiagalna())
        return false;
    int32_t typ = 0;
    QString link;
    CzytajTypILink(AId_DodDokumZew, ATransaction, typ, link);
    if (isLink(typ, link))
        return false;
    // The bytes are read into memory and a transaction opened here is closed before the disk is
    // touched, so slow writing or unpacking does not hold it open.
    const bool own = !FFirmaTransDokZew->InTransaction();
    if (own)
        FFirmaTransDokZew->StartTransaction();
    QByteArray bajty;
    QString nazwa;
    int32_t kompresja = 0;
    {
        std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), AId_DodDokumZew);
        if (!dok->Eof()) {
            bajty = dok->DOKUMENT->AsBytes();
            nazwa = dok->NAZWAPLIKU->AsString();
            kompresja = dok->COMPRESSION->AsInteger();
        }
        dok->vhClose(QString());
    }
    if (own)
        FFirmaTransDokZew->Commit();
    // Covers both a missing row and a row whose bytes were never loaded.
    if (bajty.isEmpty()) {
        if (!fSilent)
            Uwaga(BrakDokumentu);
        return false;
    }
    // The name is about to be joined to ADirectory, so it is checked before any path is built from
    // it or a file removed.
    if (!DodDokZew::ZwyklaNazwaPliku(nazwa))
        throw Exception(QStringLiteral("Dokument %1 ma niedozwoloną nazwę pliku \"%2\"").arg(AId_DodDokumZew).arg(nazwa));
    if (kompresja != 0 && kompresja != 1)
        throw Exception(QStringLiteral("Dokument %1 ma nieznany sposób kompresji %2").arg(AId_DodDokumZew).arg(kompresja));
    const QDir katalog(ADirectory);
    QString cel = katalog.filePath(nazwa);
    // An earlier file of that name has to go first. If it cannot be removed, the method stops here
    // and nothing is written.
    if (!UsunPlik(cel)) {
        if (!fSilent)
            InfOk(PlikUzywany);
        return false;
    }
    bool result = true;
    if (kompresja == 0) {
        ZapiszPlik(cel, bajty, TWholeFile::TAccess::Usual);
    } else {
        // The archive and what it holds are unpacked aside; only the document then takes its place.
        const std::unique_ptr<QTemporaryDir> miejsce = MiejscePrywatne(ADirectory);
        // The archive is named after the part before the first dot: "umowa.2.pdf" gives
        // "umowa.VHP".
        const QString archiwum = QDir(miejsce->path()).filePath(nazwa.section(u'.', 0, 0) + QStringLiteral(".VHP"));
        ZapiszPlik(archiwum, bajty, TWholeFile::TAccess::Private);
        Tpaker paker;
        result = paker.UnPakExecuteEx(QStringLiteral("+o-w-p"), archiwum, miejsce->path(), QString());
        const QString rozpakowany = paker.LastUnpackFileName();
        if (result && !rozpakowany.isEmpty()) {
            // The document takes the name it had inside the archive, which may differ from
            // NAZWAPLIKU. It is copied out now, because the private folder and its content vanish
            // at the end of this block.
            cel = katalog.filePath(QFileInfo(rozpakowany).fileName());
            Umiesc(rozpakowany, cel);
        } else {
            cel = rozpakowany;
        }
    }
    AFileName = cel;
    return result;
}

// Saves under a name chosen by the user. SaveDokumentToFile first writes into a private folder
// under the stored name, and only the finished document is then placed under the chosen one, so a
// failure on the way leaves an existing file alone. A link counts as done and returns true.
bool TDodDokZewBaza::SaveAsDokumentToFile(int32_t AId_DodDokumZew, const QString& ADirectory, const QString& AFileName,
                                          TvhTransaction* ATransaction)
{
    if (!JestPrawoDoDokZew(Global::F2, true))
        return false;
    int32_t typ = 0;
    QString link;
    CzytajTypILink(AId_DodDokumZew, ATransaction, typ, link);
    if (isLink(typ, link))
        return true;
    // A file of the chosen name is replaced only with the user's consent, and only by the whole document.
    const auto wolnoZastapic = [this](const QString& ACel) {
        return !QFileInfo::exists(ACel) || fSilent
               || PytanieDomTak(QStringLiteral("Podany plik już istnieje na dysku. Czy nadpisać istniejący plik?"), 100);
    };
    QString cel = QDir(ADirectory).filePath(AFileName);
    if (!wolnoZastapic(cel))
        return false;
    bool zapisany = false;
    QString blad;
    {
        const std::unique_ptr<QTemporaryDir> miejsce = MiejscePrywatne(ADirectory);
        QString plik;
        if (SaveDokumentToFile(AId_DodDokumZew, miejsce->path(), plik, ATransaction)) {
            const QString rozszerzenie = QFileInfo(plik).suffix();
            if (QFileInfo(AFileName).suffix().isEmpty() && !rozszerzenie.isEmpty()) {
                // A name typed without an extension gets that of the document: "raport" with a
                // saved "umowa.pdf" becomes "raport.pdf". That is a different file from the one
                // asked about above, so consent is asked again.
                cel += u'.' + rozszerzenie;
                if (!wolnoZastapic(cel))
                    return false;
            }
            try {
                Umiesc(plik, cel);
                zapisany = true;
            } catch (const EInOutError& e) {
                blad = e.Message();
            }
        }
    }
    if (!zapisany && !fSilent)
        Blad(blad.isEmpty() ? QStringLiteral("Podano niepoprawną nazwę pliku.") : blad);
    ZapiszDoRejestru(Global::F2, AId_DodDokumZew, ATransaction);
    return zapisany;
}

// Saves a copy into the user's folder of documents and opens it with the handler. The copy is
// finished in a private folder and then renamed, so the program that opens it never meets a
// half-written file.
void TDodDokZewBaza::ShowDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction)
{
    if (!JestPrawoDoDokZew(Global::F2, true))
        return;
    int32_t typ = 0;
    QString link;
    CzytajTypILink(AId_DodDokumZew, ATransaction, typ, link);
    if (isLink(typ, link) || !Connected())
        return;
    const QString katalog = KonfOxu ? KonfOxu->GetKatalogDokZew() : KatalogUzytkownika::Wlasny(RadaDokumentu);
    QString cel;
    {
        const std::unique_ptr<QTemporaryDir> miejsce = MiejscePrywatne(katalog);
        QString zapisany;
        if (SaveDokumentToFile(AId_DodDokumZew, miejsce->path(), zapisany, ATransaction)) {
            // The id in front keeps documents with equal file names apart: document 17 with
            // "umowa.pdf" becomes "17_umowa.pdf". Showing the same document again takes the place
            // of its earlier copy.
            cel = QDir(katalog).filePath(QString::number(AId_DodDokumZew) + u'_' + QFileInfo(zapisany).fileName());
            // Read-only, as a copy to look at, and the user's alone.
            if (!Przenies(zapisany, cel, QFileDevice::ReadOwner))
                throw Exception(QStringLiteral("Nie można zapisać pliku \"%1\".").arg(cel));
        }
    }
    if (!cel.isEmpty() && (!OtworzHandler || !OtworzHandler(cel)))
        Blad(QStringLiteral("Nie można otworzyć pliku \"%1\".").arg(cel));
    ZapiszDoRejestru(Global::F2, AId_DodDokumZew, ATransaction);
}

// Besides testing the type, offers to open the link. The result is true for each document of type
// 1, even when the link is empty, the user declines or opening fails, so callers stop there and do
// not look for stored bytes.
bool TDodDokZewBaza::isLink(int32_t aTyp, const QString& aLink)
{
    if (aTyp != 1)
        return false;
    if (!aLink.isEmpty()
        && PytanieDomTak(QStringLiteral("Wybrany plik jest zapisany jako link.\r\nCzy chcesz go otworzyć?"), 100)
        && (!OtworzHandler || !OtworzHandler(aLink)))
        Blad(QStringLiteral("Nie można otworzyć pliku \"%1\".").arg(aLink));
    return true;
}

// Makes a new document with the same content and returns its id, or 0 when refused or when the
// source has no company row. The company row is copied first, as its new id is the key for the
// stored copy.
int32_t TDodDokZewBaza::CopyDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction)
{
    if (!JestPrawoDoDokZew(Global::F3, true) || !Connected() || !Osiagalna())
        return 0;
    int32_t noweId = 0;
    bool link = false;
    {
        std::unique_ptr<TQDODDOKUMZEW> zrodlo = OtworzRekordFirmy(FirmaTrans(ATransaction), AId_DodDokumZew);
        if (!zrodlo->Eof()) {
            // The values are read before the append, because the fields then belong to the new
            // row.
            const QString nazwa = zrodlo->NAZWAPLIKU->AsString();
            const QString sciezka = zrodlo->LINK->AsString();
            const int32_t typ = zrodlo->TYP->AsInteger();
            link = typ == 1;
            if (!zrodlo->vhAppendNextRow(QStringLiteral("-a")))
                throw Exception(QStringLiteral("Nie można skopiować dokumentu %1: %2").arg(AId_DodDokumZew).arg(zrodlo->LastErrorStr()));
            zrodlo->NAZWAPLIKU->SetAsString(nazwa);
            zrodlo->LINK->SetAsString(sciezka);
            zrodlo->TYP->SetAsInteger(typ);
            zrodlo->NRWERSJI->SetAsInteger(0);
            // The copy starts a family of its own at version 0 and belongs to the current user,
            // not to the author of the source.
            zrodlo->KLU_ID_DODDOKUMZEW->SetAsInteger(NowyKluczRodziny());
            zrodlo->ID_UZYTKOWNIK->SetAsInteger(GlobalIdUzytkownik);
            Post(*zrodlo);
            noweId = zrodlo->ID_DODDOKUMZEW->AsInteger();
        }
        zrodlo->vhClose(QString());
    }
    // A link has no stored row, so its copy is complete already.
    if (!link && noweId > 0) {
        StartTrans();
        std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), AId_DodDokumZew);
        if (!dok->Eof()) {
            const QString nazwa = dok->NAZWAPLIKU->AsString();
            const int32_t kompresja = dok->COMPRESSION->AsInteger();
            // The bytes are copied as stored, packed or not, together with the compression flag
            // that tells how to read them. Nothing is unpacked.
            const QByteArray bajty = dok->DOKUMENT->AsBytes();
            if (!dok->vhAppend(QStringLiteral("-a")))
                throw Exception(QStringLiteral("Nie można skopiować dokumentu %1: %2").arg(AId_DodDokumZew).arg(dok->LastErrorStr()));
            dok->ID_DODDOKUMZEW->SetAsInteger(noweId);
            dok->NAZWAPLIKU->SetAsString(nazwa);
            dok->COMPRESSION->SetAsInteger(kompresja);
            dok->DOKUMENT->SetAsBytes(bajty);
            Post(*dok);
            InternalCommit();
        }
        dok->vhClose(QString());
    }
    if (noweId > 0)
        ZapiszDoRejestru(Global::CtrlF3, AId_DodDokumZew, ATransaction, noweId);
    return noweId;
}

// Removes the company row and then the stored one, each in its own transaction. With aSprPrawo
// false only the check of the right is skipped; the connection is still required.
bool TDodDokZewBaza::DeleteDokument(int32_t AId_DodDokumZew, TvhTransaction* ATransaction, bool aSprPrawo)
{
    if ((aSprPrawo && !JestPrawoDoDokZew(Global::F8, true)) || !Connected() || !Osiagalna())
        return false;
    {
        std::unique_ptr<TQDODDOKUMZEW> firma = OtworzRekordFirmy(FirmaTrans(ATransaction), AId_DodDokumZew);
        if (!firma->Eof() && !firma->vhDelete(QStringLiteral("-a")))
            throw Exception(QStringLiteral("Nie można usunąć dokumentu %1: %2").arg(AId_DodDokumZew).arg(firma->LastErrorStr()));
        firma->vhClose(QString());
    }
    StartTrans();
    std::unique_ptr<systemdb::TQDODDOKUMZEW> dok = OtworzDokument(FFirmaTransDokZew.get(), AId_DodDokumZew);
    // A link has no stored row, so finding none here is normal and not an error.
    if (!dok->Eof()) {
        if (!dok->vhDelete(QStringLiteral("-a")))
            throw Exception(QStringLiteral("Nie można usunąć dokumentu %1: %2").arg(AId_DodDokumZew).arg(dok->LastErrorStr()));
        InternalCommit();
    }
    dok->vhClose(QString());
    ZapiszDoRejestru(Global::F8, AId_DodDokumZew, ATransaction);
    return true;
}

// Lets the user pick a target through the installed handler. Both texts are changed only on
// success: choosing "/dane/umowa.pdf" gives the name "umowa.pdf" and the folder "/dane/", with
// native separators and one at the end.
bool TDodDokZewBaza::SetDestDokZewFileNameAndDir(const QString& AFileType, QString& AFileName, QString& ADirectory,
                                                 bool aShowBrakPrawaWnd)
{
    if (!JestPrawoDoDokZew(Global::F2, aShowBrakPrawaWnd) || !WybierzPlikDokZewHandler)
        return false;
    const QString wybrany = WybierzPlikDokZewHandler(AFileName, DodDokZew::FiltrPlikow(AFileType));
    if (wybrany.isEmpty())
        return false;
    const QFileInfo info(wybrany);
    AFileName = info.fileName();
    ADirectory = QDir::toNativeSeparators(info.absolutePath()) + QDir::separator();
    return true;
}

namespace {

// Tells whether the joined tables hold at least one attachment. AFrom has to give the link table
// the alias wpd, and AWhere has to use the parameter :ID_NAGL; both become part of the SQL text,
// so they must be fixed texts and not user input. The count gives one row even when nothing
// matches, with 0 in it.
bool JestZal(TvhTransaction* ATransaction, const QString& AFrom, const QString& AWhere, int32_t AId)
{
    TvhSQL query;
    query.SetDatabase(GlobalFirmaDatabase);
    query.SetTransaction(ATransaction);
    query.SQL() = {QStringLiteral("SELECT case when count(wpd.id_doddokumzew) >= 1 then 1 else 0 end"),
                   QStringLiteral("FROM ") + AFrom, QStringLiteral("WHERE ") + AWhere};
    query.ParamByName(QStringLiteral("ID_NAGL")).SetAsInteger(AId);
    if (!query.vhExecQuery(QStringLiteral("-a")))
        throw Exception(QStringLiteral("Nie można sprawdzić załączników nagłówka %1: %2").arg(AId).arg(query.LastErrorStr()));
    const bool jest = !query.Eof() && query.Fields()[0].AsInteger() > 0;
    query.vhClose(QString());
    return jest;
}

} // namespace

// Looks for attachments linked to the header itself; those of its positions are not counted.
bool TDodDokZewBaza::JestZalNagl(int32_t aId_Nagl, TvhTransaction* aTransaction)
{
    return JestZal(FirmaTrans(aTransaction),
                   QStringLiteral("DODDOKUMZEW DD JOIN WYSTDOKDODDOKUMZEW WPD ON (WPD.ID_DODDOKUMZEW = DD.ID_DODDOKUMZEW)"),
                   QStringLiteral("(WPD.ID_NAGL = :ID_NAGL)"), aId_Nagl);
}

// Looks for attachments of the header's positions. The link table knows only ID_POZ, so the join
// with POZ leads from a position to its header.
bool TDodDokZewBaza::JestZalPoz(int32_t aId_Nagl, TvhTransaction* aTransaction)
{
    return JestZal(FirmaTrans(aTransaction),
                   QStringLiteral("DODDOKUMZEW DD JOIN WYSTPOZDODDOKUMZEW WPD ON (WPD.ID_DODDOKUMZEW = DD.ID_DODDOKUMZEW) "
                                  "JOIN POZ P ON (WPD.ID_POZ = P.ID_POZ)"),
                   QStringLiteral("(P.ID_NAGL = :ID_NAGL)"), aId_Nagl);
}
