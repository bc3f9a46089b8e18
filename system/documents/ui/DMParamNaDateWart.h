#pragma once

#include "platform/rtl/DateTime.h"
#include "windows/edit/DmEdycjaV2.h"

#include <cstdint>
#include <memory>

class TDefDokIParametryNaDate;
class TQPARAMNADATEDEFDOK;
class TQPARAMNADATEWART;

// The edit module of one dated value (PARAMNADATEWART) of the parameter FID_PARAMETRNADATE, limited to the
// document definition FID_DEFDOK when that is set. Besides add, edit and delete it links definitions to a
// value and removes such links, and keeps the values of the tax-book and lump-sum parameters that issued
// documents depend on.
class TDMParamNaDateWart : public TDmEdycjaV2 {
    Q_OBJECT

public:
    explicit TDMParamNaDateWart(QObject* AOwner = nullptr, TfShowRaportRtf* AParentRaportRtf = nullptr,
                                TvhTransaction* AParentTransactionEdit = nullptr);
    ~TDMParamNaDateWart() override;

    // The parameter's number and kind, read through the browse transaction for F2, else through the
    // edit transaction.
    int32_t NrParam();
    int32_t RodzajPola();
    // The earliest date a value of parameter 2269 or 2281 may take.
    TDateTime MinDataDlaParamKpir();
    TDateTime MinDataDlaParamRyczalt();
    // Link definitions to the value, or unlink them, through the definition picker; true when it ended
    // with OK.
    bool AddDefDok(int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart);
    bool DeleteDefDok(int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart);

    TQPARAMNADATEWART* QParamNaDateWart() const { return FQParamNaDateWart.get(); }
    int32_t ID_PARAMETRNADATE() const { return FID_PARAMETRNADATE; }
    void SetID_PARAMETRNADATE(int32_t AValue) { FID_PARAMETRNADATE = AValue; }
    int32_t ID_DEFDOK() const { return FID_DEFDOK; }
    void SetID_DEFDOK(int32_t AValue) { FID_DEFDOK = AValue; }
    TDefDokIParametryNaDate& DefDokIParametryNaDate() const { return *FDefDokIParametryNaDate; }

protected:
    void AfterCreateDM() override;
    void InsertEd() override;
    void PostEd() override;
    void DeleteEd() override;
    bool CanDeleteEd() override;

private:
    enum class TTrybDefDok { Dodaj, Usun };

    // Parameters 2269 and 2281: a document that follows them is issued on or after the date.
    bool SaWystawioneDokumenty(int32_t ANrParam, TDateTime AOd);
    bool ZmienDefDok(TTrybDefDok ATryb, int32_t AID_PARAMETRNADATE, int32_t AID_PARAMNADATEWart);
    // Links the value to FID_DEFDOK unless it is linked already or another value of the date is.
    void DodajDefDok(int32_t AID_PARAMNADATEWART, TDateTime AData);
    void UsunDefDok(int32_t AID_PARAMNADATEWART, int32_t AID_DefDok);
    // The first column of the lookup's first row; null when there is none.
    QVariant Znajdz(TvhQuery& AQuery);
    int32_t PolePARAMETRNADATE(const QString& AKolumna);
    std::unique_ptr<TvhQuery> Zapytanie(const QString& ASelect, const QString& AFrom, const QString& AWhere,
                                        const QString& AOrderBy = QString(), const QString& AOrderType = QString());

    std::unique_ptr<TQPARAMNADATEWART> FQParamNaDateWart;
    std::unique_ptr<TQPARAMNADATEDEFDOK> FQParamNaDateDefDok;
    int32_t FID_PARAMETRNADATE = 0;
    int32_t FID_DEFDOK = 0;
    std::unique_ptr<TDefDokIParametryNaDate> FDefDokIParametryNaDate;
    std::unique_ptr<TvhQuery> FQFindParamWart;
    std::unique_ptr<TvhQuery> FQFindParamDefDok;
    std::unique_ptr<TvhQuery> FQFindParamDefDokOther;
    std::unique_ptr<TvhQuery> FQFindParamDefDokOtherOnDate;
    std::unique_ptr<TvhQuery> FQFindParamKpirParagon;
    std::unique_ptr<TvhQuery> FQFindWystKpirParagon;
    std::unique_ptr<TvhQuery> FQFindWystRLTParagon;
    std::unique_ptr<TvhQuery> FQFindParamRyczaltData;
};
