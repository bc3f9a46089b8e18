/*
 * Builds a DBF table piece by piece and hands each piece to a TWholeFile. Fields must be added
 * first; Utworz then writes a header computed from them, DodajRekord appends rows of fixed width,
 * and Zamknij adds the end mark and puts the row count into the header. FPlik is the shared state:
 * it is set while a table is open, and a failed write or a refused value resets it, so that a
 * later Zamknij finds nothing to complete.
 */
#include "platform/writers/DbfWriter.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/WholeFile.h"

#include <QDate>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace {

constexpr char DbfLanguageCp1250 = char(0xC8);
// The FoxPro header is followed by the 263-byte back-link to a database container.
constexpr int FoxProBackLink = 263;

void UstawLE16(QByteArray& b, int pos, int v) { qToLittleEndian<quint16>(quint16(v), b.data() + pos); }
void UstawLE32(QByteArray& b, int pos, int v) { qToLittleEndian<quint32>(quint32(v), b.data() + pos); }

// A number as its field holds it: the sign, the whole digits and the field's decimals, rounded half away from
// zero, right-aligned. Zeros ending the decimals give way when the number needs their room, which leaves the
// value as it is; a number that still does not fit is refused, as is a text that is no number.
QByteArray Liczba(const TDbfWriter::TPole& pole, const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return QByteArray();
    static const QRegularExpression wzor(QStringLiteral("^([+-]?)([0-9]*)(?:[.,]([0-9]*))?$"));
    const QRegularExpressionMatch m = wzor.match(t);
    if (!m.hasMatch() || m.capturedLength(2) + m.capturedLength(3) == 0)
        throw EConvertError(QStringLiteral("Wartość \"%1\" w kolumnie %2 pliku DBF nie jest liczbą.").arg(t, pole.Nazwa));
    const int dziesietne = std::max(pole.Dziesietne, 0);
    const QString ulamekTekstu = m.captured(3);
    // Whole digits and decimals form one string, so a carry can cross the decimal point. With 2
    // decimals, "99.995" gives 9999 and a next digit of 5, which carries to 10000, that is 100.00.
    QByteArray cyfry = (m.captured(2) + ulamekTekstu.left(dziesietne).leftJustified(dziesietne, u'0')).toLatin1();
    if (ulamekTekstu.size() > dziesietne && ulamekTekstu.at(dziesietne) >= u'5') {
        qsizetype i = cyfry.size() - 1;
        for (; i >= 0 && cyfry[i] == '9'; --i)
            cyfry[i] = '0';
        // Also reached when there are no digits to carry into: ".5" in a field without decimals
        // becomes 1.
        if (i < 0)
            cyfry.prepend('1');
        else
            ++cyfry[i];
    }
    QByteArray calkowite = cyfry.left(cyfry.size() - dziesietne);
    QByteArray ulamek = cyfry.right(dziesietne);
    while (calkowite.size() > 1 && calkowite.startsWith('0'))
        calkowite.remove(0, 1);
    if (calkowite.isEmpty())
        calkowite = "0";
    // A value rounded to zero loses its minus: -0.00004 with 4 decimals is 0.0000.
    const bool zero = calkowite == "0" && ulamek.count('0') == ulamek.size();
    QByteArray wynik = (m.captured(1) == u"-" && !zero ? QByteArray("-") : QByteArray()) + calkowite;
    // 100.00 in a field of width 5 needs 6 characters and becomes 100.0. The loop stops at a digit
    // other than zero, and if no decimals are left the point goes too.
    while (ulamek.endsWith('0') && wynik.size() + 1 + ulamek.size() > pole.Rozmiar)
        ulamek.chop(1);
    if (!ulamek.isEmpty())
        wynik += '.' + ulamek;
    if (wynik.size() > pole.Rozmiar)
        throw ERangeError(QStringLiteral("Liczba %1 nie mieści się w kolumnie %2 pliku DBF (szerokość %3, miejsca po przecinku %4).")
                              .arg(t, pole.Nazwa)
                              .arg(pole.Rozmiar)
                              .arg(pole.Dziesietne));
    return wynik.rightJustified(pole.Rozmiar, ' ');
}

} // namespace

TDbfWriter::~TDbfWriter() = default;

void TDbfWriter::Zapisz(const QByteArray& bajty)
{
    try {
        FPlik->Write(bajty);
    } catch (const Exception&) {
        FPlik.reset();
        throw;
    }
}

void TDbfWriter::Utworz(const QString& plik, TWholeFile::TAccess dostep, TWholeFile::TMode tryb)
{
    FPlik = std::make_unique<TWholeFile>(plik, dostep, tryb);
    FRekordy = 0;
    // Four fields take 32 + 128 + 1 = 161 bytes in dBASE and 424 in FoxPro.
    const int dlugoscNaglowka = 32 + 32 * int(FPola.size()) + 1 + (FFormat == TFormat::FoxPro ? FoxProBackLink : 0);
    int dlugoscRekordu = 1;
    for (const TPole& pole : FPola)
        dlugoscRekordu += pole.Rozmiar;
    QByteArray naglowek(32, '\0');
    naglowek[0] = FFormat == TFormat::FoxPro ? char(0x30) : char(0x03);
    const QDate dzis = QDate::currentDate();
    naglowek[1] = char(dzis.year() % 100);
    naglowek[2] = char(dzis.month());
    naglowek[3] = char(dzis.day());
    UstawLE16(naglowek, 8, dlugoscNaglowka);
    UstawLE16(naglowek, 10, dlugoscRekordu);
    naglowek[29] = DbfLanguageCp1250;
    // Offsets start at 1 because byte 0 of a record is its deletion mark.
    int przesuniecie = 1;
    for (const TPole& pole : FPola) {
        QByteArray opis(32, '\0');
        // Ten bytes at most, so that a zero byte still ends the name before the type at byte 11.
        const QByteArray nazwa = CodePage::Encode(pole.Nazwa.toUpper(), CodePage::Ansi).left(10);
        opis.replace(0, nazwa.size(), nazwa);
        opis[11] = pole.Typ;
        UstawLE32(opis, 12, przesuniecie);
        opis[16] = char(pole.Rozmiar);
        opis[17] = char(pole.Dziesietne);
        naglowek += opis;
        przesuniecie += pole.Rozmiar;
    }
    naglowek += char(0x0D);
    if (FFormat == TFormat::FoxPro)
        naglowek += QByteArray(FoxProBackLink, '\0');
    Zapisz(naglowek);
}

// The result has exactly Rozmiar bytes, padded or cut, since a reader finds fields only by their
// offsets.
QByteArray TDbfWriter::Wartosc(const TPole& pole, const QString& tekst) const
{
    QByteArray b;
    switch (pole.Typ) {
    case 'N': b = Liczba(pole, tekst); break;
    case 'L': {
        const QString t = tekst.trimmed().toUpper();
        b = (t == u"T" || t == u"Y" || t == u"1" || t == u"TRUE" || t == u"TAK") ? "T" : (t.isEmpty() ? "?" : "F");
        break;
    }
    case 'D': {
        // The first ten characters leave out a time that follows the date. A text that is no date
        // is stored as blanks, not refused as a bad number is.
        QDate data = QDate::fromString(tekst.trimmed().left(10), Qt::ISODate);
        b = data.isValid() ? data.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ');
        break;
    }
    default: b = CodePage::Encode(tekst, CodePage::Ansi).left(pole.Rozmiar); break;
    }
    return b.leftJustified(pole.Rozmiar, ' ', true);
}

void TDbfWriter::DodajRekord(const QStringList& wartosci)
{
    QByteArray rekord(1, ' ');
    // The whole row is converted before any of it is written, so a refused value cannot leave half
    // a row.
    try {
        for (int i = 0; i < FPola.size(); ++i)
            rekord += Wartosc(FPola[i], wartosci.value(i));
    } catch (const Exception&) {
        // A table without one of its rows would pass for the whole one.
        FPlik.reset();
        throw;
    }
    if (!FPlik)
        throw EInOutError(QStringLiteral("Plik DBF nie jest otwarty do zapisu."));
    Zapisz(rekord);
    ++FRekordy;
}

void TDbfWriter::Zamknij()
{
    if (!FPlik)
        return;
    Zapisz(QByteArray(1, char(0x1A)));
    QByteArray liczba(4, '\0');
    UstawLE32(liczba, 0, FRekordy);
    // Held locally from here on: if a later step throws, the writer is already closed and the file
    // is released without Commit.
    const std::unique_ptr<TWholeFile> plik = std::move(FPlik);
    // Bytes 4 to 7 of the header hold the row count, left at zero by Utworz because it is known
    // only now.
    if (!plik->Device().seek(4))
        plik->Fail();
    plik->Write(liczba);
    plik->Commit();
}
