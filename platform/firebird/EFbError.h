#pragma once

#include "platform/data/DbError.h"
#include "platform/firebird/FbText.h"

#include <QList>
#include <QStringList>
#include <cstdint>

// A Firebird error. Server errors carry the first gds code of the status vector (IBErrorCode), the SQL
// code the client library derives from it, every gds code of the vector in order, and the server's
// message lines as Firebird 3 interprets the vector, one line per entry. Message() is those lines
// joined with "\n". Errors of the components themselves carry the codes 0.
//
// Line layouts observed on Firebird 3 (later code picks lines by position):
//   update of a row changed by a running NO WAIT transaction (also after a lock time-out),
//   335544336, SQL code -913:
//     1 "deadlock"
//     2 "update conflicts with concurrent update"
//     3 "concurrent transaction number is <n>"
//   table reservation refused (NO WAIT), 335544345, SQL code -901:
//     1 "lock conflict on no wait transaction"
//   foreign key, 335544466, SQL code -530:
//     1 "violation of FOREIGN KEY constraint "<constraint>" on table "<table>""
//     2 "Foreign key reference target does not exist"
//     3 "Problematic key value is ("<column>" = <value>)"
//   primary or unique key, 335544665, SQL code -803:
//     1 "violation of PRIMARY or UNIQUE KEY constraint "<constraint>" on table "<table>""
//     2 "Problematic key value is ("<column>" = <value>)"
//   user exception, 335544517, SQL code -836:
//     1 "exception <number>"
//     2 "<exception name>"
//     3 "<exception text>"
//     4 "At procedure '<name>' line: <l>, col: <c>"   (EXECUTE BLOCK: "At block line: <l>, col: <c>")
class EFbError : public EDatabaseError {
public:
    // An error of the components (not from the server).
    explicit EFbError(QString message);
    // A server error from a status vector; strings of the vector are decoded in the connection's set.
    EFbError(const intptr_t* statusVector, TFbCharSet charSet);

    int32_t IBErrorCode() const noexcept { return FIBErrorCode; }
    int32_t SQLCode() const noexcept { return FSQLCode; }
    const QStringList& MessageLines() const noexcept { return FMessageLines; }
    const QList<int32_t>& GDSCodes() const noexcept { return FGDSCodes; }
    // True for errors that came from the server or the client library.
    bool IsServerError() const noexcept { return FIBErrorCode != 0; }

private:
    int32_t FIBErrorCode = 0;
    int32_t FSQLCode = 0;
    QStringList FMessageLines;
    QList<int32_t> FGDSCodes;
};

// An update or a delete of a data set's row that touched no row: another user deleted the row (or changed its
// key) since it was read. Nothing was written.
class EFbRowNotFound : public EDatabaseError {
    using EDatabaseError::EDatabaseError;
};
