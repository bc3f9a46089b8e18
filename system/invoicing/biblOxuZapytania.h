/*
 * Declares the invoicing questions in two families, set apart by how the result is read:
 * statements that are executed, and queries that are opened and closed within each call. In both,
 * the override supplies the SQL, and the asking method fills the parameters and reduces the row to
 * an id, a flag or an item kind. Two further classes hold such a query between calls, one shared
 * through a singleton and one beside a dictionary of earlier answers.
 */
#pragma once

#include "database/biblIBStatements.h"
#include "foundation/toolbox/GlobalHash.h"
#include "system/invoicing/biblOxuTypy.h"

#include <cstdint>
#include <map>
#include <memory>

// One-question statements of the invoicing module: each is made once with Create<T>() and asked many times.
// A failed read raises Exception.

class TGetId_RodzDok : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    int32_t GetId_RodzDok(int32_t AId_DefDok);
};

class TGetAktualneDaneKontrah : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    int32_t GetAktualneID_DaneKontrah(int32_t AId_Kontrah);
};

class TGetKontrahZNagl : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    int32_t GetID_Kontrah(int32_t AId_Nagl);
};

// Used by the simplified-print check below as its reason to refuse: true means the amount is over
// the limit.
class TGetNaglSumaOgPonadProgWydrukUproszczony : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    bool GetNaglSumaOgPonadProgWydrukUproszczony(int32_t AId_Nagl);
};

class TGetNaglMoznaWydrukUproszczony : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    bool GetNaglMoznaWydrukUproszczony(int32_t AId_Nagl);

private:
    // Empty until the first call that gets past the configuration switch; owned here and destroyed
    // with this statement.
    std::unique_ptr<TGetNaglSumaOgPonadProgWydrukUproszczony> FPonadProg;
};

class TGetNaglDaneKontrahPodanoTylkoNipLubPesel : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    bool GetNaglDaneKontrahPodanoTylkoNipLubPesel(int32_t AId_Nagl);
};

class TGetFrmsNaglUpr : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    bool JestUpr(int32_t AID_FrmsNagl);
};

class TGetFormDefUpr : public TvhSQLLMK {
public:
    using TvhSQLLMK::TvhSQLLMK;
    void SetSQLText() override;
    bool JestUpr(int32_t AID_DefDok, int32_t AID_FormDef);
};

class TMagazynProdukcyjny : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    bool GetMagazynProdukcyjny(int32_t AID_MAGAZYN);
};

class TGetKartIdent : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    TKartIdent Get(int32_t AId_Kartoteka);
};

// Looks for reservations tied to the deliveries themselves. TRezSM instead compares delivered
// quantities with the available stock, so the two can answer differently for one document.
class TRezDostaw : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    bool MoznaUsunacDok(int32_t AId_Nagl);
};

class TRezDostawPoz : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    bool MoznaUsunacPoz(int32_t AId_Poz);
};

// True means no warehouse and item pair of the document has less available than the document
// delivered.
class TRezSM : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    bool MoznaUsunacDok(int32_t AId_Nagl);
};

class TRezSMPoz : public TvhQrLMK {
public:
    using TvhQrLMK::TvhQrLMK;
    void SetQuerySQLText() override;
    bool MoznaUsunacPoz(int32_t AId_Poz);
};

// Whether a warehouse is used in production, by the production management variant.
class TMagazynUzywanyWProdukcji3 : public Global::TSingleton {
public:
    static bool GetResult(int32_t AId_Magazyn);

protected:
    // Drops only the query; GetResult tests for an empty pointer and makes a new one when it is
    // needed again.
    void Done() override { FMagazynProdukcyjny.reset(); }

private:
    // The constructor and destructor are private, so the base needs this access to manage the
    // instance.
    friend class Global::TSingleton;
    TMagazynUzywanyWProdukcji3() = default;
    ~TMagazynUzywanyWProdukcji3() override = default;

    std::unique_ptr<TMagazynProdukcyjny> FMagazynProdukcyjny;
};

// The identification kind of items, read once per item.
class TKartIdentAdmin {
public:
    TKartIdent Get(int32_t AId_Kartoteka);

private:
    // Entries are never removed, so an answer lasts as long as this object.
    std::map<int32_t, TKartIdent> FDictKart;
    // Made at the first item missing from the dictionary, then reused for later ones.
    std::unique_ptr<TGetKartIdent> FGetKartIdent;
};

// The e-mail printing right of the print engine.
class TDrukJestPrawoPC {
public:
    virtual ~TDrukJestPrawoPC() = default;
    virtual bool JestPrawoEmail();
};
