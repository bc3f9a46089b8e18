/*
 * Reads and writes typed configuration values, and keeps the session's current user, workstation
 * and company. TKonfig registers the scopes first, then creates one TObsTabelaKonf reader for
 * each, and publishes itself through the global pointer and the hooks. The typed getters and
 * setters of a reader pass through CzytajWartosc and ZapiszWartosc, which prefer a parameter known
 * to the scope and otherwise use the table or the store. Choosing a workstation or a user rebinds
 * the matching readers to the new owner id, so this must come before values of that owner are
 * used. A lock file can keep the same program from starting twice on one workstation.
 */
#include "system/config/Konfiguracja.h"

#include "database/vhDatabase.h"
#include "database/vhFields.h"
#include "database/vhGlobals.h"
#include "database/uSoapGlobal.h"
#include "database/vhTransaction.h"
#include "database/vhZakresTransakcji.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/KonfigRaportyHooks.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/config/KonfTabela.h"
#include "system/config/ParamValue.h"
#include "system/locks/KonfiguracjaSoap.h"
#include "tables/shared/zgStr.h"
#include "system/tables/obiektyTabelSystem.h"
#include "tables/KonfigHooks.h"
#include "tables/generated/system-database.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

// Set by the constructor of TKonfig and cleared by its destructor, so code running outside that
// span has to allow for null.
TKonfig* Konfig = nullptr;
std::unique_ptr<TPSSharedMem> BlokadaStanowiska;

namespace {

// Amounts in the configuration tables always use a decimal comma.
constexpr QChar AmountSeparator = u',';
// Operation code of the end of the service unlocks.
constexpr int32_t ZdjecieBlokadOperId = 203;

QString DateText(TDateTime value) { return value.ToQDate().toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// The reader has separate transactions for reading and for register entries. The third one, which
// holds service unlocks, is created only when SetParamBlokada first needs it.
TObsTabelaKonf::TObsTabelaKonf(const QString& TabeleKonfName, const QString& OwnerIdName, bool InSystemDatabase,
                               TKonfigType* aKonfigType, const QString& AktUserInicjalySerwis)
    : FTabela(std::make_unique<TKonfTabela>(TabeleKonfName)),
      FTransactionEd(std::make_unique<TvhTransaction>()),
      FTransactionBr(std::make_unique<TvhTransaction>()),
      FOwnerIdName(OwnerIdName),
      FKonfigType(aKonfigType),
      FAktUserInicjalySerwis(AktUserInicjalySerwis)
{
    FTransactionBr->SetAsReadOnly(true);
    SetDatabase(InSystemDatabase ? GlobalSystemDatabase : GlobalFirmaDatabase);
}

TObsTabelaKonf::~TObsTabelaKonf()
{
    try {
        ZdejmijBlokady();
    } catch (const std::exception&) {
        // The unlock ends with the transaction anyway; a failed register entry must not stop the shutdown.
    }
    // The table is bound to the read transaction, so it goes before the members are destroyed.
    FTabela.reset();
}

// Moves both transactions and the table together, so that they do not end up on different
// databases. The transaction of the service unlocks is not moved: it is bound to the company
// database when it is created.
void TObsTabelaKonf::SetDatabase(TvhDatabase* Value)
{
    FDatabase = Value;
    FTransactionEd->SetDefaultDatabase(Value);
    FTransactionBr->SetDefaultDatabase(Value);
    // Values are written by the scope's store only; the table here reads and holds.
    FTabela->Bind(Value, FTransactionBr.get(), nullptr);
}

// Finds a value in two steps: a parameter known to the scope is answered from its held value,
// anything else is read from the table for the current owner id. The default text is used only
// when there is no row. A row holding null gives found = false without the default being applied.
void TObsTabelaKonf::CzytajWartosc(int32_t paramId, bool& found, QString& text, const QString& defText)
{
    if (const TParamValue* value = FKonfigType->GetParam(paramId)) {
        text = value->Value();
        found = true;
        return;
    }
    // The transaction is left open after the read and serves the following reads too.
    if (!FTransactionBr->Active())
        FTransactionBr->vhBeginTrans(QStringLiteral("-c"));
    bool isNull = false;
    if (FTabela->Read(paramId, FOwnerIdValue, text, isNull)) {
        found = !isNull;
    } else {
        found = false;
        text = defText;
    }
}

// Counterpart of CzytajWartosc with the same split: a known parameter is written through the scope
// and its held value is updated, an unknown one goes straight to the store.
void TObsTabelaKonf::ZapiszWartosc(int32_t paramId, const QString& text)
{
    if (TParamValue* value = FKonfigType->GetParam(paramId)) {
        // Compared with what is stored, in the write itself: another workstation may have changed the row since
        // this program read it. The held value changes only once the write is through; a refused one raises
        // and leaves it alone.
        TParamValue written(*value);
        written.SetAsString(text);
        // The program and company tables have no owner column, so their values are written without
        // an owner id.
        if (FOwnerIdName.isEmpty())
            FKonfigType->SetParam(paramId, written);
        else
            FKonfigType->SetParam(paramId, FOwnerIdValue, written);
        *value = written;
        return;
    }
    FKonfigType->Store().Zapisz(paramId, FOwnerIdValue, text);
}

// Spaces around the number are accepted, so " 12 " gives 12. Text such as "12a", an empty value or
// a number beyond 32 bits gives DefValue.
int32_t TObsTabelaKonf::GetParamInt(int32_t paramId, int32_t DefValue)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, QString::number(DefValue));
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : DefValue;
}

void TObsTabelaKonf::SetParamInt(int32_t paramId, int32_t Value) { ZapiszWartosc(paramId, QString::number(Value)); }

QString TObsTabelaKonf::GetParamStr(int32_t paramId, const QString& DefValue)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, DefValue);
    return text;
}

void TObsTabelaKonf::SetParamStr(int32_t paramId, const QString& Value) { ZapiszWartosc(paramId, Value); }

// Only the first character counts: "0" and "01" are both false, "1" is true. An empty text or any
// other beginning gives DefValue.
bool TObsTabelaKonf::GetParamBool(int32_t paramId, bool DefValue)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, DefValue ? QStringLiteral("1") : QStringLiteral("0"));
    if (text.startsWith(u'0'))
        return false;
    if (text.startsWith(u'1'))
        return true;
    return DefValue;
}

void TObsTabelaKonf::SetParamBool(int32_t paramId, bool Value)
{
    ZapiszWartosc(paramId, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

// The parts are taken by position, year at 0, month at 5 and day at 8, and the separators are not
// checked: "2024-03-05" and "2024.03.05" give the same day. An impossible date such as 2023-02-30
// gives DefValue.
TDateTime TObsTabelaKonf::GetParamDate(int32_t paramId, TDateTime DefValue)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, DateText(DefValue));
    bool okY = false, okM = false, okD = false;
    const int year = text.mid(0, 4).toInt(&okY);
    const int month = text.mid(5, 2).toInt(&okM);
    const int day = text.mid(8, 2).toInt(&okD);
    TDateTime date;
    return okY && okM && okD && TDateTime::TryEncodeDate(year, month, day, date) ? date : DefValue;
}

void TObsTabelaKonf::SetParamDate(int32_t paramId, TDateTime Value) { ZapiszWartosc(paramId, DateText(Value)); }

// The amount is parsed with the same separator SetParamCurrency writes, whatever the locale of the
// workstation. Text that does not parse gives DefValue.
Currency TObsTabelaKonf::GetParamCurrency(int32_t paramId, Currency DefValue)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, QString());
    Currency value;
    return TryParseAmount(text, AmountSeparator, value) ? value : DefValue;
}

void TObsTabelaKonf::SetParamCurrency(int32_t paramId, Currency Value)
{
    ZapiszWartosc(paramId, FormatAmount(Value, AmountSeparator));
}

// Value is overwritten even when the result is false: a missing row leaves it empty, so a caller
// cannot keep its own default there.
bool TObsTabelaKonf::GetParamStrExist(int32_t paramId, QString& Value)
{
    bool found = false;
    CzytajWartosc(paramId, found, Value, QString());
    return found;
}

// Unlike GetParamStrExist, this leaves Value alone when the stored text is not a number, and a
// missing row counts as such because its default text is empty.
bool TObsTabelaKonf::GetParamIntExist(int32_t paramId, int32_t& Value)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, QString());
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    Value = value;
    return found;
}

// Value is assigned only together with a true result. A stored text that starts with neither 0 nor
// 1 counts as not existing.
bool TObsTabelaKonf::GetParamBoolExist(int32_t paramId, bool& Value)
{
    bool found = false;
    QString text;
    CzytajWartosc(paramId, found, text, QString());
    if (!found || !(text.startsWith(u'0') || text.startsWith(u'1')))
        return false;
    Value = text.startsWith(u'1');
    return true;
}

// The entry is committed in the edit transaction at once. It therefore survives the rollback by
// which ZdejmijBlokady later frees the held rows.
void TObsTabelaKonf::AddOperInEdit(int32_t code, const QString& text, int64_t recordId)
{
    // Binds the register on the first entry and again after SetDatabase has changed the database.
    if (FRejestr.Database() != FDatabase || !FRejestr.Database())
        FRejestr.SetDatabase(FDatabase);
    FRejestr.SetId_Uzytkownik(Konfig ? Konfig->AktUser() : 0);
    TvhZakresTransakcji zakres(*FTransactionEd);
    FRejestr.AddOper(FTransactionEd.get(), code, recordId, text, QString());
    zakres.Commit();
}

// Writes the option, then holds its row in a transaction that stays open. The value is written
// first because it goes through the scope and its store, not through the transaction that holds
// the row.
void TObsTabelaKonf::SetParamBlokada(int32_t paramId, int32_t Value, int32_t Rejestr_Opreacji)
{
    SetParamInt(paramId, Value);
    if (!FTransactionBl) {
        FTransactionBl = std::make_unique<TvhTransaction>();
        FTransactionBl->SetDefaultDatabase(GlobalFirmaDatabase);
    }
    // Several unlocked options share this one transaction, so they are all freed together.
    if (!FTransactionBl->Active())
        FTransactionBl->vhBeginTrans(QStringLiteral("-c"));
    // A row that cannot be held leaves the option written but free: the lock is silent, and a failure to
// take it is no error.
    FTabela->Hold(FTransactionBl.get(), paramId);
    AddOperInEdit(Rejestr_Opreacji, QStringLiteral("Serwis %1 odblokował opcję.").arg(FAktUserInicjalySerwis), paramId);
}

// Without an active lock transaction there is nothing to free and no register entry is made, so
// calling this without a preceding unlock is harmless.
void TObsTabelaKonf::ZdejmijBlokady()
{
    if (!FTransactionBl || !FTransactionBl->Active())
        return;
    // The rollback loses no settings: the values were saved outside this transaction, which only
    // holds rows.
    FTransactionBl->vhRollback(QStringLiteral("-a-e"));
    AddOperInEdit(ZdjecieBlokadOperId, QStringLiteral("Serwis %1 zdjął blokady serwisowe.").arg(FAktUserInicjalySerwis), 0);
}

// The name is hashed to 64 hexadecimal digits, so the file name is 72 characters long however long
// the given name is. The same name gives the same path, which is what lets two running programs
// meet at one file.
QString TPSSharedMem::LockPath(const QString& aName)
{
    // Any workstation or user name gives a plain file name.
    const QByteArray hash = QCryptographicHash::hash(aName.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("vh-%1.lock").arg(QString::fromLatin1(hash)));
}

TPSSharedMem::~TPSSharedMem()
{
    // Closing the descriptor drops the lock. The file itself stays, and its presence alone does
    // not mean that anyone holds it.
    if (FFd >= 0)
        ::close(FFd);
}

// One object can hold only one lock. A second use is reported to the user and turned down before
// another file is opened, so the first descriptor is not overwritten and lost.
bool TPSSharedMem::Refused() const
{
    if (!Created())
        return false;
    InfOk(QStringLiteral("Ta klasa ma już przypisany uchwyt!"));
    return true;
}

namespace {

int OpenLockFile(const QString& aName)
{
    // The lock belongs to the open file, so a started child program inheriting the descriptor
    // would keep it after this program has ended; O_CLOEXEC prevents that. O_CREAT makes a mere
    // look create the file as well.
    return ::open(QFile::encodeName(TPSSharedMem::LockPath(aName)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

// Another starter's look at the lock holds it shared for a moment; only a lasting holder refuses.
bool TakeExclusive(int fd)
{
    // Twenty attempts with 19 pauses of 5 ms between them wait about 95 ms in all. An error other
    // than a busy lock ends the attempts at once.
    constexpr int Attempts = 20;
    for (int attempt = 1;; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK || attempt == Attempts)
            return false;
        ::usleep(5000);
    }
}

} // namespace

// Takes the lock and gives the file its size. False covers both a busy lock and a file that could
// not be opened or resized, so UstawBlokadeStanowiska asks ExistShareMem again to tell these
// apart.
bool TPSSharedMem::CreateShareMem(const QString& aName, int32_t Size)
{
    if (Refused())
        return false;
    const int fd = OpenLockFile(aName);
    if (fd < 0)
        return false;
    // The size is changed only after the lock is taken, so a file held by another program is not
    // touched. A negative Size counts as 0.
    if (!TakeExclusive(fd) || ::ftruncate(fd, std::max<int32_t>(Size, 0)) != 0) {
        ::close(fd);
        return false;
    }
    // Stored only after both steps succeeded, as from here the destructor is the one to close the
    // descriptor.
    FFd = fd;
    return true;
}

// Tells whether another holder has the lock by trying to take it shared for a moment. An object
// that already holds a lock answers true whatever the name, and a file that cannot be opened
// counts as not held.
bool TPSSharedMem::ExistShareMem(const QString& aName)
{
    if (Refused())
        return true;
    const int fd = OpenLockFile(aName);
    if (fd < 0)
        return false;
    // A shared request is refused only by an exclusive holder, so two programs looking at the same
    // time do not take each other for one. The result is computed before the close, which could
    // change errno.
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Uses the effective user of the process, and the USER variable only when the system has no entry
// for that user.
QString SystemUserName()
{
    const passwd* user = ::getpwuid(::geteuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : qEnvironmentVariable("USER");
}

TKonfig::TKonfig()
{
    // Must come first: the managers and the readers below take the pointers this call sets.
    FRegister.RejestrujTypyKonfiguracji();
    FRegister.AddKonfigManager(&FManager);
    FRegister.AddKonfigManager(&FManager2);
    for (TKonfigManager* manager : {&FManager, &FManager2}) {
        manager->ktStanowiska = FRegister.ktStanowiska;
        manager->ktStanowiskoFirma = FRegister.ktStanowiskoFirma;
        manager->ktUzytkownika = FRegister.ktUzytkownika;
        manager->ktUzytkownikFirma = FRegister.ktUzytkownikFirma;
        manager->ktProgramu = FRegister.ktProgramu;
        manager->ktFirma = FRegister.ktFirma;
    }
    // Workstation and user settings use the same table name in both databases, so the boolean
    // argument and the scope have to agree on which one is meant.
    KonfStan = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfStanow"), QStringLiteral("Id_Stanow"), true,
                                                FRegister.ktStanowiska, FAktUserInicjalySerwis);
    KonfStanFirma = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfStanow"), QStringLiteral("Id_Stanow"), false,
                                                     FRegister.ktStanowiskoFirma, FAktUserInicjalySerwis);
    KonfUser = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfUzyt"), QStringLiteral("Id_Uzytkownik"), true,
                                                FRegister.ktUzytkownika, FAktUserInicjalySerwis);
    KonfUserFirma = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfUzyt"), QStringLiteral("Id_Uzytkownik"), false,
                                                     FRegister.ktUzytkownikFirma, FAktUserInicjalySerwis);
    KonfProgram = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfProgr"), QString(), true, FRegister.ktProgramu,
                                                   FAktUserInicjalySerwis);
    KonfFirma = std::make_unique<TObsTabelaKonf>(QStringLiteral("KonfFirmy"), QString(), false, FRegister.ktFirma,
                                                 FAktUserInicjalySerwis);
    Konfig = this;
    GlobalKonfig = this;
    // The hooks look at the global pointer on each call instead of capturing this object, so a
    // call made with no module gets a neutral answer, such as user 0.
    tables::KonfigHooks.AktUser = [] { return Konfig ? Konfig->AktUser() : 0; };
    tables::KonfigHooks.AktGrupa = [] { return Konfig ? Konfig->AktGrupa() : 0; };
    KonfigRaportyHooks.AktUserName = [] { return Konfig ? Konfig->AktUserName() : QStringLiteral(" "); };
    KonfigRaportyHooks.ShowPanelStron = [] { return !Konfig || Konfig->ShowPanelStron(); };
    KonfigRaportyHooks.PrinterName = [] { return Konfig ? Konfig->PrinterName : QString(); };
    KonfigRaportyHooks.SetPrinterName = [](const QString& name) {
        if (Konfig)
            Konfig->PrinterName = name;
    };
    // The four functions are matched by position: locks in use, their address, workstation name,
    // user name. Swapping two of the same type would still compile.
    KonfiguracjaSoap::KonfigHooks = {
        [] { return Konfig && Konfig->BlokadySOAP(); },
        [] { return Konfig ? Konfig->BlokadySoapAdres() : QString(); },
        [] { return Konfig ? Konfig->AktStanowisko() : QString(); },
        [] { return Konfig ? Konfig->AktUserName() : QString(); },
    };
}

TKonfig::~TKonfig()
{
    // The readers end their service unlocks in the register while the module and its user are still whole.
    for (std::unique_ptr<TObsTabelaKonf>* reader : {&KonfStan, &KonfStanFirma, &KonfUser, &KonfUserFirma, &KonfProgram, &KonfFirma})
        reader->reset();
    if (GlobalKonfig == this)
        GlobalKonfig = nullptr;
    ZwolnijBlokadeStanowiska();
    // Hooks are cleared only while this object is still the global one, so a module created later
    // keeps its own.
    if (Konfig == this) {
        Konfig = nullptr;
        tables::KonfigHooks.AktUser = nullptr;
        tables::KonfigHooks.AktGrupa = nullptr;
        KonfigRaportyHooks.AktUserName = nullptr;
        KonfigRaportyHooks.ShowPanelStron = nullptr;
        KonfigRaportyHooks.PrinterName = nullptr;
        KonfigRaportyHooks.SetPrinterName = nullptr;
        KonfiguracjaSoap::KonfigHooks = {};
    }
}

namespace {

QString NazwaTegoProgramu()
{
    QString name;
    NazwaProgramuWgIdentyfikatora(biblStr::IdentyfikatorProgramu, name);
    return name;
}

} // namespace

// The name joins program, workstation and system user, so another program or another system user
// on the same workstation gets a different lock.
QString TKonfig::NazwaBlokadyStanowiska() const
{
    return NazwaTegoProgramu() + FAktStanowisko + SystemUserName();
}

// Does nothing when the single login setting is off or a lock object already exists. Otherwise it
// refuses the start with EAbort when another program holds the lock. If the lock cannot be taken
// but nobody holds it, for example because the file cannot be opened, the program goes on without
// it.
void TKonfig::UstawBlokadeStanowiska()
{
    if (!JednoLogowanieStanowiska() || BlokadaStanowiska)
        return;
    BlokadaStanowiska = std::make_unique<TPSSharedMem>();
    const QString name = NazwaBlokadyStanowiska();
    // A program started at the same moment may take the lock between the look and the take: it refuses too.
    if (BlokadaStanowiska->ExistShareMem(name)
        || (!BlokadaStanowiska->CreateShareMem(name, 1) && BlokadaStanowiska->ExistShareMem(name))) {
        InfOk(QStringLiteral("Na stanowisku \"%1\" uruchomiono już \"%2\". Ponowne uruchomienie z tego samego "
                             "stanowiska nie jest możliwe.")
                  .arg(FAktStanowisko, NazwaTegoProgramu()));
        EAbort abort;
        abort.SetMessage(QStringLiteral("Blokada stanowiska!"));
        throw abort;
    }
}

void TKonfig::ZwolnijBlokadeStanowiska() { BlokadaStanowiska.reset(); }

// Finds the workstation's row by name or adds it, stamps the login time and binds both workstation
// readers to its id. The name is set first because the name of the lock is built from it.
void TKonfig::SetAktStanowisko(const QString& name)
{
    FAktStanowisko = name;
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(GlobalSystemDatabase);
    systemdb::TQStanow stanowisko;
    stanowisko.SetDatabase(GlobalSystemDatabase);
    stanowisko.SetTransaction(&transaction);
    stanowisko.SqlSet(QStringLiteral("*"), QStringLiteral("STANOW"), QStringLiteral("NAZWASTANOWISKA = :NAZWASTANOWISKA"));
    // The columns the workstation's row is kept by; a new row takes its id from the table's generator.
    stanowisko.CreateUpdateSql(QStringLiteral("STANOW"), QStringLiteral("ID_STANOW"),
                               QStringLiteral("ID_STANOW;NAZWASTANOWISKA;OSTLOGOWANIE"));
    // Only the three columns named above are written, so the other fields must not stop the post
    // for being empty.
    for (const auto& field : stanowisko.Fields())
        field->SetRequired(false);
    stanowisko.NAZWASTANOWISKA->SetNieZmieniajApostrofu(true);
    // Turns a false result of the query into an exception, so a failed step skips the commit and
    // leaves through the closing block.
    const auto check = [&stanowisko](bool ok) {
        if (!ok)
            throw Exception(stanowisko.LastErrorStr());
    };
    TvhZakresTransakcji zakres(transaction);
    int32_t id = 0;
    {
        // Closed before the commit, also after a failure; the failure is then the one reported.
        const TFinally close([&stanowisko] { stanowisko.vhClose(QStringLiteral("-a-e")); });
        stanowisko.ParamByName(QStringLiteral("NAZWASTANOWISKA")).SetAsString(name);
        check(stanowisko.vhOpen(QString()));
        if (stanowisko.Eof()) {
            check(stanowisko.vhAppend(QString()));
            stanowisko.NAZWASTANOWISKA->SetAsString(name);
        } else {
            check(stanowisko.vhEdit(QStringLiteral("-l")));
        }
        stanowisko.OSTLOGOWANIE->SetAsDateTime(TDateTime::Now());
        check(stanowisko.vhPost(QString()));
        // Read after the post, when a new row has its generated id too.
        id = stanowisko.ID_STANOW->AsInteger();
    }
    zakres.Commit();
    FAktStanowiskoId = id;
    // Runs before the readers are rebound: when the start is refused, the exception leaves them on
    // their previous owner.
    UstawBlokadeStanowiska();
    KonfStan->SetOwnerIdValue(FAktStanowiskoId);
    KonfStanFirma->SetOwnerIdValue(FAktStanowiskoId);
}

// Loads the user and the group, then rebinds the two user readers and stores the login on the
// workstation. SetAktStanowisko has to come earlier, because that login is written to the row of
// the current workstation.
void TKonfig::SetAktUser(int32_t id)
{
    FAktUser = id;
    FAktUserType = utZwykly;
    FAktUserInicjalySerwis.clear();
    {
        // The user and the group, read in one read-only transaction of the system database.
        TvhTransaction transaction;
        transaction.SetDefaultDatabase(GlobalSystemDatabase);
        transaction.SetAsReadOnly(true);
        // Its columns follow the database, whatever its version.
        TQUzytkownik user(nullptr, GlobalSystemDatabase);
        systemdb::TQGrupaUzyt group;
        // Declared after the queries and the transaction, so it runs before they are destroyed,
        // also after an exception. The queries are closed before their transaction is committed.
        const TFinally close([&] {
            user.vhClose(QStringLiteral("-a-e"));
            group.vhClose(QStringLiteral("-a-e"));
            if (transaction.Active())
                transaction.vhCommit(QStringLiteral("-a-e"));
        });
        // Returns whether a row was found; a failed open raises instead. The condition passed in
        // has to contain the parameter :ID.
        const auto open = [&transaction](TvhQuery& query, const QString& where, int32_t key) {
            query.SetDatabase(GlobalSystemDatabase);
            query.SetTransaction(&transaction);
            query.SqlSet(QStringLiteral("*"), query.PrimaryTableName(), where);
            query.ParamByName(QStringLiteral("ID")).SetAsInteger(key);
            if (!query.vhOpen(QString()))
                throw Exception(query.LastErrorStr());
            return !query.Eof();
        };
        // Cleared before the read, so an unknown id ends with group 0 and empty names rather than
        // those of the previous user.
        FAktGrupa = 0;
        FAktLogin.clear();
        FAktUserName.clear();
        FAktGrupaNazwa.clear();
        if (open(user, QStringLiteral("ID_UZYTKOWNIK = :ID"), id)) {
            FAktGrupa = user.ID_GRUPAUZYT->AsInteger();
            FAktLogin = user.LOGIN->AsString();
            FAktUserName = user.NAZWISKOIMIE->AsString();
            // The administration program has no group names to show.
            if (biblStr::IdentyfikatorProgramu != -1 && open(group, QStringLiteral("ID_GRUPAUZYT = :ID"), FAktGrupa))
                FAktGrupaNazwa = group.NAZWAGRUPY->AsString();
        }
    }
    KonfUser->SetOwnerIdValue(id);
    KonfUserFirma->SetOwnerIdValue(id);
    // The built-in service accounts leave the last login of the workstation alone.
    if (id != 11 && id != 12 && id != 21 && id != 22)
        KonfStan->SetParamStr(1, FAktLogin);
    PoZmianieUzytkownika();
}

// Takes over the company data, then reads parameter 158 from the company's settings and stores the
// company id as parameter 2 of the current workstation. The workstation therefore has to be set
// before.
void TKonfig::SetAktFirma(int32_t Id, const QString& ident, const QString& opis, bool MaBazeDokZew)
{
    FAktFirmaIdent = ident;
    FAktFirmaOpis = opis;
    FAktFirma = Id;
    FMaBazeDokZew = MaBazeDokZew;
    FOddzial = KonfFirma->GetParamInt(158, 0);
    KonfStan->SetParamInt(2, Id);
    if (biblStr::IdentyfikatorProgramu != -5)
        PrzygotujDaneFirmy(TDateTime(0.0));
    if (biblStr::IdentyfikatorProgramu == -2 || biblStr::IdentyfikatorProgramu == -12)
        PrzygotujDrukarkeFisk();
    PoZmianieFirmy();
}

QString TKonfig::AktUserTypeName() const { return FAktUserType == utSerwis ? QStringLiteral("Serwis") : QString(); }

// Service initials come before the administrator mark: with initials "AB" the name is followed by
// " [AB]" even for an administrator. A service user without initials is described like any other
// user.
QString TKonfig::AktUserOpisDoOkna() const
{
    if (FAktUserType == utSerwis && !FAktUserInicjalySerwis.isEmpty())
        return FAktUserName + QStringLiteral(" [") + FAktUserInicjalySerwis + u']';
    if (AktUserAdmin())
        return FAktUserName + QStringLiteral(" [Administrator]");
    return FAktUserName;
}

QString TKonfig::ArchiwKat1()
{
    const QString stored = KonfStan->GetParamStr(75, QString());
    if (!stored.isEmpty())
        return stored;
    // The parts are joined as they are, so the folder has to end with a separator. This fallback
    // is not saved as the setting.
    return ProgramDataFolder() + QStringLiteral("KOPIA");
}

// True only when all six readers allow it, so switching off a single reader is enough to make this
// false. SetEnableChangeParamAlert gives all six the same value.
bool TKonfig::EnableChangeParamAlert() const
{
    for (const auto* reader : {&KonfStan, &KonfStanFirma, &KonfUser, &KonfUserFirma, &KonfProgram, &KonfFirma})
        if (!(*reader)->EnableChangeParamAlert())
            return false;
    return true;
}

void TKonfig::SetEnableChangeParamAlert(bool value)
{
    for (const auto* reader : {&KonfStan, &KonfStanFirma, &KonfUser, &KonfUserFirma, &KonfProgram, &KonfFirma})
        (*reader)->SetEnableChangeParamAlert(value);
}

// Frees only the company reader's unlocks; the other readers free theirs in their destructors.
void TKonfig::ZdejmijBlokady()
{
    KonfFirma->ZdejmijBlokady();
    KonfiguracjaSoap::WyrejestrujSesjeSoap();
}

bool TKonfig::FirmaPolaczona() { return GlobalFirmaDatabase && GlobalFirmaDatabase->Connected(); }

// Guards the cast to an enumeration: with last = 2, the values 0 to 2 pass, while -1 and 3 give
// def. The default itself is not checked.
int32_t TKonfig::Ordinal(TObsTabelaKonf& reader, int32_t paramId, int32_t def, int32_t last)
{
    const int32_t value = reader.GetParamInt(paramId, def);
    return value >= 0 && value <= last ? value : def;
}

// A failed read ends here with a log entry, so the caller gets a usable action instead of an
// exception.
TFunkcjaDblClick TKonfig::ObsFunkcjaDblClick()
{
    try {
        return TFunkcjaDblClick(Ordinal(*KonfProgram, 19, fdcPokaz, fdcPopraw));
    } catch (const std::exception& e) {
        qWarning().noquote() << "The double-click setting was not read, showing the row:" << ExceptionMessage(e);
        return fdcPokaz;
    }
}

bool TKonfig::AktywnaNowaProdukcja()
{
    const TModulZarzadzaniaProdukcja mode = ModulZarzadzaniaProdukcja();
    // In the mode with both versions the user's parameter 232 decides, and it counts as off when
    // not set. In the other modes it is not read.
    return mode == mzpNowaPP || (mode == mzpObiePP && KonfUser->GetParamBool(232, false));
}
