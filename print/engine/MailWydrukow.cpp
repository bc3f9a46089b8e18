#include "print/engine/MailWydrukow.h"

#include "foundation/mail/WyslijEmail.h"
#include "platform/desktop/BusyWait.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/mail/MimeEncoding.h"
#include "platform/rtl/Exception.h"

#include <QRegularExpression>

QStringList TMailWydrukow::AdresaciZNazwa() const
{
    if (Nazwa.trimmed().isEmpty())
        return Adresaci;
    // Quoted, so that a comma or a dot in the name does not split the address list; the characters that
    // would end the quoting or the address are left out.
    QString nazwa = Nazwa.trimmed();
    nazwa.remove(u'"').remove(u'\\').remove(u'<').remove(u'>');
    QStringList wynik;
    for (const QString& adres : Adresaci)
        wynik << u'"' + nazwa + QStringLiteral("\" <") + adres + u'>';
    return wynik;
}

TUstawPocztyWydrukow UstawPocztyWydrukowHook;
TPodajAdresatowWydrukow PodajAdresatowWydrukowHook;

namespace {

const QString NieWyslanoWydrukow = QStringLiteral("Nie można wysłać wydruków e-mailem.");

// The addresses a user typed: each one mailbox with an "@", or the typing is refused with the address named.
QStringList AdresyPodane(const QString& AAdresy)
{
    static const QRegularExpression separatory(QStringLiteral("[;,]"));
    QStringList adresy;
    for (const QString& czesc : AAdresy.split(separatory)) {
        const QString adres = czesc.trimmed();
        if (adres.isEmpty())
            continue;
        QString blad = Mime::MailboxFault(adres);
        if (blad.isEmpty() && !adres.contains(u'@'))
            blad = QStringLiteral("brak znaku @");
        if (!blad.isEmpty())
            throw Exception(QStringLiteral("Nieprawidłowy adres e-mail \"%1\": %2.").arg(adres.simplified(), blad));
        adresy << adres;
    }
    return adresy;
}

// The recipients of a mail that goes through the mail server: the printout's, else those the user gives;
// giving up ends the sending silently.
QStringList AdresaciSerweraPoczty(const TMailWydrukow& AMail, const QString& APowod)
{
    if (!AMail.Adresaci.isEmpty())
        return AMail.AdresaciZNazwa();
    if (!PodajAdresatowWydrukowHook)
        throw Exception(NieWyslanoWydrukow + u' ' + APowod + QStringLiteral(" Wydruk nie ma adresu odbiorcy."));
    QString adresy;
    QStringList wynik;
    while (wynik.isEmpty()) {
        if (!PodajAdresatowWydrukowHook(adresy))
            Abort();
        wynik = AdresyPodane(adresy);
    }
    return wynik;
}

// The mail through the program's mail server, sent beside the windows; APowod says why the desktop did
// not take it.
void WyslijPrzezSerwerPoczty(const TMailWydrukow& AMail, const QString& APowod)
{
    if (!UstawPocztyWydrukowHook)
        throw Exception(NieWyslanoWydrukow + u' ' + APowod + QStringLiteral(" Brak ustawień serwera poczty."));
    TWyslijeMail wyslij;
    try {
        UstawPocztyWydrukowHook(wyslij);
    } catch (const Exception& e) {
        throw Exception(NieWyslanoWydrukow + u' ' + APowod + u' ' + e.Message());
    }
    wyslij.SetDoAdres(AdresaciSerweraPoczty(AMail, APowod).join(QStringLiteral(", ")));
    wyslij.SetTemat(AMail.Temat);
    for (const QString& zalacznik : AMail.Zalaczniki)
        wyslij.Zalacznik().Add(zalacznik);
    QString wynik;
    bool wyslano = false;
    BusyWait::Run([&wyslij, &wynik, &wyslano] { wyslano = wyslij.WyslijMail(wynik); });
    if (!wyslano)
        throw Exception(NieWyslanoWydrukow + u' ' + APowod
                        + QStringLiteral(" Serwer poczty %1 nie przyjął wiadomości: %2").arg(wyslij.Host(), wynik));
}

} // namespace

TWyslijMailWydrukow WyslijMailWydrukowHook = [](const TMailWydrukow& mail) {
    QString powod;
    if (!DesktopLauncher::MailProgramAvailable()) {
        powod = QStringLiteral("Brak pulpitu z programem pocztowym %1.").arg(DesktopLauncher::MailProgram());
    } else {
        try {
            DesktopLauncher::ComposeMail(mail.Temat, mail.AdresaciZNazwa(), mail.Zalaczniki);
            return;
        } catch (const Exception& e) {
            powod = e.Message();
        }
    }
    WyslijPrzezSerwerPoczty(mail, powod);
};
