#pragma once

#include "database/vhQuery.h"
#include "database/vhTable.h"
#include "foundation/forms/ModalResult.h"
#include "windows/edit/formaEDYCJA.h"

#include <QLineEdit>

namespace wintest {

// A version 1 edit window over a city query or table: on save the typed name goes into the field, the row is
// posted and the window closes with OK.
template <class TDane>
class TMiastoWindowV1 : public TformaEDYCJA {
public:
    explicit TMiastoWindowV1(TDane& dane) : FDane(dane) { Nazwa = new QLineEdit(Pedycja); }
    void BBzapiszClick(QObject* Sender) override
    {
        TformaEDYCJA::BBzapiszClick(Sender);
        FDane.FieldByName(QStringLiteral("NAZWA"))->SetAsString(Nazwa->text());
        FDane.vhPost(QString());
        done(mrOk);
    }
    QLineEdit* Nazwa = nullptr;

private:
    TDane& FDane;
};

} // namespace wintest
