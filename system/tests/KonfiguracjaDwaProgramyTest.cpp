#include "database/vhDbError.h"
#include "platform/rtl/Exception.h"
#include "system/config/Konfiguracja.h"
#include "system/tests/SystemTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const char* const ZmiennaSystem = "VH_TEST_KONF_SYSTEM";
const char* const ZmiennaFirma = "VH_TEST_KONF_FIRMA";
const char* const ZmiennaZapisy = "VH_TEST_KONF_ZAPISY";

constexpr int32_t ParamFirmy = 610;
constexpr int32_t ParamUzytkownika = 611;
constexpr int32_t ParamStanowiska = 612;
constexpr int32_t ParamUzytkownikaWFirmie = 613;
constexpr int32_t ParamStanowiskaWFirmie = 614;
constexpr int32_t ParamProgramu = 615;

// The program as a workstation runs it: user 5 on workstation "STAN-B", a parameter of each of the six scopes
// defined as the modules define theirs.
class TProgram {
public:
    TProgram()
    {
        Konf.SetAktUser(5);
        Konf.SetAktStanowisko(QStringLiteral("STAN-B"));
        Konf.TypesRegister().UstawKontekstDlaTypowKonfiguracji();
        TKonfigTypesRegister& typy = Konf.TypesRegister();
        const struct {
            int32_t id;
            TKonfigType* typ;
        } definicje[] = {{ParamFirmy, typy.ktFirma},
                         {ParamUzytkownika, typy.ktUzytkownika},
                         {ParamStanowiska, typy.ktStanowiska},
                         {ParamUzytkownikaWFirmie, typy.ktUzytkownikFirma},
                         {ParamStanowiskaWFirmie, typy.ktStanowiskoFirma},
                         {ParamProgramu, typy.ktProgramu}};
        for (const auto& d : definicje)
            Konf.KonfigManager().RejestrujParametr(d.id, QStringLiteral("Opcja %1").arg(d.id), nullptr, d.typ, 0,
                                                   QStringLiteral("1"));
    }

    TObsTabelaKonf& Czytnik(int32_t id)
    {
        switch (id) {
        case ParamFirmy:
            return *Konf.KonfFirma;
        case ParamUzytkownika:
            return *Konf.KonfUser;
        case ParamStanowiska:
            return *Konf.KonfStan;
        case ParamUzytkownikaWFirmie:
            return *Konf.KonfUserFirma;
        case ParamProgramu:
            return *Konf.KonfProgram;
        default:
            return *Konf.KonfStanFirma;
        }
    }

    vhdbtest::TMessageCapture Messages;
    TKonfig Konf;
};

// The other program: its writes ("parameter=text" separated by ";") one after another; a write the
// database refuses (the row held by this program) is skipped.
TEST(KonfiguracjaDrugiProgram, DISABLED_Zapisz)
{
    systest::TServerProgramDatabases polaczenie(qEnvironmentVariable(ZmiennaSystem), qEnvironmentVariable(ZmiennaFirma));
    TDbErrorHandlingTypeScope errors(htBezOkna);
    TProgram program;
    for (const QString& zapis : qEnvironmentVariable(ZmiennaZapisy).split(u';', Qt::SkipEmptyParts)) {
        const int32_t id = zapis.section(u'=', 0, 0).toInt();
        try {
            program.Czytnik(id).SetParamStr(id, zapis.section(u'=', 1));
        } catch (const std::exception&) {
        }
    }
}

class KonfiguracjaDwaProgramyTest : public ::testing::Test {
protected:
    // The other program's run with its writes; started, or run to its end.
    void Uruchom(QProcess& proces, const QStringList& zapisy)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(ZmiennaSystem), SystemFile->FilePath());
        env.insert(QString::fromLatin1(ZmiennaFirma), FirmaFile->FilePath());
        env.insert(QString::fromLatin1(ZmiennaZapisy), zapisy.join(u';'));
        proces.setProcessEnvironment(env);
        proces.setProcessChannelMode(QProcess::ForwardedChannels);
        proces.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                     {QStringLiteral("--gtest_also_run_disabled_tests"),
                      QStringLiteral("--gtest_filter=KonfiguracjaDrugiProgram.DISABLED_Zapisz")});
        ASSERT_TRUE(proces.waitForStarted(60000));
    }
    void Zapisz(const QStringList& zapisy)
    {
        QProcess proces;
        Uruchom(proces, zapisy);
        ASSERT_TRUE(proces.waitForFinished(120000));
        ASSERT_EQ(proces.exitCode(), 0);
    }

    static bool WFirmie(int32_t id) { return id == ParamFirmy || id == ParamUzytkownikaWFirmie || id == ParamStanowiskaWFirmie; }

    QString Zapisana(int32_t id) const
    {
        const char* tabela = id == ParamFirmy                                             ? "KONFFIRMY"
                             : id == ParamProgramu                                        ? "KONFPROGR"
                             : id == ParamUzytkownika || id == ParamUzytkownikaWFirmie ? "KONFUZYT"
                                                                                        : "KONFSTANOW";
        return systest::Rows(WFirmie(id) ? *FirmaFile : *SystemFile,
                             QStringLiteral("SELECT WARTOSC FROM %1 WHERE NUMERPARAM = %2").arg(QString::fromLatin1(tabela)).arg(id))
            .join(u',');
    }

    // The old and the new value of every change of the parameter in its register, in the order written.
    QStringList Zmiany(int32_t id) const
    {
        const QStringList teksty =
            WFirmie(id) ? systest::Rows(*FirmaFile, QStringLiteral("SELECT COROBIONO FROM HISTORIA WHERE ID_GDZIE = %1").arg(id))
                        : systest::Rows(*SystemFile, QStringLiteral("SELECT COROBIONO FROM REJESTROPER WHERE ID_GDZIE = %1 "
                                                                    "ORDER BY ID_REJESTROPER")
                                                         .arg(id));
        QStringList zmiany;
        for (const QString& tekst : teksty)
            zmiany << tekst.section(QStringLiteral("Stara wartość parametru: "), 1).section(u';', 0, 0) + QStringLiteral("->")
                          + tekst.section(QStringLiteral("Nowa wartość parametru: "), 1);
        return zmiany;
    }

    void SetUp() override
    {
        QString whyNot;
        SystemFile = vhtest::TempFirebirdDatabase::OnLoopbackServer(systest::SystemDdl(), whyNot);
        if (SystemFile)
            FirmaFile = vhtest::TempFirebirdDatabase::OnLoopbackServer(systest::CompanyDdl(), whyNot);
        if (!FirmaFile) {
            if (vhtest::InCI())
                FAIL() << "Firebird server needed: " << whyNot.toStdString();
            GTEST_SKIP() << "Firebird server not available: " << whyNot.toStdString();
        }
        Polaczenie = std::make_unique<systest::TServerProgramDatabases>(SystemFile->FilePath(), FirmaFile->FilePath());
        Program = std::make_unique<TProgram>();
    }
    void TearDown() override
    {
        Program.reset();
        Polaczenie.reset();
    }

    std::unique_ptr<vhtest::TempFirebirdDatabase> SystemFile;
    std::unique_ptr<vhtest::TempFirebirdDatabase> FirmaFile;
    std::unique_ptr<systest::TServerProgramDatabases> Polaczenie;
    std::unique_ptr<TProgram> Program;
};

const int32_t Parametry[] = {ParamFirmy, ParamUzytkownika, ParamStanowiska, ParamUzytkownikaWFirmie,
                             ParamStanowiskaWFirmie, ParamProgramu};

// This program holds "1"; the other stores "0"; setting "1" here is a change of what is stored, so it is
// written, and the register names what each change replaced, in every scope.
TEST_F(KonfiguracjaDwaProgramyTest, AChangeTheOtherProgramMadeNecessaryIsWrittenAndLoggedWithWhatItReplaced)
{
    for (const int32_t id : Parametry)
        Program->Czytnik(id).SetParamStr(id, QStringLiteral("1"));
    QStringList zapisy;
    for (const int32_t id : Parametry)
        zapisy << QStringLiteral("%1=0").arg(id);
    Zapisz(zapisy);
    for (const int32_t id : Parametry) {
        SCOPED_TRACE(id);
        // What this program holds is still the "1" it wrote.
        EXPECT_EQ(Program->Czytnik(id).GetParamStr(id, QString()), QStringLiteral("1"));
        Program->Czytnik(id).SetParamStr(id, QStringLiteral("1"));
        EXPECT_EQ(Zapisana(id), QStringLiteral("1"));
    }
    zapisy.clear();
    for (const int32_t id : Parametry)
        zapisy << QStringLiteral("%1=5").arg(id);
    Zapisz(zapisy);
    for (const int32_t id : Parametry) {
        SCOPED_TRACE(id);
        Program->Czytnik(id).SetParamStr(id, QStringLiteral("7"));
        EXPECT_EQ(Zapisana(id), QStringLiteral("7"));
        EXPECT_EQ(Zmiany(id), (QStringList{"->1", "1->0", "0->1", "1->5", "5->7"}));
        // The same text as stored writes and logs nothing.
        Program->Czytnik(id).SetParamStr(id, QStringLiteral("7"));
        EXPECT_EQ(Zmiany(id).size(), 5);
    }
    EXPECT_TRUE(Program->Messages.Texts.isEmpty()) << Program->Messages.Texts.join(u'\n').toStdString();
}

// The two programs write one parameter at the same time: every change that went through is logged with the
// value it replaced, so the log's changes form one chain from the first value to the one stored.
TEST_F(KonfiguracjaDwaProgramyTest, UnderConcurrentWritesEachChangeLogsTheValueItReplaced)
{
    constexpr int Zapisow = 40;
    TDbErrorHandlingTypeScope errors(htBezOkna);
    Program->Czytnik(ParamFirmy).SetParamStr(ParamFirmy, QStringLiteral("start"));
    QStringList zapisy;
    for (int i = 0; i < Zapisow; ++i)
        zapisy << QStringLiteral("%1=A%2").arg(ParamFirmy).arg(i);
    QProcess drugi;
    Uruchom(drugi, zapisy);
    // This program writes for as long as the other one runs, so that their writes meet.
    for (int i = 0; i < Zapisow || drugi.state() != QProcess::NotRunning; ++i) {
        drugi.waitForFinished(0);
        try {
            Program->Czytnik(ParamFirmy).SetParamStr(ParamFirmy, QStringLiteral("B%1").arg(i));
        } catch (const std::exception&) {
            // Refused while the other program held the row: said so to the caller, nothing logged.
        }
    }
    ASSERT_TRUE(drugi.state() == QProcess::NotRunning || drugi.waitForFinished(120000));
    ASSERT_EQ(drugi.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(drugi.exitCode(), 0);
    QStringList zmiany = Zmiany(ParamFirmy);
    ASSERT_TRUE(zmiany.removeOne(QStringLiteral("->start"))) << zmiany.join(u' ').toStdString();
    QHash<QString, QString> nastepna;
    for (const QString& zmiana : zmiany) {
        const QString stara = zmiana.section(QStringLiteral("->"), 0, 0);
        EXPECT_FALSE(nastepna.contains(stara)) << "two changes replaced " << stara.toStdString();
        nastepna.insert(stara, zmiana.section(QStringLiteral("->"), 1));
    }
    QString wartosc = QStringLiteral("start");
    int krokow = 0;
    while (nastepna.contains(wartosc) && krokow <= zmiany.size()) {
        wartosc = nastepna.value(wartosc);
        ++krokow;
    }
    EXPECT_EQ(krokow, zmiany.size()) << zmiany.join(u' ').toStdString();
    EXPECT_EQ(wartosc, Zapisana(ParamFirmy));
}

} // namespace
