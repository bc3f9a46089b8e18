#pragma once

#include "foundation/forms/oPostep.h"
#include "foundation/mail/WyslijEmail.h"
#include "print/engine/MailWydrukow.h"
#include "testing/SmtpServer.h"

#include <QTest>
#include <QTimer>

namespace printtest {

// The print mail goes to the loopback server on APort, waiting at most ACzasMs to connect and for each answer.
inline void UstawSerwerPoczty(int APort, int ACzasMs)
{
    UstawPocztyWydrukowHook = [APort, ACzasMs](TWyslijeMail& wyslij) {
        wyslij.SetHost(QStringLiteral("127.0.0.1"));
        wyslij.SetPort(APort);
        wyslij.SetOdAdres(QStringLiteral("wydruki@example.com"));
        wyslij.SetTimeoutConnection(ACzasMs);
        wyslij.SetTimeoutRead(ACzasMs);
    };
}

// Clicks "Przerwij" of the progress window once the server holds one message more than when Start was called.
class TPrzerwijPoZatrzymaniu {
public:
    explicit TPrzerwijPoZatrzymaniu(const vhtest::SmtpServer& ASerwer) : FSerwer(ASerwer) { FKlik.setInterval(20); }

    void Start()
    {
        QObject::connect(&FKlik, &QTimer::timeout, [this, zatrzymane = FSerwer.Stalled()] {
            TZarzadcaPostep* postep = PodajZarzadcePostepu();
            if (FSerwer.Stalled() == zatrzymane || postep->BitButton() == nullptr)
                return;
            FKlik.stop();
            QTest::mouseClick(postep->BitButton(), Qt::LeftButton);
        });
        FKlik.start();
    }

private:
    const vhtest::SmtpServer& FSerwer;
    QTimer FKlik;
};

} // namespace printtest
