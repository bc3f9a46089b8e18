#pragma once

#include "controls/buttons/vhMenuPanel.h"
#include "controls/buttons/vhSpeedButton.h"

#include <QFrame>
#include <QHash>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVariant>
#include <functional>
#include <memory>

class QButtonGroup;
class QColorDialog;
class QFileDialog;
class QFontComboBox;
class QSpinBox;
class TContainerPanel;
class TDataSource;
class TField;
class TFieldDataLink;

// The rich edit inside the panels: plain text in memo mode, formatted text otherwise, whose value is
// then RTF. An edit that empties the formatted text clears it completely, so no empty formatting stays.
class TMyRichEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TMyRichEdit(TContainerPanel* panel);

    bool MemoMode() const { return FMemoMode; }
    // Memo mode drops the formatting; formatted mode keeps the text and lets it be formatted.
    void SetMemoMode(bool value);
    // The value: the plain text in memo mode, RTF otherwise.
    QString Value() const;
    // RTF ("{\rtf" at the start) is read as RTF in formatted mode; anything else is plain text.
    void SetValue(const QString& value);
    bool MemoModeChanging() const;

    std::function<void(QKeyEvent* event)> OnKeyDown;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The edited value, after the editor's own handling.
    virtual void EditValueChanged();
    bool Loading() const { return FLoading; }

private:
    TContainerPanel* FPanel;
    bool FMemoMode = true;
    bool FLoading = false;
};

// The data-aware rich edit: shows its field and writes the value back when the record is posted.
class TMyDBRichEdit : public TMyRichEdit {
    Q_OBJECT

public:
    explicit TMyDBRichEdit(TContainerPanel* panel);
    ~TMyDBRichEdit() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* source);
    QString DataField() const;
    void SetDataField(const QString& name);
    TField* Field() const;
    TFieldDataLink& DataBinding() { return *FDataLink; }
    // The field takes the editor's value now (after a switch of the formatting).
    void PostEditValue();

protected:
    void EditValueChanged() override;

private:
    void DataChange();

    std::unique_ptr<TFieldDataLink> FDataLink;
};

// The common base of the rich-text panels: two format toolbars over the editor and a corner switch
// between plain text and formatted text.
class TContainerPanel : public QFrame {
    Q_OBJECT

public:
    ~TContainerPanel() override;

    bool VisibleBars() const { return fVisibleBars; }
    void SetVisibleBars(bool value);
    bool MemoMode() const { return fMemoMode; }
    void SetMemoMode(bool value);
    bool MemoModeButtonVisible() const { return !P_MemoMode->isHidden(); }
    void SetMemoModeButtonVisible(bool value);
    QColor Color() const;
    void SetColor(const QColor& colour);

    QString Text() const;
    QVariant TextAsVariant() const;
    QString TextSimple() const;

    void SetOnKeyDown(std::function<void(QKeyEvent*)> handler) { Editor()->OnKeyDown = std::move(handler); }
    void SetOnEnter(std::function<void()> handler) { Editor()->OnEnter = std::move(handler); }
    void SetOnExit(std::function<void()> handler) { Editor()->OnExit = std::move(handler); }
    // Focuses the inner editor.
    void SetFocus();

    // The group number a toggle button got; 0 for plain buttons.
    int GroupOf(const TvhSpeedButton* button) const { return FGroups.value(button); }
    // The program the symbol button runs, without a shell; a program that fails to start is ignored.
    static QString SymbolProgram;

    // The heading, text and answers of the confirmation asked before the formatting is switched off.
    static const QString ConfirmHeading;
    static const QString ConfirmText;

    bool fMomoModeChanging = false;

protected:
    TContainerPanel(QWidget* parent, bool dbMode);
    // Creates the toolbars and the switch around the editor; called by the descendants once their editor exists.
    void SetupPanel();
    TMyRichEdit* Editor() const;
    // Formatted mode and editing possible: the toolbars may show.
    virtual bool CanShowBars() const;
    void resizeEvent(QResizeEvent* event) override;

    TMyRichEdit* fRichEdit = nullptr;
    TMyDBRichEdit* fDBRichEdit = nullptr;
    bool DBMode = false;
    bool fVisibleBars = false;
    QTextCharFormat fSelAttributes;
    QTextCharFormat fSelAttributes2;
    QTextBlockFormat fParagraph;
    QTextBlockFormat fParagraph2;
    QColorDialog* fColorDialog = nullptr;
    QFileDialog* fOpenDialog = nullptr;
    QFileDialog* fSaveDialog = nullptr;
    bool fMemoMode = true;

public:
    QFrame* P_MemoMode = nullptr;
    TvhPngSpeedButton* SB_MemoMode = nullptr;

protected:
    int fGroupIndex = 0;

public:
    QFrame* P_Top = nullptr;
    QFrame* P_Buttons1 = nullptr;
    QFrame* P_Buttons2 = nullptr;
    TvhSpaceBar* P_Sep1 = nullptr;
    TvhSpaceBar* P_Sep2 = nullptr;
    TvhSpaceBar* P_Sep3 = nullptr;
    TvhSpaceBar* P_Sep4 = nullptr;
    TvhSpaceBar* P_Sep5 = nullptr;
    TvhSpaceBar* P_Sep6 = nullptr;
    QFontComboBox* CB_FontName = nullptr;
    QSpinBox* SE_FontSize = nullptr;
    TvhPngSpeedButton* SB_FontColor = nullptr;
    TvhPngSpeedButton* SB_FontBackColor = nullptr;
    TvhPngSpeedButton* SB_FontBold = nullptr;
    TvhPngSpeedButton* SB_FontItalic = nullptr;
    TvhPngSpeedButton* SB_FontUnderline = nullptr;
    TvhPngSpeedButton* SB_FontStrike = nullptr;
    TvhPngSpeedButton* SB_FontSubscript = nullptr;
    TvhPngSpeedButton* SB_FontSuperscript = nullptr;
    TvhPngSpeedButton* SB_Undo = nullptr;
    TvhPngSpeedButton* SB_SaveAs = nullptr;
    TvhPngSpeedButton* SB_Open = nullptr;
    TvhPngSpeedButton* SB_Left = nullptr;
    TvhPngSpeedButton* SB_Center = nullptr;
    TvhPngSpeedButton* SB_Right = nullptr;
    TvhPngSpeedButton* SB_Justyfy = nullptr;
    TvhPngSpeedButton* SB_Symbol = nullptr;

    // The toolbars show the selection's format.
    void UpdateToolbar();
    // The corner switch was clicked.
    void MemoModeClick();

protected:
    // Asks before the formatting is switched off; true for "Tak".
    bool ConfirmPlainText();

private:
    enum TButtonKind { bkButton, bkToggle, bkSharedToggle, bkRadio };
    TvhPngSpeedButton* AddButton(QFrame* bar, const char* resource, const QString& hint, TButtonKind kind);
    TvhSpaceBar* AddSeparator(QFrame* bar);
    void Place(QFrame* bar, QWidget* control, int top);
    void MergeFormat(const QTextCharFormat& format);
    void VerticalAlignmentClick(TvhPngSpeedButton* button);
    void ChooseColour(bool background);
    void OpenFile();
    void SaveFile();
    void ArrangeBars();
    void PlaceSwitch();

    QHash<const TvhSpeedButton*, int> FGroups;
    QHash<QFrame*, QWidget*> FLastOnBar;
    QButtonGroup* FAlignGroup = nullptr;
    int FSharedGroup = 0;
    int FAlignmentGroup = 0;
};

// The rich-text panel over a value of its own.
class TvhRichEdit : public TContainerPanel {
    Q_OBJECT

public:
    explicit TvhRichEdit(QWidget* parent = nullptr);

    TMyRichEdit* RichEdit() const { return fRichEdit; }
    bool ReadOnly() const { return fRichEdit->isReadOnly(); }
    void SetReadOnly(bool value);
    // Memo mode unless the text begins with "{\rtf", then the value.
    void SetText(const QString& text);
    void SetTextAsVariant(const QVariant& value) { SetText(value.toString()); }
    // Memo mode, then the text.
    void SetTextSimple(const QString& text);
};

// The rich-text panel over a field of a data set.
class TvhDBRichEdit : public TContainerPanel {
    Q_OBJECT

public:
    explicit TvhDBRichEdit(QWidget* parent = nullptr);
    ~TvhDBRichEdit() override;

    TMyDBRichEdit* DBRichEdit() const { return fDBRichEdit; }
    TDataSource* DataSource() const { return fDBRichEdit->DataSource(); }
    void SetDataSource(TDataSource* source);
    QString DataField() const { return fDBRichEdit->DataField(); }
    void SetDataField(const QString& name) { fDBRichEdit->SetDataField(name); }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool value);

    // The data source's own handlers run after the panel's.
    void StateChange(TDataSource* sender);
    void DataChange(TDataSource* sender, TField* field);

protected:
    bool CanShowBars() const override;

private:
    void RestoreHandlers();

    bool fReadOnly = false;
    QMetaObject::Connection FSourceDestroyed;
    std::function<void(TDataSource*)> FOnStateChange;
    std::function<void(TDataSource*, TField*)> FOnDataChange;
};
