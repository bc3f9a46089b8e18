#pragma once

#include "platform/mail/SmtpTransport.h"
#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class TOdczytajBazaSet;

namespace ExecuteRaport {

// The port the mail library gets for the setting "MAIL_PORT": the number, 25 when it is 0, blank or
// not a number.
int32_t PortDLL(const QString& MailPort);
// Whether the mail library's answer means sent: its first line "OK" in any letter case.
bool WyslanoDLL(const QString& Wynik);
// The first line of the mail library's answer: "OK" or the error.
QString StatusDLL(const QString& Wynik);
// The recipients the mail server refused, one line each after the first: address, TAB, reply.
QList<TSmtpRefusal> OdrzuceniDLL(const QString& Wynik);
// Seconds of a time-out setting in the milliseconds the mail paths take.
int32_t Milliseconds(int32_t Seconds);

} // namespace ExecuteRaport

// One message for the mail library; the texts are in the Windows code page the library reads.
struct TDaneSendEmailDLL {
    QByteArray Host;
    QByteArray Login;
    QByteArray Haslo;
    QByteArray Data;
    QByteArray OdNazwa;
    QByteArray OdAdres;
    QByteArray DoAdres;
    QByteArray ReplyTo;
    QByteArray DW;
    QByteArray UDW;
    QByteArray Temat;
    QByteArray Wiadomosc;
    // Full paths, each followed by CR LF.
    QByteArray Zalacznik;
    bool AutoryzacjaWymagana = false;
    bool UseSLL = false;
    int32_t Port = 0;
    // The library's answer to the last call.
    bool VhSendEmailResult = false;
    const char* Output = nullptr;
};

// The one-function mail library "libvhSendEMail.so" in the executable's folder, loaded once when the
// runner is created. Without it only the sends through it fail; the program runs on.
class TSendEMailLibrary {
public:
    explicit TSendEMailLibrary(const QString& Folder);
    TSendEMailLibrary(const TSendEMailLibrary&) = delete;
    TSendEMailLibrary& operator=(const TSendEMailLibrary&) = delete;

    // Hands the message to the library and returns its answer; raises EInOutError naming the library
    // file when it could not be loaded. The time-outs (milliseconds) reach a library that accepts them.
    QString SendEMail(TDaneSendEmailDLL& Dane, int32_t ConnectTimeoutMs, int32_t ReadTimeoutMs) const;
    // Whether the last send failed because the mail server did not answer in time.
    bool TimedOut() const;

private:
    QLibrary FLibrary;
    QFunctionPointer FSendEMail = nullptr;
    QFunctionPointer FSetTimeouts = nullptr;
    QFunctionPointer FTimedOut = nullptr;
};

// How an addressee receives a report mail: named in the message, or a blind copy.
enum class TRodzajOdbiorcy { Do, UDW };

struct TOdbiorcaPoczty {
    QString Adres;
    TRodzajOdbiorcy Rodzaj = TRodzajOdbiorcy::Do;

    bool operator==(const TOdbiorcaPoczty&) const = default;
};

// One report mail, built once from the settings and the job and handed as it is to a transport.
struct TWiadomoscRB {
    QString Host;
    int32_t Port = 0;
    QString Login;
    QString Haslo;
    bool AutoryzacjaWymagana = false;
    bool UseSSL = false;
    int32_t TimeoutConnection = 0;
    int32_t TimeoutRead = 0;
    QString OdNazwa;
    QString OdAdres;
    TDateTime Data;
    // The addresses as they are sent, each checked to be one address.
    QList<TOdbiorcaPoczty> Odbiorcy;
    QString Temat;
    QString Tresc;
    // Full paths of the report files.
    QStringList Zalaczniki;
};

// The two ways a report mail leaves: the built-in SMTP sender, or the mail library.
enum class TDrogaPoczty { Smtp, Biblioteka };

// Everything in which the two ways differ, decided here only: how the recipients are addressed, the
// port, the body, and what a job whose recipients all fail their condition means.
class TZasadyPoczty {
public:
    explicit TZasadyPoczty(TDrogaPoczty Droga) : FDroga(Droga) {}
    // The way the settings choose ("MAIL_NOT_USE_SEND_DLL").
    static TZasadyPoczty Z(const TOdczytajBazaSet& Ustawienia);

    TDrogaPoczty Droga() const { return FDroga; }
    // The address a recipient cell is mailed to: the built-in sender decodes its hexadecimal escapes,
    // the library takes the cell as it is.
    QString Adres(const QString& Komorka) const;
    // The server, the sender and the date of a mail; on SMTP a port that is not a number raises here,
    // before anything of the job is read.
    TWiadomoscRB Wiadomosc(const TOdczytajBazaSet& Ustawienia, TDateTime Data) const;
    // SMTP names the recipients in the message; the library sends blind copies.
    TRodzajOdbiorcy RodzajOdbiorcy() const;
    void Adresuj(TWiadomoscRB& Wiadomosc, const QStringList& Adresy) const;
    // SMTP: the remarks when the job sends them (empty ones too), else no body; the library: the remarks
    // when sent and not empty, else the subject. Uwagi: the remarks, set when the job sends them.
    QString Tresc(const std::optional<QString>& Uwagi, const QString& Temat) const;
    // Whether a job without a qualifying recipient counts as sent, so that its files are deleted: on
    // SMTP nothing to send is done; through the library nothing is sent and the files stay.
    bool BezOdbiorcowWyslano() const;

private:
    TDrogaPoczty FDroga;
};

// What a transport made of a message.
struct TWynikPoczty {
    bool Wyslano = false;
    // The line for the log when not sent.
    QString Blad;
    // The mail server did not answer in time.
    bool PrzekroczonoCzas = false;
    // Recipients the mail server refused; the others got the message when Wyslano.
    QList<TSmtpRefusal> Odrzuceni;
};

// A way a report mail leaves; it sends the message as it is described.
class TTransportPoczty {
public:
    virtual ~TTransportPoczty() = default;
    virtual TWynikPoczty Wyslij(const TWiadomoscRB& Wiadomosc) = 0;

    // The transport of a way; the library one uses Library, which must outlive it.
    static std::unique_ptr<TTransportPoczty> Utworz(TDrogaPoczty Droga, const TSendEMailLibrary& Library);
};

// The built-in SMTP sender in its UTF-8 variant: the connection is tested before the message is built.
class TSmtpPoczty : public TTransportPoczty {
public:
    TWynikPoczty Wyslij(const TWiadomoscRB& Wiadomosc) override;
};

// The mail library: the message becomes its record, in the Windows code page, dated by day.
class TBibliotekaPoczty : public TTransportPoczty {
public:
    explicit TBibliotekaPoczty(const TSendEMailLibrary& Library) : FLibrary(Library) {}
    TWynikPoczty Wyslij(const TWiadomoscRB& Wiadomosc) override;
    static TDaneSendEmailDLL Dane(const TWiadomoscRB& Wiadomosc);

private:
    const TSendEMailLibrary& FLibrary;
};
