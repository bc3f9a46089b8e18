#pragma once

#include "foundation/toolbox/GlobalEnums.h"
#include "foundation/forms/ModalResult.h"
#include "foundation/forms/vhBitBtn.h"
#include "windows/forms/csEZForm.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <memory>

class QCloseEvent;
class QFrame;
class QPushButton;

class TDmEdycjaV2;
class TField;
class TREDmEdycja;
class TvhQuery;

// How an edit window closes.
enum TClosingWindowOption : uint8_t { cwoAskBeforeCancel, cwoSelectCloseAction };
using TClosingWindowOptions = uint8_t; // bit per TClosingWindowOption

// The edit-window base: the editing panel on top and the save, cancel and help buttons under it. The edit
// key decides the mode: F2 shows the record read-only with "&Zamknij" in place of "&Anuluj".
class TformaEDYCJAWsp : public TformEdycjaPodstawa {
    Q_OBJECT

public:
    explicit TformaEDYCJAWsp(QWidget* AOwner = nullptr);

    QFrame* Pedycja = nullptr;
    TvhBitBtn* BBzapisz = nullptr;
    TvhBitBtn* BBanuluj = nullptr;
    TvhBitBtn* BBpomoc = nullptr;
    // Data translation; shown only when the translation manager can translate the window's tables.
    TvhBitBtn* BBTranslate = nullptr;
    int OdstepPodPEdycja = 30;
    // Fired after the buttons were laid out.
    std::function<void(QObject* Sender)> OnSetButtons;
    // The result the save button closes the window with once its handler has run without an abort and
    // left the result set (a handler keeps the window open by setting the result back to mrNone).
    // mrNone in the base: the save button does not close by itself.
    int BBzapiszModalResult = mrNone;

    virtual Global::Tklawisz GetklEdycji() const { return FKlEdycji; }
    virtual void SetklEdycji(Global::Tklawisz Value) { FKlEdycji = Value; }
    TClosingWindowOptions ClosingWindowOptions() const { return FClosingWindowOptions; }
    void SetClosingWindowOptions(TClosingWindowOptions value) { FClosingWindowOptions = value; }

    // The common save handler; the base does nothing, descendants check, post and close with mrOk.
    virtual void BBzapiszClick(QObject* Sender);
    // Asks before cancelling when told to; a declined question aborts silently and the window stays.
    virtual void BBanulujClick(QObject* Sender);
    void FormActivate() override;
    // Key 0 after the handler means the key was used up.
    virtual void FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    virtual void KeyDownHook(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    // The typed character; a null character after the handler means it was used up.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void KeyPressHook(QObject* Sender, QChar& Key);
    virtual bool CanSetReadOnly(QObject* Component) const;
    virtual void SetControlReadOnly(QObject* Component, bool ReadOnly);
    // Lays the buttons out (see UlozPrzyciski), then tells OnSetButtons.
    virtual void SetButtons();
    // Widens the window to hold its visible buttons.
    virtual void DopasujSzerokosc();
    virtual void UstawStartTop();
    virtual void UstawStartClientHeight();
    // The tables of the window's data can be translated by the translation manager.
    virtual bool CanTranslateData();
    virtual void PrzygotujTlumaczenie();
    void BBTranslateClick();
    // While the button reads "Pomoc": the window's help context (property "HelpContext") when set, else
    // the topic about the program.
    void BBpomocClick();
    // Moves the focus to the save button so that the control being edited writes its value.
    void SelectNextPostData();

    // The title bar's close: the close-action choice when asked for, else the cancel handling.
    void reject() override;
    void done(int r) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The form previews the keys of the focused control: its key handlers see them first and may use them up.
    // Unused keys go on to the base form's handling (field navigation, focus colours).
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The grids take the user's grid look when shown and when told that it changed (message 2025).
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The window's queries the translation works on, and their ";"-joined primary tables.
    QList<const TvhQuery*> TranslationQueries() const;
    QString TranslationTables() const;
    // Prepares the translation of one query's current row.
    static void PrepareTranslation(const TvhQuery& query);
    void SaveAndClose();
    // Shows the window non-modally, in the program's MDI area when there is one.
    void ShowNonModal();
    // For a sizeable window: the editing panel follows the window on all sides, the buttons keep to the
    // bottom-right corner and the translation button to the bottom-left one.
    void AnchorToEdges() { FAnchored = true; }
    void resizeEvent(QResizeEvent* event) override;
    // A new font gives the buttons' captions new widths.
    void changeEvent(QEvent* event) override;
    // Runs one user operation: a silent abort ends it quietly, any other error is shown.
    static void RunGuarded(const std::function<void()>& operation);

private:
    // Each button as wide as its caption needs (75 at least), the window wide enough for them, the buttons
    // from the right edge 2 pixels apart, the translation button at the left.
    void UlozPrzyciski();
    void SetAllReadOnly(bool ReadOnly);
    void SetReadOnlyBelow(QObject* Parent, bool ReadOnly);

    // The press previewed last; a press delivered to the form twice is previewed once.
    const QKeyEvent* FPreviewedKey = nullptr;
    void CancelAndClose();
    void SelectCloseAction();

    Global::Tklawisz FKlEdycji = Global::F0;
    TClosingWindowOptions FClosingWindowOptions = 0;
    bool FSetStartTop = false;
    bool FSetStartClientHeight = false;
    bool FAnchored = false;
};

// Checks the required fields of a container's data-aware controls (shared by both edit-window versions).
class TRequiredFieldsCheck {
public:
    // The field a data-aware control shows, or null.
    static TField* FieldOf(QWidget* control);
    // True when the field needs a value here and has none.
    static bool IsEmptyRequired(const TField* field, bool largeIntToo);
};

// The edit window bound to an edit data module of version 1.
class TformaEDYCJA : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TformaEDYCJA(QWidget* AOwner = nullptr);

    bool AutoCheckRequiredFields = true;
    TREDmEdycja* DM_Edycja = nullptr;
    int WewModalResult = mrNone;

    void BBzapiszClick(QObject* Sender) override;
    bool CanSetReadOnly(QObject* Component) const override;
    void SetControlReadOnly(QObject* Component, bool ReadOnly) override;
    bool CanTranslateData() override;
    void PrzygotujTlumaczenie() override;
    // The first data-aware control without its required value gets the focus and the message; aborts.
    virtual void CheckRequiredFields(QWidget* Container);
    // One control's field: in edit or insert state a required field must have a value.
    virtual void CheckRequiredField(QWidget* Control, TField* Field);
    // Modal, or for a module that runs MDI windows non-modal in the program's MDI area; true when saved.
    // A non-modal F2 window stays open and gives false at once.
    bool RunWindow();
    // The title bar's close (SC_CLOSE) of a window of an MDI module closes with mrAbort without the
    // cancel handling; other commands and other windows go the usual way. True when handled.
    virtual bool WMSysCommand(int ACmdType);
    // Reports the closing of a non-modal F2 window through the three events.
    virtual void CloseWhenIfMDI();

    static constexpr int SC_CLOSE = 0xF060;
    std::function<void(bool& AResult)> OnCloseWhenIfMDI_BiblIb;
    std::function<void(bool& AResult, int32_t AID)> OnCloseWhenIfMDI_DataModule;
    std::function<void(bool& AResult, int32_t AID)> OnCloseWhenIfMDI_ReFormaBazyProsta;

protected:
    // Its own grid type takes the whole grid fonts as well.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool MdiModule() const;

    bool FIsShowModal = false;
};

// The edit window bound to an edit data module of version 2.
class TformaEDYCJAv2 : public TformaEDYCJAWsp {
    Q_OBJECT

public:
    explicit TformaEDYCJAv2(QWidget* AOwner = nullptr);

    bool AutoCheckRequiredFields = true;
    int WewModalResult = mrNone;
    bool FWylaczAnulujDlaF5 = false;

    TDmEdycjaV2* GetDmEdycja() const { return FDM_Edycja; }
    void SetDmEdycja(TDmEdycjaV2* Value);

    void BBzapiszClick(QObject* Sender) override;
    void BBanulujClick(QObject* Sender) override;
    void FormActivate() override;
    bool CanSetReadOnly(QObject* Component) const override;
    void SetControlReadOnly(QObject* Component, bool ReadOnly) override;
    bool CanTranslateData() override;
    void PrzygotujTlumaczenie() override;
    // An edit window without a cancel button saves before it closes and stays open when that fails.
    void done(int r) override;
    // Such a window skips the cancel handling of the title bar's close: closing saves.
    void reject() override;
    virtual void CheckRequiredFields(QWidget* Container);
    virtual void CheckRequiredField(QWidget* Control, TField* Field);
    virtual void PokazNiespelnionyWarunek(int ANrWarunku);
    virtual void DmEdycjaAssigned();
    virtual void SetCaptionFromRecord();
    virtual void BeforePostDane();
    virtual void AfterPostDane();
    virtual void BeforeRun();
    // Modal, or non-modal for a module that runs MDI windows, waiting until it is closed; true when saved.
    virtual bool Run();
    // Whether a list key may be handled for the query in this window's mode.
    virtual bool CanHandleKey(TvhQuery* Query, Global::Tklawisz Key) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool SavesOnClosing() const;

    TDmEdycjaV2* FDM_Edycja = nullptr;
};

// Version 2 with the window id under which its settings are kept, the operation register and the reopening
// of detail queries.
class TREformaEDYCJAv2 : public TformaEDYCJAv2 {
    Q_OBJECT

public:
    explicit TREformaEDYCJAv2(QWidget* AOwner = nullptr);
    ~TREformaEDYCJAv2() override;

    int FWindowID = 0;

    // The end of creation: runs once, when the window is first shown, after its settings were loaded.
    virtual void PoUtworzeniu();
    // The start of destruction, before the settings saver goes.
    virtual void PrzedZwolnieniem();

    void DmEdycjaAssigned() override;
    void BeforeRun() override;
    virtual void AfterDmEdycjaAssigned1();
    virtual void AfterDmEdycjaAssigned2();
    virtual void BeforeRunRE();
    // The operation register of one row, modally; the row id must fit 32 bits.
    virtual void PokazRejestrOper(int32_t AWindowId, int64_t ARowId);
    // Runs after a detail query was reopened.
    virtual void PoOtwarciuZapytania(TvhQuery* AQuery);
    // The first parameter of a detail query takes the record's id.
    virtual void UstawParamId(TvhQuery* ADataSet);
    // The edit query's id when it has exactly one id column, else 0.
    virtual int32_t PodajIdRekordu();
    // The module commits and stays in editing; an add window becomes an edit window.
    void CommitPozostawDoEdycji();
    // Reopens a detail query on the row AId; without AKl it is first closed and given the record's id.
    void TS_QueryOpen(TvhQuery* AQuery, bool AKl, int32_t AId);
    // The start of destruction: the hook, then the settings saver goes. Runs once; whoever deletes the
    // window directly calls it first so that the descendants' hook runs.
    void FormDestroy();

protected:
    void showEvent(QShowEvent* event) override;
    // A deferred delete reaches the window while it is still whole, so its descendants' hooks run.
    bool event(QEvent* event) override;

    // Created by a descendant that keeps settings.
    std::unique_ptr<class TpropSaver> FPropSaver;

private:
    void LoadSettings();
    // Closing saves the window's settings.
    void SaveSettings();

    bool FCreated = false;
    bool FDestroyed = false;
};
