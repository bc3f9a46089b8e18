#pragma once

#include "windows/info/fRE_FORMABAZYINFO.h"

#include <QStringList>
#include <cstdint>
#include <memory>

class QTimer;
class TDBfieldsInfo;
class TvhXPageControl;

// The info list window whose details panel shows the current row's details: a second query over the same
// join tree, restricted by the main query's conditions and the row's id, opened 500 ms after the current
// row last changed.
class TfRE_FORMABAZYINFOSZCZEG : public TfRE_FORMABAZYINFO {
    Q_OBJECT

public:
    explicit TfRE_FORMABAZYINFOSZCZEG(QWidget* AOwner = nullptr);
    ~TfRE_FORMABAZYINFOSZCZEG() override;

    static constexpr int32_t PrawoKolumnSzczegolow = 35400;

    void SetJoinTable(std::unique_ptr<TJoinTable> AMaster) override;
    // The main query's program and user conditions, ready to take one more condition after them.
    QString DetailsWherePrefix() const;
    TvhQuery* QDetails() const { return FQDetails.get(); }
    TDBfieldsInfo* DBFI_details() const { return FDBFI_details; }
    TvhXPageControl* PC_dodinfo() const { return FPC_dodinfo; }
    QWidget* TS_details() const { return FTS_details; }
    QTimer* Tdetails() const { return FTdetails; }
    const QString& SzczegColumns() const { return FSzczegColumns; }
    void SetSzczegColumns(const QString& AValue) { FSzczegColumns = AValue; }
    bool FJoinMakerZNaglowkamiTabel = false;

    // The row changed: the timer starts anew and the values hide until it fires.
    void DS_mainDataChange();
    // The timer's work: the details of the current row.
    void TdetailsTimer();
    virtual void StartDetailsTimer();
    virtual int32_t GetDetailsId() const;
    virtual int64_t GetDetailsId64() const;
    virtual bool CanShowDetails() const;
    TJoinMaker* GetDetailsJoinMaker();

    QAction* AW_KolumnySzczeg = nullptr;
    QAction* AW_ZakladkiSzczeg = nullptr;
    QAction* AW_DopasujSzczegoly = nullptr;

    // The tabs the user may show or hide, in page order: their captions into AAll, and into AShown those
    // whose visibility equals AVisible. A tab never seen visible is not the user's to show.
    void ListDetailTabs(QStringList* AAll, QStringList* AShown, bool AVisible);
    // Tabs named in ACaptions take the visibility AShow; with AShow the others are hidden.
    void ShowDetailTabs(const QStringList& ACaptions, bool AShow);
    // The hidden tabs' captions as delimited text, kept in the settings.
    QString GetTabsInSzczeg();
    void ApplyTabsInSzczeg(const QString& AValue);
    const QString& TabsInSzczeg() const { return FTabsInSzczeg; }
    // "Wybór zakładek w szczegółach.": the user checks the tabs to show.
    void ZakladkiSzczeg();
    // "Dopasuj szczegóły": the grid panel gives the details the room their rows take.
    void FitDetails();
    // "Kolumny w szczegółach": the chooser edits the details columns (right 35400).
    void KolumnySzczeg();

    void LoadWindowSettings() override;
    void InitCxGridWinMgr() override;
    void Odswiez() override;
    void FormShow() override;
    void FormClose() override;

protected:
    bool event(QEvent* event) override;

private:
    void PrzygotujSzczegoly();
    // The main query keeps its rows locally: the current one is read again, the grid keeping its
    // horizontal position.
    void OdswiezWierszNullUpdate();

    TvhXPageControl* FPC_dodinfo = nullptr;
    QWidget* FTS_details = nullptr;
    TDBfieldsInfo* FDBFI_details = nullptr;
    TDataSource* FDS_details = nullptr;
    std::unique_ptr<TvhQuery> FQDetails;
    QTimer* FTdetails = nullptr;
    QString FSzczegColumns;
    QString FTabsInSzczeg;
    QList<QWidget*> FInitVisibleTabs;
    bool FInTimer = false;
    bool FWindowInCloseProcess = false;
};
