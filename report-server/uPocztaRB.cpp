/*
 * Sends report mails either by the built-in SMTP sender or by a mail library loaded at run time.
 * TZasadyPoczty, made from the settings, settles what depends on the way and fills the server part
 * of a TWiadomoscRB; recipients, subject, body and attachments have to be added before the message
 * goes to the transport that Utworz makes for the same way. Each transport turns the message into
 * its sender's form and the outcome into a TWynikPoczty. For the library that outcome is parsed
 * from a text answer.
 */
#include "report-server/uPocztaRB.h"

#include "foundation/mail/WyslijEmail.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "report-server/uOdczytajBazaSet.h"
#include "report-server/uTalvoWyslijeMail.h"

#include <QDir>

namespace {

const QString LibraryFileName = QStringLiteral("libvhSendEMail.so");
const QString OdNazwa = QStringLiteral("Serwer raportow");

using TSendEMail = const char* (*)(const char* Host, const char* Login, const char* Haslo, const char* Data,
                                   const char* OdNazwa, const char* OdAdres, const char* DoAdres, const char* ReplyTo,
                                   const char* DW, const char* UDW, const char* Temat, const char* Wiadomosc,
                                   const char* Zalacznik, int32_t AutoryzacjaWymagana, int32_t UseSLL, int32_t Port);
// The library's optional exports for the time-outs of the calls that follow and the cause of the last failure.
using TSendEMailSetTimeouts = void (*)(int32_t ConnectMs, int32_t ReadMs);
using TSendEMailTimedOut = int32_t (*)();

QByteArray Ansi(const QString& text) { return CodePage::Encode(text, CodePage::Ansi); }

// The addresses of one kind, comma-separated.
QString Adresy(const TWiadomoscRB& wiadomosc, TRodzajOdbiorcy rodzaj)
{
    QStringList adresy;
    for (const TOdbiorcaPoczty& odbiorca : wiadomosc.Odbiorcy)
        if (odbiorca.Rodzaj == rodzaj)
            adresy << odbiorca.Adres;
    return adresy.join(u',');
}

const QString BladWyslania = QStringLiteral("Błąd wysłania maila: ");

} // namespace

namespace ExecuteRaport {

int32_t PortDLL(const QString& MailPort)
{
    const int32_t port = StrToIntDef(MailPort, 0);
    return port == 0 ? 25 : port;
}

QString StatusDLL(const QString& Wynik) { return Wynik.section(QStringLiteral("\r\n"), 0, 0); }

bool WyslanoDLL(const QString& Wynik)
{
    return StatusDLL(Wynik).compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
}

QList<TSmtpRefusal> OdrzuceniDLL(const QString& Wynik)
{
    QList<TSmtpRefusal> odrzuceni;
    const QStringList linie = Wynik.split(QStringLiteral("\r\n"));
    for (qsizetype i = 1; i < linie.size(); ++i) {
        const qsizetype tab = linie[i].indexOf(u'\t');
        if (tab > 0)
            odrzuceni.append({linie[i].left(tab), linie[i].mid(tab + 1)});
    }
    return odrzuceni;
}

int32_t Milliseconds(int32_t Seconds) { return Seconds * 1000; }

} // namespace ExecuteRaport

TSendEMailLibrary::TSendEMailLibrary(const QString& Folder) : FLibrary(QDir(Folder).filePath(LibraryFileName))
{
    // A failed load is not reported here: the pointers stay null and SendEMail raises when it is
    // called. The two time-out exports may be missing even in a loaded library, so each is tested
    // before its call.
    if (FLibrary.load()) {
        FSendEMail = FLibrary.resolve("SendEMail");
        FSetTimeouts = FLibrary.resolve("SendEMailSetTimeouts");
        FTimedOut = FLibrary.resolve("SendEMailTimedOut");
    }
}

// For a library without this export the answer is no, so its time-outs look like ordinary
// failures.
bool TSendEMailLibrary::TimedOut() const { return FTimedOut && reinterpret_cast<TSendEMailTimedOut>(FTimedOut)() != 0; }

QString TSendEMailLibrary::SendEMail(TDaneSendEmailDLL& Dane, int32_t ConnectTimeoutMs, int32_t ReadTimeoutMs) const
{
    if (!FSendEMail)
        throw EInOutError(QStringLiteral("Biblioteka do wysyłania poczty %1 jest niedostępna: %2")
                              .arg(LibraryFileName, FLibrary.errorString()));
    if (FSetTimeouts)
        reinterpret_cast<TSendEMailSetTimeouts>(FSetTimeouts)(ConnectTimeoutMs, ReadTimeoutMs);
    // QByteArray's data is zero-terminated, and an empty text is passed as "", never as a null pointer.
    Dane.Output = reinterpret_cast<TSendEMail>(FSendEMail)(
        Dane.Host.constData(), Dane.Login.constData(), Dane.Haslo.constData(), Dane.Data.constData(),
        Dane.OdNazwa.constData(), Dane.OdAdres.constData(), Dane.DoAdres.constData(), Dane.ReplyTo.constData(),
        Dane.DW.constData(), Dane.UDW.constData(), Dane.Temat.constData(), Dane.Wiadomosc.constData(),
        Dane.Zalacznik.constData(), Dane.AutoryzacjaWymagana ? 1 : 0, Dane.UseSLL ? 1 : 0, Dane.Port);
    // The answer is decoded into a text of its own, while Dane.Output goes on pointing to what the
    // library returned. A null answer becomes an empty text, which counts as not sent.
    const QString wynik = Dane.Output ? CodePage::Decode(QByteArray(Dane.Output), CodePage::Ansi) : QString();
    Dane.VhSendEmailResult = ExecuteRaport::WyslanoDLL(wynik);
    return wynik;
}

TZasadyPoczty TZasadyPoczty::Z(const TOdczytajBazaSet& Ustawienia)
{
    return TZasadyPoczty(Ustawienia.UseDllSendEMail() ? TDrogaPoczty::Biblioteka : TDrogaPoczty::Smtp);
}

QString TZasadyPoczty::Adres(const QString& Komorka) const
{
    return FDroga == TDrogaPoczty::Smtp ? DekodujZnakiHex(Komorka) : Komorka;
}

TWiadomoscRB TZasadyPoczty::Wiadomosc(const TOdczytajBazaSet& Ustawienia, TDateTime Data) const
{
    TWiadomoscRB wiadomosc;
    // StrToInt raises for "abc" or a blank setting, where PortDLL falls back to 25.
    wiadomosc.Port = FDroga == TDrogaPoczty::Smtp ? StrToInt(Ustawienia.MailPort()) : ExecuteRaport::PortDLL(Ustawienia.MailPort());
    wiadomosc.Host = Ustawienia.MailHost();
    wiadomosc.Login = Ustawienia.MailLogin();
    wiadomosc.Haslo = Ustawienia.MailPassword();
    wiadomosc.AutoryzacjaWymagana = Ustawienia.Autoryzacja();
    wiadomosc.UseSSL = Ustawienia.UseSSL();
    wiadomosc.TimeoutConnection = ExecuteRaport::Milliseconds(Ustawienia.MailConnectTimeout());
    wiadomosc.TimeoutRead = ExecuteRaport::Milliseconds(Ustawienia.MailResponseTimeout());
    wiadomosc.OdNazwa = OdNazwa;
    wiadomosc.OdAdres = Ustawienia.MailFromAdres();
    wiadomosc.Data = Data;
    return wiadomosc;
}

TRodzajOdbiorcy TZasadyPoczty::RodzajOdbiorcy() const
{
    return FDroga == TDrogaPoczty::Smtp ? TRodzajOdbiorcy::Do : TRodzajOdbiorcy::UDW;
}

void TZasadyPoczty::Adresuj(TWiadomoscRB& Wiadomosc, const QStringList& Adresy) const
{
    // Clearing first makes a second call replace the recipients instead of adding to them. The
    // addresses go in unchanged, so any decoding by Adres must come before.
    Wiadomosc.Odbiorcy.clear();
    for (const QString& adres : Adresy)
        Wiadomosc.Odbiorcy.append({adres, RodzajOdbiorcy()});
}

QString TZasadyPoczty::Tresc(const std::optional<QString>& Uwagi, const QString& Temat) const
{
    // Remarks not sent and remarks left empty both come out as an empty text, for which
    // TSmtpPoczty sets no body.
    if (FDroga == TDrogaPoczty::Smtp)
        return Uwagi.value_or(QString());
    return Uwagi && !Uwagi->isEmpty() ? *Uwagi : Temat;
}

bool TZasadyPoczty::BezOdbiorcowWyslano() const { return FDroga == TDrogaPoczty::Smtp; }

std::unique_ptr<TTransportPoczty> TTransportPoczty::Utworz(TDrogaPoczty Droga, const TSendEMailLibrary& Library)
{
    if (Droga == TDrogaPoczty::Smtp)
        return std::make_unique<TSmtpPoczty>();
    return std::make_unique<TBibliotekaPoczty>(Library);
}

// Each send sets up its own sender, so this class keeps no state between mails.
TWynikPoczty TSmtpPoczty::Wyslij(const TWiadomoscRB& Wiadomosc)
{
    TTalvoWyslijeMail mail;
    mail.Zeruj();
    mail.SetHost(Wiadomosc.Host);
    mail.SetLogin(Wiadomosc.Login);
    mail.SetHaslo(Wiadomosc.Haslo);
    mail.SetPort(Wiadomosc.Port);
    mail.SetOdNazwa(Wiadomosc.OdNazwa);
    mail.SetOdAdres(Wiadomosc.OdAdres);
    mail.SetData(Wiadomosc.Data);
    mail.SetTimeoutConnection(Wiadomosc.TimeoutConnection);
    mail.SetTimeoutRead(Wiadomosc.TimeoutRead);
    // The addresses are decoded and checked already: the sender's own decoding must leave them as they are.
    mail.SetDoAdres(KodujZnakiHex(Adresy(Wiadomosc, TRodzajOdbiorcy::Do)));
    mail.SetUDW(KodujZnakiHex(Adresy(Wiadomosc, TRodzajOdbiorcy::UDW)));
    mail.SetTemat(Wiadomosc.Temat);
    mail.SetAutoryzacjaWymagana(Wiadomosc.AutoryzacjaWymagana);
    mail.SetUseSSL(Wiadomosc.UseSSL);
    mail.SetPomijajOdrzuconych(true);
    QString blad;
    // A failed test ends the send before the body and the attachments are added, and the list of
    // refused recipients is left empty.
    if (!mail.TestujPolaczenie(blad))
        return {false, QStringLiteral("Brak połaczenia z hostem: ") + blad, mail.PrzekroczonoCzas(), {}};
    if (!Wiadomosc.Tresc.isEmpty())
        mail.Wiadomosc().SetText(Wiadomosc.Tresc);
    for (const QString& plik : Wiadomosc.Zalaczniki)
        mail.Zalacznik().Add(plik);
    // Sent does not mean that everyone got it: the refused recipients are returned with a success
    // too, and the caller learns of them only from that list.
    if (mail.WyslijMail(blad))
        return {true, QString(), false, mail.Odrzuceni()};
    return {false, BladWyslania + blad, mail.PrzekroczonoCzas(), mail.Odrzuceni()};
}

// ReplyTo and DW are not set here and so reach the library as empty texts. The byte arrays own the
// encoded texts, so the record must live until the library call is over.
TDaneSendEmailDLL TBibliotekaPoczty::Dane(const TWiadomoscRB& Wiadomosc)
{
    TDaneSendEmailDLL dane;
    dane.Host = Ansi(Wiadomosc.Host);
    dane.Login = Ansi(Wiadomosc.Login);
    dane.Haslo = Ansi(Wiadomosc.Haslo);
    dane.Port = Wiadomosc.Port;
    dane.OdNazwa = Ansi(Wiadomosc.OdNazwa);
    dane.OdAdres = Ansi(Wiadomosc.OdAdres);
    dane.Data = Ansi(Wiadomosc.Data.ToQDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Adresuj gives all recipients one kind, UDW on the library way, so a message addressed by it
    // leaves DoAdres empty and has everyone in UDW.
    dane.DoAdres = Ansi(Adresy(Wiadomosc, TRodzajOdbiorcy::Do));
    dane.UDW = Ansi(Adresy(Wiadomosc, TRodzajOdbiorcy::UDW));
    dane.Temat = Ansi(Wiadomosc.Temat);
    dane.Wiadomosc = Ansi(Wiadomosc.Tresc);
    QString zalacznik;
    for (const QString& plik : Wiadomosc.Zalaczniki)
        zalacznik += plik + QStringLiteral("\r\n");
    dane.Zalacznik = Ansi(zalacznik);
    dane.AutoryzacjaWymagana = Wiadomosc.AutoryzacjaWymagana;
    dane.UseSLL = Wiadomosc.UseSSL;
    return dane;
}

TWynikPoczty TBibliotekaPoczty::Wyslij(const TWiadomoscRB& Wiadomosc)
{
    TDaneSendEmailDLL dane = Dane(Wiadomosc);
    // A library that could not be loaded raises here, while a mail it fails to send comes back as
    // a result; a caller has to handle both.
    const QString wynik = FLibrary.SendEMail(dane, Wiadomosc.TimeoutConnection, Wiadomosc.TimeoutRead);
    const QList<TSmtpRefusal> odrzuceni = ExecuteRaport::OdrzuceniDLL(wynik);
    if (ExecuteRaport::WyslanoDLL(wynik))
        return {true, QString(), false, odrzuceni};
    // TimedOut is asked before another send can change its answer. Only the status line goes into
    // the log text, as the refusals are returned apart.
    return {false, BladWyslania + ExecuteRaport::StatusDLL(wynik), FLibrary.TimedOut(), odrzuceni};
}
