/*
 * Turns text lines into typed members and back through a list of field definitions. MCreate runs
 * Przepisz with status 0 to build the list; after that the caller sets the status and runs the
 * same Przepisz again. For import, CzytajString first cuts the line into field texts, and Przepisz
 * with a negative status then converts them into the members. For export the order is reversed:
 * Przepisz with a positive status fills the texts, then ZrobDaneStr joins them. Lines are cut with
 * the current rekUstaw, while each field works with the settings it was given when it was made.
 */
#include "exchange/impexp/ImpExpOb.h"

#include "foundation/toolbox/GlobalSeparatedLists.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"

void ImpExp::DomyslneUstawieniaImpExp(TImpExpRekUstawPola& rekUstaw)
{
    rekUstaw.SeparatorDziesietny = QStringLiteral(".");
    rekUstaw.SeparatorTysieczny.clear();
    rekUstaw.ZnakIdzDoNastepnejLini = QStringLiteral("^");
    rekUstaw.ZnakOddzielaniaPol = QStringLiteral("\t");
    rekUstaw.Baza.clear();
}

TImpExpOb::TImpExpOb(bool ADanePaczkaPK)
    : FDanePaczkaPK(ADanePaczkaPK)
    , lista(std::make_unique<TImpExpListaPol>())
{
    // Has to be done before any field is made, because NowePole hands these settings to each
    // field. MCreate calls Przepisz after the constructor, so the order holds.
    ImpExp::DomyslneUstawieniaImpExp(rekUstaw);
}

TImpExpOb::~TImpExpOb() = default;

// A definition that does not override this has no fields, and CzytajString then returns false for
// every line.
void TImpExpOb::Przepisz() {}

std::unique_ptr<TImpExpPole> TImpExpOb::NowePole(const QString& ANazwa, int32_t APozycja, bool AWymagane,
                                                 int32_t ASekcja) const
{
    auto pole = std::make_unique<TImpExpPole>(rekUstaw);
    pole->SetNazwa(ANazwa);
    pole->SetPozycja(APozycja);
    pole->SetPoleWymagane(AWymagane);
    pole->SetSekcja(ASekcja);
    return pole;
}

TImpExpPole* TImpExpOb::Zdefiniuj(const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                                  const QString& aOpis, const QString& aWartoscDozwolona)
{
    // NowePole takes the required flag before the section, the reverse of this method's order. An
    // int and a bool convert into each other silently, so swapped arguments would still compile.
    std::unique_ptr<TImpExpPole> pole = NowePole(Nazwa, Pozycja, Wymagana, Sekcja);
    pole->SetOpis(aOpis);
    pole->SetWartoscDozwolona(aWartoscDozwolona);
    // Taken before release(), which empties the unique_ptr. From Add on the list holds the field,
    // and the returned pointer is for setting it up, not for deleting.
    TImpExpPole* added = pole.get();
    lista->Add(pole.release());
    return added;
}

void TImpExpOb::SprawdzBladKonwersji(const TImpExpPole& pole) const
{
    // FWymaganeScisle plays no part here: outside a package, a required date or 64-bit number that
    // fails to convert is an error in lenient reading too. A normal return tells the caller to use
    // the default.
    if (pole.PoleWymagane() && !FDanePaczkaPK)
        throw EImpExpPole(pole.LastError() + QStringLiteral("\r\n") + QStringLiteral(" Błąd przetworzenia pola ") +
                              QStringLiteral("\r\n") + pole.Nazwa(),
                          pole.Nazwa());
}

void TImpExpOb::SprawdzWymagane(const TImpExpPole& pole, bool (TImpExpPole::*konwersja)() const,
                                const QString& bladKonwersji) const
{
    if (!FWymaganeScisle || FDanePaczkaPK || !pole.PoleWymagane())
        return;
    const QString pola = QStringLiteral("\r\n Błąd przetworzenia pola \r\n") + pole.Nazwa();
    // The missing column is reported first, since its text is empty and would pass the conversion
    // check below.
    if (!pole.WLinii())
        throw EImpExpPole(QStringLiteral("Wiersz nie ma kolumny %1.").arg(pole.Pozycja()) + pola, pole.Nazwa());
    // Overloads without a yes/no check pass no function and stop at the column test. With
    // JestLiczba, a required "abc" fails here, while an empty text in an existing column goes
    // through.
    if (konwersja && !pole.AsString().isEmpty() && !(pole.*konwersja)())
        throw EImpExpPole(QStringLiteral("Błąd przetworzenia ciągu: \r\n") + pole.AsString() + bladKonwersji + pola,
                          pole.Nazwa());
}

void TImpExpOb::iPrzepisz(QString& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          const QString& WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        // Define mode leaves the bound member untouched; the default goes into the field only. The
        // other overloads behave the same way.
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        pole->SetAsString(WartDomyslna);
        pole->SetwartDomyslna(WartDomyslna);
    } else if (TrybEksportu()) {
        // The field is looked up by name and used unchecked, so a Przepisz must register the same
        // names in every pass; a registration that depends on changing data could ask for a field
        // that was never defined.
        PolePoNazwie(Nazwa)->SetAsMemo(Dana);
    } else {
        const TImpExpPole* pole = PolePoNazwie(Nazwa);
        SprawdzWymagane(*pole);
        Dana = pole->AsMemo();
    }
}

void TImpExpOb::iPrzepisz(int32_t& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          int32_t WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        pole->SetAsInteger(WartDomyslna);
        pole->SetwartDomyslna(QString::number(WartDomyslna));
    } else if (TrybEksportu()) {
        PolePoNazwie(Nazwa)->SetAsInteger(Dana);
    } else {
        const TImpExpPole* pole = PolePoNazwie(Nazwa);
        // Must come before the read: in strict mode this check is what reports a bad number, as
        // nothing around AsInteger handles a failure.
        SprawdzWymagane(*pole, &TImpExpPole::JestLiczba, QStringLiteral("\r\n na liczbę!"));
        Dana = pole->AsInteger();
    }
}

void TImpExpOb::iPrzepisz(Currency& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          Currency WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        pole->SetAsCurrency(WartDomyslna);
        // The default text is written with the record's own separators, the same ones the field
        // was given for reading amounts.
        pole->SetwartDomyslna(
            ImpExp::CurrToStrImpExp(rekUstaw.SeparatorDziesietny, rekUstaw.SeparatorTysieczny, WartDomyslna));
    } else if (TrybEksportu()) {
        PolePoNazwie(Nazwa)->SetAsCurrency(Dana);
    } else {
        const TImpExpPole* pole = PolePoNazwie(Nazwa);
        SprawdzWymagane(*pole, &TImpExpPole::JestKwota, QStringLiteral("\r\n na kwotę!"));
        Dana = pole->AsCurrency();
    }
}

void TImpExpOb::iPrzepisz(TDateTime& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          TDateTime WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        // The default text is still empty here: a required field with the default 0 reads "0".
        pole->SetAsDateTime(WartDomyslna);
        pole->SetwartDomyslna(ImpExp::DateToStrImpExp(WartDomyslna));
        return;
    }
    TImpExpPole* pole = PolePoNazwie(Nazwa);
    if (TrybEksportu()) {
        pole->SetAsDateTime(Dana);
        return;
    }
    // Kept outside the try block: EImpExpPole derives from EConvertError, so the handler below
    // would catch a missing-column error and could put the default in its place.
    SprawdzWymagane(*pole);
    try {
        Dana = pole->AsDateTime();
    } catch (const EConvertError&) {
        // Throws from inside the handler for a required field, which skips the default below; the
        // new exception is not caught by this same handler.
        SprawdzBladKonwersji(*pole);
        // A default text may be empty for a date, and that gives an empty TDateTime without trying
        // to parse it.
        Dana = pole->wartDomyslna().isEmpty() ? TDateTime() : ImpExp::StrToDateImpExp(pole->wartDomyslna());
    }
}

void TImpExpOb::iPrzepisz(bool& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          bool WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        pole->SetAsBoolean(WartDomyslna);
        pole->SetwartDomyslna(ImpExp::BoolToStrImpExp(WartDomyslna));
    } else if (TrybEksportu()) {
        PolePoNazwie(Nazwa)->SetAsBoolean(Dana);
    } else {
        const TImpExpPole* pole = PolePoNazwie(Nazwa);
        SprawdzWymagane(*pole);
        Dana = pole->AsBoolean();
    }
}

void TImpExpOb::iPrzepisz(int64_t& Dana, const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          int64_t WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    if (TrybDefinicji()) {
        TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
        pole->SetAsInt64(WartDomyslna);
        pole->SetwartDomyslna(ImpExp::Int64ToStrImpExp(WartDomyslna));
        return;
    }
    TImpExpPole* pole = PolePoNazwie(Nazwa);
    if (TrybEksportu()) {
        pole->SetAsInt64(Dana);
        return;
    }
    SprawdzWymagane(*pole);
    try {
        Dana = pole->AsInt64();
    } catch (const EConvertError&) {
        SprawdzBladKonwersji(*pole);
        // Needs no test for an empty default as dates do, because define mode stored the number's
        // own text.
        Dana = ImpExp::StrToInt64ImpExp(pole->wartDomyslna());
    }
}

void TImpExpOb::iPrzepisz(const QString& Nazwa, int32_t Pozycja, int32_t Sekcja, bool Wymagana,
                          const QString& WartDomyslna, const QString& aOpis, const QString& aWartoscDozwolona)
{
    // The owner reads and writes an unbound field by name: export and import leave it alone.
    if (!TrybDefinicji())
        return;
    TImpExpPole* pole = Zdefiniuj(Nazwa, Pozycja, Sekcja, Wymagana, aOpis, aWartoscDozwolona);
    pole->SetAsString(WartDomyslna);
    pole->SetwartDomyslna(WartDomyslna);
}

int TImpExpOb::PoczatekKolumny(const TImpExpPole& pole) const
{
    // Fixed columns: a field starts after the widths of all data fields at the positions before its own.
    int start = 0;
    // The default text doubles as the column width. With defaults of 4 and 3 characters at
    // positions 1 and 2, the field at position 3 starts at 7, counted from 0. Changing the length
    // of a default therefore shifts every later column.
    for (int i = 0; i < lista->Count(); ++i) {
        const TImpExpPole* inna = lista->PolePoIndex(i);
        if (inna->Sekcja() == ImpExp::SekcjaDane && inna->Pozycja() >= 1 && inna->Pozycja() < pole.Pozycja())
            start += int(inna->wartDomyslna().size());
    }
    return start;
}

QString TImpExpOb::Wycinek(const QString& linia, const TImpExpPole& pole) const
{
    const QString& separator = rekUstaw.ZnakOddzielaniaPol;
    if (!separator.isEmpty())
        return Global::GetNazwaPola(linia, pole.Pozycja(), separator.at(0));
    // QString::mid gives what is left when the line ends inside the column and an empty text when
    // it ends before it. A field with an empty default has width 0 and always reads empty.
    return linia.mid(PoczatekKolumny(pole), pole.wartDomyslna().size());
}

bool TImpExpOb::WLinii(const QString& linia, const TImpExpPole& pole) const
{
    // Without this test an empty line would count as one column, since no separators plus one
    // makes 1, and position 1 would seem present.
    if (linia.isEmpty())
        return false;
    const QString& separator = rekUstaw.ZnakOddzielaniaPol;
    // One separator makes two columns: "a;" with ";" reaches position 2, whose text is empty, but
    // not position 3.
    if (!separator.isEmpty())
        return linia.count(separator.at(0)) + 1 >= pole.Pozycja();
    // At least one character of the column must be there: for a start of 7, a line of 7 characters
    // does not reach it and one of 8 does.
    return linia.size() > PoczatekKolumny(pole);
}

bool TImpExpOb::CzytajString(const QString& linia)
{
    FPustaLinia = linia.isEmpty();
    // The result depends on the definition alone, so an empty line also gives true; PustaLinia
    // tells the caller about that case.
    bool wynik = CountPolaDane() > 0;
    for (int i = 0; i < lista->Count(); ++i) {
        TImpExpPole* pole = lista->PolePoIndex(i);
        if (pole->Sekcja() != ImpExp::SekcjaDane)
            continue;
        // A position below 1 means the field has no column in the file; it takes its default again
        // for each line.
        if (pole->Pozycja() < 1) {
            pole->SetAsString(pole->wartDomyslna());
        } else {
            pole->SetAsString(Wycinek(linia, *pole));
            // Remembered for SprawdzWymagane, because the text alone cannot tell an empty column
            // from a missing one.
            pole->SetWLinii(WLinii(linia, *pole));
        }
    }
    return wynik;
}

QString TImpExpOb::ZrobDaneStr()
{
    // The list describes the line now being built, so names from the previous line must go.
    FPolaZeZmienionymSeparatorem.clear();
    const QString& separator = rekUstaw.ZnakOddzielaniaPol;
    QString linia;
    const int32_t ostatnia = MaxPozycja();
    // Goes by position, not by order of registration. A position without a field still gets its
    // separator: fields at 1 and 3 give "a", two separators and "c", which keeps "c" in column 3.
    for (int32_t pozycja = 1; pozycja <= ostatnia; ++pozycja) {
        if (pozycja > 1)
            linia += separator;
        const TImpExpPole* pole = PolePoPozycji(pozycja);
        if (pole == nullptr)
            continue;
        QString tekst = pole->AsString();
        // A line is read back by the separator's first character.
        if (!separator.isEmpty() && tekst.contains(separator.at(0))) {
            tekst.replace(separator.at(0), u' ');
            // Records the field once however many separators its text held, so the caller can
            // report that the written value differs from the original.
            FPolaZeZmienionymSeparatorem.append(pole->Nazwa());
        }
        linia += tekst;
    }
    return linia;
}

int32_t TImpExpOb::CountOpcje() const
{
    int32_t ile = 0;
    for (int i = 0; i < lista->Count(); ++i)
        ile += lista->PolePoIndex(i)->Sekcja() == ImpExp::SekcjaOpcja ? 1 : 0;
    return ile;
}

int32_t TImpExpOb::CountPolaDane() const
{
    int32_t ile = 0;
    for (int i = 0; i < lista->Count(); ++i)
        ile += lista->PolePoIndex(i)->Sekcja() == ImpExp::SekcjaDane ? 1 : 0;
    return ile;
}

// Binds the settings to this object's own members, not to the inherited rekUstaw, which still
// governs how this record's own line is cut. Code that wants imported settings to take effect has
// to copy them over.
void TRIEUstawnienia::Przepisz()
{
    iPrzepisz(SeparatorDziesietny, QStringLiteral("SeparatorDziesietny"), 1, 1, true, QStringLiteral("."),
              QStringLiteral("Separator dziesiętny"), QStringLiteral("Domyślna wartość: ,"));
    iPrzepisz(SeparatorTysieczny, QStringLiteral("SeparatorTysieczny"), 2, 1, true, QString(),
              QStringLiteral("Separator tysięcy"),
              QStringLiteral("Domyślna wartość: (pusta), Gdy chcemy podać spację można wpisać [SPACJA]"));
    iPrzepisz(ZnakIdzDoNastepnejLini, QStringLiteral("ZnakIdzDoNastepnejLini"), 3, 1, true, QStringLiteral("^"),
              QStringLiteral("W polach z dużą iloścą tekstu informuje o nowej linii"),
              QStringLiteral("Domyślna wartość: ^"));
    iPrzepisz(ZnakOddzielaniaPol, QStringLiteral("ZnakOddzielaniaPol"), 4, 1, true, QStringLiteral("\t"),
              QStringLiteral("Separator oddzielający kolejne pola"), QStringLiteral("Domyślna wartość: [TAB] (#9)"));
    iPrzepisz(Baza, QStringLiteral("Baza"), 5, 1, true, QString(), QStringLiteral("Nazwa bazy danych firmy"),
              QStringLiteral("Domyślna wartość: (pusta)"));
}
