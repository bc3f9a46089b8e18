#pragma once

#include "exchange/translation/TranslationMgr.h"
#include "foundation/settings/propSaver.h"
#include "windows/forms/fRE_formaPozycjaRozmiary.h"

#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QScrollArea;
class QSplitter;
class QTimer;
class QWidget;
class TDataSource;
class TField;
class TKrDBGrid;
class TKrDBGrid_Tree;
class TvhBitBtn;
class TvhQuery;
class TvhRamQuery;
class TFTranslationMgrEd;

// The memo of one language.
class TTranslMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TTranslMemo(QWidget* AOwner);

    int32_t ID_TranslLang = -1;
    std::function<void(TTranslMemo*)> OnEnter;
    std::function<void(TTranslMemo*)> OnExit;

    // The most characters the memo takes, counted as its column counts them; 0 for any number.
    int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(int32_t AMaxLength) { FMaxLength = AMaxLength; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ObetnijNadmiar(int APozycja, int ADodane);

    int32_t FMaxLength = 0;
};

struct TTranslLangRecord {
    int32_t ID_TranslLang = -1;
    QString JezykNazwa;
    QString JezykSkrot;
};

using TMemoEvent = std::function<void(TTranslMemo*)>;

// One language panel: the name and abbreviation on the left, the memo filling the rest.
class TPanelMemo : public TObject {
public:
    TPanelMemo(QWidget* AOwner, QWidget* AParent, int32_t ATag, const TMemoEvent& AMemoOnEnter,
               const TMemoEvent& AMemoOnExit);
    ~TPanelMemo() override;
    TPanelMemo(const TPanelMemo&) = delete;
    TPanelMemo& operator=(const TPanelMemo&) = delete;

    int32_t Tag() const { return FTag; }
    QFrame* PanelMain() const { return FPanelMain; }
    TTranslMemo* Memo() const { return FMemo; }
    QLabel* LabelNazwa() const { return FLabelNazwa; }
    QLabel* LabelSkrot() const { return FLabelSkrot; }
    const TTranslLangRecord& TranslLangRecord() const { return FTranslLangRecord; }

    void UstawDane(const TLangValue& ALV);
    void ClearDane();

private:
    void UlozEtykiety();

    int32_t FTag;
    QFrame* FPanelMain;
    QFrame* FPanelLabel;
    TTranslMemo* FMemo;
    QLabel* FLabelNazwa;
    QLabel* FLabelSkrot;
    TTranslLangRecord FTranslLangRecord;
};

// The language panels, one per position from 0, on one parent.
class TEdycjaPanelMemo : public TObject {
public:
    TEdycjaPanelMemo(QWidget* AOwner, QWidget* AParent);

    // Clears every panel, then makes or frees panels until there are exactly that many.
    void PreparePanele(int32_t AZadanaLiczbaPaneli, const TMemoEvent& AMemoOnEnter, const TMemoEvent& AMemoOnExit);
    void PrepareDane(int32_t ATag, const TLangValue& ALV);
    int32_t Count() const { return int32_t(FListaPanelMemo.size()); }
    TPanelMemo& Panel(int32_t AIndex) const { return *FListaPanelMemo.at(size_t(AIndex)); }

private:
    QWidget* FParent;
    QWidget* FOwner;
    std::vector<std::unique_ptr<TPanelMemo>> FListaPanelMemo;
};

// The saved settings of the translation window.
class TFTranslationMgrEdPropSaver : public TpropSaver {
    Q_OBJECT
    Q_PROPERTY(int DBG_FieldsWidth READ DBG_FieldsWidth WRITE SetDBG_FieldsWidth)
    Q_PROPERTY(QString DBGFieldsColumnStr READ DBGFieldsColumnStr WRITE SetDBGFieldsColumnStr)
    Q_PROPERTY(QString DBGValueColumnStr READ DBGValueColumnStr WRITE SetDBGValueColumnStr)
    Q_PROPERTY(QString DBGFieldsSortBy READ DBGFieldsSortBy WRITE SetDBGFieldsSortBy)
    Q_PROPERTY(QString DBGValuesSortBy READ DBGValuesSortBy WRITE SetDBGValuesSortBy)
    Q_PROPERTY(QString DBGFieldsSortType READ DBGFieldsSortType WRITE SetDBGFieldsSortType)
    Q_PROPERTY(QString DBGValuesSortType READ DBGValuesSortType WRITE SetDBGValuesSortType)
    Q_PROPERTY(int FormWidth READ FormWidth WRITE SetFormWidth)
    Q_PROPERTY(int FormHeight READ FormHeight WRITE SetFormHeight)
    Q_PROPERTY(int LastID_TranslDefUsed READ LastID_TranslDefUsed WRITE SetLastID_TranslDefUsed)
    Q_PROPERTY(int LastID_TranslLangUsed READ LastID_TranslLangUsed WRITE SetLastID_TranslLangUsed)

public:
    using TpropSaver::TpropSaver;

    int DBG_FieldsWidth() const;
    void SetDBG_FieldsWidth(int Value);
    QString DBGFieldsColumnStr() const;
    void SetDBGFieldsColumnStr(const QString& Value);
    QString DBGValueColumnStr() const;
    void SetDBGValueColumnStr(const QString& Value);
    QString DBGFieldsSortBy() const;
    void SetDBGFieldsSortBy(const QString& Value);
    QString DBGValuesSortBy() const;
    void SetDBGValuesSortBy(const QString& Value);
    QString DBGFieldsSortType() const;
    void SetDBGFieldsSortType(const QString& Value);
    QString DBGValuesSortType() const;
    void SetDBGValuesSortType(const QString& Value);
    int FormWidth() const;
    void SetFormWidth(int Value);
    int FormHeight() const;
    void SetFormHeight(int Value);
    int LastID_TranslDefUsed() const;
    void SetLastID_TranslDefUsed(int Value);
    int LastID_TranslLangUsed() const;
    void SetLastID_TranslLangUsed(int Value);

private:
    TFTranslationMgrEd* Okno() const;
};

// "Tłumaczenie danych": the translatable columns of the prepared rows on the left, the values of the
// selected column per language on the right (a grid, or one memo per language for long texts). It
// changes only the manager's values; the manager saves them when the window closes with "&Zapisz".
class TFTranslationMgrEd : public TfRE_formaPozycjaRozmiary, public ITranslationEditor {
    Q_OBJECT

public:
    static constexpr int32_t WindowIdTranslationMgrEd = 63460;
    static constexpr int ReloadIntervalMs = 500;

    TFTranslationMgrEd(QWidget* Aowner, TTranslationMgr* AMgr);
    ~TFTranslationMgrEd() override;

    bool Run(bool AReadOnly) override;
    void FormActivate() override;

    TvhBitBtn* BBzapisz = nullptr;
    TvhBitBtn* BBanuluj = nullptr;
    QFrame* P_Bottom = nullptr;
    QFrame* Pedycja = nullptr;
    TKrDBGrid* DBG_Fields = nullptr;
    QSplitter* SPmain = nullptr;
    TKrDBGrid_Tree* DBG_Values = nullptr;
    QScrollArea* P_Memo_Background = nullptr;
    TvhQuery* QFields = nullptr;
    TDataSource* DS_Fields = nullptr;
    TvhQuery* QDBValues = nullptr;
    TvhRamQuery* QValues = nullptr;
    TDataSource* DS_Values = nullptr;
    QTimer* TReloadValues = nullptr;

    bool ReadOnly() const { return FReadOnly; }
    bool LoadDaneInProgress() const { return FLoadDaneInProgress; }
    TEdycjaPanelMemo& EdycjaPanelMemo() const { return *FEdycjaPanelMemo; }
    int32_t LastID_TranslDefUsed() const { return FLastID_TranslDefUsed; }
    int32_t LastID_TranslLangUsed() const { return FLastID_TranslLangUsed; }
    // The ID_TRANSLDEF of the current column; 0 without one.
    int32_t BiezacaDefinicja() const;
    // Whether the in-cell editor may open on the values grid.
    bool CanShowEdit() const;
    // The values of the current column, and the grid or the memos for it.
    void LoadValues();
    void ShowGridOrMemos();

    friend class TFTranslationMgrEdPropSaver;

protected:
    bool event(QEvent* event) override;

private:
    void UtworzKontrolki();
    void SetupQueries();
    void BeforeRun();
    void PreparePanels();
    void LoadFields();
    void LayoutButtons();
    void SelectValueColumn();
    void KolorujPanele();
    void BBzapiszClick();
    void DS_FieldsDataChange();
    void TReloadValuesTimer();
    void QValuesAfterPost();
    void MemoEnter(TTranslMemo* AMemo);
    void MemoExit(TTranslMemo* AMemo);

    TTranslationMgr* FMgr;
    std::unique_ptr<TEdycjaPanelMemo> FEdycjaPanelMemo;
    bool FReadOnly = false;
    bool FLoadDaneInProgress = false;
    bool FBeforeRunInProgress = false;
    int32_t FLastID_TranslDefUsed = 0;
    int32_t FLastID_TranslLangUsed = 0;
};

// Makes the manager's editor this window.
void ZainstalujEdytorTlumaczen();
// Offers the manager to the edit windows (null withdraws it); the host owns the manager.
void ZainstalujTlumaczenia(TTranslationMgr* AMgr);
