#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The environment variable a scripted start may hand the login password in; it is removed once read.
inline constexpr const char* ZmiennaHaslaLogowania = "VH_LOGIN_PASSWORD";

// What the command line of a login window asks for: "/u" account, "/h" descriptor of the password,
// "/f" firm, "/b" locked firm choice, "/w" automatic confirmation. The password never stands on the
// command line, where every user of the machine can read it: "/h" names a file descriptor the password
// is read from (one line), or it comes from VH_LOGIN_PASSWORD.
struct TParametryLogowania {
    bool SaArgumenty = false;
    std::optional<QString> Uzytkownik;
    std::optional<QString> Haslo;
    // In upper case, as the firm list's identifiers.
    std::optional<QString> Firma;
    bool BlokadaFirmy = false;
    bool AutoPotwierdzenie = false;
    // Messages about switches that could not be used.
    QStringList Bledy;
};

// Switches compared in lower case, each argument in turn; a switch with a value takes the next one. A
// descriptor or variable already read gives no password again.
TParametryLogowania CzytajParametryLogowania(const QStringList& AArgumenty);

// The first line readable from the file descriptor, without its line end; nothing when it cannot be read.
std::optional<QString> CzytajHasloZDeskryptora(int AFd);
