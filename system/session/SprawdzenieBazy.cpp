/*
 * Decides whether the program may work with a database: it compares the versions stored there with
 * those the executable requires, and looks at the server, the client library, other running
 * program versions and deactivated indexes. The version checks take their requirement from
 * WymaganaWersja and the actual state from Czytaj. A failed check shows a message and leaves
 * through Abort, so code after it can rely on the condition; SprawdzSerwerFB25 instead returns
 * false and leaves the decision to its caller. Only the system database can be reorganised from
 * here, and only under program identifier -1.
 */
#include "system/session/SprawdzenieBazy.h"

#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/system/biblStr.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "system/session/ProgramInfo.h"
#include "system/session/vhDbVersionInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>
#include <firebird/Interface.h>

namespace SprawdzenieBazy {

// While this is empty, a Yes in Reorganizuj changes nothing and the versions are merely read
// again.
std::function<void(TvhDatabase&)> ReorganizacjaBazySystemowej;

namespace {

using vhDbVersionInfo::WersjaBazyTekst;

const QString UruchomKalverno = QStringLiteral("Uruchamianie programu nie jest możliwe. Uruchom \"Kalverno\".");
const QString WykonacReorganizacje = QStringLiteral("Wykonać reorganizację bazy danych?");
// %1 takes the closing line: the question for program identifier -1, the UruchomKalverno
// instruction for the others.
const QString PrzerwanoReorgSystemu = QStringLiteral(
    "Przerwano reorganizację systemowej bazy danych. W celu umożliwienia dalszej pracy konieczne jest dokończenie "
    "reorganizacji. \r\r%1");
const QString NiezgodnaWersjaSystemu = QStringLiteral(
    "Wersja systemowej bazy danych nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
    "%1\rWersja wymagana = %2\r\r%3");
const QString NiezgodnaSubwersjaSystemu = QStringLiteral(
    "Subwersja systemowej bazy danych nie jest zgodna z subwersją wymaganą przez program.\r\rWersja aktualna = "
    "%1\rWersja wymagana = %2\r\r%3");
const QString UruchomReorganizacjeFirmy =
    QStringLiteral("Uruchom opcję \"Reorganizacja bazy danych\" w programie \"Kalverno\".");
// Used for a version that is too low as well as too high; %4 carries the advice that differs.
const QString NiezgodnaWersjaFirmy = QStringLiteral(
    "Wersja bazy danych firmy \"%1\" nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
    "%2\rWersja wymagana = %3\r\r%4");
const QString NiezgodnaSubwersjaFirmy = QStringLiteral(
    "Subwersja bazy danych firmy \"%1\" nie jest zgodna z wersją wymaganą przez program.\r\rWersja aktualna = "
    "%2\rWersja wymagana = %3\r\rNiezbędne jest uruchomienie skryptu dostosowującego aktualną wersję do "
    "wymaganej,\rw celu uruchomienia tego skryptu należy uruchomić opcję \"Reorganizacja bazy danych\" \rw "
    "programie \"Kalverno\".");

// V is compared with the required version and N with the required repair level; S above 0 means a
// reorganisation was begun and not finished.
struct TWersje {
    int32_t V = 0;
    int32_t S = 0;
    int32_t N = 0;
};

TWersje Czytaj(TvhDatabase& database)
{
    TWersje w;
    // The call demands a variable for this date, but no check here uses it.
    TDateTime lastArchive;
    vhDbVersionInfo::PobierzWersjeBazy(database, w.V, w.S, w.N, lastArchive);
    return w;
}

// Callers put no return after a refusal and count on control not coming back.
[[noreturn]] void Odmowa(const QString& text)
{
    InfOk2(text);
    Abort();
}

// The administration program may reorganise: each Yes runs the step and reads the versions again.
void Reorganizuj(TvhDatabase& database, const QString& question, TWersje& w)
{
    // Answering No is the only way out of the calling loops while the versions still do not fit.
    if (!Pytanie3(question))
        Abort();
    if (ReorganizacjaBazySystemowej)
        ReorganizacjaBazySystemowej(database);
    // The loops test w, so without this fresh read they would go on asking after a successful
    // step.
    w = Czytaj(database);
}

} // namespace

// Both values come from the executable's version information under the given keys. "57" with an
// empty repair level gives 57 and 0, while "57" with "x" gives 100 and 0, because one unreadable
// value discards both.
void WymaganaWersja(const QString& keyVersion, const QString& keyRepairLevel, int32_t& version,
                    int32_t& repairLevel)
{
    bool okVersion = false;
    version = Global::GetFileVersionInfoParam(keyVersion).toInt(&okVersion);
    const QString repairText = Global::GetFileVersionInfoParam(keyRepairLevel);
    bool okRepair = true;
    // A missing repair level is valid and means 0; only text that is present but not a number
    // fails.
    repairLevel = repairText.isEmpty() ? 0 : repairText.toInt(&okRepair);
    if (!okVersion || !okRepair) {
        version = 100;
        repairLevel = 0;
    }
    // A repair level of -1 is treated as 0, so a database whose N is 0 matches it.
    if (repairLevel == -1)
        repairLevel = 0;
}

// The version is settled before the repair level, since N is comparable only within one version.
// The versions are read even when skipCheckVersion then ends the call.
void SprawdzWersjeBazySystemowej(TvhDatabase& database, bool skipCheckVersion)
{
    int32_t R = 0, RN = 0;
    WymaganaWersja(QStringLiteral("VerBS"), QStringLiteral("VerBSN"), R, RN);
    TWersje w = Czytaj(database);
    if (skipCheckVersion)
        return;
    // Tested first, because a reorganisation only moves a database upwards and cannot help one
    // that is already too new.
    if (R < w.V)
        Odmowa(QStringLiteral("Wersja systemowej bazy danych jest wyższa niż wymagana przez program.\r\rWersja "
                              "aktualna = %1\rWersja wymagana = %2\r\rUruchamianie programu nie jest możliwe.")
                   .arg(WersjaBazyTekst(w.V, -1), WersjaBazyTekst(R, -1)));
    if (biblStr::IdentyfikatorProgramu == -1) {
        // The inner loop on V does not look at S. If a step raises V from 55 to the required 57
        // but leaves S at 1, this outer loop goes round again and the unfinished reorganisation is
        // completed first.
        while (w.V < R || w.S > 0) {
            while (w.S > 0)
                Reorganizuj(database, PrzerwanoReorgSystemu.arg(WykonacReorganizacje), w);
            while (w.V < R)
                Reorganizuj(database,
                            NiezgodnaWersjaSystemu.arg(WersjaBazyTekst(w.V, -1), WersjaBazyTekst(R, -1),
                                                       WykonacReorganizacje),
                            w);
        }
    } else {
        // Other programs may not reorganise; the interrupted state is reported before the version,
        // which may not be final yet.
        if (w.S > 0)
            Odmowa(PrzerwanoReorgSystemu.arg(UruchomKalverno));
        if (w.V < R)
            Odmowa(NiezgodnaWersjaSystemu.arg(WersjaBazyTekst(w.V, -1), WersjaBazyTekst(R, -1), UruchomKalverno));
    }
    // Uses w as last read, so a repair level changed by the reorganisation above is the one
    // judged.
    if (RN < w.N)
        Odmowa(QStringLiteral("Subwersja systemowej bazy danych jest wyższa niż wymagana przez program.\r\rWersja "
                              "aktualna = %1\rWersja wymagana = %2\r\rUruchamianie programu nie jest możliwe.")
                   .arg(WersjaBazyTekst(w.V, w.N), WersjaBazyTekst(R, RN)));
    if (biblStr::IdentyfikatorProgramu != -1) {
        if (w.N < RN)
            Odmowa(NiezgodnaSubwersjaSystemu.arg(WersjaBazyTekst(w.V, w.N), WersjaBazyTekst(R, RN), UruchomKalverno));
    } else {
        // With RN 4 and N 2, the question returns until a step brings N to at least 4.
        while (w.N < RN)
            Reorganizuj(database,
                        NiezgodnaSubwersjaSystemu.arg(WersjaBazyTekst(w.V, w.N), WersjaBazyTekst(R, RN),
                                                      WykonacReorganizacje),
                        w);
    }
}

// Nothing is repaired here: each mismatch ends in a refusal, so one reading of the versions is
// enough.
void SprawdzWersjeBazyFirmy(TvhDatabase& database, bool skipCheckVersion)
{
    int32_t R = 0, RN = 0;
    WymaganaWersja(QStringLiteral("VerBF"), QStringLiteral("VerBFN"), R, RN);
    const TWersje w = Czytaj(database);
    if (skipCheckVersion)
        return;
    // completeBaseName cuts only the last suffix: "/dane/firma.01.fdb" is shown as "firma.01".
    const QString name = QFileInfo(database.DatabaseFileName()).completeBaseName();
    if (w.S > 0)
        Odmowa(QStringLiteral("Przerwano reorganizację bazy danych firmy \"%1\". W celu umożliwienia dalszej pracy "
                              "konieczne jest dokończenie reorganizacji. \r\r%2")
                   .arg(name, UruchomReorganizacjeFirmy));
    // Passing all the texts in one arg call keeps a "%2" inside a company's file name from being
    // taken for a placeholder.
    if (w.V < R)
        Odmowa(NiezgodnaWersjaFirmy.arg(name, WersjaBazyTekst(w.V, -1), WersjaBazyTekst(R, -1),
                                        UruchomReorganizacjeFirmy));
    if (R < w.V)
        Odmowa(NiezgodnaWersjaFirmy.arg(name, WersjaBazyTekst(w.V, -1), WersjaBazyTekst(R, -1),
                                        QStringLiteral("Uruchamianie programu nie jest możliwe.")));
    // V equals R by now, so only the repair level can differ, and a difference either way is
    // refused.
    if (w.N < RN || RN < w.N)
        Odmowa(NiezgodnaSubwersjaFirmy.arg(name, WersjaBazyTekst(w.V, w.N), WersjaBazyTekst(R, RN)));
}

// The comparison relies on TFBServerVersion listing server versions in ascending order.
bool SprawdzSerwerFB25(TvhDatabase& database)
{
    if (database.FBSerwerVersion() >= fbsvFB2_5)
        return true;
    // The system database is recognised by its file name alone, in any letter case; only its
    // message announces that the program will end.
    const bool system =
        QFileInfo(database.DatabaseFileName()).completeBaseName().compare(QStringLiteral("systemvh"), Qt::CaseInsensitive)
        == 0;
    const QString D = system ? QStringLiteral("Systemowa baza danych")
                             : QStringLiteral("Baza danych firmy o identyfikatorze: ") + database.DatabaseFileName();
    const QString E = system ? QStringLiteral("Program zostanie zakończony!\r\n\r\n") : QString();
    Inf(D + QStringLiteral(", do której próbuje się połączyć program ") + QStringLiteral("\r\n")
            + QStringLiteral("nie jest zgodna z wersją serwera FireBird w wersji 2.5.x.") + QStringLiteral("\r\n\r\n")
            + QStringLiteral("Uruchomienie aktualnej wersji programu jest możliwe tylko na serwerze Firebird w wersji "
                             "2.5.x lub wyższej ")
            + QStringLiteral("\r\n")
            + QStringLiteral("oraz jeśli używane w programie bazy są zgodne z serwerem FireBird w wersji 2.5.x.")
            + QStringLiteral("\r\n\r\n") + E
            + QStringLiteral("Proszę zaktualizować serwer bazy danych i/lub używane bazy danych do wymaganej wersji.")
            + QStringLiteral("\r\n") + QStringLiteral("Baza danych będzie zgodna z wersją serwera FireBird 2.5.x po wykonaniu ")
            + QStringLiteral("\r\n")
            + QStringLiteral("operacji dearchiwizacji bazy na serwerze FireBird w wersji 2.5.x lub wyższej."),
        100);
    return false;
}

QString WersjaBibliotekiKlienta()
{
    const unsigned version = Firebird::fb_get_master_interface()->getUtilInterface()->getClientVersion();
    // The major number sits above the low byte and the minor number in it: 0x0205 gives "2.5" and
    // 0x0300 gives "3.0".
    return QStringLiteral("%1.%2").arg(version >> 8).arg(version & 0xFF);
}

QString PlikBibliotekiKlienta()
{
    Dl_info info{};
    // dladdr names the loaded object that holds the given address and returns 0 on failure; the
    // empty result makes SprawdzBibliotekeKlienta skip its check.
    if (::dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

// Compares the digit on each side of the first dot. "3.0" fits a 3.0 server and "4.0" does not; a
// server version outside the switch, or text without a usable dot, counts as compatible.
bool BibliotekaKlientaZgodna(const QString& B, TFBServerVersion serverVersion)
{
    QChar major, minor;
    switch (serverVersion) {
    case fbsvFB2_0: major = u'2'; minor = u'0'; break;
    case fbsvFB2_1: major = u'2'; minor = u'1'; break;
    case fbsvFB2_5: major = u'2'; minor = u'5'; break;
    case fbsvFB3_0: major = u'3'; minor = u'0'; break;
    default: return true;
    }
    // i is the 1-based position of the dot minus 1: the 0-based position of the dot.
    const qsizetype i = B.indexOf(u'.');
    if (i <= 0)
        return true;
    // Ensures a character after the dot, so B.at(i + 1) stays in range: "3." has size 2, below 1 +
    // 2, and passes.
    if (B.size() < i + 2)
        return true;
    return B.at(i - 1) == major && B.at(i + 1) == minor;
}

void SprawdzBibliotekeKlienta(TvhDatabase& database)
{
    const QString P = PlikBibliotekiKlienta();
    if (P.isEmpty())
        return;
    // The folder list is shown only when the library is not the one beside the executable.
    const QString L = QFileInfo(P).absolutePath() == QCoreApplication::applicationDirPath() ? QString() : P;
    const QString B = WersjaBibliotekiKlienta();
    if (BibliotekaKlientaZgodna(B, database.FBSerwerVersion()))
        return;
    // The server is asked for its version text only after a mismatch, as it serves the question
    // alone.
    QString serverVersion, serverImplementation;
    bool servicesDontWork = false;
    database.GetSerwerInfoVersionFromDBProperties(serverVersion, serverImplementation, servicesDontWork);
    if (!PytanieDomTak(QStringLiteral("Uwaga: Wersja pliku ") + QFileInfo(P).fileName() + QStringLiteral(" (") + B
                           + QStringLiteral(") klienta jest niezgodna z wersją serwera (") + serverVersion
                           + QStringLiteral(").") + QStringLiteral("\r\n") + L + QStringLiteral("\r\n\r\n")
                           + QStringLiteral("Może to spowodować niestabilne działanie systemu.")
                           + QStringLiteral("\r\n") + QStringLiteral("Czy chcesz kontynuować?"),
                       100))
        Abort();
}

// Asks the database whether another version of this program is running. A first positive answer is
// not trusted: the lock rows are refreshed and the question repeated, and only a second positive
// answer stops the program.
void SprawdzInneWersjeProgramu(TvhDatabase& database)
{
    TvhTransaction transaction;
    transaction.SetDefaultDatabase(&database);
    TvhStoredProc inne;
    inne.SetDatabase(&database);
    inne.SetTransaction(&transaction);
    TvhStoredProc mark;
    mark.SetDatabase(&database);
    mark.SetTransaction(&transaction);
    // Declared after the transaction and the procedures, so it runs before they are destroyed, on
    // the early returns as well as on Abort.
    const TFinally rollback([&transaction] {
        if (transaction.Active())
            transaction.vhRollback(QStringLiteral("-a -e"));
    });
    // Call this only after inne has been named and prepared below; it is run twice with the same
    // parameters, so the two answers are comparable.
    const auto innych = [&inne] {
        inne.Params().ByName(QStringLiteral("ID_PROGRAMU"), "parameter").SetAsInteger(biblStr::IdentyfikatorProgramu);
        inne.Params().ByName(QStringLiteral("NAZWA_WERSJA"), "parameter").SetAsString(ProgramInfo::NazwaWersjiProgramu());
        inne.vhExecProc(QString());
        return inne.FieldByName(QStringLiteral("INNE_EXISTS")).AsInteger();
    };
    transaction.vhBeginTrans(QString());
    inne.SetStoredProcName(QStringLiteral("LS_GET_INNE_WERSJE"));
    inne.vhPrepare(QString());
    if (innych() <= 0)
        return;
    // Rows of programs that ended without removing them must not count.
    mark.SetStoredProcName(QStringLiteral("LS_MARK_BLOKADA_ISLOCKED"));
    mark.vhPrepare(QString());
    // The parameter is looked up with Find because the procedure need not have it; it is set only
    // when present.
    if (TFbSQLVar* firma = mark.Params().Find(QStringLiteral("ID_FIRMA")))
        firma->SetAsInteger(-1);
    mark.vhExecProc(QString());
    // Commits the refreshed rows but keeps the transaction open, so the prepared procedure can run
    // again in it.
    transaction.vhCommitRetaining(QString());
    if (innych() <= 0)
        return;
    InfOk3(QStringLiteral("Uruchamiany jest program \"%1\" w wersji \"%2\" natomiast w systemie jest uruchomiona "
                          "inna wersja tego programu. W celu usunięcia konfliktu należy ustalić na wszystkich "
                          "stanowiskach tą samą wersje programu.")
               .arg(biblStr::NazwaProgramu, ProgramInfo::WersjaProgramuTekst()));
    Abort();
}

// One deactivated index is enough to refuse the database; the user is told where to list and
// activate them.
void SprawdzDeaktywowaneIndeksy(TvhDatabase& database)
{
    if (!database.JestDeaktywowanyIndex())
        return;
    Uwaga(QStringLiteral("W wybranej bazie istnieją deaktywowane indeksy.^W takim przypadku nie jest możliwe "
                         "podłączenie się do bazy.^^Aby sprawdzić jakie indeksy są deaktywowane należy uruchomić w "
                         "Kalverno opcję :^Administracja -> Baza danych -> parametry bazy danych.^Aby aktywować "
                         "wszystkie indeksy należy uruchomić w Kalverno opcję :^Administracja -> Aktywacja indeksów"));
    Abort();
}

} // namespace SprawdzenieBazy
