#include "print/engine/MailWydrukow.h"

#include "foundation/forms/oPostep.h"
#include "foundation/mail/WyslijEmail.h"
#include "foundation/messages/komunikaty.h"
#include "platform/desktop/BusyWait.h"
#include "platform/desktop/DesktopLauncher.h"
#include "platform/mail/MimeEncoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "print/engine/NaglowekPostepu.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <thread>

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

// Drops the user's input to the windows open when it begins, and their closing, for its lifetime, under a busy
// cursor: what the user started cannot run a second time. The progress window and the windows opened meanwhile
// (its question whether to interrupt) keep working.
class TBlokadaOkien : public QObject {
public:
    explicit TBlokadaOkien(const QWidget* APostep)
    {
        for (QWidget* okno : QApplication::topLevelWidgets())
            if (okno->isVisible() && okno != APostep)
                FOkna << okno;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TBlokadaOkien() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    TBlokadaOkien(const TBlokadaOkien&) = delete;
    TBlokadaOkien& operator=(const TBlokadaOkien&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return widget != nullptr && FOkna.contains(widget->window()) && BusyWait::DropsEvent(*event);
    }

private:
    QList<QPointer<QWidget>> FOkna;
};

// One sending on a thread of its own.
struct TWysylka {
    std::shared_ptr<TWyslijeMail> Mail;
    std::atomic<bool> Koniec{false};
    bool Wyslano = false;
    QString Wynik;
};

// Sends while the application's windows keep drawing and its progress window keeps its "Przerwij": pressed at any
// moment, before the sending too, it stops the conversation at once and ends the wait with EAbort, however the
// conversation ended meanwhile, unless the server has taken the whole message. False with AWynik when the server
// did not take the message.
bool WyslijWTle(const std::shared_ptr<TWyslijeMail>& AMail, QString& AWynik)
{
    const QCoreApplication* aplikacja = QCoreApplication::instance();
    TZarzadcaPostep* postep =
        qobject_cast<const QApplication*>(aplikacja) != nullptr && QThread::currentThread() == aplikacja->thread()
            ? PodajZarzadcePostepu()
            : nullptr;
    auto wysylka = std::make_shared<TWysylka>();
    wysylka->Mail = AMail;
    // Pressed already, no connection is made at all.
    const auto przerwano = std::make_shared<std::atomic<bool>>(postep != nullptr && postep->Przerwano());
    AMail->SetStop(przerwano);
    std::thread watek([wysylka] {
        QString wynik;
        wysylka->Wyslano = wysylka->Mail->WyslijMail(wynik);
        wysylka->Wynik = wynik;
        wysylka->Koniec = true;
    });
    if (postep != nullptr) {
        QEventLoop petla;
        QTimer zegar;
        zegar.setInterval(20);
        QObject::connect(&zegar, &QTimer::timeout, &petla, [&petla, &wysylka, postep] {
            if (wysylka->Koniec || postep->Przerwano())
                petla.quit();
        });
        {
            const TBlokadaOkien blokada(postep->Okno());
            zegar.start();
            petla.exec();
        }
        // Also when the sending ended by itself at the moment of the click.
        if (postep->Przerwano())
            *przerwano = true;
    }
    watek.join();
    if (*przerwano && !wysylka->Wyslano)
        Abort();
    AWynik = wysylka->Wynik;
    return wysylka->Wyslano;
}

// A send started where no progress window is open (a list's printout) opens one of its own, so that the user
// sees what the program waits for and can stop it with "Przerwij".
bool WyslijZPostepem(const std::shared_ptr<TWyslijeMail>& AMail, QString& AWynik)
{
    TZarzadcaPostep* postep = PodajZarzadcePostepu();
    if (qobject_cast<const QApplication*>(QCoreApplication::instance()) == nullptr || postep->AktProgress() != nullptr)
        return WyslijWTle(AMail, AWynik);
    bool rozpoczeto = false;
    bool wyslano = false;
    {
        // The window's task ends also when "Przerwij" came before the window ran the sending.
        const TNaglowekPostepuWydruku naglowek(AMail->Temat());
        const TFinally koniec([postep] { postep->EndStepIt(); });
        postep->DodajOknoPostepu(QStringLiteral("Wysyłanie wydruku e-mailem"), 0, true, false, [&] {
            rozpoczeto = true;
            wyslano = WyslijWTle(AMail, AWynik);
        });
    }
    if (!rozpoczeto)
        Abort();
    return wyslano;
}

// The mail through the program's mail server, sent beside the windows; APowod says why the desktop did
// not take it.
void WyslijPrzezSerwerPoczty(const TMailWydrukow& AMail, const QString& APowod)
{
    const TFinally usun([&AMail] {
        if (AMail.UsunZalaczniki)
            for (const QString& zalacznik : AMail.Zalaczniki)
                QFile::remove(zalacznik);
    });
    if (!UstawPocztyWydrukowHook)
        throw Exception(NieWyslanoWydrukow + u' ' + APowod + QStringLiteral(" Brak ustawień serwera poczty."));
    const auto wyslij = std::make_shared<TWyslijeMail>();
    try {
        UstawPocztyWydrukowHook(*wyslij);
    } catch (const Exception& e) {
        throw Exception(NieWyslanoWydrukow + u' ' + APowod + u' ' + e.Message());
    }
    const QStringList adresaci = AdresaciSerweraPoczty(AMail, APowod);
    wyslij->SetDoAdres(adresaci.join(QStringLiteral(", ")));
    wyslij->SetTemat(AMail.Temat);
    for (const QString& zalacznik : AMail.Zalaczniki)
        wyslij->Zalacznik().Add(zalacznik);
    QString wynik;
    if (WyslijZPostepem(wyslij, wynik)) {
        // The addresses alone, without the name the printout gives them.
        if (AMail.PokazOkno)
            Inf(QStringLiteral("Wysłano wydruk e-mailem do: %1.")
                    .arg((AMail.Adresaci.isEmpty() ? adresaci : AMail.Adresaci).join(QStringLiteral(", "))),
                100);
        return;
    }
    // A failure that came without words still tells the user what happened.
    if (wynik.trimmed().isEmpty())
        wynik = QStringLiteral("wysyłanie nie powiodło się bez podania przyczyny.");
    if (wyslij->PrzekroczonoCzas())
        throw Exception(NieWyslanoWydrukow + u' ' + APowod
                        + QStringLiteral(" Serwer poczty %1 nie odpowiedział w wyznaczonym czasie: %2")
                              .arg(wyslij->Host(), wynik));
    if (wyslij->SerwerNieosiagalny())
        throw Exception(NieWyslanoWydrukow + u' ' + APowod
                        + QStringLiteral(" Nie można połączyć się z serwerem poczty %1: %2").arg(wyslij->Host(), wynik));
    throw Exception(NieWyslanoWydrukow + u' ' + APowod
                    + QStringLiteral(" Serwer poczty %1 nie przyjął wiadomości: %2").arg(wyslij->Host(), wynik));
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
