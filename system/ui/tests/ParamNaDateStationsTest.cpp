/*
 * Opens the value editor as one station while a second one, run as a child process, asks for the
 * same database row. Both talk to one SOAP stub that plays the lock server: the fixture points the
 * program's lock settings at it and takes a session id for the first station, and the child takes
 * its own. The test then runs the edit twice, saved and cancelled, and compares what the other
 * station is told during the edit and after it.
 */
#include "controls/edits/DBDateEdit.h"
#include "database/uSoapGlobal.h"
#include "platform/net/SoapClient.h"
#include "system/documents/ui/DMParamNaDateWart.h"
#include "system/documents/ui/fParamNaDateWartEd.h"
#include "system/tests/ParamNaDateTestSupport.h"
#include "testing/ChildProcess.h"
#include "testing/SoapStub.h"
#include "windows/tests/WindowsTestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

// The edit of a dated parameter's value ("Parametry na datę", F5) with the row locks on a lock server, and another
// workstation asking the lock server for the same row from a process of its own.
namespace {

const QString Ns = QStringLiteral("urn:test:paramnadate/");

class ParamNaDateStationsTest : public ::testing::Test {
protected:
    // The body talks to the stub, so it relies on Firma and Stub being built already. The steps
    // follow on from each other: address and namespace are set, locking is switched on, and then
    // the session id is fetched from the running stub.
    ParamNaDateStationsTest() : Stub(Ns, vhtest::SoapStub::TMode::Serve, 60000)
    {
        // Row 10011 is the one both stations compete for. Its date of 2014-01-01 differs from the
        // one the test types, so a stored change can be told from the starting value.
        Firma.Execute(QStringLiteral("INSERT INTO PARAMETRNADATE VALUES (1, 1027, 0);"
                                     "INSERT INTO PARAMNADATEWART VALUES (10011, 1, 1, '2014-01-01');"));
        SoapGlobal::SetSoapNamespace(Ns);
        SoapGlobal::SetBlokadySoapAdres(Stub.BaseAddress());
        SoapGlobal::SetBlokadySOAP(true);
        SoapGlobal::SetSoapSessionId(Wywolaj(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                                             {{QStringLiteral("arg0"), QStringLiteral("STACJA-A")}, {QStringLiteral("arg1"), QStringLiteral("Anna")}})
                                         .toInt());
    }
    // These settings are global to the process, so they are put back here; otherwise later tests
    // would go on using the address of a stub that no longer exists.
    ~ParamNaDateStationsTest() override
    {
        SoapGlobal::SetBlokadySOAP(false);
        SoapGlobal::SetBlokadySoapAdres(QString());
        SoapGlobal::SetSoapSessionId(0);
        SoapGlobal::SetSoapNamespace(QStringLiteral("urn:LockRowBean"));
    }

    QString Wywolaj(const QString& ABean, const QString& AOperacja, const QList<TSoapArg>& AArgs) const
    {
        // A call that yields no value comes back as an empty string, so callers handle plain text
        // only.
        return TSoapClient(Stub.BaseAddress() + u'/' + ABean, Ns).Call(AOperacja, AArgs).value_or(QString());
    }
    // The other station, in a process of its own, asks for the value's row and lets it go when given it.
    QString DrugieProsiOWiersz() const
    {
        const QString baza = GlobalFirmaDatabase->DatabaseName();
        // The lambda runs in the child and its string is handed back to the test. The child
        // obtains its own session, so the lock server sees a different owner from the one set in
        // the constructor.
        return vhtest::InChild([&] {
            const QString sesja = Wywolaj(QStringLiteral("LockSessionBean"), QStringLiteral("getSessionId"),
                                          {{QStringLiteral("arg0"), QStringLiteral("STACJA-B")}, {QStringLiteral("arg1"), QStringLiteral("Bogdan")}});
            const QList<TSoapArg> args{{QStringLiteral("arg0"), sesja},
                                       {QStringLiteral("arg1"), baza},
                                       {QStringLiteral("arg2"), QStringLiteral("PARAMNADATEWART")},
                                       {QStringLiteral("arg3"), QStringLiteral("10011")}};
            const QString odpowiedz = Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("lockRow"), args);
            // An empty answer means the row was granted. It is released at once with the same
            // arguments, so that asking leaves no lock behind to disturb the next round.
            if (odpowiedz.isEmpty())
                Wywolaj(QStringLiteral("LockRowBean"), QStringLiteral("unLockRow"), args);
            return odpowiedz.isEmpty() ? QStringLiteral("<dany>") : odpowiedz;
        });
    }

    pndtest::TFirma Firma;
    vhtest::SoapStub Stub;
};

// While the edit window is open, and until its save is committed, the other station is refused the row; a cancelled
// edit lets it go.
TEST_F(ParamNaDateStationsTest, TheEditedValueIsRefusedToAnotherStationUntilTheEditEnds)
{
    ASSERT_TRUE(Stub.Running()) << Stub.WhyNot().toStdString();
    for (const bool zapis : {true, false}) {
        SCOPED_TRACE(zapis ? "saved" : "cancelled");
        auto modul = TDmEdycjaV2::Create<TDMParamNaDateWart>();
        modul->SetID_PARAMETRNADATE(1);
        modul->SetNoAbortInObsKl(true);
        QString wEdycji;
        // The callback has to be in place before ObsKl, because the edit window is modal and ObsKl
        // returns only after it has closed.
        wintest::WhenModal([&](QWidget* w) {
            auto& okno = dynamic_cast<TfParamNaDateWartEd&>(*w);
            // Asked while the window is still open, before either button path ends the edit.
            wEdycji = DrugieProsiOWiersz();
            okno.DBDateEdit1->SetDate(TDateTime::FromQDate(QDate(2024, 8, 8)));
            if (zapis)
                QTest::mouseClick(okno.BBzapisz, Qt::LeftButton);
            else
                okno.reject();
        });
        int32_t id = 10011;
        const bool zapisano = modul->ObsKl(Global::F5, id);
        if (zapis) {
            EXPECT_TRUE(zapisano) << modul->LastExceptionMsg().toStdString();
        }
        // The refusal names the holder: Anna at STACJA-A, as given when the first session was
        // opened.
        EXPECT_TRUE(wEdycji.startsWith(QStringLiteral("LOCK^Anna^STACJA-A^"))) << wEdycji.toStdString();
        EXPECT_EQ(DrugieProsiOWiersz(), QStringLiteral("<dany>"));
    }
    // Compared by prefix, since the cast may add a time after the date.
    const QStringList zapisana = Firma.Rows(QStringLiteral("SELECT CAST(DATAOBOWIAZYWANIA AS VARCHAR(30)) FROM PARAMNADATEWART "
                                                           "WHERE ID_PARAMNADATEWART = 10011"));
    ASSERT_EQ(zapisana.size(), 1);
    EXPECT_TRUE(zapisana[0].startsWith(QStringLiteral("2024-08-08"))) << zapisana[0].toStdString();
}

} // namespace
