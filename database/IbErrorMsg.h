#pragma once

#include <QString>

class EFbError;

// The Polish texts of Firebird's server errors (TranslateFibError, declared with the layer's error
// handling, is built on these).
namespace IbErrorMsg {

// The Polish template filled with the values that stand at the English template's placeholders in
// ALine; empty when ALine is empty.
QString FillErrorTemplate(const QString& APolish, const QString& AEnglish, const QString& ALine);

// FillErrorTemplate over the line of E that holds the server's own message for its code: the
// exception's text for user exceptions, the first line otherwise.
QString FillErrorTemplate(const QString& APolish, const QString& AEnglish, const EFbError& E);

} // namespace IbErrorMsg
