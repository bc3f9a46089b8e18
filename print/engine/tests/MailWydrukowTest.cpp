#include "foundation/forms/oPostep.h"
#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/uKomunikatyQOR.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/rtl/Exception.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/tests/MailTestSupport.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "testing/EnvGuard.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "testing/TimeBounds.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace printtest;

namespace {

// The mail server of the printouts while the object lives: the loopback server, or none at all.
class TPocztaWydrukow {
public:
    explicit TPocztaWydrukow(const vhtest::SmtpServer* serwer)
        : FUstaw(UstawPocztyWydrukowHook), FPodaj(PodajAdresatowWydrukowHook)
    {
        UstawPocztyWydrukowHook = nullptr;
        if (serwer)
            UstawPocztyWydrukowHook = [serwer](TWyslijeMail& wyslij) {
                wyslij.SetHost(serwer->Host());
                wyslij.SetPort(serwer->Port());
                wyslij.SetOdAdres(QStringLiteral("wydruki@example.com"));
            };
        PodajAdresatowWydrukowHook = [this](QString& adresy) {
            ++Pytania;
            if (Odpowiedzi.isEmpty())
                return false;
            adresy = Odpowiedzi.takeFirst();
            return true;
        };
    }
    ~TPocztaWydrukow()
    {
        UstawPocztyWydrukowHook = FUstaw;
        PodajAdresatowWydrukowHook = FPodaj;
    }
    TPocztaWydrukow(const TPocztaWydrukow&) = delete;
    TPocztaWydrukow& operator=(const TPocztaWydrukow&) = delete;

    // What the user types at each question for the recipients; none left: the user gives up.
    QStringList Odpowiedzi;
    int Pytania = 0;

private:
    TUstawPocztyWydrukow FUstaw;
    TPodajAdresatowWydrukow FPodaj;
};

// The desktop's mail program while the object lives: a script of the test's folder.
class TProgramPocztowy {
public:
    TProgramPocztowy(const vhtest::TempDir& folder, const QByteArray& skrypt)
        : FPoprzedni(DesktopLauncher::MailProgram())
    {
        const QString plik = folder.Write(QStringLiteral("xdg-email"), "#!/bin/sh\n" + skrypt);
        QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        DesktopLauncher::SetMailProgram(plik);
    }
    ~TProgramPocztowy() { DesktopLauncher::SetMailProgram(FPoprzedni); }
    TProgramPocztowy(const TProgramPocztowy&) = delete;
    TProgramPocztowy& operator=(const TProgramPocztowy&) = delete;

private:
    QString FPoprzedni;
};

// A one-page printout mailed as a GIF file from the folder.
class TWydrukDoWyslania : public TTestJob {
public:
    TWydrukDoWyslania(const QString& folder, const QString& adres)
        : TTestJob(
              [](TTestJob& j) {
                  j.AddObjectTop(new TPrintTextObject(QStringLiteral("Zestawienie"), 12, true, paLeft), false);
              },
              QStringLiteral("Zestawienie sprzedaży"))
    {
        Params()->SetPrintTypeToEmail(ptGifFile);
        Params()->SetDirectoryName(folder);
        SetEmailAdress(adres);
    }
};

// The names of the files attached to a mail the server took.
QStringList Zalaczniki(const vhtest::ReceivedMail& mail)
{
    QStringList nazwy;
    for (const QJsonValue& czesc : vhtest::ParseMail(mail.Data).value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty())
            nazwy << czesc.toObject().value(QStringLiteral("filename")).toString();
    return nazwy;
}

QString Blad(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

// How a mail server that never answers keeps silent: from the start (it takes the connection and never greets), or
// after the data (a real server that takes the whole message and then answers neither its end nor QUIT, the
// connection left open).
enum class TMilczenie { OdPoczatku, PoDanych };

// A mail server that never answers, and a printout to mail through it without a desktop, the sender waiting for it
// at most the time-outs given.
class TMilczacySerwer {
public:
    TMilczacySerwer(const vhtest::TempDir& folder, int ACzasMs, TMilczenie AMilczenie = TMilczenie::OdPoczatku)
        : FPoczta(nullptr)
    {
        int port = 0;
        if (AMilczenie == TMilczenie::PoDanych) {
            vhtest::SmtpServerOptions opcje;
            opcje.StallAfterData = true;
            FSmtp = std::make_unique<vhtest::SmtpServer>(opcje);
            port = FSmtp->Port();
        } else {
            FSerwer.listen(QHostAddress::LocalHost);
            port = FSerwer.serverPort();
        }
        printtest::UstawSerwerPoczty(port, ACzasMs);
        Mail.Adresaci = {QStringLiteral("anna@example.com")};
        Mail.Temat = QStringLiteral("Zestawienie");
        Mail.Zalaczniki = {folder.Write(QStringLiteral("zestawienie.txt"), "Zestawienie\n")};
    }
    ~TMilczacySerwer()
    {
        if (FSmtp)
            return;
        // A connection the sender made waits in the queue, and is closed, by the time the send returns.
        if (FSerwer.hasPendingConnections() || FSerwer.waitForNewConnection(0)) {
            const std::unique_ptr<QTcpSocket> polaczenie(FSerwer.nextPendingConnection());
            if (polaczenie->state() != QAbstractSocket::UnconnectedState)
                polaczenie->waitForDisconnected(10000);
        }
    }
    TMilczacySerwer(const TMilczacySerwer&) = delete;
    TMilczacySerwer& operator=(const TMilczacySerwer&) = delete;

    bool Slucha() const { return FSmtp ? FSmtp->Running() : FSerwer.isListening(); }
    // Whether the server holds the sender: the connection taken (silent from the start) or the message taken
    // (silent after the data). The connection taken is seen only while the test's thread processes its events.
    bool Trzyma() const { return FSmtp ? FSmtp->Stalled() > 0 : FSerwer.hasPendingConnections(); }
    // The server silent after the data; none for the one silent from the start.
    const vhtest::SmtpServer* Smtp() const { return FSmtp.get(); }

    TMailWydrukow Mail;

private:
    const vhtest::TEnvGuard FX11{"DISPLAY", QByteArray()};
    const vhtest::TEnvGuard FWayland{"WAYLAND_DISPLAY", QByteArray()};
    const TPocztaWydrukow FPoczta;
    QTcpServer FSerwer;
    std::unique_ptr<vhtest::SmtpServer> FSmtp;
};

} // namespace

// A mail server that never answers, from the start or after the data: the sending ends after one time-out (the
// connection is dropped without waiting for the answer to QUIT) and says that the server did not answer in time;
// the windows' events go on meanwhile.
TEST(MailWydrukow, AServerThatNeverAnswersEndsTheSendingAfterItsTimeOuts)
{
    const struct {
        const char* Nazwa;
        TMilczenie Milczenie;
        int CzasMs;
    } przypadki[] = {{"silent from the start", TMilczenie::OdPoczatku, 2000},
                     {"silent after the data", TMilczenie::PoDanych, 2000}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        vhtest::TempDir dir;
        TMilczacySerwer serwer(dir, p.CzasMs, p.Milczenie);
        ASSERT_TRUE(serwer.Slucha());
        int tykiWCiszy = 0;
        QElapsedTimer trzyma;
        QTimer zegar;
        QObject::connect(&zegar, &QTimer::timeout, [&tykiWCiszy, &trzyma, &serwer] {
            if (serwer.Trzyma() && tykiWCiszy++ == 0)
                trzyma.start();
        });
        zegar.start(20);
        QElapsedTimer czas;
        czas.start();
        const QString blad = Blad([&serwer] { WyslijMailWydrukowHook(serwer.Mail); });
        EXPECT_LT(czas.elapsed(), vhtest::EndsAfterTimeOutsMs(p.CzasMs));
        // Seen from the first tick at which the server held the sender, so never longer than it did.
        if (trzyma.isValid()) {
            EXPECT_LT(trzyma.elapsed(), vhtest::LessThanTwoTimeOutsS(p.CzasMs) * 1000) << "one time-out, not two";
        }
        EXPECT_TRUE(blad.contains(QStringLiteral("Serwer poczty 127.0.0.1 nie odpowiedział w wyznaczonym czasie")))
            << blad.toStdString();
        EXPECT_GT(tykiWCiszy, 0) << "the windows' events went on while the server held the sender";
        if (serwer.Smtp() != nullptr) {
            const QList<double> czekal = serwer.Smtp()->StallSeconds();
            ASSERT_EQ(czekal.size(), 1);
            EXPECT_GE(czekal[0], 0.0) << "the connection is closed when the send returns";
            EXPECT_LT(czekal[0], vhtest::LessThanTwoTimeOutsS(p.CzasMs))
                << "seconds the server held the connection after the data: one time-out, not two";
        }
    }
}

namespace {

// When the user clicks "Przerwij": as soon as the progress window shows (before the sending began), or once the
// server holds the sender.
enum class TKlikniecie { OdRazu, GdySerwerTrzyma };

// Runs a step once the window has shown itself, before its loop does anything else (the first run of its task).
class TPoPokazaniu : public QObject {
public:
    TPoPokazaniu(QWidget* AOkno, std::function<void()> AKrok) : FKrok(std::move(AKrok)) { AOkno->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show && FKrok)
            QMetaObject::invokeMethod(this, std::exchange(FKrok, {}), Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void()> FKrok;
};

} // namespace

// "Przerwij" of the progress window stops the mail at any moment: clicked while the mail server is silent it stops
// the conversation and frees the window thread within about a second, long before the server's time-outs; clicked
// before the sending began it is a stop as well. Inside the print window's own task, and with no task open (the
// line printer's mail of a list), where the send opens a window of its own; with a server silent from the start
// (it takes the connection and never greets), and with one that took the whole message and answers neither its end
// nor QUIT.
TEST(MailWydrukow, PrzerwijOfTheProgressWindowStopsTheMailAtAnyMoment)
{
    const struct {
        const char* Nazwa;
        TMilczenie Milczenie;
        bool WZadaniu;
        TKlikniecie Kiedy;
    } przypadki[] = {
        {"silent from the start, inside a task", TMilczenie::OdPoczatku, true, TKlikniecie::GdySerwerTrzyma},
        {"silent from the start, with no task open", TMilczenie::OdPoczatku, false, TKlikniecie::GdySerwerTrzyma},
        {"silent after the data, inside a task", TMilczenie::PoDanych, true, TKlikniecie::GdySerwerTrzyma},
        {"silent after the data, with no task open", TMilczenie::PoDanych, false, TKlikniecie::GdySerwerTrzyma},
        {"before the sending, inside a task", TMilczenie::OdPoczatku, true, TKlikniecie::OdRazu},
        {"before the sending, with no task open", TMilczenie::OdPoczatku, false, TKlikniecie::OdRazu},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.Nazwa);
        vhtest::TempDir dir;
        TMilczacySerwer serwer(dir, 20000, p.Milczenie);
        ASSERT_TRUE(serwer.Slucha());
        PresetAnswers = {TKomButtonType::kTak};
        TZarzadcaPostep* postep = PodajZarzadcePostepu();
        ASSERT_EQ(postep->AktProgress(), nullptr);
        QString opis;
        QElapsedTimer odKlikniecia;
        const auto kliknij = [&] {
            ASSERT_NE(postep->AktProgress(), nullptr);
            opis = postep->AktProgress()->FOpisOperacji;
            ASSERT_NE(postep->BitButton(), nullptr);
            odKlikniecia.start();
            QTest::mouseClick(postep->BitButton(), Qt::LeftButton);
        };
        QTimer klik;
        std::optional<TPoPokazaniu> poPokazaniu;
        if (p.Kiedy == TKlikniecie::GdySerwerTrzyma) {
            klik.setInterval(20);
            QObject::connect(&klik, &QTimer::timeout, postep, [&] {
                if (!serwer.Trzyma())
                    return;
                klik.stop();
                kliknij();
            });
            klik.start();
        } else if (!p.WZadaniu) {
            poPokazaniu.emplace(postep->Okno(), kliknij);
        }
        bool przerwano = false;
        QString blad;
        try {
            if (p.WZadaniu)
                postep->DodajOknoPostepu(QStringLiteral("Przygotowanie danych"), 0, true, false, [&] {
                    if (p.Kiedy == TKlikniecie::OdRazu)
                        kliknij();
                    WyslijMailWydrukowHook(serwer.Mail);
                });
            else
                WyslijMailWydrukowHook(serwer.Mail);
        } catch (const EAbort&) {
            przerwano = true;
        } catch (const Exception& e) {
            blad = e.Message();
        }
        const qint64 poKliknieciu = odKlikniecia.isValid() ? odKlikniecia.elapsed() : -1;
        if (p.WZadaniu)
            postep->EndStepIt();
        PresetAnswers.clear();
        // Neither the server's time-outs nor a refusal: a stop.
        EXPECT_TRUE(przerwano) << blad.toStdString();
        EXPECT_GE(poKliknieciu, 0) << "the click came";
        EXPECT_LT(poKliknieciu, vhtest::AtOnceMs) << "the window thread is free long before the server's time-outs";
        EXPECT_EQ(opis, p.WZadaniu ? QStringLiteral("Przygotowanie danych") : QStringLiteral("Wysyłanie wydruku e-mailem"));
        EXPECT_EQ(postep->AktProgress(), nullptr) << "the window's task ends with the send";
        if (serwer.Smtp() != nullptr) {
            const QList<double> czekal = serwer.Smtp()->StallSeconds();
            ASSERT_EQ(czekal.size(), 1);
            EXPECT_GE(czekal[0], 0.0) << "the connection is dropped with the stop";
        }
    }
}

// Where no desktop runs, a print job's mail goes through the program's mail server with its file.
TEST(MailWydrukow, WithoutADesktopAPrintJobMailsThroughTheMailServer)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
    const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
    // Were it asked, it would write down the mail instead of letting it go.
    const TProgramPocztowy pulpit(dir, "touch '" + dir.File(QStringLiteral("pulpit")).toUtf8() + "'\n");
    const TPocztaWydrukow poczta(&serwer);
    TWydrukDoWyslania wydruk(dir.Path(), QStringLiteral("anna@example.com; jan@example.com"));
    wydruk.ExecuteSendEmail();
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, (QStringList{QStringLiteral("anna@example.com"), QStringLiteral("jan@example.com")}));
    EXPECT_EQ(vhtest::ParseMail(listy[0].Data).value(QStringLiteral("subject")).toString(),
              QStringLiteral("Zestawienie sprzedaży"));
    const QStringList pliki = Zalaczniki(listy[0]);
    ASSERT_EQ(pliki.size(), 1);
    EXPECT_TRUE(pliki[0].endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) << pliki[0].toStdString();
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("pulpit")))) << "no desktop, no mail program";

    // Neither a desktop nor a mail server: the reasons, one sentence after another.
    const TPocztaWydrukow bezSerwera(nullptr);
    TWydrukDoWyslania bezPoczty(dir.Path(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(Blad([&bezPoczty] { bezPoczty.ExecuteSendEmail(); }),
              QStringLiteral("Nie można wysłać wydruków e-mailem. Brak pulpitu z programem pocztowym %1. Brak ustawień "
                             "serwera poczty.")
                  .arg(DesktopLauncher::MailProgram()));
}

// A desktop mail program that refuses the message (xdg-email finding no mail client) leaves the mail to the mail
// server; without one the user reads the program's own words. The windows live on while it runs.
TEST(MailWydrukow, AMailProgramThatRefusesLeavesTheMailToTheMailServer)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    const vhtest::TEnvGuard x11("DISPLAY", ":0");
    // The program refuses only once the file dalej exists (at most about half a minute): the tick that makes it
    // comes while the program runs, so the windows' events go on meanwhile.
    const QString dalej = dir.File(QStringLiteral("dalej"));
    const TProgramPocztowy pulpit(
        dir, "n=0\nwhile [ ! -e '" + dalej.toUtf8()
                 + "' ] && [ $n -lt 600 ]; do sleep 0.05; n=$((n + 1)); done\n"
                   "echo \"xdg-email: no method available for opening 'mailto:anna@example.com'\" >&2\nexit 3\n");
    constexpr int Tyki = 5;
    int tyki = 0;
    QTimer zegar;
    QObject::connect(&zegar, &QTimer::timeout, [&tyki, &dalej] {
        if (++tyki == Tyki) {
            EXPECT_TRUE(QFile(dalej).open(QIODevice::WriteOnly));
        }
    });
    zegar.start(20);
    {
        const TPocztaWydrukow bezSerwera(nullptr);
        TWydrukDoWyslania wydruk(dir.Path(), QStringLiteral("anna@example.com"));
        const QString blad = Blad([&wydruk] { wydruk.ExecuteSendEmail(); });
        EXPECT_TRUE(blad.contains(QStringLiteral("xdg-email: no method available for opening 'mailto:anna@example.com'")))
            << blad.toStdString();
        EXPECT_TRUE(blad.contains(QStringLiteral("Brak ustawień serwera poczty"))) << blad.toStdString();
        // Sentences apart by a blank: the message window drops line feeds.
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie można wysłać wydruków e-mailem. Program pocztowy ")))
            << blad.toStdString();
        EXPECT_TRUE(blad.endsWith(QStringLiteral("'mailto:anna@example.com' Brak ustawień serwera poczty.")))
            << blad.toStdString();
        EXPECT_FALSE(blad.contains(u'\n')) << blad.toStdString();
        EXPECT_FALSE(blad.contains(QStringLiteral("Unknown error"))) << blad.toStdString();
    }
    EXPECT_GE(tyki, Tyki) << "while the mail program ran, the windows' events went on";

    const TPocztaWydrukow poczta(&serwer);
    TWydrukDoWyslania wydruk(dir.Path(), QStringLiteral("anna@example.com"));
    wydruk.ExecuteSendEmail();
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, QStringList{QStringLiteral("anna@example.com")});
    EXPECT_EQ(Zalaczniki(listy[0]).size(), 1);
}

// A mail program that takes the message is all: the mail server is not asked.
TEST(MailWydrukow, AMailProgramThatTakesTheMessageIsAll)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    const vhtest::TEnvGuard x11("DISPLAY", ":0");
    const QString zapis = dir.File(QStringLiteral("argumenty.txt"));
    const TProgramPocztowy pulpit(dir, "for a in \"$@\"; do echo \"$a\"; done > '" + zapis.toUtf8() + "'\n");
    const TPocztaWydrukow poczta(&serwer);
    TWydrukDoWyslania wydruk(dir.Path(), QStringLiteral("anna@example.com"));
    wydruk.ExecuteSendEmail();
    QFile plik(zapis);
    ASSERT_TRUE(plik.open(QIODevice::ReadOnly));
    const QStringList argumenty = QString::fromUtf8(plik.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(argumenty.mid(0, 3), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                                QStringLiteral("Zestawienie sprzedaży")}));
    EXPECT_EQ(argumenty.last(), QStringLiteral("anna@example.com"));
    EXPECT_TRUE(serwer.Messages().isEmpty());
    EXPECT_EQ(poczta.Pytania, 0);
}

// A printout without a recipient asks the user for one when it goes through the mail server: an address that is
// not one mailbox is refused, giving up sends nothing and says nothing.
TEST(MailWydrukow, WithoutARecipientTheUserGivesTheAddresses)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::TempDir dir;
    const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
    const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
    TPocztaWydrukow poczta(&serwer);
    TWydrukDoWyslania wydruk(dir.Path(), QString());

    poczta.Odpowiedzi = {QStringLiteral("anna@example.com>\r\nRCPT TO:<x@example.com")};
    EXPECT_TRUE(Blad([&wydruk] { wydruk.ExecuteSendEmail(); }).contains(QStringLiteral("Nieprawidłowy adres e-mail")));
    poczta.Odpowiedzi = {QStringLiteral("anna")};
    EXPECT_TRUE(Blad([&wydruk] { wydruk.ExecuteSendEmail(); }).contains(QStringLiteral("brak znaku @")));
    poczta.Odpowiedzi.clear();
    EXPECT_THROW(wydruk.ExecuteSendEmail(), EAbort);
    EXPECT_TRUE(serwer.Messages().isEmpty());

    poczta.Odpowiedzi = {QStringLiteral(" ; "), QStringLiteral("anna@example.com; jan@example.com")};
    const int pytania = poczta.Pytania;
    wydruk.ExecuteSendEmail();
    EXPECT_EQ(poczta.Pytania - pytania, 2) << "an empty answer asks again";
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, (QStringList{QStringLiteral("anna@example.com"), QStringLiteral("jan@example.com")}));
}

// Six attempts to mail a printout through the mail server, each ending otherwise: sent, sent to the recipients the
// user gave, refused by the server, not answered in time, stopped with "Przerwij", given up at the question for the
// recipients. Each removes the pages it made for the mail; a mail that went says so in one line.
TEST(MailWydrukow, EveryAttemptRemovesThePagesMadeForTheMailAndOneLineTellsAMailThatWent)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    vhtest::SmtpServerOptions poDanych;
    poDanych.StallAfterData = true;
    VH_SMTP_SERVER(milczacy, poDanych);
    vhtest::TempDir dir;
    const vhtest::TEnvGuard x11("DISPLAY", QByteArray());
    const vhtest::TEnvGuard wayland("WAYLAND_DISPLAY", QByteArray());
    TPocztaWydrukow poczta(nullptr);
    printtest::TScriptedMessages komunikaty;
    const struct {
        const char* Nazwa;
        int Port;
        int CzasMs;
        QString Adres;
        QStringList Odpowiedzi;
        bool Przerwij;
        QString Wynik;
    } proby[] = {
        {"sent", serwer.Port(), 5000, QStringLiteral("anna@example.com"), {}, false,
         QStringLiteral("Wysłano wydruk e-mailem do: anna@example.com.")},
        {"sent to the recipients the user gave", serwer.Port(), 5000, QString(),
         {QStringLiteral("jan@example.com; ewa@example.com")}, false,
         QStringLiteral("Wysłano wydruk e-mailem do: jan@example.com, ewa@example.com.")},
        {"refused by the server", vhtest::ClosedPort(), 5000, QStringLiteral("anna@example.com"), {}, false, QString()},
        {"not answered in time", milczacy.Port(), 1000, QStringLiteral("anna@example.com"), {}, false, QString()},
        {"stopped", milczacy.Port(), 10000, QStringLiteral("anna@example.com"), {}, true, QString()},
        {"given up at the question", serwer.Port(), 5000, QString(), {}, false, QString()},
    };
    int wyslane = 0;
    for (const auto& p : proby) {
        SCOPED_TRACE(p.Nazwa);
        printtest::UstawSerwerPoczty(p.Port, p.CzasMs);
        poczta.Odpowiedzi = p.Odpowiedzi;
        printtest::TPrzerwijPoZatrzymaniu przerwij(milczacy);
        if (p.Przerwij) {
            PresetAnswers = {TKomButtonType::kTak};
            przerwij.Start();
        }
        TWydrukDoWyslania wydruk(dir.Path(), p.Adres);
        const QString blad = Blad([&wydruk] { wydruk.ExecuteSendEmail(); });
        PresetAnswers.clear();
        if (p.Wynik.isEmpty()) {
            EXPECT_TRUE(komunikaty.Shown.isEmpty()) << komunikaty.Shown.join(u'|').toStdString();
        } else {
            EXPECT_TRUE(blad.isEmpty()) << blad.toStdString();
            EXPECT_EQ(komunikaty.Shown.join(u'|'), p.Wynik);
            const auto listy = serwer.WaitForMessages(++wyslane);
            ASSERT_EQ(listy.size(), wyslane);
            const QStringList pliki = Zalaczniki(listy.last());
            ASSERT_EQ(pliki.size(), 1);
            EXPECT_TRUE(pliki[0].endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) << pliki[0].toStdString();
        }
        komunikaty.Shown.clear();
        const QStringList gify = QDir(dir.Path()).entryList({QStringLiteral("*.gif")}, QDir::Files);
        EXPECT_TRUE(gify.isEmpty()) << "the pages made for the mail are gone: " << gify.join(u' ').toStdString();
    }
    EXPECT_EQ(milczacy.Stalled(), 2);
}
