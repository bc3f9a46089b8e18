#include "fiscal/port/PosnetNewRequest.h"

#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalText.h"

using Global::TBooleanObj;
using Global::TCurr;
using Global::TDateObj;
using Global::TDateTimeObj;
using Global::Tint;
using Global::TNum;
using Global::TStr;

namespace {

constexpr char LF = '\n';

QString Klucz(const QByteArray& name)
{
    return QString::fromLatin1(name);
}

// An amount with the one decimal separator given and no thousands separator; blanks around it are allowed.
bool KwotaZSeparatorem(const QByteArray& text, char separator, Currency& value)
{
    QString tekst = QString::fromLatin1(text.trimmed());
    const char inny = separator == ',' ? '.' : ',';
    if (tekst.contains(QLatin1Char(inny)))
        return false;
    tekst.replace(QLatin1Char(separator), u'.');
    return Currency::TryFromDecimalText(tekst, value);
}

QByteArray Obetnij(const QByteArray& value, int length)
{
    return value.left(length);
}

} // namespace

// TRequest

void TRequest::Dodaj(const QByteArray& AFieldName, TObject* AValue)
{
    AddObject(Klucz(AFieldName), AValue);
}

void TRequest::AddCurr(const QByteArray& AFieldName, Currency AVal)
{
    Dodaj(AFieldName, new TCurr(AVal));
}

void TRequest::AddString(const QByteArray& AFieldName, const QByteArray& AVal)
{
    Dodaj(AFieldName, new TStr(AVal));
}

void TRequest::AddDate(const QByteArray& AFieldName, TDateTime AVal)
{
    Dodaj(AFieldName, new TDateObj(AVal));
}

void TRequest::AddDateTime(const QByteArray& AFieldName, TDateTime AVal)
{
    Dodaj(AFieldName, new TDateTimeObj(AVal));
}

void TRequest::AddBool(const QByteArray& AFieldName, bool AVal)
{
    Dodaj(AFieldName, new TBooleanObj(AVal));
}

void TRequest::AddInt(const QByteArray& AFieldName, int32_t AVal)
{
    Dodaj(AFieldName, new Tint(AVal));
}

void TRequest::AddNum(const QByteArray& AFieldName, Currency AVal)
{
    Dodaj(AFieldName, new TNum(AVal));
}

template <typename Box>
const Box& TRequest::Pole(const QByteArray& AFieldName) const
{
    const int index = IndexOf(Klucz(AFieldName));
    if (index < 0)
        throw EKeyNotFoundException(QStringLiteral("Brak klucza: ") + Klucz(AFieldName));
    const auto* box = dynamic_cast<const Box*>(Objects(index));
    if (box == nullptr)
        throw EConvertError(QStringLiteral("Pole \"%1\" ma wartość innego rodzaju.").arg(Klucz(AFieldName)));
    return *box;
}

Currency TRequest::GetCurr(const QByteArray& AFieldName) const
{
    return Pole<TCurr>(AFieldName).C;
}

QByteArray TRequest::GetString(const QByteArray& AFieldName) const
{
    return Global::convertToAnsiString(Pole<TStr>(AFieldName).s);
}

TDateTime TRequest::GetDateTime(const QByteArray& AFieldName) const
{
    return Pole<TDateTimeObj>(AFieldName).fDate;
}

TDateTime TRequest::GetDate(const QByteArray& AFieldName) const
{
    return Pole<TDateObj>(AFieldName).fDate;
}

bool TRequest::GetBool(const QByteArray& AFieldName) const
{
    return Pole<TBooleanObj>(AFieldName).b;
}

int32_t TRequest::GetInt(const QByteArray& AFieldName) const
{
    return Pole<Tint>(AFieldName).I;
}

Currency TRequest::GetNum(const QByteArray& AFieldName) const
{
    return Pole<TNum>(AFieldName).n;
}

bool TRequest::isKeyPresent(const QByteArray& AFieldName) const
{
    return IndexOf(Klucz(AFieldName)) >= 0;
}

QList<QByteArray> TRequest::Klucze() const
{
    QList<QByteArray> klucze;
    for (int i = 0; i < Count(); ++i)
        klucze << Strings(i).toLatin1();
    return klucze;
}

// TResponse

void TResponse::AddPos(const QByteArray& AFieldName, const QByteArray& AVal, TFieldType AType)
{
    switch (AType) {
    case ftCurr:
        AddPosCurr(AFieldName, AVal);
        return;
    case ftInt:
        AddPosInt(AFieldName, AVal);
        return;
    case ftNum:
        AddPosNum(AFieldName, AVal);
        return;
    case ftAlfa:
        AddString(AFieldName, AVal);
        return;
    case ftDate:
        AddPosDate(AFieldName, AVal);
        return;
    case ftDateTime:
        AddPosDateTime(AFieldName, AVal);
        return;
    case ftBool:
        AddPosBool(AFieldName, AVal);
        return;
    }
    throw EConvertError(QStringLiteral("Nieznany rodzaj pola odpowiedzi %1").arg(int(AType)));
}

void TResponse::AddPosCurr(const QByteArray& AFieldName, const QByteArray& AVal)
{
    Currency value;
    if (!KwotaZSeparatorem(AVal, ',', value) && !KwotaZSeparatorem(AVal, '.', value))
        throw EConvertError(QStringLiteral("'%1' is not a valid currency value").arg(QString::fromLatin1(AVal)));
    AddCurr(AFieldName, value);
}

void TResponse::AddPosInt(const QByteArray& AFieldName, const QByteArray& AVal)
{
    bool ok = false;
    const int32_t value = QString::fromLatin1(AVal.trimmed()).toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(AVal)));
    AddInt(AFieldName, value);
}

void TResponse::AddPosNum(const QByteArray& AFieldName, const QByteArray& AVal)
{
    Currency value;
    if (!KwotaZSeparatorem(AVal, '.', value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromLatin1(AVal)));
    AddNum(AFieldName, value);
}

void TResponse::AddPosDate(const QByteArray& AFieldName, const QByteArray& AVal)
{
    AddDate(AFieldName, Global::AnsiStrToDateYMD(AVal, true, 4));
}

void TResponse::AddPosDateTime(const QByteArray& AFieldName, const QByteArray& AVal)
{
    TDateTime value = Global::AnsiStrToDateYMD(AVal.left(10), true, 4);
    if (AVal.size() >= 16) {
        // The time is a bonus: a reply with an unreadable time keeps its date.
        try {
            const auto czesc = [&AVal](qsizetype from) {
                bool ok = false;
                const int liczba = QString::fromLatin1(AVal.mid(from, 2)).toInt(&ok, 10);
                return ok ? liczba : 0;
            };
            TDateTime zCzasem = Global::SetDatePart(czesc(11), u'H', value);
            zCzasem = Global::SetDatePart(czesc(14), u'N', zCzasem);
            value = zCzasem;
        } catch (const Exception&) {
        }
    }
    AddDateTime(AFieldName, value);
}

void TResponse::AddPosBool(const QByteArray& AFieldName, const QByteArray& AVal)
{
    const QByteArray tekst = AVal.toLower();
    AddBool(AFieldName, tekst.contains('0') || tekst.contains('y') || tekst.contains('t'));
}

// TTrlineRequest

TTrlineRequest::TTrlineRequest(const QByteArray& ANazTow, int32_t AStVat, Currency ACena)
{
    AddNazwaTowaru(ANazTow);
    AddStawkaVat(AStVat);
    AddCena(ACena);
}

void TTrlineRequest::AddNazwaTowaru(const QByteArray& AValue)
{
    AddString("na", Obetnij(AValue, 40));
}

void TTrlineRequest::AddStawkaVat(int32_t AValue)
{
    AddInt("vt", AValue);
}

void TTrlineRequest::AddCena(Currency AValue)
{
    AddCurr("pr", AValue);
}

void TTrlineRequest::AddIloscTow(Currency AValue)
{
    AddNum("il", AValue);
}

void TTrlineRequest::AddJestStornowanie(bool AValue)
{
    AddBool("st", AValue);
}

void TTrlineRequest::AddJM(const QByteArray& AValue)
{
    AddString("jm", Obetnij(AValue, 4));
}

void TTrlineRequest::AddKwotaTotal(Currency AValue)
{
    AddCurr("wa", AValue);
}

void TTrlineRequest::AddOpisTow(const QByteArray& AValue)
{
    AddString("op", Obetnij(AValue, 35));
}

void TTrlineRequest::AddRodzajRabatu(bool AValue)
{
    AddBool("rd", AValue);
}

void TTrlineRequest::AddNazwaRabatu(const QByteArray& AValue)
{
    AddString("rn", Obetnij(AValue, 25));
}

void TTrlineRequest::AddProcentRabatu(Currency AValue)
{
    AddCurr("rp", AValue);
}

void TTrlineRequest::AddKwotaRabatu(Currency AValue)
{
    AddCurr("rw", AValue);
}

void TTrlineRequest::AddRabatNarzutProc(Currency AProc, const QByteArray& ANazwa, bool ARabat)
{
    AddRodzajRabatu(ARabat);
    if (!ANazwa.isEmpty())
        AddNazwaRabatu(ANazwa);
    AddProcentRabatu(AProc);
}

void TTrlineRequest::AddRabatNarzutKwot(Currency AKwota, const QByteArray& ANazwa, bool ARabat)
{
    AddRodzajRabatu(ARabat);
    if (!ANazwa.isEmpty())
        AddNazwaRabatu(ANazwa);
    AddKwotaRabatu(AKwota);
}

void TTrlineRequest::AddRabatNarzut(Currency AProc, Currency AKwota, const QByteArray& ANazwa, bool ARabat)
{
    AddRodzajRabatu(ARabat);
    if (!ANazwa.isEmpty())
        AddNazwaRabatu(ANazwa);
    AddProcentRabatu(AProc);
    AddKwotaRabatu(AKwota);
}

// TTrpaymentRequest

TTrpaymentRequest::TTrpaymentRequest(uint8_t AFormaPlat, Currency AWarWplat)
{
    AddFormaPlat(AFormaPlat);
    AddWarWpla(AWarWplat);
}

void TTrpaymentRequest::AddFormaPlat(uint8_t AValue)
{
    AddInt("ty", AValue);
}

void TTrpaymentRequest::AddWarWpla(Currency AWarWplat)
{
    AddCurr("wa", AWarWplat);
}

void TTrpaymentRequest::AddNazwFormPlat(const QByteArray& ANazwFormPlat)
{
    AddString("na", ANazwFormPlat);
}

void TTrpaymentRequest::AddJestReszta(bool AFlaga)
{
    AddBool("re", AFlaga);
}

// TTrendRequest

void TTrendRequest::AddAutoZakStopki(bool aValue)
{
    AddBool("fe", aValue);
}

void TTrendRequest::AddWarFiskalnaZakonczenia(Currency AValue)
{
    AddCurr("to", AValue);
}

void TTrendRequest::AddWarFormPlatnosci(Currency AValue)
{
    AddCurr("fp", AValue);
}

void TTrendRequest::AddWarOpakDodatnich(Currency AValue)
{
    AddCurr("op", AValue);
}

void TTrendRequest::AddWarOpakUjemnych(Currency AValue)
{
    AddCurr("om", AValue);
}

void TTrendRequest::AddWarReszt(Currency AValue)
{
    AddCurr("re", AValue);
}

// Tftrcfg

Tftrcfg::Tftrcfg(const QByteArray& aNumerDok)
{
    AddNumerSystemowy(aNumerDok);
}

void Tftrcfg::AddNumerSystemowy(const QByteArray& aValue)
{
    AddString("sn", Obetnij(aValue, 30));
}

void Tftrcfg::AddKodKreskowy(const QByteArray& aValue)
{
    AddString("bc", Obetnij(aValue, 30));
}

void Tftrcfg::AddLiniaInformacyjna(const QByteArray& aValue)
{
    AddString("ln", Obetnij(aValue, 32));
}

void Tftrcfg::AddNazwaKasjera(const QByteArray& aValue)
{
    AddString("cc", Obetnij(aValue, 32));
}

void Tftrcfg::AddNumerKasy(const QByteArray& aValue)
{
    AddString("cn", Obetnij(aValue, 8));
}

void Tftrcfg::AddSposobZakonczeniaStopki(int32_t aValue)
{
    AddInt("fe", aValue);
}

void Tftrcfg::AddZakresDrukowaniaKasujeta(bool aValue)
{
    AddBool("ca", aValue);
}

void Tftrcfg::AddZakresDrukowaniaLiniiInformacyjnej(bool aValue)
{
    AddBool("lb", aValue);
}

// The short requests.

TTrNipSetRequest::TTrNipSetRequest(const QByteArray& aNip)
{
    AddString("ni", Obetnij(aNip, 20));
}

TftrInfoSet::TftrInfoSet(const QByteArray& aTekst1, const QByteArray& aTekst2)
{
    AddString("tx", aTekst1 + LF + aTekst2);
}

// Ttrfvinit

Ttrfvinit::Ttrfvinit(const QByteArray& aNumerDok, const QByteArray& aNip, const QByteArray& aNazwaNab1,
                     const QByteArray& aNazwaNab2, const QByteArray& aNazwaNab3, const QByteArray& aTerminPlat,
                     const QByteArray& aFormaPlat, const QByteArray& aNazwiskoImieKlient, const QByteArray& aOperator,
                     int32_t aLiczbaDodKopii, bool aDrukujDodDaneKlientOperator)
{
    AddNrFaktury(aNumerDok);
    AddNip(aNip);
    AddNazwaNabywcy(aNazwaNab1, aNazwaNab2, aNazwaNab3);
    AddTerminPlatnosci(aTerminPlat);
    AddFormaPlatnosci(aFormaPlat);
    AddNazwiskoImieKlient(aNazwiskoImieKlient);
    AddOperator(aOperator);
    if (aLiczbaDodKopii > 0)
        AddLiczbaDodKopii(aLiczbaDodKopii);
    if (aDrukujDodDaneKlientOperator)
        AddDrukujDaneKlientOperator(aDrukujDodDaneKlientOperator);
}

void Ttrfvinit::AddNrFaktury(const QByteArray& aNumerDok)
{
    AddString("nb", Obetnij(aNumerDok, 15));
}

void Ttrfvinit::AddNip(const QByteArray& aNip)
{
    AddString("ni", Obetnij(aNip, 20));
}

void Ttrfvinit::AddNazwaNabywcy(const QByteArray& aLinia1, const QByteArray& aLinia2, const QByteArray& aLinia3)
{
    AddString("na", Obetnij(aLinia1, 40) + LF + Obetnij(aLinia2, 40) + LF + Obetnij(aLinia3, 40));
}

void Ttrfvinit::AddTerminPlatnosci(const QByteArray& aTermin)
{
    AddString("pd", Obetnij(aTermin, 16));
}

void Ttrfvinit::AddFormaPlatnosci(const QByteArray& aForma)
{
    AddString("pt", Obetnij(aForma, 20));
}

void Ttrfvinit::AddNazwiskoImieKlient(const QByteArray& aKlient)
{
    AddString("sc", Obetnij(aKlient, 26));
}

void Ttrfvinit::AddOperator(const QByteArray& aOperator)
{
    AddString("ss", Obetnij(aOperator, 26));
}

void Ttrfvinit::AddLiczbaDodKopii(int32_t aDodKopie)
{
    AddInt("cc", aDodKopie);
}

void Ttrfvinit::AddDrukujDaneKlientOperator(bool aJak)
{
    AddString("ps", QByteArray::number(aJak ? 1 : 0));
}
