#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Object.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class TQPROCDEFRUNCYKL;

// The ordinals of these enumerations are stored in the database: keep the order.
enum TTypeProcDef : uint8_t { tpdSelect, tpdExecutable };
enum TParamsType : uint8_t { ptInteger, ptNumeric, ptSmallInt, ptTimeStamp, ptVarchar, ptInt64 };
enum TKindListParams : uint8_t { klpInput, klpOutput, klpVariable };
enum TKindCycle : uint8_t { kcDay, kcWeek, kcMonth, kcAlways };

// The kind of a defined procedure, stored as its number in PROCDEF.RODZAJ.
enum TKindProcDef : uint8_t {
    kpdZestProc, kpdDoZamDost, kpdCalcCenaSprz, kpdRunCykl, kpdDoZamDostInsPoz, kpdCalcFK, kpdCalcKDPL, kpdPlanProd,
    kpdZamMiejscSprz, kpdAutoNrDostaw, kpdKartNowosc, kpdFormularzDef, kpdInsertPoz, kpdAutoPartie, kpdNemrySer,
    kpdPoWydrDokGM, kpdWzorDekretSprzZakMag, kpdPW, kpdGenArkPozInw, kpdGenIloscKart, kpdZamykanieZdarzCrm,
    kpdZakladaniaZlecProd, kpdRWPWZmiana1Indeks, kdpGenZlecNrPartii, kdpIloscMeldowana, kdpTechnolMeldMatProdOdp,
    kdpZapisNagl, kdpZapisPoz, kdpZlecPr, kdpZlecprPrzedKasuj, kdpZlecPrPrzedRealiz, kdpProcdefUrzzewKolejnoscMeld,
    kdpWerPrzedDodPoz, kdpCzasWyk, kdpPoWybZam, kdpMeldunki, kdpStartStop, kdpPanelDotOperZp, kdpPanelDotSurProd,
    kdpSterGraf, kdpCalcCeneUmowProc, kdpNadajEan, kdpOpNaDanych, kdpGenKodKreskMscSkladowania, kdp1,
    kdpZlecPrPrzedDodaj, kdp3, kdpTechnologia, kdpZasoby, kdpPoIndeksiePosrednim, kdpKontoDekretSprzZakMag,
    kdpKontoDekretPoz, kdpNarzutKalkulacji, kdpEdycjaKontrahenta, kdpPotwDok, kdpKanbanKod, kdpWRDprzedAkcja,
    kdpWRDpoAkcji, kdpRekompZapisPoz, kdpDodanieSkladnikaPrzedmiotu, kdpKJ, kdpPoEdycjiKart, kdpZPMeldunek,
    kdpZPMeldunekKosztDod, kdpZPOperacjaKosztDod, kdpCRMdodawanieAdrKorSMS, kdpZPTech, kdpZPZlecenie,
    kdpZPHarmonogramZasobow, kdpPoZapisKontrah, kdpPoZapisZlSer, kdpGratisWar, kdpUmowyIPromocje, kdpWRDprzedCzyn,
    kdpWRDpoCzyn, kdpZPCenaDokPWMeld, kdpFKNaliczDoKosztow, kdpZPCenaStandardowa, kdpZPMPSZlecenie,
    kpdB2BStatusProdZam, kpdLOGGetPartiLOG, kpdZPMeldunekZasob, kpdZPMeldunekKartoteka, kpdRozliczeniePozPk,
    kpdKFNrPLUCena, kpdKFCena, kpdKFEAN, kpdCRMNumer, kpdKDPLWartosciSkladnikow, kpdKDPLKosztyZeZlecen,
    kpdKDPLKosztyZeZlecenKsiegowych, kpdLOGPrzedRealizDysp, kpdLOGPoRealizDysp, kdpZPWyborOpPeneleWeb,
    kdpZpMpsZamDoDost, kdpKontrolaJakosci, kdpLogMMobZamianaKodu, kdpLogMMobWyszukiwanieDysp, kdpLogMMobListaZadan,
    kdpLogMMobWeryfikacja, kdpLogMMobWidokPozycja, kdpLogMMobWidokZadanie, kdpLogMMobPoRealizacji,
    kdpSekDokPrzedAkcja, kdpSekDokPoAkcji, kdpLogMMobListaPozycji, kpdB2BPanelBoczny, kpdB2BNumerSeryjny,
    kpdDMSAkceptObiektSys, kpdZPIndeksPosredni, kpdLOGGenKodJL, kdpHMAfterDok, kdpZPMeldunekRozlicz,
    kdpZPTechnolWeryfikacja, kpdLOGPoZapisDysp,
};

// One parameter (input, output or local variable) of a defined procedure with its current value.
class TParametrProcDef : public TObject {
public:
    // Required and ask-for-value are the stored number 1; optional any stored number above 0.
    TParametrProcDef(int32_t AId, const QString& AName, const QString& ATitle, const QString& AKindText,
                     const QString& ASize, TParamsType AKind, int32_t AWymagany, int32_t APytajOWartosc,
                     int32_t AOpcjonalny);

    int32_t Id() const { return FId; }
    const QString& Name() const { return FName; }
    const QString& Title() const { return FTitle; }
    TParamsType Kind() const { return FKind; }
    const QString& Size() const { return FSize; }
    bool Wymagany() const { return FWymagany; }
    bool Opcjonalny() const { return FOpcjonalny; }
    bool PytajOWartosc() const { return FPytajOWartosc; }
    bool ReadOnlyP() const { return FReadOnlyP; }
    void SetReadOnlyP(bool value) { FReadOnlyP = value; }
    const QString& Value() const { return FValue; }
    void SetValue(const QString& value) { FValue = value; }

    // The declaration: name, a blank and the type, upper-cased ("ILOSC NUMERIC(18,4)").
    QString ParamSQL() const;
    // The value as an SQL literal; empty for an empty value (a varchar gives ''). A number that is not
    // one raises EConvertError, so that nothing but a number reaches the statement.
    QString SqlStrValue() const;
    // The value as the procedure takes it, as text.
    QVariant SqlValue() const;
    // Whether text converts to this parameter's kind.
    bool Accepts(const QString& text) const;

private:
    int32_t FId;
    QString FName;
    QString FTitle;
    QString FKindText;
    QString FSize;
    QString FValue;
    TParamsType FKind;
    bool FReadOnlyP = false;
    bool FWymagany;
    bool FOpcjonalny;
    bool FPytajOWartosc;
};

// The parameters of one kind of a defined procedure, in the order they were added.
class TListParamsProcDef : public TObject {
public:
    TListParamsProcDef(TKindListParams AKindListParams, int32_t AId_ProcDef);

    TKindListParams KindListParams() const { return FKindListParams; }
    int32_t Id_ProcDef() const { return FId_ProcDef; }
    int Count() const { return int(FListParams.size()); }
    // True for an input list in which some parameter asks for its value.
    bool ShowInputParamsWindow() const;

    // The list takes ownership.
    void AddParametr(std::unique_ptr<TParametrProcDef> AParametr);
    TParametrProcDef* GetParametr(int AIndex) const;
    // The first parameter of that name, letter case ignored; null when there is none.
    TParametrProcDef* GetParametrByName(const QString& aName) const;
    void ClearParameters();
    // "id:value" of every parameter, joined by ";".
    QString GetParamsValues() const;
    // Takes the value of the first "id:value" item of each parameter's id, when it converts to the
    // parameter's kind; other parameters keep their values.
    void SetParamsValues(const QString& aValue);
    // An input list takes the values its user gave the procedure last time, when they are stored.
    void ReadParamsValues(int32_t AId_ProcDef);
    // An input list that read its stored values stores its current ones.
    void SaveParamsValues();

private:
    std::vector<std::unique_ptr<TParametrProcDef>> FListParams;
    TKindListParams FKindListParams;
    int32_t FId_ProcDef;
    bool FValuesStore = false;
};

// The schedule of a defined procedure that runs in cycles.
class TProcDefRunCykl : public TObject {
public:
    explicit TProcDefRunCykl(const TQPROCDEFRUNCYKL& AQuery);

    TKindCycle Cycle() const { return FCycle; }
    void SetCycle(TKindCycle value) { FCycle = value; }
    int32_t DayOfWeek() const { return FDayOfWeek; }
    void SetDayOfWeek(int32_t value) { FDayOfWeek = value; }
    int32_t DayOfMonth() const { return FDayOfMonth; }
    void SetDayOfMonth(int32_t value) { FDayOfMonth = value; }
    TDateTime LastRunDate() const { return FLastRunDate; }
    void SetLastRunDate(TDateTime value) { FLastRunDate = value; }
    const QString& WhereTabSterujaca() const { return FWhereTabSterujaca; }
    void SetWhereTabSterujaca(const QString& value) { FWhereTabSterujaca = value; }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }

private:
    TKindCycle FCycle = kcDay;
    int32_t FDayOfWeek = 0;
    int32_t FDayOfMonth = 0;
    QString FWhereTabSterujaca;
    bool FActive = false;
    TDateTime FLastRunDate;
};
