/*
 * Mails a one-line printout from a real print window and checks what the user is told, what the
 * SMTP server receives and what is left in the folder. The fixture's Serwer puts the loopback
 * server into UstawPocztyWydrukowHook, and Wyslij then runs the job and plays the user from
 * timers, because the window and the question both block in modal loops. The outcome is read
 * afterwards from Pytanie, OtwartePoWysylce, Komunikaty and the folder. A test has to set the hook
 * before it calls Wyslij.
 */
#include "controls/edits/QEdit.h"
#include "foundation/forms/vhBitBtn.h"
#include "foundation/mail/WyslijEmail.h"
#include "print/engine/MailWydrukow.h"
#include "print/engine/objects/PrintTextObject.h"
#include "print/engine/tests/PrintJobSupport.h"
#include "print/engine/tests/ScriptedMessages.h"
#include "print/engine/ui/PrintWindow.h"
#include "testing/EnvGuard.h"
#include "testing/SmtpServer.h"
#include "testing/TempDir.h"
#include "windows/dialogs/CzytajCos.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// A printout of one line, mailed as a GIF file from the folder, without a recipient of its own.
class TZestawienie : public printtest::TTestJob {
public:
    explicit TZestawienie(const QString& folder)
        : TTestJob(
              [](TTestJob& j) {
                  j.AddObjectTop(new TPrintTextObject(QStringLiteral("Zestawienie"), 12, true, paLeft), false);
              },
              QStringLiteral("Zestawienie sprzedaży"))
    {
        // The kind set here is the one for mail, which is why the attachment is expected to be a
        // GIF. The closing flag further down lets one test expect a closed window after the mail
        // and the other an open one after a failure.
        Params()->SetPrintTypeToEmail(ptGifFile);
        Params()->SetDirectoryName(folder);
        Params()->SetafterPrintSendCloseWindow(true);
    }
};

// The print window's "Wyślij" where no desktop runs: the mail server of the printouts, the loopback one or none.
class PrintWindowMailTest : public ::testing::Test {
protected:
    // The hook is shared by the whole process, so its value is kept here and put back by the
    // destructor; otherwise one test's mail settings would reach the next.
    PrintWindowMailTest() : FUstaw(UstawPocztyWydrukowHook) {}
    ~PrintWindowMailTest() override { UstawPocztyWydrukowHook = FUstaw; }

    void Serwer(const vhtest::SmtpServer& serwer)
    {
        // The lambda holds the server by reference, so the server has to outlive every send made
        // through the hook. The test keeps it in a local that lives past Wyslij.
        UstawPocztyWydrukowHook = [&serwer](TWyslijeMail& wyslij) {
            wyslij.SetHost(serwer.Host());
            wyslij.SetPort(serwer.Port());
            wyslij.SetOdAdres(QStringLiteral("wydruki@example.com"));
        };
    }

    // Runs the job's print window: "Wyślij", the recipient typed into the question when one comes, then the
    // window's state is written down and it is closed.
    void Wyslij(const QString& adres)
    {
        // Queued before Execute, which does not return until the window closes; the timer fires
        // inside the window's own event loop.
        QTimer::singleShot(0, [this, adres] {
            auto* okno = qobject_cast<TfPrintWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(okno, nullptr);
            // This one has to be queued before the click on BBSend, since the click does not
            // return while the question is open. If no question is up by then, nothing is typed
            // and Pytanie stays empty.
            QTimer::singleShot(0, [this, adres] {
                auto* pytanie = qobject_cast<TfCzytajCos*>(QApplication::activeModalWidget());
                if (pytanie == nullptr)
                    return;
                Pytanie = pytanie->Label1->text();
                pytanie->Edit->setText(adres);
                pytanie->BitBtn1->click();
            });
            QTest::mouseClick(okno->BBSend, Qt::LeftButton);
            // Read once the click has returned, so after the question and the mail, and before the
            // window is closed by hand; after Execute the two cases could no longer be told apart.
            OtwartePoWysylce = okno->isVisible();
            if (okno->isVisible())
                QTest::mouseClick(okno->BBClose, Qt::LeftButton);
        });
        Wydruk.Execute(false);
    }

    // The GIF pages in the printout's folder.
    QStringList Gify() const { return QDir(Dir.Path()).entryList({QStringLiteral("*.gif")}, QDir::Files); }

    // Dir stands before Wydruk because the job's initializer takes its path, and so the job is
    // also destroyed before the folder object. The two display variables are likewise overridden
    // before the job is built.
    vhtest::TempDir Dir;
    const vhtest::TEnvGuard X11{"DISPLAY", QByteArray()};
    const vhtest::TEnvGuard Wayland{"WAYLAND_DISPLAY", QByteArray()};
    TZestawienie Wydruk{Dir.Path()};
    printtest::TScriptedMessages Komunikaty;
    QString Pytanie;
    bool OtwartePoWysylce = false;

private:
    TUstawPocztyWydrukow FUstaw;
};

TEST_F(PrintWindowMailTest, SendAsksForTheRecipientAndMailsThroughTheMailServer)
{
    VH_SMTP_SERVER(serwer, vhtest::SmtpServerOptions{});
    Serwer(serwer);
    Wyslij(QStringLiteral("biuro@example.com"));
    EXPECT_TRUE(Pytanie.contains(QStringLiteral("Adres e-mail odbiorcy wydruku"))) << Pytanie.toStdString();
    EXPECT_FALSE(OtwartePoWysylce) << "the window closes after the mail, as its settings ask";
    EXPECT_EQ(Komunikaty.Shown.join(u'|'), QStringLiteral("Wysłano wydruk e-mailem do: biuro@example.com."))
        << "one line says that the mail went";
    EXPECT_TRUE(Gify().isEmpty()) << "the pages made for the mail are gone: " << Gify().join(u' ').toStdString();
    const auto listy = serwer.WaitForMessages(1);
    ASSERT_EQ(listy.size(), 1);
    EXPECT_EQ(listy[0].Recipients, QStringList{QStringLiteral("biuro@example.com")});
    const QJsonObject mail = vhtest::ParseMail(listy[0].Data);
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(), QStringLiteral("Zestawienie sprzedaży"));
    QStringList pliki;
    // The text part of the mail has no file name, so counting the named parts counts the
    // attachments: one page, one file.
    for (const QJsonValue& czesc : mail.value(QStringLiteral("parts")).toArray())
        if (!czesc.toObject().value(QStringLiteral("filename")).toString().isEmpty())
            pliki << czesc.toObject().value(QStringLiteral("filename")).toString();
    ASSERT_EQ(pliki.size(), 1);
    EXPECT_TRUE(pliki[0].endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) << pliki[0].toStdString();
}

// A mail that cannot go is told in a message, and the window stays open with its settings.
TEST_F(PrintWindowMailTest, AMailThatCannotGoIsToldAndTheWindowStaysOpen)
{
    // With no hook nothing supplies a host, which is the failure this test needs; the fixture's
    // destructor restores the earlier hook.
    UstawPocztyWydrukowHook = nullptr;
    Wyslij(QStringLiteral("biuro@example.com"));
    EXPECT_TRUE(OtwartePoWysylce);
    ASSERT_EQ(Komunikaty.Shown.size(), 1);
    EXPECT_TRUE(Komunikaty.Shown[0].contains(QStringLiteral("Nie można wysłać wydruków e-mailem")))
        << Komunikaty.Shown[0].toStdString();
    EXPECT_TRUE(Komunikaty.Shown[0].contains(QStringLiteral("Brak ustawień serwera poczty")))
        << Komunikaty.Shown[0].toStdString();
    EXPECT_TRUE(Gify().isEmpty()) << "the pages made for the mail are gone: " << Gify().join(u' ').toStdString();
}

} // namespace
