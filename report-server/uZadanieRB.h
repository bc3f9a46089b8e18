#pragma once

#include "platform/rtl/DateTime.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TDataSet;

// One job of the queue (a row of SERWERRB with its report's name), read once and handed to every step.
struct TZadanieRB {
    // ID_SERWERRB
    int32_t Id = 0;
    // SERWERRB.NAZWA: the job's name in log lines and mails.
    QString Nazwa;
    // RAPORTRB.NAZWA: the definition to load; the base of the export's file name.
    QString Raport;
    // ID_PROCDEF: the defined procedure run first when greater than 0.
    int32_t IdProcDef = 0;
    QString WarunkiWe;
    QString WarunkiWeProcDef;
    QString PolaEdytowalne;
    // UWAGI when the job sends them (WYSLIJUWAGI = 1).
    std::optional<QString> Uwagi;
    TDateTime DataNastWyk;

    // The current row of the queue.
    static TZadanieRB Z(TDataSet& Queue);
};

// One recipient row of a job (SERWERRBUZYT).
struct TOdbiorcaRB {
    QString Email;
    // 0: always; 1: when the report's send condition holds; any other value: never.
    int32_t Warunkowy = 0;
};

// The recipient rows of a job; none when they could not be read.
using TOdbiorcyRB = std::optional<QList<TOdbiorcaRB>>;

// Whom a job's mail goes to: the addresses of the qualifying recipients, and how many qualifying
// recipients were left out because their cell is not one plain address.
struct TAdresaciRB {
    QStringList Adresy;
    int Odrzuceni = 0;
};
