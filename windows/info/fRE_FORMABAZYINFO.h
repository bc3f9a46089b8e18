#pragma once

#include "windows/browse/fRE_formaBazyProsta.h"
#include "windows/info/ColumnSets.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QSplitter;
class TCechyZarzadca;
class QToolButton;
class TDefOdzialMgrAbstract;
class TJoinMaker;
class TJoinTable;

enum TDodInfoPosition : uint8_t { dipLeft = 0, dipDown = 1, dipNone = 2 };

// A list window whose query comes from a join tree: the user chooses its columns among ten named column
// sets, and a panel of additional information stands beside or below the grid.
class TfRE_FORMABAZYINFO : public TfRE_formaBazyProsta {
    Q_OBJECT
    friend class TpropSaverFBPInfo;

public:
    explicit TfRE_FORMABAZYINFO(QWidget* AOwner = nullptr);
    ~TfRE_FORMABAZYINFO() override;

    // Tells the window that the context of its branch filter changed: the filter is rebuilt and the list
    // read again.
    static constexpr QEvent::Type WMZmianaKontekstuOddzialuType = static_cast<QEvent::Type>(3029);

    void Mcreate(bool Dictionary) override;
    void LoadWindowSettings() override;
    bool FiltrZgodnyZWidokiem(const QString& Ustawienia, const TDataSet* DataSet) override;
    // With a join tree the filter window sees every column; the list then shows the columns it chose.
    bool UruchomFiltr(QString& Ustawienia, bool Pokaz, TformaParPol& AForma) override;
    void WylaczAkcjeListy() override;
    // The defined prints go to the join tree's print manager when the program has one.
    void CreatePMFiltr() override;

    // Gives the window its join tree (the master node); the main query is prepared with the selected columns.
    virtual void SetJoinTable(std::unique_ptr<TJoinTable> AMaster);
    TJoinMaker* GetWndJoinMaker();
    TJoinMaker* WndJoinMaker() const { return FWndJoinMaker.get(); }

    TDodInfoPosition DodInfoPosition() const { return FDodInfoPosition; }
    virtual void SetDodInfoPosition(TDodInfoPosition Value);
    bool HideDetails = false;
    bool DistinctQuery = false;
    bool LockSizing() const { return fLockSizing; }
    Q_INVOKABLE void SetLockSizing(bool Value) { fLockSizing = Value; }
    int BrowseWidth() const { return FBrowseWidth; }
    int BrowseHeigth() const { return FBrowseHeigth; }

    const QString& SelectedColumns() const { return FSets.SelectedColumns; }
    void SetSelectedColumns(const QString& Value)
    {
        FSets.SelectedColumns = Value;
        FKolumnyDomyslne = false;
    }
    TColumnSets& ColumnSets() { return FSets; }
    int32_t NrUstawien() const { return FSets.NrUstawien; }
    bool ZestawyKolumnEnable() const { return FSets.ZestawyKolumnEnable; }
    void SetZestawyKolumnEnable(bool Value);
    const QString& WEBGmainColWidths() const { return FWEBGmainColWidths; }
    void StoreSelectedColumns(const QString& AColumns, const QString& ALayout);

    // Switches to column set n; without right 35390 or a join tree nothing happens, and a set that cannot be
    // opened gives way to the previous columns (set 0).
    virtual void WybierzZestawKolumn(int n);
    void UpdateColumnSetActions();
    void UpdateColumnSetCaptions();
    // "Wyświetlane kolumny": the chooser edits the current set (right 35390), which is then applied.
    void KolumnyDisp();
    // "Definiuj nazwy ustawien": the user names the ten sets.
    void NazwyUstawien();

    QWidget* P_dodInfo() const { return FP_dodInfo; }
    QSplitter* SPmain() const { return FSPmain; }

    QAction* AW_SzczLewa = nullptr;
    QAction* AW_SzczDol = nullptr;
    QAction* AW_SzczHide = nullptr;
    QAction* AW_KolumnyDisp = nullptr;
    QAction* AW_DodInfo = nullptr;
    QAction* AW_NazwyUstawien = nullptr;
    QAction* AS_FiltrDefOddzial = nullptr;
    QToolButton* SB_DodInfo1() const { return FSB_DodInfo1; }
    TDefOdzialMgrAbstract* DefOdzialMgr() const { return FDefOdzialMgr.get(); }
    std::array<QAction*, TColumnSets::IloscZestawow> AW_Ustawienia{};
    QMenu* PM_dodInfo() const { return FPM_dodInfo; }

    static constexpr int32_t PrawoZestawowKolumn = 35390;

protected:
    virtual void ApplyColumnWidthsSet();
    virtual void ApplyDodInfoPosition();
    virtual QString GetDefaultSelectedColumns() const { return QStringLiteral("@EMPTY"); }
    virtual void AfterColumnSetApplied() {}
    virtual void ApplyColumnsCacheDictionary() {}
    // Attribute columns of the join tree; descendants that offer them make the manager.
    std::unique_ptr<TCechyZarzadca> fCechyZarzadca;
    // The branch filter manager of the window; none in this class.
    virtual std::unique_ptr<TDefOdzialMgrAbstract> CreateDefOdzialMgr();
    virtual bool GetOdzialFiltr() const;
    // The branch filter goes into the join tree and the query is prepared again (reopened with AReopen).
    void RebuildWithBranchFilter(bool AReopen);
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Gives the grid panel the size along the orientation, the information panel the rest.
    void UstawRozmiarBrowse(Qt::Orientation AOrientation, int ASize);

private:
    void QueryMainBeforeOpen(TDataSet* DataSet);
    void UtworzAkcjeInfo();
    void UtworzMenuInfo(QMenu* AMenu);
    void RememberBrowseSize();
    void UstawBrowseWidth(int Value);
    void UstawBrowseHeigth(int Value);
    int RozmiarBrowse(Qt::Orientation AOrientation) const;
    void OtworzZestaw(const QString& AColumns);
    // The columns shown before the user chose any; "@EMPTY" stands for the master table's.
    void UstawKolumnyDomyslne();

    // The resize rule holds only for a window docked in a host dock site.
    bool Zadokowane() const;

    QSplitter* FSPmain = nullptr;
    QToolButton* FSB_DodInfo1 = nullptr;
    QToolButton* FSB_Zamknij = nullptr;
    std::unique_ptr<TDefOdzialMgrAbstract> FDefOdzialMgr;
    QWidget* FP_dodInfo = nullptr;
    QMenu* FPM_dodInfo = nullptr;
    QList<QAction*> FSeparatoryKolumn;
    QList<QAction*> FMenuZestawow;
    TDodInfoPosition FOldDodInfoPosition = dipLeft;
    TDodInfoPosition FDodInfoPosition = dipLeft;
    int FBrowseWidth = 300;
    int FBrowseHeigth = 300;
    bool FDodInfoPositionLoaded = false;
    std::unique_ptr<TJoinMaker> FWndJoinMaker;
    std::unique_ptr<TvhQuery> FQAllFieldsQuery;
    TColumnSets FSets;
    QString FWEBGmainColWidths;
    bool fLockSizing = false;
    int fBrowseBufSize = 0;
    std::function<void(TDataSet*)> FBrowseQueryMainBeforeOpen;
    // No one has set the columns since construction, so a descendant's default still applies.
    bool FKolumnyDomyslne = true;
};
