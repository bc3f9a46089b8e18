#pragma once

#include "database/vhFields.h"

// What the two objects over posting lines with debit and credit accounts (the entry lines of a book-keeping
// document and the posting lines of a posting header) do alike: defaults for a new line, the base-currency
// amounts before a post, and the line as it was before an edit or a delete, kept so that the code editing
// the lines can correct totals by the difference.
namespace postingline {

// A new line: base currency at rate 1, nothing remembered.
template <class Q>
void NewLine(Q& q)
{
    q.ID_WALUTA->SetAsInteger(q.Id_WalutaPodstawowa);
    q.KURS->SetAsCurrency(1);
    q.MKwota = q.MKwotaPLN = q.MKwotaMa = q.MKwotaMaPLN = Currency();
    q.MId_Waluta = q.MId_KontoWn = q.MId_KontoMa = 0;
    q.MKontoWn.clear();
    q.MKontoMa.clear();
}

// Lines in the base currency carry their amounts as the base-currency amounts; others keep what was set.
template <class Q>
void FillBaseCurrencyAmounts(Q& q)
{
    if (q.ID_WALUTA->AsInteger() == q.Id_WalutaPodstawowa)
        q.KWOTAPLN->SetAsCurrency(q.KWOTA->AsCurrency());
    if (q.ID_WALUTA->AsInteger() == q.Id_WalutaPodstawowa)
        q.KWOTAMAPLN->SetAsCurrency(q.KWOTAMA->AsCurrency());
}

// The account numbers are kept without surrounding blanks: the chart may store them padded.
template <class Q>
void RememberLine(Q& q)
{
    q.MKwota = q.KWOTA->AsCurrency();
    q.MKwotaPLN = q.KWOTAPLN->AsCurrency();
    q.MKwotaMa = q.KWOTAMA->AsCurrency();
    q.MKwotaMaPLN = q.KWOTAMAPLN->AsCurrency();
    q.MId_Waluta = q.ID_WALUTA->AsInteger();
    q.MId_KontoWn = q.Id_KontoWn->AsInteger();
    q.MId_KontoMa = q.Id_KontoMa->AsInteger();
    q.MKontoWn = q.KONTOWN->AsString().trimmed();
    q.MKontoMa = q.KONTOMA->AsString().trimmed();
}

} // namespace postingline
