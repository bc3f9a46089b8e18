#pragma once

#include "database/vhQuery.h"

class TField;

// The table object of PROCDEFRUNCYKL, the schedules of cyclic defined procedures, with the fields the
// schedule reads.
class TQPROCDEFRUNCYKL : public TvhQuery {
    Q_OBJECT

public:
    explicit TQPROCDEFRUNCYKL(QObject* AOwner = nullptr);

    TField* CYKL() const { return FieldByName(QStringLiteral("CYKL")); }
    TField* DZIENTYG() const { return FieldByName(QStringLiteral("DZIENTYG")); }
    TField* DZIENMC() const { return FieldByName(QStringLiteral("DZIENMC")); }
    TField* OSTURUCHOMIENIE() const { return FieldByName(QStringLiteral("OSTURUCHOMIENIE")); }
    TField* WHERE_TABSTERUJACA() const { return FieldByName(QStringLiteral("WHERE_TABSTERUJACA")); }
    TField* AKTYWNY() const { return FieldByName(QStringLiteral("AKTYWNY")); }
};
