/*
 * Makes one unattended pass over the company databases from a small fixed window, then closes it.
 * The timer set up in FormCreate leads to TimerTimer, which calls RunAllDatabases. That builds the
 * helper objects, loads the settings and passes either the one database file named there or each
 * listed company to Polacz, which connects, runs the reports and disconnects. Failures are noted
 * in FPassResult, the source of the exit code. The log lives from FormCreate to FormDestroy, while
 * the helpers last only for the pass and borrow the log by raw pointer.
 */
#include "report-server/oMainApi.h"

#include "database/vhDatabase.h"
#include "database/vhDbError.h"
#include "database/vhGlobals.h"
#include "database/vhTransaction.h"
#include "foundation/mail/VersionInfo.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "report-server/engine/RBMgr.h"
#include "report-server/uConnectToDataBase.h"
#include "report-server/uExecuteRaport.h"
#include "report-server/uLogRaport.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uPobierzBazy.h"
#include "report-server/uServerFiles.h"
#include "report-server/uStopSignals.h"

#include <QFont>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QDebug>

namespace {

const QString SettingsFileName = QStringLiteral("TalvoRBApi.set");
const QString LogFileName = QStringLiteral("TalvoRBApi.log");

// The pass starts 2.5 s after the window. The tests, which run the program a great many times, shorten the
// wait through VH_OPOZNIENIE_STARTU (0 to 2500 ms); any other value keeps it.
int StartDelayMs()
{
    constexpr int Default = 2500;
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VH_OPOZNIENIE_STARTU", &ok);
    // An unset or non-numeric variable leaves ok false. So "300" gives 300 and "0" gives 0, while
    // "-1" and "4000" both give 2500.
    return ok && ms >= 0 && ms < Default ? ms : Default;
}

} // namespace

TfMainApi::TfMainApi(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("fMainApi"));
    setFixedSize(324, 51);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    Label1 = new QLabel(QStringLiteral("Serwer raportów systemu Lumerak QOR"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont labelFont(QStringLiteral("Arial"));
    labelFont.setPixelSize(16);
    labelFont.setItalic(true);
    Label1->setFont(labelFont);
    Label1->move(16, 9);
    Label1->adjustSize();

    L_Wersja = new QLabel(QStringLiteral("wersja: 1.0.0.0"), this);
    L_Wersja->setObjectName(QStringLiteral("L_Wersja"));
    L_Wersja->move(231, 34);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    connect(Timer, &QTimer::timeout, this, &TfMainApi::TimerTimer);

    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes last because it uses L_Wersja and Timer, which are created above.
    FormCreate();
}

// The child widgets still exist here, since the base class deletes them only after this body, so
// FormDestroy can still stop the timer.
TfMainApi::~TfMainApi() { FormDestroy(); }

void TfMainApi::InitializeModules()
{
    // The job runner's module.
    RBMgr::RB_GoSerwerRaportowMode();
    // This window's module.
    RBMgr::RB_GoSerwerRaportowMode();
}

void TfMainApi::FormCreate()
{
    FLogRaport = std::make_unique<TLogRaport>(ServerFiles::ExecutableDir() + LogFileName);
    Timer->stop();
    L_Wersja->setText(QStringLiteral("wersja: ") + Global::GetFileVersionInfoParam(QStringLiteral("FileVersion")));
    L_Wersja->adjustSize();
    FLogRaport->Write(QStringLiteral("Start    ") + L_Wersja->text());
    // The handler captures this window, so FormDestroy has to replace it before the window is
    // gone.
    RBMgr::RB_GoServerMode([this](const QString& Text) { LogWarning(Text); });
    Timer->setInterval(StartDelayMs());
    Timer->start();
}

void TfMainApi::FormDestroy()
{
    Timer->stop();
    // The engine outlives this window: it must not call back into it.
    RBMgr::RB_GoServerMode(TvhWarningHandler());
    // This runs inside the destructor, where an escaping exception would end the program, so a
    // failed log write only goes to the console.
    try {
        FLogRaport->Write(QStringLiteral("Stop"));
    } catch (const std::exception& e) {
        qWarning().noquote() << ExceptionMessage(e);
    }
    FLogRaport.reset();
}

// Keeps a warning on one log line: line feeds are dropped and carriage returns become spaces, so
// "A\r\nB" is logged as "A B". The question about ignoring the error is cut out after that, as
// nobody can answer it here.
void TfMainApi::LogWarning(const QString& Text)
{
    QString text = Text;
    text.remove(QChar(10));
    text.replace(QChar(13), QChar(u' '));
    text.remove(QStringLiteral("Czy zignorować błąd i kontynuować?"));
    FLogRaport->Write(QStringLiteral("Ostrzeżenie: ") + text);
}

void TfMainApi::TimerTimer()
{
    // The timer repeats by itself. Stopping it first keeps a second pass from starting if events
    // are handled while this one runs.
    Timer->stop();
    try {
        RunAllDatabases();
    } catch (const EAbort&) {
        // The settings have logged why the pass could not start.
        FPassResult.Note(TExitCode::Settings);
    } catch (const std::exception& e) {
        // Only the settings file is touched outside the steps that catch their own failures.
        FPassResult.Note(TExitCode::Settings);
        // The log itself may be what fails, in which case the original error still reaches the
        // console.
        try {
            FLogRaport->Write(QStringLiteral("Błąd (RunAllDatabases()) ") + ExceptionMessage(e));
        } catch (const std::exception&) {
            qCritical().noquote() << ExceptionMessage(e);
        }
    }
    if (StopSignals::Requested()) {
        FPassResult.Note(TExitCode::Stopped);
        FLogRaport->Write(QStringLiteral("Przebieg przerwany sygnałem %1; zadania, które nie zostały zapisane jako wykonane, "
                                         "zostaną wykonane przy następnym uruchomieniu.")
                              .arg(StopSignals::SignalName()));
    }
    // Closing the window ends the event loop in main, which then reads ExitCode.
    close();
}

// The order matters: the connection object is built on the runner's company database, and the
// transaction given to the log, the runner and the global default is read from the connection
// object. The helpers receive raw pointers, and ownership stays with this window.
void TfMainApi::CreateObjects()
{
    GlobalFirmaTransaction = nullptr;
    FOdczytajBazaSet = std::make_unique<TOdczytajBazaSet>(SettingsFileName);
    FExecuteRaport = std::make_unique<TExecuteRaport>();
    FConnectToDataBase = std::make_unique<TConnectToDataBase>(FExecuteRaport->FirmaDatabase());
    GlobalFirmaDatabase = FConnectToDataBase->DataBase();
    GlobalFirmaTransaction = FConnectToDataBase->TransactionBrowse();
    FLogRaport->SetTransaction(FConnectToDataBase->TransactionBrowse());
    FExecuteRaport->SetTransactionBrowse(FConnectToDataBase->TransactionBrowse());
    FExecuteRaport->SetLogRaport(FLogRaport.get());
    FOdczytajBazaSet->SetLogRaport(FLogRaport.get());
    FConnectToDataBase->SetLogRaport(FLogRaport.get());
    FConnectToDataBase->SetOdczytajBazaSet(FOdczytajBazaSet.get());
    FExecuteRaport->SetOdczytajBazaSet(FOdczytajBazaSet.get());
}

// Also runs when CreateObjects threw half way, so each helper may still be null. The log outlives
// the helpers and therefore lets go of the transaction first.
void TfMainApi::FreeObjects()
{
    FLogRaport->SetTransaction(nullptr);
    // The process-wide defaults must not outlive the objects they point to.
    if (FConnectToDataBase && GlobalFirmaTransaction == FConnectToDataBase->TransactionBrowse())
        GlobalFirmaTransaction = nullptr;
    // Freed before the runner, whose database the connection object was given.
    FConnectToDataBase.reset();
    FExecuteRaport.reset();
    FOdczytajBazaSet.reset();
}

// Fills FListaBaz with identifiers separated by semicolons. A failure is turned into false here
// instead of being thrown on, so the pass ends with the company-list code and not the settings
// code.
bool TfMainApi::PobierzListeBaz()
{
    TPobierzBazy pobierzBazy;
    pobierzBazy.SetBazaSet(FOdczytajBazaSet.get());
    try {
        pobierzBazy.PobierzListeBaz(FListaBaz);
        return true;
    } catch (const std::exception& e) {
        FLogRaport->Write(QStringLiteral("Błąd (PobierzListeBaz()) ") + ExceptionMessage(e));
        FPassResult.Note(TExitCode::CompanyList);
        return false;
    }
}

void TfMainApi::RunAllDatabases()
{
    // Declared before atEnd and so destroyed after it: the windowless error mode still holds while
    // the objects are freed.
    const TDbErrorHandlingTypeScope withoutWindows(htBezOkna);
    // Set up before CreateObjects, so a throw from there also frees what was already built.
    const TFinally atEnd([this] {
        FreeObjects();
        FListaBaz.clear();
    });
    CreateObjects();
    FExecuteRaport->SetPassResult(&FPassResult);
    // CreateObjects has already given the settings object its log, so a failed load can be logged.
    FOdczytajBazaSet->Load();
    const QString ext = FOdczytajBazaSet->DatabaseFileExt();
    // A database named in the settings replaces the company list, which is then not fetched.
    if (!FOdczytajBazaSet->DatabaseFileName().isEmpty()) {
        Polacz(ServerFiles::ChangeFileExt(FOdczytajBazaSet->DatabaseFileName(), ext));
        return;
    }
    const bool listaBaz = PobierzListeBaz();
    StopSignals::Install();
    // Splitting an empty text would still give one empty name, so an empty list has to stop here.
    if (!listaBaz || FListaBaz.isEmpty())
        return;
    for (const QString& identyfikator : FListaBaz.split(u';')) {
        // A safe point between two companies.
        if (StopSignals::Requested())
            return;
        Polacz(ServerFiles::ChangeFileExt(identyfikator, ext));
    }
}

// Handles one company from connect to disconnect. Standard exceptions are caught and noted here,
// so the loop in RunAllDatabases goes on to the next company.
void TfMainApi::Polacz(const QString& FileName)
{
    if (StopSignals::Requested())
        return;
    try {
        const bool connected = FConnectToDataBase->Connect(FileName);
        StopSignals::Install();
        // A refused connection comes back as false, without an exception. Returning before the
        // guard below is made means no Disconnect is tried.
        if (!connected) {
            FPassResult.Note(TExitCode::Database);
            return;
        }
        // Disconnected also after a failed run; the run's error is then the one reported.
        const TFinally disconnect([this] {
            try {
                FConnectToDataBase->Disconnect();
            } catch (const std::exception&) {
                // A lost connection cannot end its transaction; the runner has logged the loss and the
                // connection is closed all the same.
                if (!FExecuteRaport->PolaczenieUtracone())
                    throw;
            }
        });
        // The run is given the database server's time, not this machine's, so it needs the open
        // connection.
        FExecuteRaport->RUN(FConnectToDataBase->TransactionBrowse()->GetTimeFromServer());
    } catch (const std::exception& e) {
        FPassResult.Note(TExitCode::Database);
        FLogRaport->Write(QStringLiteral("Błąd (Polacz()) ") + ExceptionMessage(e));
    }
}
