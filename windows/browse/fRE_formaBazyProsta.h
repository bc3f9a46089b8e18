#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "windows/forms/fRE_formaPODSTAWA.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTableView;
class TDataSetTableModel;
class TDmEdycjaV2;
class TvhQuery;

// The state of a list window and the result of a dictionary run.
enum TStanOkna : uint8_t { soNone, soNormal, soSlownik, soFiltr };
enum TDictionaryResult : uint8_t { drNone, drOk, drCancel, drClear };
// The marking switch of a list window.
enum TMarkEnable : uint8_t { meDefault, meEnable, meDisable };

// The window that keeps its settings and checks rights under a window id.
class TfRE_formaPozycjaRozmiary : public TfRE_formaPODSTAWA {
    Q_OBJECT

public:
    explicit TfRE_formaPozycjaRozmiary(QWidget* AOwner = nullptr);

    void SetWindowId(int32_t id) { FWindowId = id; }
    int32_t WindowId() const { return FWindowId; }

private:
    int32_t FWindowId = 0;
};

// The base of every list window: a grid over QueryMain, edit keys dispatched to the window's edit data
// module, rights, and use as a dictionary. A descendant sets its window id, calls Mcreate, gives
// QueryMain its statement parts and an edit data module class, and opens the query.
class TfRE_formaBazyProsta : public TfRE_formaPozycjaRozmiary {
    Q_OBJECT

public:
    using TDMedycjaClass = std::function<std::unique_ptr<TDmEdycjaV2>()>;

    explicit TfRE_formaBazyProsta(QWidget* AOwner = nullptr);
    ~TfRE_formaBazyProsta() override;

    // The main set-up; with Dictionary the window starts as a pick list showing active rows only.
    virtual void Mcreate(bool Dictionary);
    // The set-up of a hidden window in filter state whose query is not opened.
    void CreateFilter();

    TvhQuery* QueryMain() const { return FQueryMain.get(); }
    QTableView* DBGrid() const { return FDBGrid; }
    TDataSetTableModel* GridModel() const { return FModel; }
    // Re-reads the grid after QueryMain was opened or re-queried.
    void RefreshGrid();

    TDMedycjaClass DMedycjaClass;
    TDmEdycjaV2* DMedycja() const { return FDMedycja.get(); }
    // Makes the edit data module from DMedycjaClass when there is none yet.
    virtual void InitEditDM();
    // Called before an edit key is handled; false stops it.
    virtual bool PrzedObsKl(Global::Tklawisz Key);
    // Runs an edit key through the edit data module and stands on the affected row; true when saved.
    virtual bool ObsKl(Global::Tklawisz Key);

    // True when rights are switched off for the window, else the rights module's answer.
    bool SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const;
    // The window id rights are kept under: the id rounded down to a multiple of 10.
    int32_t GetWindowIdPraw() const { return WindowId() / 10 * 10; }
    bool FDisablePrawa = false;

    int ShowModalWindow(bool CloseWithEsc = true);
    // Shows the window as a pick list standing on IdValue; drOk with the chosen row's IdFieldName in IdValue,
    // else IdValue 0.
    TDictionaryResult ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue);
    // The choice of the current row ("Wybierz i zamknij").
    void AZ_ZamknijWybierzExecute();

    // Prepares marking of QueryMain's rows unless marking is switched off.
    void PrepareMark();

    TStanOkna StanOkna() const { return FStanOkna; }
    TDictionaryResult DictionaryResult() const { return FDictionaryResult; }
    bool FTylkoAktywne = false;
    TMarkEnable FMarkEnable = meDefault;
    bool FNotOpenQuery = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    // Stands on the row with the id in the field; false when there is none.
    bool GoToId(const QString& IdFieldName, int32_t IdValue);
    void SyncGridRow();

    std::unique_ptr<TvhQuery> FQueryMain;
    QTableView* FDBGrid = nullptr;
    TDataSetTableModel* FModel = nullptr;
    std::unique_ptr<TDmEdycjaV2> FDMedycja;
    TStanOkna FStanOkna = soNone;
    TDictionaryResult FDictionaryResult = drNone;
    QString FQueryFields;
    int32_t FAnswerFieldValue = 0;
};
