#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "foundation/toolbox/GlobalDates.h"
#include "system/config/KonfigSekret.h"
#include "system/config/Konfiguracja.h"
#include "tables/generated/system-database.h"

void TKonfig::PrzygotujDaneFirmy(TDateTime naDzien)
{
    if (NiePrzygotujDanychFirmy)
        return;
    if (!qDaneFirmy)
        qDaneFirmy = std::make_unique<TQDANEFIRMY>();
    qDaneFirmy->vhClose(QString());
    // The day is the program's own date, never outside text.
    const QString where = double(naDzien) == 0.0
        ? QStringLiteral("ODDATY = (select max(oddaty) from danefirmy)")
        : QStringLiteral("ODDATY = (select max(oddaty) from danefirmy where oddaty <= %1)")
              .arg(Global::DateToSQL(naDzien, QString()));
    qDaneFirmy->SqlSet(QStringLiteral("*"), QStringLiteral("DANEFIRMY"), where);
    qDaneFirmy->vhOpen(QString());
}

QString TKonfig::DaneFirmy(const QString& column) const
{
    if (!qDaneFirmy || !qDaneFirmy->Active() || qDaneFirmy->Eof())
        return QString();
    return qDaneFirmy->FieldByName(column)->AsString();
}

QString TKonfig::AdresUlica()
{
    QString text;
    if (Poczta().compare(Miejscowosc(), Qt::CaseInsensitive) != 0)
        text = Miejscowosc() + QStringLiteral(", ");
    text += Ulica() + u' ' + NrDomu();
    if (!NrLokalu().isEmpty())
        text += u'/' + NrLokalu();
    return text;
}

void TKonfig::PrzygotujDrukarkeFisk()
{
    if (!qDrukarkaFisk)
        qDrukarkaFisk = std::make_unique<TQDRUKARKAFISK>();
    qDrukarkaFisk->vhClose(QString());
    qDrukarkaFisk->SqlSet(QStringLiteral("*"), QStringLiteral("DRUKARKAFISK"),
                          QStringLiteral("id_Stanowiska = %1").arg(FAktStanowiskoId));
    qDrukarkaFisk->vhOpen(QString());
}

int32_t TKonfig::DrukarkaInt(const QString& column, int32_t withoutRow) const
{
    if (!qDrukarkaFisk || !qDrukarkaFisk->Active() || qDrukarkaFisk->Eof())
        return withoutRow;
    return qDrukarkaFisk->FieldByName(column)->AsInteger();
}

TSpAutoWysylDokFisk TKonfig::SpAutoWysylDokFisk()
{
    const int32_t value = DrukarkaInt(QStringLiteral("SPAUTOWYSYLDOKFISK"), adwfZawsze);
    return value >= adwfZawsze && value <= adwfNie ? TSpAutoWysylDokFisk(value) : adwfZawsze;
}

void TKonfig::SetDrukFiskGigaKasjer(const QString& value)
{
    bool ok = false;
    const int32_t number = value.trimmed().toInt(&ok);
    KonfStan->SetParamStr(134, ok && number >= 1 && number <= 4 ? QString::number(number) : QStringLiteral("1"));
}

QString TKonfig::DrukFiskGigaHaslo() { return KonfigSekret::Odszyfruj(KonfStan->GetParamStr(135, QString())); }

void TKonfig::SetDrukFiskGigaHaslo(const QString& value)
{
    KonfStan->SetParamStr(135, value.isEmpty() ? QString() : KonfigSekret::Zaszyfruj(value));
}
