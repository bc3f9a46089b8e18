#include "foundation/toolbox/GlobalStartup.h"

#include "foundation/system/SystemFunctions.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/ProgParamsScaner.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace Global {

namespace {

constexpr qsizetype ComputerNameLength = 31;

const QString StationParamName = QStringLiteral("/S");

} // namespace

int32_t TransactionCounter = 10001;
QWidget* ActiveBrowseWindow = nullptr;
int32_t EditsInProgress = 0;

QString ProgParam(const QString& name) { return ProgParamsScaner::ProgParamValue(name); }

QString StationParam() { return ProgParam(StationParamName); }

QString GetComputerNameStr() { return GetComputerNameStr(QCoreApplication::arguments().mid(1)); }

QString GetComputerNameStr(const QStringList& parameters)
{
    const QString station = ProgParamsScaner::ProgParamValue(StationParamName, parameters);
    if (!station.isEmpty())
        return station;
    return QSysInfo::machineHostName().left(ComputerNameLength);
}

} // namespace Global

int32_t zg_UstawieniaUserId = 0;
QString zg_UstawieniaKatalog;

namespace {

// The look settings go with the application object: their fonts must not outlive it.
void FreeInterfaceProperties() { zg_InterfaceProp.reset(); }

// Every program's start-up, run when its application object is created and before any window: the
// Polish dialog texts first, then the look settings and the shared counters.
void StartUp()
{
    SystemFunctions::SetPolishDialogTexts();
    zg_InterfaceProp = TInterfaceProperties::CreateDefault();
    qAddPostRoutine(FreeInterfaceProperties);
    Global::TransactionCounter = 10001;
    Global::ActiveBrowseWindow = nullptr;
    Global::EditsInProgress = 0;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartUp)
