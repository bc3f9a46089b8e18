/*
 * Points the global mail hook of the printouts at a test SMTP server for as long as an object
 * lives, and then puts the earlier hook back. When the sender reports a failure, its text is
 * thrown as an Exception.
 */
#pragma once

#include "foundation/mail/WyslijEmail.h"
#include "platform/rtl/Exception.h"
#include "print/devices/printer/AllPrinters.h"
#include "testing/SmtpServer.h"

#include <QStringList>

namespace printtest {

// Sends the printouts' mail through the SMTP sender to the loopback server while it lives.
class TSmtpHook {
public:
    explicit TSmtpHook(const vhtest::SmtpServer& serwer) : FPoprzedni(WyslijMailWydrukowHook)
    {
        // The server is captured by reference, so it must outlive this object.
        WyslijMailWydrukowHook = [&serwer](const TMailWydrukow& mail) {
            TWyslijeMail wyslij;
            wyslij.SetHost(serwer.Host());
            wyslij.SetPort(serwer.Port());
            wyslij.SetOdAdres(QStringLiteral("wydruki@example.com"));
            wyslij.SetDoAdres(mail.Adresaci.join(QStringLiteral(", ")));
            wyslij.SetTemat(mail.Temat);
            for (const QString& z : mail.Zalaczniki)
                wyslij.Zalacznik().Add(z);
            QString wynik;
            if (!wyslij.WyslijMail(wynik))
                throw Exception(wynik);
        };
    }
    ~TSmtpHook() { WyslijMailWydrukowHook = FPoprzedni; }
    // A copy would put the earlier hook back a second time when it is destroyed, possibly while
    // the original is still in use.
    TSmtpHook(const TSmtpHook&) = delete;
    TSmtpHook& operator=(const TSmtpHook&) = delete;

private:
    TWyslijMailWydrukow FPoprzedni;
};

} // namespace printtest
