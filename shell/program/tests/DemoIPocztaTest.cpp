#include "shell/program/tests/ProgramNaDemo.h"
#include "testing/SmtpServer.h"
#include "testing/TimeBounds.h"
#include "testing/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// The demo's installation as a person tries it: each area has something to show, and a list's printout goes
// by mail through the program's mail server where no desktop runs.
namespace {

// The permissions of the owner, the group and the others.
constexpr QFileDevice::Permissions Wszyscy =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
    | QFileDevice::ExeOther;

class DemoIPocztaTest : public programtest::TProgramNaDemo {
protected:
    // The company database's answer to a select, one value.
    QString Wartosc(const QString& ASelect) const
    {
        const auto isql = vhtest::RunTool(QStringLiteral("isql-fb"),
                                          {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSVHR"),
                                           QDir(Dir.File(QStringLiteral("BAZA"))).filePath(QStringLiteral("FIRMA01.gdb"))},
                                          (QStringLiteral("SET HEADING OFF;\n") + ASelect + QStringLiteral(";\n")).toUtf8());
        EXPECT_TRUE(isql.Err.isEmpty()) << isql.Err.toStdString();
        return isql.Out.simplified();
    }

    // No desktop for a mail program: a test run from one must not reach it.
    static programtest::TZmienne BezPulpitu()
    {
        return {{QStringLiteral("DISPLAY"), QString()}, {QStringLiteral("WAYLAND_DISPLAY"), QString()}};
    }

    // Section [Poczta] of the program's ".ini" file naming the mail server, with further keys after it.
    void UstawPoczte(const QString& AHost, int APort, const QString& ADalej = QString())
    {
        Dir.Write(QStringLiteral("LumerakQOR.ini"),
                  QStringLiteral("[Poczta]\nHost=%1\nPort=%2\nOdAdres=wydruki@example.com\n%3")
                      .arg(AHost)
                      .arg(APort)
                      .arg(ADalej)
                      .toUtf8());
    }

    // The dated parameters' list mailed from its print window to biuro@example.com; APoWysylce answers what the
    // program says after the mail, before its closing questions.
    int WyslijWydrukListy(const QStringList& APoWysylce)
    {
        QStringList odpowiedzi{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                               QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef"),
                               QStringLiteral("TfPrintWindow: klik=Wyślij; klik=Zamknij"),
                               QStringLiteral("TfCzytajCos: tekst=Adres e-mail odbiorcy wydruku; "
                                              "Edit=biuro@example.com; klik=BitBtn1")};
        // Nothing was changed in the print window: it closes without asking whether to save.
        odpowiedzi << APoWysylce << Wyjscie;
        return Uruchom(odpowiedzi, BezPulpitu());
    }
};

// The help of the main window, the document definition, the bank account and the alert about a contractor: the
// alert reaches the administrator at the first start (it is shown, no longer new).
TEST_F(DemoIPocztaTest, TheDemoGivesEachAreaSomethingToShow)
{
    const QDir zrodlo(QStringLiteral(VH_SOURCE_DIR "/scripts/demo/pomoc"));
    QDir(Dir.Path()).mkpath(QStringLiteral("pomoc"));
    for (const QString& strona : zrodlo.entryList({QStringLiteral("*.html")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(zrodlo.filePath(strona), QDir(Dir.File(QStringLiteral("pomoc"))).filePath(strona)));
    ASSERT_EQ(Uruchom({QStringLiteral("TfProgramMNU: klik=AP_Pomoc; klik=AO_Exit"),
                       QStringLiteral("QDialog: tekst=Wysyłka wydruków e-mailem; klawisz=Esc"), Wyjscie}),
              0)
        << Log.toStdString();
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM RODZAJDOK R JOIN DEFDOK D ON R.ID_RODZAJDOK = D.ID_RODZAJDOK "
                                     "JOIN GRUPADOK G ON R.ID_GRUPADOK = G.ID_GRUPADOK WHERE D.AKTYWNY = 1")),
              QStringLiteral("1"));
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT COUNT(*) FROM DEFKBI DK JOIN BANK BN ON BN.ID_BANK = DK.ID_BANK "
                                     "WHERE DK.TYPKBI = 2 AND DK.AKTYWNY = 1")),
              QStringLiteral("1"));
    EXPECT_EQ(Wartosc(QStringLiteral("SELECT AU.STATUSW || ' ' || A.IDNAME || ' ' || K.NAZWASKR FROM ALERTUZYT AU "
                                     "JOIN ALERT A ON A.ID_ALERT = AU.ID_ALERT JOIN KONTRAH K ON K.ID_KONTRAH = "
                                     "A.ID_SHOWGOTO WHERE AU.ID_UZYTKOWNIK = 1 AND AU.TYPODBIORU = 0")),
              QStringLiteral("1 id_kontrah Hurtownia Pod Lipami"));
}

// "Wyślij" of a list's print window without a desktop: the program asks for the recipient, mails the PDF file
// through the server of section [Poczta] of its ".ini" file and says in one line that the mail went.
TEST_F(DemoIPocztaTest, ThePrintWindowMailsThroughThePocztaSectionWithoutADesktop)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    UstawPoczte(serwer.Host(), serwer.Port());
    ASSERT_EQ(WyslijWydrukListy({QStringLiteral("TfKomunikat: tekst=Wysłano wydruk e-mailem do: biuro@example.com.; "
                                                "klik=OK")}),
              0)
        << Log.toStdString();
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1) << Log.toStdString();
    EXPECT_EQ(listy[0].Recipients, QStringList{QStringLiteral("biuro@example.com")});
    EXPECT_EQ(listy[0].MailFrom, QStringLiteral("wydruki@example.com"));
    QStringList pliki;
    QByteArray pdf;
    for (const QJsonValue& czesc : vhtest::ParseMail(listy[0].Data).value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty()) {
            pliki << czesc.toObject().value(QStringLiteral("filename")).toString();
            pdf = vhtest::PartData(czesc.toObject());
        }
    ASSERT_EQ(pliki.size(), 1);
    EXPECT_TRUE(pliki[0].endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) << pliki[0].toStdString();
    // The value prints as the list shows it: in the words of the parameter's description.
    const QString plik = Dir.Write(QStringLiteral("wydruk.pdf"), pdf);
    const auto tekst =
        vhtest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    EXPECT_TRUE(tekst.Out.contains(QStringLiteral("Jako data sprzedaży"))) << tekst.Out.toStdString();
}

// A PDF saved from a list's print window outlives a mail of the same list at a later start, whose file counter
// begins again at 1: the mail's file takes a name of its own and only that file is removed after the mail.
// "Zapisz" says in one line where the file went; the printouts' folder in the temporary folder is the user's alone.
TEST_F(DemoIPocztaTest, ASavedPdfOutlivesTheMailOfALaterStart)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    UstawPoczte(serwer.Host(), serwer.Port());
    const QString folder = QDir(Dir.File(QStringLiteral("tmp"))).filePath(
        QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name) + QStringLiteral("/Wydruki"));
    const QString zapisany = QDir(folder).filePath(QStringLiteral("Wydruki definiowane.1.pdf"));
    const QStringList lista{QStringLiteral("TfProgramMNU: klik=AN_ParamNaDate; czekajNa=TfParamNaDateWart; klik=AO_Exit"),
                            QStringLiteral("TfParamNaDateWart: klik=AD_DrukDef")};
    // The kind changed to PDF asks whether to save it; the graphic kind chosen again at the later start is no change.
    ASSERT_EQ(Uruchom(lista
                          + QStringList{QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Do PDF; klik=Zapisz; klik=Zamknij"),
                                        QStringLiteral("TfKomunikat: tekst=Wydruk zapisano w pliku: %1; klik=OK").arg(zapisany),
                                        QStringLiteral("TfKomunikat: tekst=Czy zapisać dane?; klik=Nie"), Wyjscie},
                      BezPulpitu()),
              0)
        << Log.toStdString();
    QFile plik(zapisany);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly)) << Log.toStdString();
    const QByteArray pdf = plik.readAll();
    plik.close();
    ASSERT_EQ(UruchomPonownie(lista
                                  + QStringList{QStringLiteral("TfPrintWindow: wybierz=CBRodzaj:Graficzny; klik=Wyślij; klik=Zamknij"),
                                                QStringLiteral("TfCzytajCos: tekst=Adres e-mail odbiorcy wydruku; "
                                                               "Edit=biuro@example.com; klik=BitBtn1"),
                                                QStringLiteral("TfKomunikat: tekst=Wysłano wydruk e-mailem do: "
                                                               "biuro@example.com.; klik=OK"),
                                                Wyjscie},
                              BezPulpitu()),
              0)
        << Log.toStdString();
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1) << Log.toStdString();
    QStringList zalaczniki;
    for (const QJsonValue& czesc : vhtest::ParseMail(listy[0].Data).value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty())
            zalaczniki << czesc.toObject().value(QStringLiteral("filename")).toString();
    EXPECT_EQ(zalaczniki.join(u'|').toStdString(), "Wydruki definiowane.1_1.pdf") << "the mail's file has a name of its own";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u'|').toStdString(), "Wydruki definiowane.1.pdf")
        << "only the mail's file is removed";
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    EXPECT_EQ(plik.readAll(), pdf) << "the saved file is as it was saved";
    EXPECT_EQ(QFileInfo(folder).permissions() & Wszyscy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The folder keeps them his; the printout itself is made as any file of his.
    const mode_t maska = ::umask(0);
    ::umask(maska);
    struct stat plikStat {};
    ASSERT_EQ(::stat(QFile::encodeName(zapisany).constData(), &plikStat), 0);
    EXPECT_EQ(plikStat.st_mode & 0777, 0666u & ~maska);
}

// A mail server that takes the connection and never answers: the print window's mail ends after the time-outs of
// section [Poczta] with a message that says so, and the program goes on.
TEST_F(DemoIPocztaTest, ASilentMailServerEndsThePrintWindowsMailAfterThePocztaTimeOuts)
{
    QTcpServer milczacy;
    ASSERT_TRUE(milczacy.listen(QHostAddress::LocalHost));
    UstawPoczte(QStringLiteral("127.0.0.1"), milczacy.serverPort(),
                QStringLiteral("MAIL_CONNECT_TIMEOUT=1\nMAIL_RESPONSE_TIMEOUT=1\n"));
    ASSERT_EQ(WyslijWydrukListy({QStringLiteral("TfKomunikat: tekst=Serwer poczty 127.0.0.1 nie odpowiedział w "
                                                "wyznaczonym czasie; klik=OK")}),
              0)
        << Log.toStdString();
}

// A mail server that takes the message and then answers neither its end nor QUIT: the print window's mail gives it
// up one MAIL_RESPONSE_TIMEOUT of section [Poczta] after the end of the data, not two.
TEST_F(DemoIPocztaTest, AServerSilentAfterTheDataIsWaitedForOneResponseTimeOut)
{
    vhtest::SmtpServerOptions opcje;
    opcje.StallAfterData = true;
    VH_SMTP_SERVER(serwer, opcje);
    UstawPoczte(serwer.Host(), serwer.Port(), QStringLiteral("MAIL_RESPONSE_TIMEOUT=2\n"));
    ASSERT_EQ(WyslijWydrukListy({QStringLiteral("TfKomunikat: tekst=Serwer poczty 127.0.0.1 nie odpowiedział w "
                                                "wyznaczonym czasie; klik=OK")}),
              0)
        << Log.toStdString();
    const QList<double> czekal = serwer.StallSeconds();
    ASSERT_EQ(czekal.size(), 1);
    EXPECT_GE(czekal[0], 0.0) << "the connection is closed when the program ends";
    EXPECT_LT(czekal[0], vhtest::LessThanTwoTimeOutsS(2000))
        << "MAIL_RESPONSE_TIMEOUT=2 is the whole wait after the end of the data";
}

} // namespace
