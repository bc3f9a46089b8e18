#pragma once

#include "database/vhQuery.h"
#include "foundation/forms/ModalResult.h"
#include "windows/edit/formaEDYCJA.h"

#include <QLineEdit>

namespace wintest {

// A version 1 edit window over a city query: on save the typed name goes into the field, the row is posted
// and the window closes with OK.
class TMiastoWindowV1 : public TformaEDYCJA {
public:
    explicit TMiastoWindowV1(TvhQuery& query) : FQuery(query) { Nazwa = new QLineEdit(Pedycja); }
    void BBzapiszClick(QObject* Sender) override
    {
        TformaEDYCJA::BBzapiszClick(Sender);
        FQuery.FieldByName(QStringLiteral("NAZWA"))->SetAsString(Nazwa->text());
        FQuery.vhPost(QString());
        done(mrOk);
    }
    QLineEdit* Nazwa = nullptr;

private:
    TvhQuery& FQuery;
};

} // namespace wintest
