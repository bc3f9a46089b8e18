#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TWyslijeMail;

// A mail of printouts: recipients, subject and the attached files.
struct TMailWydrukow {
    QStringList Adresaci;
    QString Nazwa;
    QString Temat;
    QStringList Zalaczniki;
    // Asked for by a user at a window: a mail the mail server took is told in one line.
    bool PokazOkno = false;
    // The attachments were made for this mail alone: an attempt through the mail server removes them when it ends,
    // however it ends. Handed to the desktop's mail program they stay, for it reads them later.
    bool UsunZalaczniki = false;

    // Every recipient as "name <address>" (the address alone without a name).
    QStringList AdresaciZNazwa() const;
};

// Sends a mail of printouts, for the print jobs and the multi-output printer alike; raises on failure. The
// default hands it to the desktop's mail program; where none runs (no display, no program, or the program
// refuses the message) it goes to the SMTP sender set up by UstawPocztyWydrukowHook. The windows keep
// drawing themselves meanwhile.
using TWyslijMailWydrukow = std::function<void(const TMailWydrukow&)>;
extern TWyslijMailWydrukow WyslijMailWydrukowHook;

// Gives the SMTP sender the program's mail server: host, port, login and sender address; raises when the
// program has none. Filled by the program that keeps the mail settings; without it mail cannot go where no
// desktop mail program runs.
using TUstawPocztyWydrukow = std::function<void(TWyslijeMail&)>;
extern TUstawPocztyWydrukow UstawPocztyWydrukowHook;

// Asks the user for the recipients of a mail that goes through the mail server without any: the addresses
// separated by ";" or ","; false when the user gives up. Filled by the print windows' library.
using TPodajAdresatowWydrukow = std::function<bool(QString& adresy)>;
extern TPodajAdresatowWydrukow PodajAdresatowWydrukowHook;
