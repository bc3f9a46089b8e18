/*
 * Implements a rich-text editor with its own toolbars, in a plain and a data-bound form. The
 * editor works in one of two modes, memo mode with plain text or formatted mode with RTF, and
 * Value and SetValue convert accordingly. TContainerPanel owns the bars and the mode switch, and
 * sends toolbar clicks to whichever editor the derived class has created; UpdateToolbar brings the
 * state of the selection back to the buttons. A derived constructor has to create its editor
 * before it calls SetupPanel. In the data-bound form the field's text selects the mode and the
 * state of the data source decides whether the text can be edited.
 */
#include "controls/rich/vhRichEdit.h"

#include "controls/rich/RtfReader.h"
#include "controls/rich/RtfWriter.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/FieldDataLink.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/WholeFile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QLatin1String RtfStart("{\\rtf");

// Looks at the first five characters only, so a text with a blank in front of "{\rtf" counts as
// plain.
bool IsRtf(const QString& text)
{
    return text.left(5) == RtfStart;
}

} // namespace

// ---- TMyRichEdit

TMyRichEdit::TMyRichEdit(TContainerPanel* panel) : QTextEdit(panel), FPanel(panel)
{
    setAcceptRichText(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QTextEdit::NoWrap);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    setFont(font);
    // RtfReader takes this font for text that names none and for "\plain".
    document()->setDefaultFont(font);
    // FLoading marks changes made by the code itself, so only the others reach EditValueChanged.
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!FLoading)
            EditValueChanged();
    });
}

bool TMyRichEdit::MemoModeChanging() const
{
    return FPanel->fMomoModeChanging;
}

// Switching memo mode on sets the same text again without its formats, which also empties the undo
// history. Switching it off leaves the text alone, but from then on Value gives RTF. Neither is
// reported as an edit, so a caller that needs the new value stored has to do that itself, as
// MemoModeClick does.
void TMyRichEdit::SetMemoMode(bool value)
{
    if (value == FMemoMode)
        return;
    FMemoMode = value;
    setAcceptRichText(!value);
    if (value) {
        const QString plain = toPlainText();
        FLoading = true;
        setPlainText(plain);
        FLoading = false;
    }
}

QString TMyRichEdit::Value() const
{
    return FMemoMode ? toPlainText() : RtfWriter::Write(*document());
}

// The mode has to be right before the call: in memo mode an RTF text is shown as its source. In
// formatted mode a text without the RTF start is set as plain text, and an Exception from the
// reader goes on to the caller.
void TMyRichEdit::SetValue(const QString& value)
{
    const auto loading = ValueForScope(FLoading, true, false);
    if (!FMemoMode && IsRtf(value))
        RtfReader::Read(value, *document());
    else
        setPlainText(value);
}

void TMyRichEdit::EditValueChanged()
{
    if (!MemoModeChanging() && !FMemoMode && toPlainText().isEmpty() && !document()->isEmpty()) {
        // clear() emits textChanged; with FLoading set, that signal does not lead back into this
        // method.
        FLoading = true;
        clear();
        FLoading = false;
    }
}

void TMyRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (OnKeyDown)
        OnKeyDown(event);
    // A key event arrives accepted, so a handler swallows the key by calling ignore() on it;
    // QTextEdit then does not see it.
    if (!event->isAccepted())
        return;
    QTextEdit::keyPressEvent(event);
}

void TMyRichEdit::focusInEvent(QFocusEvent* event)
{
    // QTextEdit goes first, so OnEnter finds an editor that has already handled the focus;
    // focusOutEvent keeps the same order for OnExit.
    QTextEdit::focusInEvent(event);
    if (OnEnter)
        OnEnter();
}

void TMyRichEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    if (OnExit)
        OnExit();
}

// ---- TMyDBRichEdit

TMyDBRichEdit::TMyDBRichEdit(TContainerPanel* panel) : TMyRichEdit(panel), FDataLink(std::make_unique<TFieldDataLink>())
{
    FDataLink->SetControl(this);
    FDataLink->OnDataChange = [this] { DataChange(); };
    // The field receives Value(), so the mode at that moment decides whether plain text or RTF is
    // stored.
    FDataLink->OnUpdateData = [this] {
        if (TField* field = Field())
            field->SetAsString(Value());
    };
}

TMyDBRichEdit::~TMyDBRichEdit() = default;

TDataSource* TMyDBRichEdit::DataSource() const
{
    return FDataLink->DataSource();
}

void TMyDBRichEdit::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
}

QString TMyDBRichEdit::DataField() const
{
    return FDataLink->FieldName();
}

void TMyDBRichEdit::SetDataField(const QString& name)
{
    FDataLink->SetFieldName(name);
}

TField* TMyDBRichEdit::Field() const
{
    return FDataLink->Field();
}

// Shows the field's text and lets it choose the mode: RTF switches formatting on, other text
// switches it off. A null field keeps the current mode, and a missing field gives an empty text.
void TMyDBRichEdit::DataChange()
{
    TField* field = Field();
    const QString value = field ? field->AsString() : QString();
    // The cast relies on the editor staying a direct child of its panel.
    auto* panel = static_cast<TContainerPanel*>(parentWidget());
    // The mode comes before SetValue, which parses RTF only in formatted mode.
    if (field && !field->IsNull())
        panel->SetMemoMode(!IsRtf(value));
    try {
        SetValue(value);
    } catch (const Exception&) {
        // A stored text that only looks like RTF is shown as it is, so that nothing of it is lost.
        panel->SetMemoMode(true);
        SetValue(value);
    }
}

// Marks the record as changed for edits that did not come from loading. Modified is called only
// after Edit() has agreed to the change.
void TMyDBRichEdit::EditValueChanged()
{
    TMyRichEdit::EditValueChanged();
    if (!Loading() && Field() && FDataLink->Edit())
        FDataLink->Modified();
}

// Stores the text without waiting for an edit. A switch of the mode needs this, because it changes
// what Value returns while textChanged is held back or not emitted at all.
void TMyDBRichEdit::PostEditValue()
{
    if (Field() && FDataLink->Edit()) {
        FDataLink->Modified();
        FDataLink->UpdateRecord();
    }
}

// ---- TContainerPanel

QString TContainerPanel::SymbolProgram = QStringLiteral("gucharmap");
const QString TContainerPanel::ConfirmHeading = QStringLiteral("Wyłączenie formatowania tekstu");
const QString TContainerPanel::ConfirmText =
    QStringLiteral("Czy napewny wyłączyć formatowanie tekstu?\n\rSformatowany tekst zostanie wówczas zamieniony na tekst prosty.");

// Builds the bars, the dialogs and the corner switch, but connects nothing, because the editor
// does not exist yet. The order of the calls for a bar is the order of its controls from left to
// right.
TContainerPanel::TContainerPanel(QWidget* parent, bool dbMode) : QFrame(parent), DBMode(dbMode)
{
    setFrameShape(QFrame::NoFrame);
    resize(435, 200);
    fColorDialog = new QColorDialog(this);
    fOpenDialog = new QFileDialog(this);
    fSaveDialog = new QFileDialog(this);
    for (QFileDialog* dialog : {fOpenDialog, fSaveDialog})
        dialog->setNameFilter(QStringLiteral("RTF (*.rtf)"));
    fOpenDialog->setFileMode(QFileDialog::ExistingFile);
    fSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    fSaveDialog->setDefaultSuffix(QStringLiteral("rtf"));

    P_Top = new QFrame(this);
    P_Buttons1 = new QFrame(P_Top);
    P_Buttons2 = new QFrame(P_Top);
    for (QFrame* bar : {P_Buttons1, P_Buttons2}) {
        bar->setFrameShape(QFrame::StyledPanel);
        bar->setFixedHeight(28);
    }
    P_Sep1 = AddSeparator(P_Buttons1);
    CB_FontName = new QFontComboBox(P_Buttons1);
    CB_FontName->setFixedSize(138, 24);
    Place(P_Buttons1, CB_FontName, 1);
    SE_FontSize = new QSpinBox(P_Buttons1);
    SE_FontSize->setRange(1, 100);
    SE_FontSize->setValue(10);
    SE_FontSize->setFixedSize(50, 24);
    Place(P_Buttons1, SE_FontSize, 1);
    P_Sep2 = AddSeparator(P_Buttons1);
    SB_FontColor = AddButton(P_Buttons1, "FONTCOLOR", QStringLiteral("Kolor czcionki"), bkButton);
    SB_FontBackColor = AddButton(P_Buttons1, "FONTBACKGROUND", QStringLiteral("Kolor tła czcionki"), bkButton);
    P_Sep3 = AddSeparator(P_Buttons1);
    SB_FontBold = AddButton(P_Buttons1, "FONTBOLD", QStringLiteral("Pogrubienie"), bkToggle);
    SB_FontItalic = AddButton(P_Buttons1, "FONTITALIC", QStringLiteral("Kursywa"), bkToggle);
    SB_FontUnderline = AddButton(P_Buttons1, "FONTUNDERLINE", QStringLiteral("Podkreślenie"), bkToggle);
    SB_FontStrike = AddButton(P_Buttons1, "FONTSTRIKE", QStringLiteral("Przekreślenie"), bkToggle);
    SB_FontSubscript = AddButton(P_Buttons1, "FONTSUBSCRIPT", QStringLiteral("Indeks dolny"), bkSharedToggle);
    SB_FontSuperscript = AddButton(P_Buttons1, "FONTSUPERSCRIPT", QStringLiteral("Indeks górny"), bkSharedToggle);
    P_Sep4 = AddSeparator(P_Buttons2);
    SB_Undo = AddButton(P_Buttons2, "UNDO", QStringLiteral("Cofnij zmiane"), bkButton);
    SB_Open = AddButton(P_Buttons2, "OPEN", QStringLiteral("Otwórz z pliku"), bkButton);
    SB_SaveAs = AddButton(P_Buttons2, "SAVEAS", QStringLiteral("Zapisz jako..."), bkButton);
    P_Sep5 = AddSeparator(P_Buttons2);
    SB_Left = AddButton(P_Buttons2, "LEFT", QStringLiteral("Wyrównaj do lewej"), bkRadio);
    SB_Center = AddButton(P_Buttons2, "CENTER", QStringLiteral("Wyśrodkuj"), bkRadio);
    SB_Right = AddButton(P_Buttons2, "RIGHT", QStringLiteral("Wyrównaj do prawej"), bkRadio);
    SB_Justyfy = AddButton(P_Buttons2, "JUSTIFY", QStringLiteral("Wyjustuj"), bkRadio);
    P_Sep6 = AddSeparator(P_Buttons2);
    SB_Symbol = AddButton(P_Buttons2, "SYMBOL", QStringLiteral("Symbole"), bkButton);
    SB_Left->SetDown(true);

    // A child of the panel and not of P_Top, so it remains available when the bars are hidden.
    P_MemoMode = new QFrame(this);
    P_MemoMode->setFixedSize(24, 24);
    SB_MemoMode = new TvhPngSpeedButton(P_MemoMode);
    SB_MemoMode->setGeometry(0, 0, 24, 24);
    SB_MemoMode->setCheckable(true);
    SB_MemoMode->setToolTip(QStringLiteral("Tekst sformatowany"));
    SB_MemoMode->SetPngImage(QPixmap(QStringLiteral(":/rich/FONTSTYLE.png")));
    FGroups.insert(SB_MemoMode, ++fGroupIndex);
}

TContainerPanel::~TContainerPanel() = default;

TvhSpaceBar* TContainerPanel::AddSeparator(QFrame* bar)
{
    auto* separator = new TvhSpaceBar(bar);
    separator->setFixedHeight(20);
    Place(bar, separator, 2);
    return separator;
}

// The first control of a bar stands at x = 1, each further one 2 pixels to the right of the one
// before: the 138-pixel font box is followed by a control 140 pixels from its left edge. The width
// of the previous control is read here, so its size has to be set before the next one is placed.
void TContainerPanel::Place(QFrame* bar, QWidget* control, int top)
{
    QWidget* previous = FLastOnBar.value(bar);
    control->move(previous ? previous->x() + previous->width() + 2 : 1, top);
    FLastOnBar.insert(bar, control);
}

TvhPngSpeedButton* TContainerPanel::AddButton(QFrame* bar, const char* resource, const QString& hint, TButtonKind kind)
{
    auto* button = new TvhPngSpeedButton(bar);
    button->setFixedSize(24, 24);
    button->SetPngOptions(pngBlendOnDisabled | pngGrayscaleOnDisabled);
    button->setToolTip(hint);
    button->SetPngImage(QPixmap(QStringLiteral(":/rich/%1.png").arg(QLatin1String(resource))));
    Place(bar, button, 0);
    // The kind sets how buttons release each other. A toggle stands alone, the radio buttons are
    // made exclusive by FAlignGroup, and the two shared toggles, which may both be up, are handled
    // in VerticalAlignmentClick.
    switch (kind) {
    case bkButton:
        break;
    case bkToggle:
        button->setCheckable(true);
        FGroups.insert(button, ++fGroupIndex);
        break;
    case bkSharedToggle:
        button->setCheckable(true);
        // 0 means that no number has been given yet, so the first button of the pair takes one and
        // the second reuses it.
        if (FSharedGroup == 0)
            FSharedGroup = ++fGroupIndex;
        FGroups.insert(button, FSharedGroup);
        break;
    case bkRadio:
        button->setCheckable(true);
        if (!FAlignGroup) {
            FAlignGroup = new QButtonGroup(this);
            FAlignGroup->setExclusive(true);
            FAlignmentGroup = ++fGroupIndex;
        }
        FAlignGroup->addButton(button);
        FGroups.insert(button, FAlignmentGroup);
        break;
    }
    return button;
}

// Second half of the construction, for the derived constructor to call once its editor exists, as
// Editor() is used from the first line on.
void TContainerPanel::SetupPanel()
{
    TMyRichEdit* editor = Editor();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(P_Top);
    layout->addWidget(editor);
    setFocusProxy(editor);

    // 1. The selection's attributes come from the editor, which reports every selection change.
    fSelAttributes = editor->currentCharFormat();
    fSelAttributes2 = fSelAttributes;
    fParagraph = editor->textCursor().blockFormat();
    fParagraph2 = fParagraph;
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TContainerPanel::UpdateToolbar);
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &TContainerPanel::UpdateToolbar);
    connect(editor, &QTextEdit::undoAvailable, this, &TContainerPanel::UpdateToolbar);

    // Each handler sets a single property in a fresh format, so merging it leaves the other
    // attributes of the selection as they are.
    connect(CB_FontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamilies({font.family()});
        MergeFormat(format);
    });
    connect(SE_FontSize, &QSpinBox::valueChanged, this, [this](int size) {
        QTextCharFormat format;
        format.setFontPointSize(size);
        MergeFormat(format);
    });
    // A size field left without a number goes back to 10.
    connect(SE_FontSize, &QSpinBox::editingFinished, this, [this] {
        bool number = false;
        SE_FontSize->cleanText().toInt(&number);
        if (!number)
            SE_FontSize->setValue(10);
    });
    // The buttons use clicked, which Qt does not emit when a checked state is set from code, so
    // UpdateToolbar can set them without formatting the text again.
    connect(SB_FontColor, &QAbstractButton::clicked, this, [this] { ChooseColour(false); });
    connect(SB_FontBackColor, &QAbstractButton::clicked, this, [this] { ChooseColour(true); });
    connect(SB_FontBold, &QAbstractButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontWeight(down ? QFont::Bold : QFont::Normal);
        MergeFormat(format);
    });
    connect(SB_FontItalic, &QAbstractButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontItalic(down);
        MergeFormat(format);
    });
    connect(SB_FontUnderline, &QAbstractButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontUnderline(down);
        MergeFormat(format);
    });
    connect(SB_FontStrike, &QAbstractButton::clicked, this, [this](bool down) {
        QTextCharFormat format;
        format.setFontStrikeOut(down);
        MergeFormat(format);
    });
    connect(SB_FontSubscript, &QAbstractButton::clicked, this, [this] { VerticalAlignmentClick(SB_FontSubscript); });
    connect(SB_FontSuperscript, &QAbstractButton::clicked, this, [this] { VerticalAlignmentClick(SB_FontSuperscript); });
    connect(SB_Undo, &QAbstractButton::clicked, this, [this] { Editor()->undo(); });
    connect(SB_Open, &QAbstractButton::clicked, this, &TContainerPanel::OpenFile);
    connect(SB_SaveAs, &QAbstractButton::clicked, this, &TContainerPanel::SaveFile);
    const std::pair<TvhPngSpeedButton*, Qt::Alignment> alignments[] = {
        {SB_Left, Qt::AlignLeft}, {SB_Center, Qt::AlignHCenter}, {SB_Right, Qt::AlignRight}, {SB_Justyfy, Qt::AlignJustify}};
    for (const auto& [button, alignment] : alignments)
        connect(button, &QAbstractButton::clicked, this, [this, alignment] { Editor()->setAlignment(alignment); });
    // A character map that is missing or fails is no error of the editor.
    connect(SB_Symbol, &QAbstractButton::clicked, this, [] { QProcess::startDetached(SymbolProgram, {}); });
    connect(SB_MemoMode, &QAbstractButton::clicked, this, &TContainerPanel::MemoModeClick);

    // 2. No toolbars, plain text.
    fMemoMode = false;
    SetVisibleBars(false);
    // Also brings the switch button and the bars in line with the mode.
    SetMemoMode(true);
    // 3. The corner switch, in front of the editor.
    PlaceSwitch();
    // 4.
    UpdateToolbar();
}

// DBMode tells which of the two pointers the derived class fills; the result is usable only after
// that.
TMyRichEdit* TContainerPanel::Editor() const
{
    return DBMode ? fDBRichEdit : fRichEdit;
}

// With a selection the set properties are applied to it; without one they hold for the text typed
// next.
void TContainerPanel::MergeFormat(const QTextCharFormat& format)
{
    Editor()->mergeCurrentCharFormat(format);
}

// Keeps subscript and superscript from being down together. With superscript down, a click on
// subscript raises superscript and sets AlignSubScript; a second click on subscript leaves both up
// and sets AlignNormal.
void TContainerPanel::VerticalAlignmentClick(TvhPngSpeedButton* button)
{
    TvhPngSpeedButton* other = button == SB_FontSubscript ? SB_FontSuperscript : SB_FontSubscript;
    if (button->Down())
        other->SetDown(false);
    QTextCharFormat format;
    if (SB_FontSubscript->Down())
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    else if (SB_FontSuperscript->Down())
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    MergeFormat(format);
}

// One dialog serves both colours; background picks which of them the result goes to. Cancelling
// changes nothing.
void TContainerPanel::ChooseColour(bool background)
{
    if (fColorDialog->exec() != QDialog::Accepted)
        return;
    QTextCharFormat format;
    if (background)
        format.setBackground(fColorDialog->selectedColor());
    else
        format.setForeground(fColorDialog->selectedColor());
    MergeFormat(format);
}

// The button sits on bars that show only in formatted mode, so SetValue reads a file with the RTF
// start as RTF and another one as plain text.
void TContainerPanel::OpenFile()
{
    if (fOpenDialog->exec() != QDialog::Accepted || fOpenDialog->selectedFiles().isEmpty())
        return;
    QFile file(fOpenDialog->selectedFiles().first());
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Nie można otworzyć pliku %1").arg(file.fileName()));
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    try {
        Editor()->SetValue(text);
    } catch (const Exception& error) {
        // Reached when the file starts like RTF but cannot be read to its end.
        QMessageBox::warning(this, windowTitle(), error.Message());
    }
}

void TContainerPanel::SaveFile()
{
    if (fSaveDialog->exec() != QDialog::Accepted || fSaveDialog->selectedFiles().isEmpty())
        return;
    // Commit is the last step, so an Exception while the text is built or written skips it and
    // ends in the message below.
    try {
        TWholeFile file(fSaveDialog->selectedFiles().first(), TWholeFile::TAccess::Usual);
        file.Write(Editor()->Value().toUtf8());
        file.Commit();
    } catch (const Exception& error) {
        QMessageBox::warning(this, windowTitle(), error.Message());
    }
}

// Copies the format at the cursor to the toolbar. It runs on cursor moves, format changes and
// changes of undo availability, so it must not alter the text itself.
void TContainerPanel::UpdateToolbar()
{
    TMyRichEdit* editor = Editor();
    if (!editor)
        return;
    fSelAttributes = editor->currentCharFormat();
    fSelAttributes2 = fSelAttributes;
    fParagraph = editor->textCursor().blockFormat();
    fParagraph2 = fParagraph;
    // Without the blockers, setting the font and size boxes would run their handlers and force the
    // format at the cursor on the whole selection.
    const QSignalBlocker fontBlocker(CB_FontName);
    const QSignalBlocker sizeBlocker(SE_FontSize);
    const QFont font = fSelAttributes.font();
    CB_FontName->setCurrentFont(font);
    // The box holds whole numbers: 10.5 points shows as 11 while the text keeps 10.5. A font
    // without a point size shows as 10.
    const int size = qRound(font.pointSizeF());
    SE_FontSize->setValue(size > 0 ? size : 10);
    SB_FontBold->SetDown(fSelAttributes.fontWeight() >= QFont::Bold);
    SB_FontItalic->SetDown(fSelAttributes.fontItalic());
    SB_FontUnderline->SetDown(fSelAttributes.fontUnderline());
    SB_FontStrike->SetDown(fSelAttributes.fontStrikeOut());
    SB_FontSubscript->SetDown(fSelAttributes2.verticalAlignment() == QTextCharFormat::AlignSubScript);
    SB_FontSuperscript->SetDown(fSelAttributes2.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    const Qt::Alignment alignment = fParagraph.alignment();
    if (alignment & Qt::AlignHCenter)
        SB_Center->SetDown(true);
    else if (alignment & Qt::AlignRight)
        SB_Right->SetDown(true);
    else if (alignment & Qt::AlignJustify)
        SB_Justyfy->SetDown(true);
    else
        SB_Left->SetDown(true);
    SB_Undo->setEnabled(editor->document()->isUndoAvailable());
}

// Switches the editor, the button and the bars together. There is no early return for an unchanged
// mode, so a repeated call still refreshes the button and the bars.
void TContainerPanel::SetMemoMode(bool value)
{
    fMemoMode = value;
    // Read by the editor through MemoModeChanging, so that EditValueChanged does not clear the
    // document during the switch.
    fMomoModeChanging = true;
    if (Editor()->MemoMode() != value)
        Editor()->SetMemoMode(value);
    fMomoModeChanging = false;
    // The button is down for formatted text, the opposite of memo mode.
    SB_MemoMode->SetDown(!value);
    // Comes after the editor's switch because CanShowBars asks the editor for its mode.
    SetVisibleBars(!value);
}

bool TContainerPanel::CanShowBars() const
{
    return !Editor()->MemoMode() && !Editor()->isReadOnly();
}

// The value is only a request: true has no effect while CanShowBars refuses, and fVisibleBars
// keeps the outcome for resizeEvent.
void TContainerPanel::SetVisibleBars(bool value)
{
    fVisibleBars = value && CanShowBars();
    P_Top->setVisible(fVisibleBars);
    if (fVisibleBars)
        ArrangeBars();
}

void TContainerPanel::ArrangeBars()
{
    // The bar is never narrower than its buttons. right() is x + width - 1, so a last button at x
    // = 400 with width 24 gives 423 + 2 = 425, one pixel beyond it.
    const int width = std::max(this->width(), FLastOnBar.value(P_Buttons1)->geometry().right() + 2);
    P_Buttons1->setGeometry(0, 0, width, 28);
    P_Buttons2->setGeometry(0, P_Buttons1->y() + P_Buttons1->height(), width, 28);
    // The second bar covers y = 28 to 55, so the fixed height is 56; the layout gives the editor
    // the rest.
    P_Top->setFixedHeight(P_Buttons2->geometry().bottom() + 1);
}

void TContainerPanel::PlaceSwitch()
{
    // Bottom right corner: in a panel of 435 x 200 the 24-pixel switch goes to 411, 176.
    P_MemoMode->move(width() - P_MemoMode->width(), height() - P_MemoMode->height());
    // The editor is created after the switch and would otherwise cover it.
    P_MemoMode->raise();
}

void TContainerPanel::resizeEvent(QResizeEvent* event)
{
    // The bars and the switch are placed by hand and not by the layout, so each new size has to be
    // passed on to them.
    QFrame::resizeEvent(event);
    PlaceSwitch();
    if (fVisibleBars)
        ArrangeBars();
}

void TContainerPanel::SetMemoModeButtonVisible(bool value)
{
    P_MemoMode->setVisible(value);
    SB_MemoMode->setVisible(value);
}

QColor TContainerPanel::Color() const
{
    // Base is the palette role behind the text, so this is the editor's background and not the
    // panel's.
    return Editor()->palette().color(QPalette::Base);
}

void TContainerPanel::SetColor(const QColor& colour)
{
    QPalette palette = Editor()->palette();
    palette.setColor(QPalette::Base, colour);
    Editor()->setPalette(palette);
}

QString TContainerPanel::Text() const
{
    return Editor()->Value();
}

QVariant TContainerPanel::TextAsVariant() const
{
    return Text();
}

QString TContainerPanel::TextSimple() const
{
    return Editor()->toPlainText();
}

void TContainerPanel::SetFocus()
{
    Editor()->setFocus();
}

bool TContainerPanel::ConfirmPlainText()
{
    QMessageBox box(QMessageBox::Information, ConfirmHeading, ConfirmHeading, QMessageBox::NoButton, this);
    box.setInformativeText(ConfirmText);
    QPushButton* yes = box.addButton(QStringLiteral("Tak"), QMessageBox::YesRole);
    box.addButton(QStringLiteral("Nie"), QMessageBox::NoRole);
    box.exec();
    // Only "Tak" gives true; closing the box in another way counts as a refusal.
    return box.clickedButton() == yes;
}

// The button has already toggled when clicked arrives, so Down() shows the wanted state. From
// formatted text a click gives Down() = false, and after a confirmed question SetMemoMode(true)
// follows.
void TContainerPanel::MemoModeClick()
{
    // 1. Switching formatting off with text in the editor needs a "Tak".
    if (!SB_MemoMode->Down() && !Editor()->toPlainText().isEmpty() && !ConfirmPlainText()) {
        // Refused: the button goes back down to match the mode, which has not changed.
        SB_MemoMode->SetDown(true);
        return;
    }
    // 2.
    SetMemoMode(!SB_MemoMode->Down());
    // 3. The field takes the switched text.
    if (DBMode && fDBRichEdit->DataSource())
        fDBRichEdit->PostEditValue();
}

// ---- TvhRichEdit

TvhRichEdit::TvhRichEdit(QWidget* parent) : TContainerPanel(parent, false)
{
    // Has to be set before SetupPanel, which reaches the editor through Editor().
    fRichEdit = new TMyRichEdit(this);
    SetupPanel();
}

void TvhRichEdit::SetReadOnly(bool value)
{
    // Comes first, because SetVisibleBars asks the editor whether it is read-only.
    fRichEdit->setReadOnly(value);
    SetMemoModeButtonVisible(!value);
    SetVisibleBars(!value && !MemoMode());
}

// The text picks the mode, and the mode has to be set before SetValue so that RTF is parsed and
// not shown as source. RTF that cannot be read throws to the caller.
void TvhRichEdit::SetText(const QString& text)
{
    SetMemoMode(!IsRtf(text));
    fRichEdit->SetValue(text);
}

void TvhRichEdit::SetTextSimple(const QString& text)
{
    // Memo mode is forced, so even a text that starts like RTF appears character by character.
    SetMemoMode(true);
    fRichEdit->SetValue(text);
}

// ---- TvhDBRichEdit

TvhDBRichEdit::TvhDBRichEdit(QWidget* parent) : TContainerPanel(parent, true)
{
    fDBRichEdit = new TMyDBRichEdit(this);
    SetupPanel();
}

TvhDBRichEdit::~TvhDBRichEdit()
{
    // The handlers installed in the source capture this panel, so they have to be gone before it
    // is destroyed.
    RestoreHandlers();
}

// Gives the source the handlers it had before SetDataSource replaced them; without a source there
// is nothing to do.
void TvhDBRichEdit::RestoreHandlers()
{
    if (TDataSource* source = fDBRichEdit->DataSource()) {
        source->OnStateChange = FOnStateChange;
        source->OnDataChange = FOnDataChange;
    }
}

void TvhDBRichEdit::SetDataSource(TDataSource* source)
{
    // The old source gets its own handlers back, so that none of them points at this panel.
    RestoreHandlers();
    // The end of the old source must no longer reach the lambda below, which would detach the new
    // one.
    disconnect(FSourceDestroyed);
    FOnStateChange = nullptr;
    FOnDataChange = nullptr;
    if (source) {
        // Saved before they are replaced further down, so that StateChange and DataChange can pass
        // events on and RestoreHandlers can put them back.
        FOnStateChange = source->OnStateChange;
        FOnDataChange = source->OnDataChange;
    }
    fDBRichEdit->SetDataSource(source);
    if (!source)
        return;
    source->OnStateChange = [this](TDataSource* sender) { StateChange(sender); };
    source->OnDataChange = [this](TDataSource* sender, TField* field) { DataChange(sender, field); };
    // A source destroyed first is detached here, so the destructor finds none and does not write
    // handlers into a dead object.
    FSourceDestroyed = connect(source, &QObject::destroyed, this, [this] {
        fDBRichEdit->SetDataSource(nullptr);
        FOnStateChange = nullptr;
        FOnDataChange = nullptr;
    });
    // Takes over the current state at once. The null sender keeps the source's own handler from
    // being called, since no state has changed.
    StateChange(nullptr);
}

// Adds the state of the data to the general conditions: with a source, the bars show only in
// dsEdit or dsInsert; without one, the state is not asked for.
bool TvhDBRichEdit::CanShowBars() const
{
    if (fReadOnly || !TContainerPanel::CanShowBars())
        return false;
    TDataSource* source = fDBRichEdit->DataSource();
    return !source || source->State() == dsEdit || source->State() == dsInsert;
}

void TvhDBRichEdit::SetReadOnly(bool value)
{
    // Set before SetVisibleBars, because CanShowBars reads it.
    fReadOnly = value;
    fDBRichEdit->setReadOnly(value);
    SetMemoModeButtonVisible(!value);
    SetVisibleBars(!value && !MemoMode());
}

// Makes the editor writable only while the record is being edited or inserted; without a source it
// becomes read-only. The source's earlier handler runs last, once the panel is up to date.
void TvhDBRichEdit::StateChange(TDataSource* sender)
{
    TDataSource* source = fDBRichEdit->DataSource();
    const bool editing = source && (source->State() == dsEdit || source->State() == dsInsert);
    SetReadOnly(!editing);
    if (FOnStateChange && sender)
        FOnStateChange(sender);
}

void TvhDBRichEdit::DataChange(TDataSource* sender, TField* field)
{
    TField* bound = fDBRichEdit->Field();
    // A null field says nothing about the format, so the current mode stays.
    if (bound && !bound->IsNull())
        SetMemoMode(!IsRtf(bound->AsString()));
    if (FOnDataChange)
        FOnDataChange(sender, field);
}
