#pragma once

#include "foundation/system/biblStr.h"
#include "foundation/toolbox/GlobalEnums.h"
#include "platform/rtl/DateTime.h"
#include "system/config/KonfigType.h"
#include "windows/filters/FilterConditions.h"
#include "windows/filters/SavedFilters.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include <QString>
#include <QKeySequence>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTableView;
class QTimer;
class QToolButton;
class TBrowseDrukowanie;
class TBrowseEdycja;
class TBrowseKlawisze;
class TBrowseNarzedzia;
class TBrowsePodsumowanie;
class TBrowseSlownik;
class TBrowseUstawienia;
class TBrowseZaznaczanie;
class TDataSetTableModel;
class TDataSource;
class TKrDBGrid;
class TListaDM;
class TSummary;
class TfRE_Zlicz;
class TfRE_sort;
class TvhCxGridWindowMenager;
class TvhMenuPanel;
class TDmEdycjaV2;
class TREDmEdycja;
class TvhQuery;
class TvhTransaction;
class IPopupMenuReorder;
class IWndControlObject;
class TDataSet;
class TPrintObject;
class TformaParPol;
class TopisDruk;
class TvhDatabase;

// The state of a list window and the result of a dictionary run.
enum TStanOkna : uint8_t { soNone, soNormal, soSlownik, soFiltr };
// The kind of a list window: the search variant keeps settings of its own and adds nothing.
enum TTypOkna : uint8_t { toNormal, toBrowseSearch };
enum TDictionaryResult : uint8_t { drNone, drOk, drCancel, drClear };
// The marking switch of a list window.
enum TMarkEnable : uint8_t { meDefault, meEnable, meDisable };
// What the last close of a list window did with it.
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

// The base of every list window: a grid over QueryMain, edit keys dispatched to the window's edit data
// module, rights, and use as a dictionary. A descendant sets its window id, calls Mcreate, gives
// QueryMain its statement parts and an edit data module class, and opens the query.
class TfRE_formaBazyProsta : public TfRE_formaPozycjaRozmiary {
    Q_OBJECT
    friend class TpropSaverFBP;
    friend class TBrowseDrukowanie;
    friend class TBrowseEdycja;
    friend class TBrowseKlawisze;
    friend class TBrowseNarzedzia;
    friend class TBrowsePodsumowanie;
    friend class TBrowseSlownik;
    friend class TBrowseUstawienia;
    friend class TBrowseZaznaczanie;

public:
    // Makes the window's edit data module: a version 2 module (TDmEdycjaV2) or a version 1 one (TREDmEdycja).
    using TDMedycjaClass = std::function<std::unique_ptr<QObject>()>;

    explicit TfRE_formaBazyProsta(QWidget* AOwner = nullptr);
    ~TfRE_formaBazyProsta() override;

    // The main set-up, after the descendant set its window id; with Dictionary the window starts as a pick
    // list showing active rows only. Without the right to open the window it ends in a silent abort.
    virtual void Mcreate(bool Dictionary);
    // The set-up that shows only the rows of goto_ID_where, whatever conditions the descendant set.
    void McreateGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary);
    // Mcreate not opening the query unless OpenQuery, and without the automatic start filter unless AutoFiltr.
    void McreateEx(bool Dictionary, bool AutoFiltr, bool OpenQuery);
    // The set-up for dictionary use without showing only active rows: hidden, in the normal window state.
    void CreateDictionary();
    // The database the window works on: the company's unless the descendant chose before the set-up.
    TRodzajBazyOkna FRodzajBazyOkna = rboNone;
    bool FAutoFiltrDisabled = false;
    // When the window was set up.
    TDateTime FCreationTime;
    // Widths of the close group in the normal and the dictionary state; a descendant may set them before
    // the set-up, else they are 44 and 76.
    int PCloseStdWidth = 0;
    int PCloseDictWidth = 0;
    // The current row's id; 0 for the 64-bit one while the query is closed.
    virtual int32_t GetAktId() const;
    virtual int64_t GetAktId64() const;
    // Stands on the row of a positive id of the answer field, opening the query when it is closed.
    virtual bool GoToId(int32_t AId);
    // Stands on the row of a positive 64-bit id of the answer field; the query is not opened.
    virtual bool GoToId64(int64_t AId);
    // Stands on the row with the values in the ";"-named fields; nothing for an empty value.
    virtual bool LocateByFields(const QString& AFields, const QVariant& AValues);
    virtual TvhTransaction* GetTransakcja() const;
    // Hooks that descendants give meaning to: the period month or year changed, a defined form chosen,
    // an option flag asked, the advanced grid switched on, a filter cancelled.
    virtual void ZmienMiesiac(int32_t AID_MIESOBR, int32_t ARok, int32_t AMiesiac);
    virtual void ZmienRok(int32_t aID_RokObr, const QString& aRok);
    virtual void FormularzClick();
    virtual void PodajFlageOpcji(bool& AFlaga);
    virtual void WlaczTabeleZaawansowana(QObject* Sender, bool& AEnable);
    virtual void FiltrAnulowany();
    // Mcreate for a window shown modally: it stays hidden.
    void McreateModal(bool Dictionary);
    // McreateGoTo for the search variant, made through McreateModal.
    void McreateModalGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary);
    // Mcreate with the extra condition of dictionary use, which descendants read.
    void mCreateWhereSlownik(bool Dictionary, const QString& aWhere);
    // The hidden search variant: its query is not opened, it adds nothing and closes plainly.
    void CreateBrowseSearch(bool Dictionary);
    virtual void UstawTrybBrowseSearch();
    const QString& WhereSlownik() const { return fWhereSlownik; }
    virtual void SetWhereSlownik(const QString& Value) { fWhereSlownik = Value; }
    // Stores the state and lays out the close actions; the first dictionary state that finds "Pokaż tylko
    // aktywne" offered switches it on.
    void SetStanOkna(TStanOkna Value);
    // Closes QueryMain, remembering the current id when asked; opens it again, standing on that id when asked.
    void CloseData(bool AStorePosition);
    void OpenData(bool ARestorePosition);
    // Shows the window as an MDI child of the program's MDI area (a plain window without one).
    void ShowMdiWindow() override;
    QTimer* TimerWndState() const { return FTimerWndState; }
    void TimerWndStateTimer();
    // Clears the grid's finger-search text when the window shows.
    void FormShow() override;
    void ClearFingerSearch();
    // How the window was last closed (a TCloseAction), published for the docking.
    Q_INVOKABLE int GetLastCloseAction() const { return FLastCloseAction; }
    // A normal list docks while docking is on; a dictionary or modal list does not.
    Q_INVOKABLE bool CanDock() const { return FStanOkna == soNormal; }
    // An MDI child that loses activation suspends its actions, so that its shortcuts do not fire.
    void FormDeactivate();
    bool AkcjeWstrzymane() const;
    // The filter state in the first panel of the status bar.
    void SetStatusFiltr(bool AAktywny, const QString& ANazwaFiltru);
    QString StatusFiltr() const;
    // Whether the grid shows the field's column: all of them in the base.
    virtual bool AkceptujKolumne(QObject* Sender, const QString& FieldName);
    // The caller's variable holding this window, cleared when the window goes while it still holds it.
    TfRE_formaBazyProsta** POknoMDI = nullptr;
    // The query that printing uses; the main query from Mcreate on.
    TvhQuery* PlikDoDruku = nullptr;
    // Told of caption changes and of the window's end; not owned.
    IWndControlObject* FWndControlObject = nullptr;
    // The menu reordering per user group: off in the base.
    virtual bool UseMenuReorder() const { return false; }
    virtual void InitMenuReorder();
    IPopupMenuReorder* PopupMenuReorder() const { return FPopupMenuReorder.get(); }
    // The user and station the operation statistics are written for when the window goes.
    const QString& StatsUserName() const { return fUserName; }
    const QString& StatsStanowisko() const { return fStanowisko; }
    // Called before the go-to query opens, with its target id; empty in the base.
    virtual void BeforeGoToOpen(int32_t goto_ID);
    bool GoToIDInProgress() const { return FGoToIDInProgress; }
    const QString& GoToIDWhere() const { return FGoToIDWhere; }
    TTypOkna TypOkna() const { return FTypOkna; }
    void SetTypOkna(TTypOkna Value) { FTypOkna = Value; }
    // Settings are kept under the window id + 2 for the search variant, + 1 for a dictionary.
    void LoadWindowSettings() override;
    void SaveWindowSettings() override;
    void SetMaksymalizuj(bool Value) override;
    // No refresh at the first activation; later ones refresh when the company setting asks for it. With
    // non-modal edits a newly activated list brings up its edit window after TimerShowMdiChild.
    void FormActivate() override;
    QTimer* TimerShowMdiChild() const { return FTimerShowMdiChild; }
    // The timer's work: it stops and brings up the edit window of the current row, or the last one open.
    void TimerShowMdiChildTimer();
    bool FWylaczRefreshOnActivate = false;
    // The grid's popup menu and the "Okno" menu that joins the main window's menu bar.
    QMenu* PM_main() const { return FPM_main; }
    // The print menu of "Drukuj"; descendants add their prints with tags up to 9999.
    QMenu* DR_main() const;
    // "Drukuj": drops the print menu's items tagged above 9999 and pops it up under the print button.
    void DrukujExecute();
    QMenu* MM_Okno() const { return FMM_Okno; }
    TvhMenuPanel* P_przyciski() const { return FP_przyciski; }
    QStatusBar* SBmain() const { return FSBmain; }
    // Writes the text into the second panel of the status bar.
    void SetStatusInfo(const QString& AText);
    QString StatusInfo() const;
    TvhCxGridWindowMenager* CxGridWinMgr() const { return FCxGridWinMgr.get(); }
    // Binds the grid-window manager to the window's grid, query, menus and buttons during the set-up, once
    // the window id and the rights are known.
    virtual void InitCxGridWinMgr();
    // The set-up of a hidden window in filter state whose query is not opened.
    void CreateFilter();

    TvhQuery* QueryMain() const { return FQueryMain.get(); }
    TKrDBGrid* DBGrid() const { return FDBGrid; }
    // The panel holding the grid.
    QWidget* P_Browse() const { return FP_Browse; }
    TDataSource* DS_main() const { return FDS_main; }
    TDataSetTableModel* GridModel() const { return FModel; }
    // Re-reads the grid after QueryMain was opened or re-queried.
    void RefreshGrid();

    TDMedycjaClass DMedycjaClass;
    // Makes a module of InstanceClass, owned by the window, into Reference; a failure leaves Reference null
    // and goes on to the caller, as does a module of another version.
    void CreateDM(const TDMedycjaClass& InstanceClass, TREDmEdycja*& Reference);
    void CreateDMv2(const TDMedycjaClass& InstanceClass, TDmEdycjaV2*& Reference);
    // The current edit data module of either version; the other one is null.
    TREDmEdycja* DMedycja() const;
    TDmEdycjaV2* DmEdycjaV2() const;
    // With modal edit windows: makes the edit data module from DMedycjaClass once, for the window's life.
    // With non-modal ones: takes the module working on the current row, or an idle one, or makes another.
    virtual void InitEditDM();
    // True: edit windows run modally with one module; false: each edit runs in a non-modal MDI window with
    // a module of its own.
    virtual bool GetOknaEdModalne() const { return true; }
    // The ids of the list are 64-bit.
    bool fID64 = false;
    TListaDM* ListaDMV2() const;
    // Brings up the edit window already open on the current row for F2, F5 and F8; true when there is one.
    bool PokazOtwarteOknoEd(Global::Tklawisz Key);
    // Whether another edit window may open for the key; false in the base.
    virtual bool PozwolKolejneOknoEd(Global::Tklawisz Key);
    void ShowMdiEdWindow();
    // Makes the module of the list at AIndex the current one.
    void SetProperDataModule(int AIndex);
    // Shows the window of the module at AIndex; -1: the module of the current row, or the last one editing.
    void PokazOknoEdMDI(int AIndex);
    // Told by a version 1 module whose window refreshes the list when it closes.
    void CloseWhenIfMDI(bool& AResult, int32_t AID);
    // Fills the menu of open edit windows, newest first.
    void OdswiezMenuOkienEd();
    QMenu* PM_ShowEdWindows() const { return FPM_ShowEdWindows; }
    // The modules adding a row or with an open edit.
    int LiczbaOtwartychOkienEd() const;
    // Called before the edit data module handles the key.
    virtual void PrzedObsKl(Global::Tklawisz Key);
    // Called after a saved change of add, edit or delete; add and edit go on to the automatic form printing.
    virtual void PoEdycji(Global::Tklawisz Key);
    // Automatic form printing after add or edit and before delete: descendants print; the base prints nothing.
    virtual void PrintRBReportsF3F5F8(Global::Tklawisz Akl);
    void SetForceNotPrintRBReportsF3F5F8(bool Value);
    // The company setting asks for automatic form printing and the window does not refuse it.
    bool DrukujFormularzeAutomatycznie() const;
    // Runs an edit key through the edit data module; a change (other than F2) re-reads the list and stands
    // on the affected row. True when the module reports a change.
    virtual bool WywolajEdycje(Global::Tklawisz Key);
    // Re-reads the list after an edit and stands on the row of Id.
    void OdswiezPoEdycji(Global::Tklawisz Key, int64_t Id);
    // After an add: stands on the new row, or tells that it is outside the list's conditions.
    void LocateNewRow(Global::Tklawisz Key, int64_t Id);
    Global::Tklawisz KlEd() const;
    bool EditWindowActive() const;
    bool DataModified() const;
    int32_t FDodFunkcjaEd = 0;
    int32_t FLastDodFunkcjaEd = 0;

    // The window's actions; each with a right number as its tag is checked before it runs.
    QAction* AD_Pokaz = nullptr;
    QAction* AD_Dodaj = nullptr;
    QAction* AD_Popraw = nullptr;
    QAction* AD_Usun = nullptr;
    QAction* AZ_Zamknij = nullptr;
    QAction* AZ_ZamknijWybierz = nullptr;
    QAction* AZ_ZamknijRezygnuj = nullptr;
    QAction* AZ_ZamknijWyczysc = nullptr;
    QAction* AW_ShowEdWindow = nullptr;
    QAction* AD_PokazRejestr = nullptr;
    QAction* AM_ZaznOdzn = nullptr;
    QAction* AM_ZaznAll = nullptr;
    QAction* AM_OdznAll = nullptr;
    QAction* AM_OdwrocZazn = nullptr;
    QAction* AS_Refresh = nullptr;
    QAction* AS_FiltrColActive = nullptr;
    QAction* AS_Zlicz = nullptr;
    QAction* AD_Druk = nullptr;
    QAction* AS_Sort = nullptr;
    QAction* AS_UstalFiltr = nullptr;
    QAction* AS_FiltrAktywny = nullptr;
    QAction* AW_IkonyVisible = nullptr;
    QAction* AW_PasekStanu = nullptr;
    QAction* AW_PokazPodsumowanie = nullptr;
    QAction* AW_ShowNaMaksa = nullptr;
    QAction* AW_SaveWnd = nullptr;
    QAction* AW_EdycjaMenu = nullptr;
    QAction* AD_DrukDef = nullptr;
    QAction* AD_DefineWydrDefF3F5F8 = nullptr;
    // The summary kind: 0 none, 1 switched by "Pasek podsumowania", 2 always shown; and the ";"-separated
    // names of the summed columns.
    virtual int GetTypPodsumowania() const { return 0; }
    virtual QString GetKolumnyPodsumowania() const { return QString(); }
    // Makes the summary bar under the grid over the summed columns.
    void CreatePodsumowanie();
    TSummary* Summary() const;
    // "Sortuj": the sort dialog on QueryMain, made once; the list is reopened in the order chosen.
    void RunSort();
    TfRE_sort* SortDialog() const;
    // "Zlicz": the count dialog on QueryMain, made once; the options chosen are kept for the next run.
    void RunZlicz();
    TfRE_Zlicz* ZliczDialog() const;
    // Whether a grid's sort can be saved (its data set is a TvhQuery) and loaded (it is a TKrDBGrid).
    static bool SaveDBGridSortPossible(const QTableView* ADBGrid);
    static bool LoadDBGridSortPossible(const QTableView* ADBGrid);
    bool FRB_Licz = true;
    bool FRB_Group = false;
    bool FRB_Zaznacz = false;
    int FCB_Oper = 0;
    int FCB_KolOper = -1;
    int FCB_KolOper2 = -1;
    int FCB_KolGrup = -1;
    int FCB_Sort = -1;
    // Runs the action when it is enabled and its right is granted; false when refused.
    bool UruchomAkcje(QAction* AAction);
    // A double click on a row: by the program's setting in a normal list, the choice in a dictionary.
    void GridDblClick();
    bool JestAktualnyWiersz() const;
    // The operation register: the window id it shows (0: the window's own) and the row it shows.
    void SetWndIdRejOper(int32_t AWndId);
    // Where the register is asked from, for descendants to set; -1 after the set-up.
    int32_t FRejOperGdzie = 0;
    int32_t GetWindowIdRejOper() const { return WindowId() / 10 * 10; }
    int64_t GetIdDoRejOper() const;
    // Disables and hides add, edit and delete (and show with PokazTez), or brings them back.
    void WylaczEdycje(bool Wylacz, bool PokazTez);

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
    TDictionaryResult ShowStdDictionaryWnd64(const QString& IdFieldName, int64_t& IdValue);
    // The values of the ";"-named fields (one value, or a list for several) on drOk, else null; positions
    // on FieldValues first when one field is named.
    TDictionaryResult ShowDictionaryWnd(const QString& FieldNames, QVariant& FieldValues);
    // The same; with marked rows the answer is their ids as a comma-separated text.
    TDictionaryResult ShowDictionaryWndZazn(const QString& FieldNames, QVariant& FieldValues);
    // Searches a new list of the factory's class by the text in the fields and shows it only when the
    // search is not conclusive (one row found and not AlwaysShow: drOk at once).
    using TListFactory = std::function<std::unique_ptr<TfRE_formaBazyProsta>()>;
    static TDictionaryResult ShowDictionaryWndLike(const TListFactory& AFactory, int32_t& aId, const QString& aText,
                                                   const QStringList& aFields, bool aAlwaysShow,
                                                   const QString& aAdditionalWhere);
    static TDictionaryResult ShowDictionaryWndLikeZazn(const TListFactory& AFactory, QString& aId,
                                                       const QString& aText, const QStringList& aFields,
                                                       bool aAlwaysShow, const QString& aAdditionalWhere);
    // The like condition of the search: every field against the trimmed text, the text's quotes doubled.
    static QString WarunekLike(const QString& aText, const QStringList& aFields, const QString& aAdditionalWhere);
    void SetQueryFields(const QString& Value);
    void SetDictionaryResult(TDictionaryResult Value);
    // The answer values of the current row: null, one value, or a list for several fields.
    virtual QVariant GetAnswerValues() const;
    virtual bool AcceptListSelection() { return true; }
    virtual bool MoznaWybracWiersz() { return true; }
    virtual bool MoznaZamknacZWyborem() { return true; }
    // Asks the scope of a multi-row choice; stores it in FSelectFromListType.
    virtual biblStr::TSelectFromListType CreateZakresWyboru();
    // Told of the choice instead of the standard one: the current row's id and whether to close.
    std::function<void(TfRE_formaBazyProsta* Sender, int32_t AId, bool& AClose)> FOnSelectRowWhenSlownik;
    bool FNiePokazywacOknaZakresuWyboru = false;
    QString FMultiSelDictUserDefFunName;
    int32_t fMaxIloscZaznaczonych = 0;
    bool FSprawdzPrawoDoAktualnegoWiersza = false;
    const QVariant& AnswerFieldValues() const;
    // The choice of the current row ("Wybierz i zamknij"): drOk, or drCancel on an empty list; closes.
    void AZ_ZamknijWybierzExecute();
    bool FDisableWybierzZeSlownik = false;

    // Starts row marking on the query by the column (empty: its id column); nothing for a null query.
    // Descendants call it for QueryMain when their marking switch allows it.
    void PrepareMark(TvhQuery* AQuery, const QString& MarkColumnName = QString());
    // The same with another control that must be active for the marking keys.
    void PrepareMarkFocus(TvhQuery* AQuery, QWidget* AFocusControlActive, const QString& MarkColumnName = QString());
    void UnPrepareMark();
    TvhQuery* MarkQuery() const;
    // A dictionary that returns several rows: marking of QueryMain follows the switch.
    void SetMultiSelectDictionary(bool Value);
    bool MultiSelectDictionary() const;
    // Called after marks changed by the marking actions; empty in the base.
    virtual void AfterMarkChange(QObject* Sender);

    // The rows chosen for an operation, by FSelectFromListType: how many, the first and the next (in
    // marking order with aWgKolZaz, skipping marked ids the list no longer holds; else in list order).
    biblStr::TSelectFromListType QMainGetDefSelection() const;
    int32_t QMainIloscDoPentli();
    bool QMainPierwszyPentla(bool aWgKolZaz);
    bool QMainNastepnyPentla(bool aWgKolZaz);
    biblStr::TSelectFromListType FSelectFromListType = biblStr::sftOneSelected;

    // "Odśwież": re-reads the list standing on the current row, unless refreshing is held off or an
    // edit runs.
    virtual void Odswiez();
    bool FRefreshDisabled = false;
    // Offers "Pokaż tylko aktywne" on the column of the alias.
    void EnableFiltrColActive(const QString& AColActivePrefix, const QString& AColActiveName);

    TStanOkna StanOkna() const { return FStanOkna; }
    TDictionaryResult DictionaryResult() const;
    // Switches the base only stores for its descendants: show active rows only (set for a dictionary),
    // whether the descendant prepares row marking, and not to open the main query.
    bool FTylkoAktywne = false;
    TMarkEnable FMarkEnable = meDefault;
    bool FNotOpenQuery = false;
    bool FWszystkiKolumnyWFiltrze = false;
    bool FJestFilterWhereStrInny = false;

    // User filters: the active filter's settings string and condition, the applied saved filter's name,
    // description and id (1 an ad hoc filter, 0 none).
    QString pUstawienia;
    QString fActFilterWhereStr;
    QString FNazwaFiltru;
    QString FOpisFiltru;
    int32_t UstawionyTag = 0;
    // The user's copies in FILTRDEF_USER are used.
    bool FIstniejeTabelaFiltrowUzytkownika = true;
    // The query with all columns a filter may use; null: the main query.
    TvhQuery* FQAllFields = nullptr;
    // A cached dictionary filters its loaded rows by a text instead.
    bool fCacheDictionary = false;
    QString fCacheDictionaryFiltrString;
    bool FUstawionoPrzyStarcie = false;
    QMenu* PM_Filtr() const { return FPM_Filtr; }
    const QList<QAction*>& AC_Filtr() const { return FAC_Filtr; }
    bool MenuZaladowane() const { return FMenuZaladowane; }
    QString GetActFilterWhere() const { return fActFilterWhereStr; }
    // Puts the settings into the filter window and, with Pokaz, shows it; true with a non-empty condition,
    // which goes to fActFilterWhereStr, the window's settings going to Ustawienia.
    virtual bool UruchomFiltr(QString& Ustawienia, bool Pokaz, TformaParPol& AForma);
    // Every column the settings name is among the data set's fields. Descendants may widen their query.
    virtual bool FiltrZgodnyZWidokiem(const QString& Ustawienia, const TDataSet* DataSet);
    // A cached dictionary filters its loaded rows itself: sorting, user filters, counting, defined prints
    // and title-click sorting are switched off.
    virtual void WylaczAkcjeListy();
    // "Wydruki definiowane": the defined prints of the window, through the program's print hook.
    virtual void CreatePMFiltr();
    // Forgets a condition a descendant set from outside.
    void ClearFiltrInny();
    void FiltrujSlownikCache(const TDataSet* DataSet, bool& Accept) const;
    bool JestFiltrSlownikaCache() const;
    // In the filter state: the filter window's condition makes the query a sub-select of Id_columnName,
    // whose text goes to sql; false (the query untouched) for an empty condition.
    bool ShowFilterWindow(const QString& Id_columnName, QString& ustawienia, QString& sql, bool ShowWindow);
    void SetExternalCacheFiltr(const QString& aFiltr);
    void SetWszystkiKolumnyWFiltrze(bool Value) { FWszystkiKolumnyWFiltrze = Value; }
    bool FiltrUzytkownika() const;
    // The active filter's conditions as readable lines; nothing while the filter is off.
    void GetWarunkiFiltru(QStringList& aList) const;
    QString GetOpisFiltr() const;
    void DrukujFiltr(TopisDruk* Gdzie, bool Srodek) const;
    // The description printed above a list's table, owned by the caller; null without conditions or printer.
    TPrintObject* GetPrintFiltrObject() const;
    // The steps of the filter menu and switch.
    void ZaladujMenuFiltrow();
    void UstalFiltrExecute();
    void FiltrAktywnyExecute();
    void UruchomFiltrZapisany(int32_t AId);
    void UstawFiltrDoraznie();
    void WybierzFiltrZListy();
    void DefiniujFiltry();
    // The saved filter the list applies, 0 for none or the ad hoc one: the saved-filters window cannot delete it.
    int32_t IdFiltruAktualnego() const;
    void ZapiszFiltr(const QString& Nazwa, const QString& Opis, const QString& Ustawienia, const QKeySequence& HotKey,
                     bool wywolaj, bool pozwolWyl, bool dlamnie);
    // The filter applied when the list opens (AtStart) or kept on when it may not be switched off; true
    // when one was applied. Cancelling its asked values ends in a silent abort.
    bool UstawFiltrAutomatyczny(bool AtStart);

protected:
    // How much larger than now the list's grids must be to show their columns whole and up to twenty rows; a
    // window with grids of its own beside the list's adds theirs.
    virtual QSize BrakMiejscaKolumn() const;
    // How much larger than now the frame must be for what may never be cut, whatever size was saved; a list's
    // own grid scrolls instead, so a plain list needs nothing.
    virtual QSize BrakMiejscaNiezbednego() const { return {}; }
    // After the frame was fitted or took its saved size: a window that shares the room among panels gives each
    // its part.
    virtual void PoDopasowaniuRamki() {}
    // The size one grid needs for that, and what it lacks of it now.
    static QSize RozmiarSiatki(const QTableView& AGrid);
    static QSize BrakMiejscaSiatki(const QTableView& AGrid);
    // A frame fitted at its opening grows again to grids filled after it (never shrinks); one of a saved size
    // shares its room again.
    void DopasujRamkePoWczytaniu();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Once per closing, however it came: done() of a modal run, a close, or both for a shown dialog.
    void FormClose() override;
    void changeEvent(QEvent* event) override;
    // The grid-look message also brings the interface setting of saving the layout on exit.
    bool event(QEvent* event) override;
    void reject() override;

private:
    void SyncGridRow();
    void UtworzPanele();
    // SB_Zamknij runs the close action of the state, at the close group's width less its own less 2.
    void UstawSB_Zamknij(QAction* AAction);
    void UlozSB_Zamknij();
    void UtworzMenu();
    // Runs a hook of a subsystem above; an absent one does nothing.
    void UruchomHook(const std::function<void(TfRE_formaBazyProsta*)>& AHook);
    // An action of the window: the edit keys need a row (except add) and the action's right.
    void WykonajAkcjeEdycji(Global::Tklawisz Key);
    void UtworzAkcje();
    // Binds the action's work behind its right check; a failure is shown, a silent abort ends it quietly.
    void Podlacz(QAction* AAction, const std::function<void()>& AHandler);
    // "Wybierz i zamknij" is there in the dictionary state only.
    void AktualizujAkcjeSlownika();
    int64_t AktId() const;

    void UtworzGoTo(const QString& goto_ID_where, int32_t goto_ID, bool Dictionary, bool Modal);
    // A frame opened without a saved size grows to show its columns' titles and values whole and up to twenty
    // rows, as far as the MDI area's room goes.
    void DopasujRamkeDoKolumn(QMdiSubWindow* ASub);
    // A frame opened with a saved size keeps it, growing only by what may never be cut, as far as the MDI
    // area's room goes.
    void UlozZapisanaRamke(QMdiSubWindow* ASub);
    bool FRamkaDopasowana = false;
    bool FRamkaZapisana = false;
    // The company settings and the edit windows' kind shape the close and open-edit-windows buttons.
    void UstawPrzyciski();

    std::unique_ptr<TvhQuery> FQueryMain;
    TDataSource* FDS_main = nullptr;
    TKrDBGrid* FDBGrid = nullptr;
    TDataSetTableModel* FModel = nullptr;
    TvhMenuPanel* FP_przyciski = nullptr;
    QWidget* FP_Browse = nullptr;
    QToolButton* FSB_Zamknij = nullptr;
    // The company setting took the close button away for good.
    bool FBezSB_Zamknij = false;
    QStatusBar* FSBmain = nullptr;
    QLabel* FSBpanel0 = nullptr;
    QLabel* FSBpanel1 = nullptr;
    QMenu* FPM_main = nullptr;
    QMenu* FMM_Okno = nullptr;
    std::unique_ptr<TvhCxGridWindowMenager> FCxGridWinMgr;
    QTimer* FTimerShowMdiChild = nullptr;
    QTimer* FTimerWndState = nullptr;
    bool FKorektaKomp = false;
    TCloseAction FLastCloseAction = caNone;
    QString fWhereSlownik;
    QVariant FParmBeforeClosePos;
    std::unique_ptr<IPopupMenuReorder> FPopupMenuReorder;
    QString fUserName;
    QString fStanowisko;
    TTypOkna FTypOkna = toNormal;
    bool FGoToIDInProgress = false;
    QString FGoToIDWhere;
    bool FPominietoRefreshOnStart = false;
    QMenu* FPM_ShowEdWindows = nullptr;
    int32_t FWndId_RejOper = 0;
    // The settings of this showing are saved: the window closed.
    bool FZamknieciePrzetworzone = false;
    TStanOkna FStanOkna = soNone;
    QMenu* FPM_Filtr = nullptr;
    QList<QAction*> FAC_Filtr;
    bool FMenuZaladowane = false;
    // The rows of qFiltrDefAll: the window's saved filters with the user's copies, in the user's order.
    QList<TSavedFilter> FFiltrDefAll;
    // Whether the window's database holds the saved-filter tables: -1 not asked yet.
    int FTabeleFiltrow = -1;

    void UtworzFiltr();
    void OtworzFiltrDefAll();
    const TSavedFilter* ZnajdzFiltr(int32_t AId) const;
    void ZastosujZapisanyFiltr(int32_t AId);
    // The values window of the saved filter; gives whether it was accepted, AStosuj whether there is a
    // filter to apply, whose changed settings become the user's copy (FFiltrDefAll read again). Throws
    // EAbort when AbortOnCancel and its questions are cancelled.
    bool PodajWartosciFiltru(const TSavedFilter& AFiltr, const QString& ACaption, bool AbortOnCancel,
                             bool& AStosuj);
    // The user's copy of the filter becomes the active settings, condition, name, description and id.
    void UstawZapisanyFiltr(const TSavedFilter& AFiltr);
    void OdznaczAkcjeFiltrow(int32_t ATag);
    QList<UserFilter::TFilterColumn> KolumnyFiltru(const TvhQuery* AQuery) const;
    QList<UserFilter::TFilterColumn> WszystkieKolumnyFiltru() const;
    std::unique_ptr<TformaParPol> UtworzOknoFiltru(bool AWszystkie);
    TvhDatabase* BazaOkna() const;

    // The window's parts, each with its own job; made first, so that the set-up may use them.
    std::unique_ptr<TBrowseKlawisze> FKlawisze;
    std::unique_ptr<TBrowseZaznaczanie> FZaznaczanie;
    std::unique_ptr<TBrowseDrukowanie> FDrukowanie;
    std::unique_ptr<TBrowseEdycja> FEdycja;
    std::unique_ptr<TBrowseUstawienia> FUstawienia;
    std::unique_ptr<TBrowseNarzedzia> FNarzedzia;
    std::unique_ptr<TBrowsePodsumowanie> FPodsumowanie;
    std::unique_ptr<TBrowseSlownik> FSlownik;
};
