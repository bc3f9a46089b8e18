/*
 * Creates editable tax office queries and formats an office's name and address, leaving out empty
 * parts together with their separators.
 */
#include "tables/generated/shared.h"

#include "database/vhFields.h"

#include <memory>

TQURZSKARB* TQURZSKARB::CreateEditable(QObject* AOwner, TvhTransaction* EditTransaction, bool WithUpDate,
                                       bool WithSelectRow, bool WithRefresh, bool ReadOnlyKODEPOLTAX)
{
    // The constructor takes the opposite flag, hence the negation. The smart pointer frees the
    // object if CreateEditable throws; afterwards the caller receives it.
    auto urzad = std::make_unique<TQURZSKARB>(AOwner, !ReadOnlyKODEPOLTAX);
    urzad->CreateEditable(EditTransaction, WithUpDate, WithSelectRow, WithRefresh);
    return urzad.release();
}

QString TQURZSKARB::NazwaIAdres() const
{
    QString wynik = NAZWA->AsString();
    if (!ULICA->AsString().isEmpty()) {
        wynik += QStringLiteral(", ") + ULICA->AsString() + u' ' + NRDOMU->AsString();
        if (!NRLOKALU->AsString().isEmpty())
            wynik += u'/' + NRLOKALU->AsString();
    }
    if (!MIEJSCOWOSC->AsString().isEmpty())
        wynik += QStringLiteral(", ") + KODPOCZTOWY->AsString() + u' ' + MIEJSCOWOSC->AsString();
    return wynik;
}
