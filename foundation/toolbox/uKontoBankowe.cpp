/*
 * Checks bank account numbers in IBAN form and builds Polish ones. For a check, the text is
 * normalised first, then compared with its country's layout, then tested by the remainder modulo
 * 97; the later steps expect the normalised form. Building runs the same remainder the other way,
 * to find the two check digits that go in front of an account.
 */
#include "foundation/toolbox/uKontoBankowe.h"

#include "platform/rtl/Exception.h"

namespace KontoBankowe {

namespace {

// Country layouts: the country code, then per position "N" a digit, "A" a letter, "X" either, or a fixed digit.
const char16_t* const WzorceIBAN[] = {
    u"ADNNNNNNNNNNXXXXXXXXXXXX",
    u"AENNNNNNNNNNNNNNNNNNNNN",
    u"ALNNNNNNNNNNXXXXXXXXXXXXXXXX",
    u"ATNNNNNNNNNNNNNNNNNN",
    u"AZNNAAAAXXXXXXXXXXXXXXXXXXXX",
    u"BANNNNNNNNNNNNNNNNNN",
    u"BENNNNNNNNNNNNNN",
    u"BGNNAAAANNNNNNXXXXXXXX",
    u"BHNNAAAAXXXXXXXXXXXXXX",
    u"BRNNNNNNNNNNNNNNNNNNNNNNNNNAX",
    u"BYNNXXXXNNNNXXXXXXXXXXXXXXXX",
    u"CHNNNNNNNXXXXXXXXXXXX",
    u"CRNNNNNNNNNNNNNNNNNNN",
    u"CYNNNNNNNNNNXXXXXXXXXXXXXXXX",
    u"CZNNNNNNNNNNNNNNNNNNNNNN",
    u"DENNNNNNNNNNNNNNNNNNNN",
    u"DKNNNNNNNNNNNNNNNN",
    u"DONNXXXXNNNNNNNNNNNNNNNNNNNN",
    u"EENNNNNNNNNNNNNNNNNN",
    u"ESNNNNNNNNNNNNNNNNNNNNNN",
    u"FINNNNNNNNNNNNNNNN",
    u"FRNNNNNNNNNNNNXXXXXXXXXXXNN",
    u"FONNNNNNNNNNNNNNNN",
    u"GBNNAAAANNNNNNNNNNNNNN",
    u"GENNAANNNNNNNNNNNNNNNN",
    u"GINNAAAAXXXXXXXXXXXXXXX",
    u"GLNNNNNNNNNNNNNNNN",
    u"GRNNNNNNNNNXXXXXXXXXXXXXXXX",
    u"GTNNXXXXXXXXXXXXXXXXXXXXXXXX",
    u"HRNNNNNNNNNNNNNNNNNNN",
    u"HUNNNNNNNNNNNNNNNNNNNNNNNNNN",
    u"IENNAAAANNNNNNNNNNNNNN",
    u"ILNNNNNNNNNNNNNNNNNNNNN",
    u"ISNNNNNNNNNNNNNNNNNNNNNNNN",
    u"ITNNANNNNNNNNNNXXXXXXXXXXXX",
    u"JONNAAAANNNNXXXXXXXXXXXXXXXXXX",
    u"KWNNAAAAXXXXXXXXXXXXXXXXXXXXXX",
    u"KZNNNNNXXXXXXXXXXXXX",
    u"LBNNNNNNXXXXXXXXXXXXXXXXXXXX",
    u"LCNNAAAANNNNNNNNNNNNNNNNNNNNNNNN",
    u"LINNNNNNNXXXXXXXXXXXX",
    u"LTNNNNNNNNNNNNNNNNNN",
    u"LUNNNNNXXXXXXXXXXXXX",
    u"LVNNAAAAXXXXXXXXXXXXX",
    u"MCNNNNNNNNNNNNXXXXXXXXXXXNN",
    u"MDNNXXXXXXXXXXXXXXXXXXXX",
    u"MENNNNNNNNNNNNNNNNNNNN",
    u"MKNNNNNXXXXXXXXXXNN",
    u"MR13NNNNNNNNNNNNNNNNNNNNNNN",
    u"MTNNAAAANNNNNXXXXXXXXXXXXXXXXXX",
    u"MUNNAAAANNNNNNNNNNNNNNNNNNNAAA",
    u"NLNNAAAANNNNNNNNNN",
    u"NONNNNNNNNNNNNN",
    u"PKNNAAAAXXXXXXXXXXXXXXXX",
    u"PLNNNNNNNNNNNNNNNNNNNNNNNNNN",
    u"PSNNAAAAXXXXXXXXXXXXXXXXXXXXX",
    u"PT50NNNNNNNNNNNNNNNNNNNNN",
    u"QANNAAAAXXXXXXXXXXXXXXXXXXXXX",
    u"RONNAAAAXXXXXXXXXXXXXXXX",
    u"RSNNNNNNNNNNNNNNNNNNNN",
    u"SANNNNXXXXXXXXXXXXXXXXXX",
    u"SENNNNNNNNNNNNNNNNNNNNNN",
    u"SINNNNNNNNNNNNNNNNN",
    u"SKNNNNNNNNNNNNNNNNNNNNNN",
    u"SMNNANNNNNNNNNNXXXXXXXXXXXX",
    u"STNNNNNNNNNNNNNNNNNNNNNNN",
    u"TLNNNNNNNNNNNNNNNNNNNNN",
    u"TN59NNNNNNNNNNNNNNNNNNNN",
    u"TRNNNNNNNXXXXXXXXXXXXXXXXX",
    u"VGNNAAAANNNNNNNNNNNNNNNN",
    u"XKNNNNNNNNNNNNNNNNNN"
};

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiLetter(QChar c) { return c >= u'A' && c <= u'Z'; }

// The decimal value of a text of digits, as the runtime converts it.
int64_t DigitsValue(const QString& text)
{
    // Empty text is refused like any non-digit. Modulo97 passes nine digits at most, which fit the
    // result.
    bool ok = !text.isEmpty();
    for (const QChar c : text)
        ok = ok && IsAsciiDigit(c);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return text.toLongLong();
}

} // namespace

// Works through numbers too long for an integer in blocks of nine digits, putting each remainder
// in front of the rest. For 1234567890 the first block 123456789 leaves 39, then 390 leaves 2.
int32_t Modulo97(const QString& digits)
{
    QString r;
    QString s = digits;
    while (!s.isEmpty()) {
        s = r + s;
        const int64_t c = DigitsValue(s.left(9));
        s.remove(0, 9);
        r = QString::number(c % 97);
    }
    return int32_t(DigitsValue(r));
}

QString NormalizujKonto(const QString& text)
{
    QString result;
    for (const QChar c : text.toUpper())
        if (IsAsciiDigit(c) || IsAsciiLetter(c))
            result += c;
    // Two leading digits mean an account written without its country, taken as Polish.
    if (result.size() >= 2 && IsAsciiDigit(result[0]) && IsAsciiDigit(result[1]))
        result.prepend(QStringLiteral("PL"));
    return result;
}

// The first layout of the country decides. A country without a layout passes, which leaves the
// decision to the checksum.
bool KontoZgodneZWzorcem(const QString& normalised)
{
    const QString country = normalised.left(2);
    for (const char16_t* raw : WzorceIBAN) {
        const QString layout = QString::fromUtf16(raw);
        if (layout.left(2) != country)
            continue;
        // Comes before the loop, which indexes both texts by the same position.
        if (normalised.size() != layout.size())
            return false;
        // Starts after the country code, whose letters A, N or X would otherwise be read as
        // character classes. Fixed digits, as in "MR13", must match exactly.
        for (qsizetype i = 2; i < layout.size(); ++i) {
            const QChar c = normalised[i];
            const QChar p = layout[i];
            const bool fits = p == u'A' ? IsAsciiLetter(c)
                : p == u'N'             ? IsAsciiDigit(c)
                : p == u'X'             ? IsAsciiLetter(c) || IsAsciiDigit(c)
                                        : c == p;
            if (!fits)
                return false;
        }
        return true;
    }
    return true;
}

// A gives 10 and Z gives 35, the values the IBAN checksum uses; it expects a capital letter.
QString LiteraNaLiczbe(QChar c) { return QString::number(int(c.unicode()) - 55); }

QString ZamienLitery(const QString& text)
{
    QString result;
    for (const QChar c : text)
        result += IsAsciiDigit(c) ? QString(c) : LiteraNaLiczbe(c);
    return result;
}

// The country code and check digits move to the end before the letters become numbers; a valid
// number leaves 1.
bool SumaKontrolnaIBANPoprawna(const QString& normalised)
{
    return Modulo97(ZamienLitery(normalised.mid(4) + normalised.left(4))) == 1;
}

// The suffix is "PL00" in numbers: P is 25, L is 21, and 00 holds the place of the check digits.
// The remainder is 0 to 96, so the result runs from 02 to 98 and needs padding below 10.
QString GetKodNpKontaBankowego(const QString& konto)
{
    return QString::number(98 - Modulo97(konto + QStringLiteral("252100"))).rightJustified(2, u'0');
}

QString GetKontoNpKoduStalegoINrKontrah(const QString& kod, int64_t nr, bool doDlugosci)
{
    // With doDlugosci the number fills up to 24 digits, 26 with the check digits: an eight-digit
    // kod leaves 16. A kod of 24 or more leaves no room, and the number is omitted.
    const qsizetype width = doDlugosci ? 24 - kod.size() : 12;
    const QString s = width > 0 ? kod + QString::number(nr).rightJustified(width, u'0', true) : kod;
    return GetKodNpKontaBankowego(s) + s;
}

bool KontoJestPrawidlowe(const QString& konto)
{
    // A blank field counts as valid, so a caller that requires an account must test for that
    // itself.
    if (konto.trimmed().isEmpty())
        return true;
    const QString normalised = NormalizujKonto(konto);
    return KontoZgodneZWzorcem(normalised) && SumaKontrolnaIBANPoprawna(normalised);
}

} // namespace KontoBankowe
