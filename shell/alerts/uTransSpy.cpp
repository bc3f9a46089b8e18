/*
 * Finds open transactions of one database that look suspicious and reports them by dump file,
 * sound, mail or message. The constructor reads the configuration and picks the database, Start
 * arms the timer, and a tick filters the transactions with IsReported, turns them into text with
 * TransactionBlock and Description, and hands the lines to WriteLines. FLogList and FFileName are
 * the shared state: WriteLines appends the list to the file of that name and then empties the
 * list, so the name must be set before it and any text needed later must be copied first. The
 * checks on demand use the same filter with the current time as threshold, so the configured age
 * limit plays no part in them.
 */
#include "shell/alerts/uTransSpy.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhStoredProc.h"
#include "database/vhTransaction.h"
#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalFiles.h"
#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/firebird/FbDataSet.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"
#include "shell/docking/uVhDockManager.h"
#include "system/config/KonfiguracjaOxu.h"
#include "windows/main/fRE_MNU.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Ages of transactions are counted in minutes up to this many.
constexpr int32_t MaxTimeActive = 65535;
// IsReported leaves out a transaction with this tag, whatever its age or parameters.
constexpr int32_t IgnoredTag = -997;

QString ClassName(const QObject* aObject) { return QString::fromLatin1(aObject->metaObject()->className()); }

// Recurses from the object up to its topmost parent, innermost first. A query Q of class A owned
// by a form F of class B gives "Q:A --> F:B -->  NIL ----|  ".
QString OwnerChain(const QObject* aComponent)
{
    if (!aComponent)
        return QStringLiteral(" NIL ----|  ");
    return aComponent->objectName() + u':' + ClassName(aComponent) + QStringLiteral(" --> ")
        + OwnerChain(aComponent->parent());
}

// The owner chain followed by the open windows and the active one.
QString OwnerChainWithWindows(const QObject* aComponent)
{
    QString result = OwnerChain(aComponent);
    QList<QWidget*> windows;
    QWidget* active = nullptr;
    // With docking on, the windows come from the dock manager. Otherwise they are the MDI children
    // of the main window, which has to be searched for among the top-level widgets.
    if (TvhDockManager::DockingOn()) {
        windows = TvhDockManager::AllForms();
        active = QApplication::activeWindow();
    } else {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<TfRE_MNU*>(window)) {
                for (int i = 0; i < main->MDIChildCount(); ++i)
                    windows << main->MDIChildren(i);
                active = main->ActiveMDIChild();
            }
    }
    for (const QWidget* window : windows)
        result += ClassName(window) + QStringLiteral(", ");
    // activeWindow is null while no window of the program has the focus, and this part is then
    // left out.
    if (active)
        result += QStringLiteral(" ----|   Aktywne okno: ") + ClassName(active) + QStringLiteral(" ----| ");
    return result;
}

// The last parameter gets a comma too, so the texts that IsReported compares with must also end in
// one.
QString JoinedParams(const TFbTransaction& aTr)
{
    QString joined;
    for (const QString& line : aTr.TRParams())
        joined += line + u',';
    return joined;
}

// A transaction that is not a TvhTransaction has no tag and counts as 0, so it is never exempted
// through IgnoredTag.
int32_t TagOf(const TFbTransaction& aTr)
{
    const auto* vh = qobject_cast<const TvhTransaction*>(&aTr);
    return vh ? vh->Tag() : 0;
}

// Where no start was recorded a default TDateTime stands in, and both the age test and the printed
// duration then count from that value.
TDateTime StartOf(const TFbTransaction& aTr)
{
    const auto* vh = qobject_cast<const TvhTransaction*>(&aTr);
    return vh ? vh->FDateTimeStart : TDateTime();
}

// Empty for a statement without a text: the transaction's own helpers are counted as empty.
QString Description(TFbTransaction& aTr, TFbTransactionClient* aClient)
{
    const QString trOwner = OwnerChainWithWindows(aTr.parent());
    QString text;
    try {
        if (auto* dataSet = dynamic_cast<TFbDataSet*>(aClient)) {
            // The select text alone decides whether a data set is empty: one with just an update
            // or delete text is counted as empty as well.
            if (dataSet->SelectSQL().join(QString()).trimmed().isEmpty())
                return QString();
            text = OwnerChainWithWindows(dataSet) + u' ' + dataSet->SelectSQL().join(u'\n');
            for (const QStringList* sql : {&dataSet->UpdateSQL(), &dataSet->DeleteSQL(), &dataSet->RefreshSQL()})
                if (!sql->join(QString()).trimmed().isEmpty())
                    text += u' ' + sql->join(u'\n');
        } else if (auto* proc = dynamic_cast<TvhStoredProc*>(aClient)) {
            if (proc->StoredProcName().trimmed().isEmpty())
                return QString();
            text = OwnerChainWithWindows(proc) + u' ' + proc->StoredProcName();
        } else if (auto* statement = dynamic_cast<TFbStatement*>(aClient)) {
            if (statement->SQLText().trimmed().isEmpty())
                return QString();
            text = OwnerChainWithWindows(statement) + u' ' + statement->SQLText();
        } else {
            // The client is none of the kinds handled above. The cast across to QObject may give
            // null, so the class name has a fallback and the owner chain is added for a real
            // object alone.
            auto* object = dynamic_cast<QObject*>(aClient);
            text = QStringLiteral("Nieautoryzowany obiekt transaction: Class: ") + ClassName(&aTr)
                + QStringLiteral(" Name: ") + aTr.objectName() + QStringLiteral(" Class TFIBBase: ")
                + (object ? ClassName(object) : QStringLiteral("TFbTransactionClient"))
                + QStringLiteral(" Owner transakcji: ") + trOwner + QStringLiteral(" Class query: ")
                + (object ? ClassName(object) : QString());
            if (object)
                text += QStringLiteral(" Owner query: ") + OwnerChainWithWindows(object->parent());
        }
        text = QStringLiteral(" Owner transakcji: ") + trOwner + text;
        // TransactionBlock cuts this text into pieces of fixed length, and line breaks from the
        // SQL would spoil that layout.
        text.replace(u'\n', u' ').replace(u'\r', u' ');
    } catch (const std::exception&) {
        // The text built so far describes what could be read.
    }
    return text;
}

// The mail settings text without its password, for texts that leave the program.
QString WithoutSecret(QString aText, const QString& aSecret)
{
    // Replacing an empty string would insert the asterisks around every character of the text.
    if (!aSecret.isEmpty())
        aText.replace(aSecret, QStringLiteral("***"));
    return aText;
}

} // namespace

// Kind 1 selects the system database and any other value the company one. The configuration is
// read here once, so later changes to it do not reach an existing object. Without a configuration
// the mode is 0 and a tick reports nothing.
TTransSpy::TTransSpy(int32_t ADataBaseInit) : FTimer(std::make_unique<QTimer>()), FDataBaseInit(ADataBaseInit)
{
    KonfOxu_TransTestowac = KonfOxu ? KonfOxu->GetTransTestowac() : 0;
    FTransLogDir = KonfOxu ? KonfOxu->GetTransLogDir() : QString();
    // In mode 3 the parameter holds the mail settings too: the folder is their first field, so that no
    // setting (the password least of all) becomes part of a path.
    if (KonfOxu_TransTestowac == 3) {
        // The whole text must be kept before the folder is cut down to its first field, because
        // SendReport reads fields 2 to 7 from it.
        FMailData = FTransLogDir;
        FTransLogDir = Global::GetNazwaPola(FMailData, 1);
    }
    const int32_t interval = KonfOxu ? KonfOxu->GetTransInterwal() : 5;
    // A negative limit becomes 0, which puts the threshold of a tick at the current time.
    FTransTimeActive = std::clamp(KonfOxu ? KonfOxu->GetTransTimeActive() : 5, 0, MaxTimeActive);
    // The pointer is borrowed from the global and not owned; a database assigned to the global
    // later is not picked up.
    FDataBase = FDataBaseInit == 1 ? GlobalSystemDatabase : GlobalFirmaDatabase;
    // Minutes beyond the timer's range run at its longest interval; none or fewer leave the timer off.
    const int64_t milliseconds = KonfOxu_TransTestowac == 2 ? 2000 : int64_t(interval) * 60000;
    // For example, 40000 minutes are 2400000000 ms, more than an int can hold. The product is
    // therefore taken in 64 bits and cut to 2147483647 here.
    FTimer->setInterval(int(std::clamp<int64_t>(milliseconds, 0, std::numeric_limits<int>::max())));
    // The lambda keeps a plain pointer to this object. The timer is owned by the object, so the
    // connection ends with it.
    QObject::connect(FTimer.get(), &QTimer::timeout, [this] { TimerTick(); });
    FFileName = MakeFileName(false);
}

// Defined here because deleting the timer needs the full QTimer type, which the header just
// declares.
TTransSpy::~TTransSpy() = default;

void TTransSpy::Start()
{
    // A QTimer with interval 0 would fire on each pass of the event loop, so 0 has to mean that
    // the timer stays off.
    if (FTimer->interval() > 0)
        FTimer->start();
}

QString TTransSpy::MakeFileName(bool aWithTime) const
{
    QString name = (FDataBaseInit == 1 ? QStringLiteral("TransSystem_") : QStringLiteral("Trans_"))
        + Global::GetComputerNameStr() + QStringLiteral(".log");
    // The time goes down to the minute: two timed dumps within one minute share a name, and
    // WriteLines then appends the second to the first.
    if (aWithTime)
        name = FormatDateTime(QStringLiteral("yyyymmdd_hhnn_"), Now()) + name;
    return name;
}

QString TTransSpy::MeasureLine() const
{
    return QStringLiteral("Czas pomiaru: ") + DateToStr(Now()) + u' ' + TimeToStr(Now()) + QStringLiteral("  ")
        + QString(88, u'-');
}

// Unusual parameters are reported at once, however young the transaction is; the age counts just
// for transactions that are not read-only. The parameters read_committed, rec_version, nowait are
// therefore reported only when started before the threshold, and with read added as the fourth
// they are not reported at all. The comparison depends on the order of the parameters.
bool TTransSpy::IsReported(TFbTransaction& aTr, TDateTime aThreshold)
{
    const QString joined = JoinedParams(aTr);
    QString text;
    for (const QString& line : aTr.TRParams())
        text += line + CRLF;
    const bool unusual = joined != QStringLiteral("read_committed,rec_version,nowait,")
        && joined != QStringLiteral("read_committed,rec_version,nowait,read,");
    // The line breaks on both sides make "read" match as a whole parameter; without them it would
    // also be found at the start of "read_committed".
    const bool readOnly = (CRLF + text).contains(CRLF + QStringLiteral("read") + CRLF);
    return TagOf(aTr) != IgnoredTag && ((!readOnly && TDateTime::Compare(StartOf(aTr), aThreshold) < 0) || unusual);
}

// The caller supplies the time, so the blocks of one dump measure their durations against the same
// moment.
QString TTransSpy::TransactionBlock(TFbTransaction& aTr, TDateTime aNow)
{
    QString block = QStringLiteral("    TR - (") + aTr.objectName() + QStringLiteral(")<") + JoinedParams(aTr)
        + QStringLiteral(" tag: ") + QString::number(TagOf(aTr)) + QStringLiteral("> Czas aktywności: ")
        + TimeToStr(TDateTime(aNow.Value() - StartOf(aTr).Value())) + CRLF;
    int empty = 0;
    for (TFbTransactionClient* client : aTr.Clients()) {
        const QString sql = Description(aTr, client).trimmed();
        if (sql.isEmpty()) {
            ++empty;
            continue;
        }
        // A text of 250 characters gives this line with the first 100 and then two indented lines
        // with 100 and 50. One of exactly 100 characters has no continuation.
        block += CRLF + QStringLiteral("        SQL - ") + sql.left(100) + CRLF;
        for (qsizetype at = 100; at < sql.size(); at += 100)
            block += QString(15, u' ') + sql.mid(at, 100) + CRLF;
    }
    if (empty > 0)
        block += QString(8, u' ') + QString::number(empty) + QStringLiteral(" pustych SQL`i") + CRLF;
    return block;
}

// FFileName must be set beforehand. If writing throws, the lines stay in FLogList, and the caller
// has to drop them or they end up in the next dump.
void TTransSpy::WriteLines(const QString& aDir)
{
    Global::ForceDirectory(aDir);
    // The lines go in whole or not at all: a full disk leaves the dump as it was.
    TWholeFile file(QDir(aDir).filePath(FFileName), TWholeFile::TAccess::Usual, TWholeFile::TMode::Append);
    for (const QString& line : FLogList)
        file.Write((line + CRLF).toUtf8());
    file.Commit();
    FLogList.clear();
}

// The single time taken at the start serves as threshold, as the base of the durations and for the
// longest one, so the dump and the message agree.
void TTransSpy::CheckForActiveTransactions_NEW()
{
    const TDateTime now = Now();
    // Removes lines that an earlier write which failed may have left behind.
    FLogList.clear();
    const QString dir = QDir(zg_UstawieniaKatalog).filePath(QStringLiteral("ActiveTransEd/") + Global::GetComputerNameStr());
    FFileName = MakeFileName(false);
    FLogList << QStringLiteral("Baza: ") + FDataBase->DatabaseName() << MeasureLine();
    int count = 0;
    TFbTransaction* longest = nullptr;
    for (TFbTransaction* tr : FDataBase->Transactions()) {
        if (!tr->Active() || !IsReported(*tr, now))
            continue;
        FLogList << TransactionBlock(*tr, now);
        ++count;
        // The earliest start means the longest duration; of equal starts the first found is kept.
        if (!longest || TDateTime::Compare(StartOf(*tr), StartOf(*longest)) < 0)
            longest = tr;
    }
    // With nothing found the two heading lines are thrown away and no file is written. Past this
    // return at least one transaction was counted, so longest is not null.
    if (count == 0) {
        FLogList.clear();
        Inf(QStringLiteral("Baza: %1. Nie wykryto otwartych transakcji w trybie edycyji.").arg(FDataBase->DatabaseName()),
            100);
        return;
    }
    // The name must be fixed before the write, and the message below quotes the same one.
    FFileName = MakeFileName(true);
    WriteLines(dir);
    const QStringList message = {
        QStringLiteral("UWAGA!!! Baza: %1. Wykryto otwarte transakcje w trybie edycji.").arg(FDataBase->DatabaseName()),
        QString(),
        QStringLiteral("Liczba transakcji: %1").arg(count),
        QStringLiteral("Czas trwania najdłuższej transakcji: %1")
            .arg(TimeToStr(TDateTime(now.Value() - StartOf(*longest).Value()))),
        QStringLiteral("Tag najdłuższej transakcji: %1").arg(TagOf(*longest)),
        QString(),
        QStringLiteral("Zrzut transakcji znajduje się w:"),
        QStringLiteral("-- Katalog: \"%1\"").arg(dir),
        QStringLiteral("-- Plik: \"%1\"").arg(FFileName),
    };
    Inf(message.join(CRLF), 100);
}

// Works without FLogList and FFileName. The file is written even when nothing was found, with an
// empty text, but then no message appears.
void TTransSpy::CheckForActiveTransactions_OLD()
{
    const TDateTime now = Now();
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(FDataBaseInit == 1 ? QStringLiteral("last_trans_sys_lmk.txt")
                                                          : QStringLiteral("last_trans_lmk.txt"));
    QString text;
    for (TFbTransaction* tr : FDataBase->Transactions())
        if (tr->Active() && IsReported(*tr, now))
            text += TransactionBlock(*tr, now) + CRLF;
    TWholeFile file(path, TWholeFile::TAccess::Usual);
    file.Write(text.toUtf8());
    file.Commit();
    if (!text.isEmpty())
        Inf(QStringLiteral("UWAGA!!! Wykryto otwarte transakcje w trybie !readOnly.^^Zrzut transakcji znajduje się w "
                           "pliku: \"%1\".")
                .arg(path),
            100);
}

void TTransSpy::TimerTick()
{
    // Stopped for the whole tick, so a slow write or mail cannot have a second tick start inside
    // it. Start at the end arms it again, also after a std::exception caught below.
    FTimer->stop();
    try {
        const int32_t mode = KonfOxu_TransTestowac;
        const TDateTime now = Now();
        // TDateTime counts in days, so the minutes are divided by 1440. With a limit of 5 at 12:00
        // the threshold is 11:55: an editing transaction begun at 11:54 is reported, one begun at
        // 11:56 is not unless its parameters are unusual. Mode 2 ignores the limit.
        const TDateTime threshold =
            mode == 2 ? now : TDateTime(now.Value() - FTransTimeActive / (24.0 * 60.0));
        const bool dump = mode == 1 || mode == 3;
        // The heading goes in before the search, so modes 1 and 3 write a dump even when no
        // transaction is reported.
        if (dump)
            FLogList << MeasureLine();
        if (mode == 1 || mode == 2 || mode == 3) {
            for (TFbTransaction* tr : FDataBase->Transactions()) {
                if (!tr->Active() || !IsReported(*tr, threshold))
                    continue;
                if (mode == 2) {
                    // One beep for each reported transaction; the pause keeps them apart but
                    // blocks this thread for 50 ms each time.
                    QApplication::beep();
                    QThread::msleep(50);
                } else {
                    FLogList << TransactionBlock(*tr, now);
                }
            }
        }
        if (dump) {
            // Joined before WriteLines, which empties the list; the mail needs the same text.
            const QString text = FLogList.join(CRLF);
            FFileName = MakeFileName(true);
            WriteLines(FTransLogDir);
            if (mode == 3 && !text.isEmpty()) {
                // The list is empty again after the first write and the file name is unchanged, so
                // this adds a single line to the same dump. A failure noted by SendReport goes
                // there too.
                FLogList << QStringLiteral("Wysłano raport e-mail do: ") + Global::GetNazwaPola(FMailData, 7);
                WriteLines(FTransLogDir);
                SendReport(text);
            }
        }
    } catch (const std::exception&) {
        // A failed tick is dropped; the next one tries again.
        FLogList.clear();
    }
    Start();
}

// Takes the fields of FMailData by position: host, login, password, a "T" when login is required,
// sender and recipient, in fields 2 to 7. A failed sending is written to the current dump and not
// shown to the user.
void TTransSpy::SendReport(const QString& aText)
{
    const QString password = Global::GetNazwaPola(FMailData, 4);
    QString failure;
    try {
        TWyslijeMail mail;
        QString host = Global::GetNazwaPola(FMailData, 2);
        // A port may follow the host after a colon.
        const qsizetype colon = host.lastIndexOf(u':');
        bool portOk = false;
        // "mail:587" gives port 587 and host "mail". In "mail:abc" the number cannot be read, so
        // the host stays whole and no port is set.
        const int port = colon > 0 ? host.mid(colon + 1).toInt(&portOk) : 0;
        if (portOk) {
            mail.SetPort(port);
            host.truncate(colon);
        }
        mail.SetHost(host);
        mail.SetLogin(Global::GetNazwaPola(FMailData, 3));
        mail.SetHaslo(password);
        mail.SetAutoryzacjaWymagana(Global::GetNazwaPola(FMailData, 5) == QStringLiteral("T"));
        mail.SetOdAdres(Global::GetNazwaPola(FMailData, 6));
        mail.SetDoAdres(Global::GetNazwaPola(FMailData, 7));
        mail.SetTemat(QStringLiteral("Raport transakcji : ") + QStringLiteral(" : ") + Global::GetComputerNameStr());
        mail.Wiadomosc().SetText(aText);
        QString output;
        if (!mail.WyslijMail(output))
            failure = output;
    } catch (const Exception& e) {
        failure = e.Message();
    }
    // Tests for null and not for empty, so a failure whose text is empty but not null is still
    // logged.
    if (failure.isNull())
        return;
    FLogList << QStringLiteral("Błąd wysyłania maila:") + WithoutSecret(failure, password);
    WriteLines(FTransLogDir);
}

// Nothing is asked unless the company database is connected. The three buttons take their captions
// in order from the last argument: company, system, both.
void CheckActiveTransactions()
{
    if (!GlobalFirmaDatabase || !GlobalFirmaDatabase->Connected())
        return;
    const TKomButtonType answer =
        Komunikat(QStringLiteral("Sprawdzenie aktywnych transakcji w trybie edycyji na bazie:"),
                  {TKomButtonType::kDod1, TKomButtonType::kDod2, TKomButtonType::kDod3}, TKomButtonType::kDod1,
                  TKomRodzajOkna::kPytanie, QStringLiteral("Firmowej;Systemowej;Firmowej i systemowej"));
    // A dump that cannot be written is told here, where the check asked for ends.
    const auto check = [](int32_t aDataBase) {
        // Caught inside the helper, so with both databases chosen an Exception in the first check
        // does not prevent the second. The object is temporary and its timer is never started.
        try {
            TTransSpy(aDataBase).CheckForActiveTransactions_NEW();
        } catch (const Exception& e) {
            Blad(e.Message());
        }
    };
    if (answer == TKomButtonType::kDod1 || answer == TKomButtonType::kDod3)
        check(0);
    if (answer == TKomButtonType::kDod2 || answer == TKomButtonType::kDod3)
        check(1);
}
