/*
 * Checks how command-line parameters are read, how the station name is derived from them, and what
 * application start-up leaves in the shared globals. Parameter lists are passed in where a case
 * needs certain values; the other calls read the command line of the test process itself.
 */
#include "foundation/system/SystemFunctions.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "foundation/toolbox/ProgParamsScaner.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>

namespace {

TEST(ProgParamsScanerTest, NamedParameterValues)
{
    // Names are case-sensitive and must match up to the first colon; further colons belong to the
    // value, and the first matching parameter wins. A missing parameter and an empty value both
    // give an empty string.
    const QStringList kasa{QStringLiteral("/S:KASA2"), QStringLiteral("/X:1")};
    const struct {
        QStringList Parameters;
        const char* Name;
        const char* Value;
    } cases[] = {
        {kasa, "/S", "KASA2"},
        {kasa, "/X", "1"},
        {kasa, "/s", ""},
        {kasa, "/Y", ""},
        {{QStringLiteral("/S:")}, "/S", ""},
        {{QStringLiteral("/S")}, "/S", ""},
        {{QStringLiteral("/D:a:b:c")}, "/D", "a:b:c"},
        {{QStringLiteral("/P:first"), QStringLiteral("/P:second")}, "/P", "first"},
        {{QStringLiteral("/SS:x"), QStringLiteral("/S:y")}, "/S", "y"},
        {{}, "/S", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgParamsScaner::ProgParamValue(QString::fromLatin1(c.Name), c.Parameters),
                  QString::fromLatin1(c.Value))
            << c.Parameters.join(u' ').toStdString() << " " << c.Name;
    }
}

TEST(GlobalStartupTest, ParametersOfThisProcess)
{
    // Holds only while the test program is started without a /S parameter.
    EXPECT_EQ(Global::ProgParam(QStringLiteral("/S")), QString());
    EXPECT_EQ(Global::StationParam(), QString());
}

TEST(GlobalStartupTest, StationNameIsTheStationParameterOrTheHostName)
{
    EXPECT_EQ(Global::GetComputerNameStr({QStringLiteral("/X:1"), QStringLiteral("/S:KASA2")}),
              QStringLiteral("KASA2"));
    // The host name is cut to 31 characters. It is also used when /S is present but empty.
    const QString host = QSysInfo::machineHostName().left(31);
    EXPECT_EQ(Global::GetComputerNameStr({QStringLiteral("/S:")}), host);
    EXPECT_EQ(Global::GetComputerNameStr({}), host);
    EXPECT_EQ(Global::GetComputerNameStr(), host);
}

TEST(GlobalStartupTest, ApplicationStartUpPreparedTheSharedState)
{
    // Stops the test here if start-up did not create the object, since the next line dereferences
    // it.
    ASSERT_NE(zg_InterfaceProp, nullptr);
    EXPECT_EQ(zg_InterfaceProp->KolorTabel, 0xAAD5AA);
    // The exact values hold only as long as no earlier test in the process has changed these
    // globals.
    EXPECT_EQ(Global::TransactionCounter, 10001);
    EXPECT_EQ(Global::ActiveBrowseWindow, nullptr);
    EXPECT_EQ(Global::EditsInProgress, 0);
    EXPECT_EQ(SystemFunctions::LoadResString(SystemFunctions::SMsgDlgConfirm), QStringLiteral("Pytanie"));
}

} // namespace
