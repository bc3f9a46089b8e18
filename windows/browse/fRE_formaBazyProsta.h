#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QTableView;
class TDataSetTableModel;
class TDmEdycjaV2;
class TREDmEdycja;
class TvhQuery;

// The state of a list window and the result of a dictionary run.
enum TStanOkna : uint8_t { soNone, soNormal, soSlownik, soFiltr };
enum TDictionaryResult : uint8_t { drNone, drOk, drCancel, drClear };
// The marking switch of a list window.
enum TMarkEnable : uint8_t { meDefault, meEnable, meDisable };

// The base of every list window: a grid over QueryMain, edit keys dispatched to the window's edit data
// module, rights, and use as a dictionary. A descendant sets its window id, calls Mcreate, gives
// QueryMain its statement parts and an edit data module class, and opens the query.
class TfRE_formaBazyProsta : public TfRE_formaPozycjaRozmiary {
    Q_OBJECT

public:
    // Makes the window's edit data module: a version 2 module (TDmEdycjaV2) or a version 1 one (TREDmEdycja).
    using TDMedycjaClass = std::function<std::unique_ptr<QObject>()>;

    explicit TfRE_formaBazyProsta(QWidget* AOwner = nullptr);
    ~TfRE_formaBazyProsta() override;

    // The main set-up, after the descendant set its window id; with Dictionary the window starts as a pick
    // list showing active rows only. Without the right to open the window it ends in a silent abort.
    virtual void Mcreate(bool Dictionary);
    // The set-up of a hidden window in filter state whose query is not opened.
    void CreateFilter();

    TvhQuery* QueryMain() const { return FQueryMain.get(); }
    QTableView* DBGrid() const { return FDBGrid; }
    TDataSetTableModel* GridModel() const { return FModel; }
    // Re-reads the grid after QueryMain was opened or re-queried.
    void RefreshGrid();

    TDMedycjaClass DMedycjaClass;
    // The current edit data module of either version; the other one is null.
    TREDmEdycja* DMedycja() const { return FDMedycja; }
    TDmEdycjaV2* DmEdycjaV2() const { return FDmEdycjaV2; }
    // Makes the edit data module from DMedycjaClass when there is none yet (one for the window's life).
    virtual void InitEditDM();
    // Called before the edit data module handles the key.
    virtual void PrzedObsKl(Global::Tklawisz Key);
    // Called after a saved change of add, edit or delete.
    virtual void PoEdycji(Global::Tklawisz Key);
    // Runs an edit key through the edit data module; a change (other than F2) re-reads the list and stands
    // on the affected row. True when the module reports a change.
    virtual bool WywolajEdycje(Global::Tklawisz Key);
    // Re-reads the list after an edit and stands on the row of Id.
    void OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id);
    // After an add: stands on the new row, or tells that it is outside the list's conditions.
    void LocateNewRow(Global::Tklawisz Key, int64_t Id);
    Global::Tklawisz KlEd() const { return FKlEd; }
    bool EditWindowActive() const { return FEditWindowActive; }
    bool DataModified() const { return FDataModified; }
    int32_t FDodFunkcjaEd = 0;

    // The right of the window's action: true when the descendant checks rights itself, else SprawdzPrawo.
    bool MaPrawo(int32_t Right, bool ShowNoAccess) const;
    // True when rights are switched off for the window, else the rights module's answer.
    bool SprawdzPrawo(int32_t AWindowId, int32_t AActionId, bool AWithWindow) const;
    // The window id rights are kept under: the id rounded down to a multiple of 10.
    int32_t GetWindowIdPraw() const { return WindowId() / 10 * 10; }
    bool FDisablePrawa = false;
    bool FWlasneSprPraw = false;

    // Shows the window modally with a plain close; Esc closes it when CloseWithEsc.
    int ShowModalWindow(bool CloseWithEsc = true);
    // Shows the window as a pick list standing on IdValue; drOk with the chosen row's IdFieldName in IdValue,
    // else IdValue 0.
    TDictionaryResult ShowStdDictionaryWnd(const QString& IdFieldName, int32_t& IdValue);
    // The choice of the current row ("Wybierz i zamknij"): drOk, or drCancel on an empty list; closes.
    void AZ_ZamknijWybierzExecute();
    bool FDisableWybierzZeSlownik = false;

    // Starts row marking on the query by the column (empty: its id column); nothing for a null query.
    // Descendants call it for QueryMain when their marking switch allows it.
    void PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName = QString());
    void UnPrepareMark();
    TvhQuery* MarkQuery() const { return FMarkQuery; }

    TStanOkna StanOkna() const { return FStanOkna; }
    TDictionaryResult DictionaryResult() const { return FDictionaryResult; }
    // Switches the base only stores for its descendants: show active rows only (set for a dictionary),
    // whether the descendant prepares row marking, and not to open the main query.
    bool FTylkoAktywne = false;
    TMarkEnable FMarkEnable = meDefault;
    bool FNotOpenQuery = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    // Stands on the row with the id in the field; false when there is none.
    bool GoToId(const QString& IdFieldName, int32_t IdValue);
    void SyncGridRow();
    // An action of the window: the edit keys need a row (except add) and the action's right.
    void WykonajAkcjeEdycji(Global::Tklawisz Key);

    std::unique_ptr<TvhQuery> FQueryMain;
    QTableView* FDBGrid = nullptr;
    TDataSetTableModel* FModel = nullptr;
    std::unique_ptr<QObject> FEditModule;
    TREDmEdycja* FDMedycja = nullptr;
    TDmEdycjaV2* FDmEdycjaV2 = nullptr;
    Global::Tklawisz FKlEd = Global::F0;
    bool FEditWindowActive = false;
    bool FDataModified = false;
    bool FEscZamyka = false;
    TvhQuery* FMarkQuery = nullptr;
    TStanOkna FStanOkna = soNone;
    TDictionaryResult FDictionaryResult = drNone;
    QString FQueryFields;
    int32_t FAnswerFieldValue = 0;
};
