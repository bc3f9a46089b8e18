#pragma once

#include "system/rights/ListaPraw.h"
#include "system/rights/uPrawaQuery.h"
#include "system/session/DM_system.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TRejestrOper;
class TvhTransaction;

// The rights module: may the logged-in user's group run this action of this window, for the rows the
// operation is about. One per program; the system data module creates it.
class TDMprawa : public QObject, public IPrawaSesji {
    Q_OBJECT

public:
    explicit TDMprawa(QObject* AOwner = nullptr);
    ~TDMprawa() override;

    bool JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa, bool AllowInnyOpeartor,
                   const QString& param, bool AShowInfo, bool ASprawdzObjPraw) override;
    // APoziomBrakuDostepu receives the level of a refusal, "#"-separated from the top of the tree.
    bool JestPrawo(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa, bool AllowInnyOpeartor,
                   const QString& param, bool AShowInfo, bool ASprawdzObjPraw, QString& APoziomBrakuDostepu);

    void SetStanObjPraw(int32_t IdO, int32_t IdWO) override { FListaStanowObjPraw.SetStanObjPraw(IdO, IdWO); }
    int32_t GetStanObjPraw(int32_t IdO) override { return FListaStanowObjPraw.GetStanObjPraw(IdO); }
    void PokazBrakPrawaDoFirmy(const QString& AText) override;
    TvhEventAlerterQuery* UtworzAlerterSystemu(TvhDatabase& ADatabase) override;
    TvhEventAlerterQuery* UtworzAlerterFirmy(TvhDatabase& ADatabase, const std::function<void()>& AWyloguj) override;

    // True when a row exists for the key, and then PrawoData's permission is set.
    bool LoadPozowlenie(TPrawoData& PrawoData, int32_t Id_Grupa);
    // Neither replaces -1 by the current group; both answer True for group 1.
    bool SprawdzPrawo_Jest(int32_t AId_Grupa, const TPrawoData& APrawoData);
    bool SprawdzPrawo_Pozwolenie(int32_t AID_Grupa, const TPrawoData& APrawoData);

    // Stores the rights of one group from an editor's tree (each node's TPrawoData in its data, see
    // PrawoDataWezla), logs ListaZmian and clears the caches; all or nothing.
    void ZapiszPrawa(QTreeWidget* TV_main, QStringList& ListaZmian, int32_t Id_Grupa, const QString& nazwaGrupy);

    int32_t ID_GRUPAUZYT() const { return FID_GRUPAUZYT; }
    void SetID_GRUPAUZYT(int32_t value) override { FID_GRUPAUZYT = value; }
    bool PrawoOdInnyOperator() const { return FPrawoOdInnyOperator; }
    int32_t PrawoOdInny_Id_Operator() const { return FPrawoOdInny_Id_Operator; }
    TvhTransaction* PrawaEditTrans() const { return FPrawaEditTrans; }
    TPrawaQuery& PrawaQuery() { return FPrawaQuery; }

    // The register writer of the system database: the system data module's unless one is given.
    void SetRejestrSystemu(TRejestrOper* value) { FRejestrSystemu = value; }
    // The active module: the configuration's, none without a configuration.
    std::function<int32_t()> AktywnyModul;

private:
    bool Lookup(TPrawoData& AKey, int32_t AId_Grupa);
    void FillKey(TPrawoData& AKey, TElPraw* AElement);
    QString PoziomBrakuDostepu(const TPrawoData& AKey);
    QString DisplayText(const TElPraw& ATable, int32_t ARowValue, int32_t AFirma);
    QString ReadDisplayText(TvhDatabase& ADatabase, TvhTransaction& ATransaction, const TElPraw& ATable,
                            int32_t ARowValue);
    TRejestrOper* RejestrSystemu() const;

    TvhTransaction* FPrawaEditTrans;
    int32_t FID_GRUPAUZYT = 0;
    TListaStanowObjPraw FListaStanowObjPraw;
    TPrawaQuery FPrawaQuery;
    bool FPrawoOdInnyOperator = false;
    int32_t FPrawoOdInny_Id_Operator = 0;
    TRejestrOper* FRejestrSystemu = nullptr;
};

// The program's rights module; null when none exists.
extern TDMprawa* DMprawa;

// True without a rights module; callers pass -1 and an empty text for the last two.
bool JestPrawoDoAkcji(int32_t WindowId, int32_t ActionId, bool WithWindow, int32_t Id_Grupa = -1,
                      const QString& param = QString());

// The editor's node data.
TPrawoData* PrawoDataWezla(const QTreeWidgetItem* ANode);
void UstawPrawoDataWezla(QTreeWidgetItem* ANode, TPrawoData* AData);

// Makes the system data module create this rights module and the configuration ask it.
void ZainstalujPrawaWSesji();
