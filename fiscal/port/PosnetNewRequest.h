#pragma once

#include "foundation/toolbox/GlobalContainers.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <QByteArray>
#include <cstdint>

// The kind of a field of a new-protocol Posnet command or reply.
enum TFieldType : uint8_t { ftCurr = 0, ftInt = 1, ftNum = 2, ftAlfa = 3, ftDate = 4, ftDateTime = 5, ftBool = 6 };

// A reply field an operation expects: its two-letter key and how to parse it.
struct TFieldRec {
    QByteArray name;
    TFieldType ftype;
};

class EKeyNotFoundException : public Exception {
    using Exception::Exception;
};

// The fields of one command: two-letter keys with boxed typed values, in the order they were added. A key may
// come twice; the getters read the first entry with the key, whatever its case, and raise
// EKeyNotFoundException "Brak klucza: " + key when there is none.
class TRequest : public Global::TStringListObject {
public:
    virtual void AddCurr(const QByteArray& AFieldName, Currency AVal);
    virtual void AddString(const QByteArray& AFieldName, const QByteArray& AVal);
    virtual void AddDate(const QByteArray& AFieldName, TDateTime AVal);
    virtual void AddDateTime(const QByteArray& AFieldName, TDateTime AVal);
    virtual void AddBool(const QByteArray& AFieldName, bool AVal);
    virtual void AddInt(const QByteArray& AFieldName, int32_t AVal);
    virtual void AddNum(const QByteArray& AFieldName, Currency AVal);
    virtual Currency GetCurr(const QByteArray& AFieldName) const;
    virtual QByteArray GetString(const QByteArray& AFieldName) const;
    virtual TDateTime GetDateTime(const QByteArray& AFieldName) const;
    virtual TDateTime GetDate(const QByteArray& AFieldName) const;
    virtual bool GetBool(const QByteArray& AFieldName) const;
    virtual int32_t GetInt(const QByteArray& AFieldName) const;
    virtual Currency GetNum(const QByteArray& AFieldName) const;

    bool isKeyPresent(const QByteArray& AFieldName) const;
    // The keys in their order.
    QList<QByteArray> Klucze() const;

protected:
    void Dodaj(const QByteArray& AFieldName, TObject* AValue);
    // The boxed value of the first entry with the key, read as the asked kind (EInvalidCast for another kind).
    template <typename Box>
    const Box& Pole(const QByteArray& AFieldName) const;
};

// A reply: each field parsed from its text by its kind. Amounts accept "," and then "." as the decimal
// separator; a Boolean is true when the text holds "0", "y" or "t" in any case.
class TResponse : public TRequest {
public:
    void AddPos(const QByteArray& AFieldName, const QByteArray& AVal, TFieldType AType);
    void AddPosCurr(const QByteArray& AFieldName, const QByteArray& AVal);
    void AddPosInt(const QByteArray& AFieldName, const QByteArray& AVal);
    void AddPosNum(const QByteArray& AFieldName, const QByteArray& AVal);
    void AddPosDate(const QByteArray& AFieldName, const QByteArray& AVal);
    void AddPosDateTime(const QByteArray& AFieldName, const QByteArray& AVal);
    void AddPosBool(const QByteArray& AFieldName, const QByteArray& AVal);
};

// One receipt line.
class TTrlineRequest : public TRequest {
public:
    TTrlineRequest(const QByteArray& ANazTow, int32_t AStVat, Currency ACena);
    void AddNazwaTowaru(const QByteArray& AValue);
    void AddStawkaVat(int32_t AValue);
    void AddCena(Currency AValue);
    void AddIloscTow(Currency AValue);
    void AddJestStornowanie(bool AValue);
    void AddJM(const QByteArray& AValue);
    void AddKwotaTotal(Currency AValue);
    void AddOpisTow(const QByteArray& AValue);
    void AddRodzajRabatu(bool AValue);
    void AddNazwaRabatu(const QByteArray& AValue);
    void AddProcentRabatu(Currency AValue);
    void AddKwotaRabatu(Currency AValue);
    void AddRabatNarzutProc(Currency AProc, const QByteArray& ANazwa, bool ARabat);
    void AddRabatNarzutKwot(Currency AKwota, const QByteArray& ANazwa, bool ARabat);
    void AddRabatNarzut(Currency AProc, Currency AKwota, const QByteArray& ANazwa, bool ARabat);
};

// One payment.
class TTrpaymentRequest : public TRequest {
public:
    TTrpaymentRequest(uint8_t AFormaPlat, Currency AWarWplat);
    void AddFormaPlat(uint8_t AValue);
    void AddWarWpla(Currency AWarWplat);
    void AddNazwFormPlat(const QByteArray& ANazwFormPlat);
    void AddJestReszta(bool AFlaga);
};

// The end of a transaction.
class TTrendRequest : public TRequest {
public:
    void AddAutoZakStopki(bool aValue);
    void AddWarFiskalnaZakonczenia(Currency AValue);
    void AddWarFormPlatnosci(Currency AValue);
    void AddWarOpakDodatnich(Currency AValue);
    void AddWarOpakUjemnych(Currency AValue);
    void AddWarReszt(Currency AValue);
};

// The receipt footer.
class Tftrcfg : public TRequest {
public:
    explicit Tftrcfg(const QByteArray& aNumerDok);
    void AddNumerSystemowy(const QByteArray& aValue);
    void AddKodKreskowy(const QByteArray& aValue);
    void AddLiniaInformacyjna(const QByteArray& aValue);
    void AddNazwaKasjera(const QByteArray& aValue);
    void AddNumerKasy(const QByteArray& aValue);
    void AddSposobZakonczeniaStopki(int32_t aValue);
    void AddZakresDrukowaniaKasujeta(bool aValue);
    void AddZakresDrukowaniaLiniiInformacyjnej(bool aValue);
};

// The buyer's NIP printed on a receipt.
class TTrNipSetRequest : public TRequest {
public:
    explicit TTrNipSetRequest(const QByteArray& aNip);
};

// Two lines of information.
class TftrInfoSet : public TRequest {
public:
    TftrInfoSet(const QByteArray& aTekst1, const QByteArray& aTekst2);
};

// The start of an invoice.
class Ttrfvinit : public TRequest {
public:
    Ttrfvinit(const QByteArray& aNumerDok, const QByteArray& aNip, const QByteArray& aNazwaNab1,
              const QByteArray& aNazwaNab2, const QByteArray& aNazwaNab3, const QByteArray& aTerminPlat,
              const QByteArray& aFormaPlat, const QByteArray& aNazwiskoImieKlient, const QByteArray& aOperator,
              int32_t aLiczbaDodKopii, bool aDrukujDodDaneKlientOperator);
    void AddNrFaktury(const QByteArray& aNumerDok);
    void AddNip(const QByteArray& aNip);
    void AddNazwaNabywcy(const QByteArray& aLinia1, const QByteArray& aLinia2, const QByteArray& aLinia3);
    void AddTerminPlatnosci(const QByteArray& aTermin);
    void AddFormaPlatnosci(const QByteArray& aForma);
    void AddNazwiskoImieKlient(const QByteArray& aKlient);
    void AddOperator(const QByteArray& aOperator);
    void AddLiczbaDodKopii(int32_t aDodKopie);
    void AddDrukujDaneKlientOperator(bool aJak);
};
