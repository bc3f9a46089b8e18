#pragma once

class TWyslijeMail;

// The mail server printouts are sent through where no desktop mail client runs: section "Poczta" of the
// executable's ".ini" file (Host, Port, Login, OdAdres, Autoryzacja = 1 for a login, SSL = 1 for STARTTLS).
// The password is never kept in that file: it comes from the environment variable VH_POCZTA_HASLO.
// MAIL_CONNECT_TIMEOUT (default 30) and MAIL_RESPONSE_TIMEOUT (default 60) are the seconds the server may take
// to accept the connection and to answer each command, as in the report server's settings.
// Raises when the file names no server.
void UstawPoczteProgramu(TWyslijeMail& AMail);

// Fills the mail settings hook of the printouts with UstawPoczteProgramu, and the line reports' right to mail
// with the right the user's group has.
void ZainstalujPocztaProgramu();
