/*
 * Computes late-payment interest by splitting the overdue time at the dates where the interest
 * table changes its formula, and evaluating one formula for each period. The table is filled by a
 * descendant through TabelaOdsetekAddEl and must be loaded before WyliczOdsetki is called. That
 * method resets the previous result, walks the table and hands each period to ObliczOkres, which
 * sets the amount and the days on the evaluator, adds the rounded interest to the total and
 * records a readable line for the period. A formula that fails leaves its period at zero and
 * clears FDobrzeWyliczone, while amounts out of range are thrown to the caller.
 */
#include "shell/calculators/notaOdsetkowa.h"

#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <cmath>

void TobOdseteka::MCreate(const QString& AWzor, TDateTime ADataOd, TDateTime ADataDo)
{
    FWzor = AWzor;
    FDataOd = ADataOd;
    FDataDo = ADataDo;
}

void TListaObOdsetek::AddPoz(TDateTime ADataOd, TDateTime ADataDo, const QString& AWzor)
{
    auto* pozycja = new TobOdseteka;
    pozycja->MCreate(AWzor, ADataOd, ADataDo);
    Add(pozycja);
}

TobOdseteka* TListaObOdsetek::Pole(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? static_cast<TobOdseteka*>(Items(AIndex)) : nullptr;
}

TOblczenieNotyOdset::TOblczenieNotyOdset(QObject* AOwner) : TKalkulator(AOwner)
{
    Onsymbol = [this](const QString& symbol, long double& wynik, bool& dobrze) {
        kKalkFunkcjaSymboli(symbol, wynik, dobrze);
    };
}

void TOblczenieNotyOdset::kKalkFunkcjaSymboli(const QString& symbol, long double& wynik, bool& dobrze) const
{
    dobrze = true;
    // Raw holds the amount times 10000, so 1234500 is passed on as 123.45. Symbol names are
    // matched without regard to case.
    if (symbol.compare(QStringLiteral("KWOTA"), Qt::CaseInsensitive) == 0)
        wynik = static_cast<long double>(KWOTA.Raw()) / 10000.0L;
    else if (symbol.compare(QStringLiteral("ILDNI"), Qt::CaseInsensitive) == 0)
        wynik = IlDni;
    else {
        wynik = 0;
        dobrze = false;
    }
}

TobNotaOdsetkowa::TobNotaOdsetkowa() : FTabelaOdsetek(std::make_unique<TListaObOdsetek>()) {}

TobNotaOdsetkowa::~TobNotaOdsetkowa()
{
    FTabelaOdsetek->Clear();
    if (FListaObliczen)
        FListaObliczen->Clear();
}

void TobNotaOdsetkowa::MCreate(const QString& ANazwaSposobuOdsetek, const QString& AWalutaSkr)
{
    NazwaSposobuOdsetek = ANazwaSposobuOdsetek;
    FWalutaSkr = AWalutaSkr;
    // The table belongs to the previous kind of interest, so it is dropped and must be loaded
    // again before the next calculation.
    FTableOdsetekLoaded = false;
    FTabelaOdsetek->Clear();
    Resetuj();
}

bool TobNotaOdsetkowa::WyborTabeliOdsetek()
{
    if (!DoWyborTabeliOdsetek())
        return false;
    LoadTableOdsetek();
    return FTableOdsetekLoaded;
}

void TobNotaOdsetkowa::LoadTableOdsetek() { FTableOdsetekLoaded = DoLoadTableOdsetek(); }

void TobNotaOdsetkowa::TabelaOdsetekClear() { FTabelaOdsetek->Clear(); }

void TobNotaOdsetkowa::TabelaOdsetekAddEl(const QString& AWzor, TDateTime ADataOd)
{
    FTabelaOdsetek->AddPoz(ADataOd, TDateTime(), AWzor);
}

void TobNotaOdsetkowa::Resetuj()
{
    if (!FListaObliczen)
        FListaObliczen = std::make_unique<TListaObOdsetek>();
    // Only the results of the last calculation are reset; the table of formulas stays loaded.
    FListaObliczen->Clear();
    FWartoscOdsetek = Currency();
    FWyliczone = false;
    FDobrzeWyliczone = true;
    if (!FOblNotyOdset)
        FOblNotyOdset = std::make_unique<TOblczenieNotyOdset>();
}

void TobNotaOdsetkowa::WyliczOdsetki(Currency AKwota, TDateTime ATerminPlatnosci, TDateTime ADataZaplaty)
{
    Resetuj();
    if (!FTableOdsetekLoaded) {
        Inf(QStringLiteral("Nie wczytano tabeli odsetek!"), 100);
        return;
    }
    // Set before the early return below: a table with no formula in force by the payment date is a
    // finished calculation with zero interest.
    FWyliczone = true;
    const TListaObOdsetek& tabela = *FTabelaOdsetek;
    if (tabela.Count() == 0 || TDateTime::Compare(tabela.Pole(0)->DataOd(), ADataZaplaty) > 0)
        return;
    TDateTime poczatek = ATerminPlatnosci + 1;
    QString wzor = tabela.Pole(0)->Wzor();
    // The walk relies on entries sorted by ascending date. Due on 10 March, paid on 31 March, with
    // an entry dated 21 March: the old formula covers 11 to 20 March, 10 days, and the new one 21
    // to 31 March, 11 days. An entry dated before poczatek closes no period and only supplies the
    // formula.
    for (int i = 1; i < tabela.Count(); ++i) {
        const TobOdseteka& wpis = *tabela.Pole(i);
        if (TDateTime::Compare(wpis.DataOd(), ADataZaplaty) > 0)
            break;
        if (TDateTime::Compare(wpis.DataOd(), poczatek) >= 0) {
            ObliczOkres(AKwota, poczatek, wpis.DataOd() - 1, wzor);
            poczatek = wpis.DataOd();
        }
        wzor = wpis.Wzor();
    }
    ObliczOkres(AKwota, poczatek, ADataZaplaty, wzor);
}

void TobNotaOdsetkowa::ObliczOkres(Currency AKwota, TDateTime AOd, TDateTime ADo, const QString& AWzor)
{
    // Both end dates count, hence the 1 added: from the 11th to the 20th is 10 days.
    const int32_t dni = int32_t(std::trunc(ADo - AOd)) + 1;
    Currency odsetki;
    // A payment before the due date owes nothing for the time before it.
    if (dni >= 0) {
        TOblczenieNotyOdset& kalkulator = *FOblNotyOdset;
        kalkulator.KWOTA = AKwota;
        kalkulator.IlDni = dni;
        kalkulator.PROCENT = QStringLiteral("*0.01");
        QString wyrazenie = AWzor;
        // The percent sign becomes a division, so "8%" reads as "8/100", and the point becomes the
        // separator of the current settings.
        wyrazenie.replace(u'%', QStringLiteral("/100")).replace(u'.', FormatSettings().DecimalSeparator);
        long double wynik = 0;
        // The evaluator's range errors reach the caller: they are no failure of the formula.
        if (kalkulator.Oblicz(wyrazenie, wynik)) {
            const long double skalowany = std::nearbyint(wynik * 10000.0L);
            // Checked before the cast to int64_t, which is undefined for values it cannot hold;
            // the negated comparison also catches a value that is not a number.
            if (!(std::fabs(skalowany) < 9.2e18L))
                throw ERangeError(QStringLiteral("Odsetki według wzoru \"%1\" przekraczają zakres kwot").arg(AWzor));
            // Rounded in two steps, to four decimals and then to two: 12.34567 becomes 12.3457 and
            // then 12.35.
            odsetki = Global::ZAOK(static_cast<long double>(static_cast<int64_t>(skalowany)) / 10000.0L, 2);
        } else
            FDobrzeWyliczone = false;
    }
    try {
        FWartoscOdsetek += odsetki;
    } catch (const EOverflow&) {
        throw ERangeError(QStringLiteral("Odsetki za wszystkie okresy przekraczają zakres kwot"));
    }
    QString opis = AWzor;
    opis.replace(QStringLiteral("KWOTA"), FieldText::CurrToStr(AKwota) + FWalutaSkr)
        .replace(QStringLiteral("ILDNI"), QString::number(std::max(dni, 0)) + QStringLiteral("dni"));
    opis += QStringLiteral("dni=") + FieldText::CurrToStr(odsetki);
    FListaObliczen->AddPoz(AOd, ADo, opis);
}
