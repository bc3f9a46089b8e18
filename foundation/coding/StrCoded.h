#pragma once

#include "platform/rtl/StringList.h"

#include <QString>

// A text turned into a self-keyed hexadecimal form: 16 digits of a fresh key, then 16 digits for each
// 8-character slice encrypted with DES under that key. It keeps values such as stored passwords from
// casual reading; anyone who knows the format can read them, since the key travels with the text.
namespace StrCoded {

// Codes the text when code is set, else decodes it. Coding a character above 255 raises ERangeError;
// a text that is not in the coded form raises EConvertError "Dekodowanie nie jest możliwe.".
void KodujDekodujTekst(const QString& text, bool code, QString& result);

} // namespace StrCoded

// A string list whose file holds every line in the coded form.
class TCodedStringList : public TStringList {
public:
    using TStringList::TStringList;

    void LoadFromFile(const QString& fileName, TTextEncoding encoding = {}) override;
    // The lines are written coded, each with a fresh key; the list keeps its plain lines, so that it can
    // be saved again without coding them twice.
    void SaveToFile(const QString& fileName, TTextEncoding encoding = {}) const override;
};
