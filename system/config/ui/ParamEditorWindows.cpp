/*
 * Builds the modal windows in which one parameter is edited, with a class for each kind of value.
 * A constructor sizes its window first and then places the controls on the panel Pedycja at fixed
 * coordinates, using the small factory functions at the top. The controls are public, so a window
 * can be filled from outside before it is shown and read after it closes; nothing here stores the
 * value. Saving runs the base class's BBzapiszClick, then any check of the input, and only then
 * closes with mrOk.
 */
#include "system/config/ui/ParamEditorWindows.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/edits/StylGwiazdek.h"
#include "controls/lists/SlownikBtn.h"
#include "foundation/messages/komunikaty.h"
#include "system/config/ParamList.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace {

const QString UstawCaption = QStringLiteral("Ustaw");
const QString WartoscText = QStringLiteral("Wartość");
// The grey of a track bar position: red, green and blue all equal to it.
constexpr Global::TColor GreyStep = 65793;

// Caption and client size; the panel takes all but the button row.
void SetUpWindow(TformaEDYCJA& window, const QString& caption, int width, int height)
{
    // The panel leaves OdstepPodPEdycja pixels free at the bottom. SetButtons comes last, once
    // panel and window have their new sizes; SetParamName keeps that order when it makes its
    // window taller.
    window.setWindowTitle(caption);
    window.Pedycja->setGeometry(0, 0, width, height - window.OdstepPodPEdycja);
    window.resize(width, height);
    window.SetButtons();
}

// No layout manages the label, so it is fitted to its text once, here. Code that changes the text
// later has to call adjustSize again, as TfPEDirectory::SetDirOptions does.
QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The parameter's name over the controls, wrapped.
QLabel* NewParamLabel(TformaEDYCJA& window, const QRect& rect)
{
    auto* label = new QLabel(window.Pedycja);
    label->setObjectName(QStringLiteral("L_Param"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

// Reads the window's width, so SetUpWindow has to run first. A width of 304 gives a label 284
// pixels wide with 10 free on either side. It ends at 46, just above the highest controls, which
// start at 49.
QLabel* NewParamLabel(TformaEDYCJA& window) { return NewParamLabel(window, QRect(10, 10, window.width() - 20, 36)); }

// The parent owns the new control and deletes it with the window, so the pointers kept in the
// window classes are not deleted by hand.
template <typename T> T* NewControl(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* control = new T(parent);
    control->setObjectName(name);
    control->setGeometry(rect);
    return control;
}

QCheckBox* NewSwitch(QWidget* parent, const QRect& rect)
{
    auto* box = NewControl<QCheckBox>(parent, QStringLiteral("CB_Wlacz"), rect);
    box->setText(QStringLiteral("Włącz opcję"));
    return box;
}

// The typed edit switched to a number type from 0, or to an empty, disabled text.
void SwitchEdit(TQEdit& edit, bool on, TtypDanych numberType)
{
    // The type changes before the content, so 0 arrives in a numeric edit and the empty text in a
    // string one. Switching off and on again does not bring the earlier number back; it starts
    // from 0.
    if (on) {
        edit.Settypdanych(numberType);
        edit.SetValue(0);
    } else {
        edit.Settypdanych(TSTRING);
        edit.clear();
    }
    // A disabled widget cannot hold the focus, so EditRefused is false for an edit that is
    // switched off and the window can be saved without a number.
    edit.setEnabled(on);
}

// With Qt::OtherFocusReason a QLineEdit keeps its caret where it is; a tab reason would select the
// whole text.
void Focus(QWidget* control) { control->setFocus(Qt::OtherFocusReason); }

// The save moves the focus away from the edit; a typed or date edit takes it back when it refuses its
// value (a limit not met, a number or date it cannot read), and the window then stays open.
bool EditRefused(const QWidget& edit) { return edit.hasFocus(); }

// "Description|patterns|..." pairs of a Windows open dialog as Qt name filters.
QStringList NameFilters(const QString& filter)
{
    // "Images|*.png;*.jpg|All|*.*" splits into four parts and becomes "Images (*.png *.jpg)" and
    // "All (*.*)". Qt separates the patterns within the brackets by spaces, hence the replaced
    // semicolons.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Steps over whole pairs, so a last description without patterns is dropped. An empty filter
    // splits into one empty part and gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    return filters;
}

} // namespace

TPEShape::TPEShape(QWidget* parent)
    : QWidget(parent)
{
}

void TPEShape::SetBrushColor(Global::TColor value)
{
    FBrushColor = value;
    // Only schedules a repaint, so quick changes, such as dragging the slider of TfPEGrayScale,
    // can be merged into one.
    update();
}

void TPEShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Global::ColorToQColor(FBrushColor));
    // QPainter draws the outline's right and bottom lines one pixel beyond the rectangle it is
    // given. Without the shrinking both would fall outside the widget: a box of 89 by 44 is drawn
    // as 88 by 43, with its last lines at 88 and 43.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TfPEBoolean::TfPEBoolean()
{
    SetUpWindow(*this, UstawCaption, 367, 130);
    L_Param = NewParamLabel(*this, QRect(10, 10, 343, 41));
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 56);
    CB_Boolean = NewControl<QCheckBox>(Pedycja, QStringLiteral("CB_Boolean"), QRect(66, 55, 25, 17));
}

// A check box has no state to refuse, so the window closes without a check.
void TfPEBoolean::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

// The base version runs first, so the focus set here is the one that stays. The same order is kept
// in the other windows.
void TfPEBoolean::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(CB_Boolean);
}

TfPEInteger::TfPEInteger()
{
    SetUpWindow(*this, UstawCaption, 304, 130);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 59);
    QE_Wartosc = NewControl<TQEdit>(Pedycja, QStringLiteral("QE_Wartosc"), QRect(56, 55, 225, 23));
    QE_Wartosc->Settypdanych(TINTEGER);
}

void TfPEInteger::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // The test is only meaningful after the base call has moved the focus away. Before it, the
    // edit may still hold the focus from typing, and a good value would look refused. Returning
    // without done keeps the window open for a correction.
    if (EditRefused(*QE_Wartosc))
        return;
    done(mrOk);
}

void TfPEInteger::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(QE_Wartosc);
}

TfPESimpleComboList::TfPESimpleComboList()
{
    SetUpWindow(*this, UstawCaption, 544, 125);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 53);
    CB_List = NewControl<QComboBox>(Pedycja, QStringLiteral("CB_List"), QRect(57, 49, 470, 23));
}

// Call it once per window: each call with a long name adds another 30 pixels, and a shorter name
// later does not take them back. A name of exactly 120 characters still keeps the normal size.
void TfPESimpleComboList::SetParamName(const QString& aName)
{
    L_Param->setText(aName);
    if (aName.size() <= 120)
        return;
    constexpr int Growth = 30;
    constexpr int Shift = 5;
    // Panel and window grow by the same amount, from a window height of 125 to 155, so the strip
    // below the panel keeps its height. SetButtons then runs again for the new size.
    Pedycja->resize(Pedycja->width(), Pedycja->height() + Growth);
    resize(width(), height() + Growth);
    SetButtons();
    L_Param->resize(L_Param->width(), L_Param->height() + Growth);
    CB_List->move(CB_List->x(), CB_List->y() + Shift);
    Label1->move(Label1->x(), Label1->y() + Shift);
}

void TfPESimpleComboList::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPESimpleComboList::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(CB_List);
}

TfPEString::TfPEString()
{
    SetUpWindow(*this, UstawCaption, 373, 134);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 62);
    E_String = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_String"), QRect(57, 58, 288, 23));
}

// A plain QLineEdit does not take the focus back, so there is no refusal to test and an empty text
// can be saved too.
void TfPEString::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEString::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(E_String);
}

TfPECurrency::TfPECurrency()
{
    SetUpWindow(*this, UstawCaption, 369, 125);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 55);
    QE_Currency = NewControl<TQEdit>(Pedycja, QStringLiteral("QE_Currency"), QRect(56, 51, 289, 23));
    QE_Currency->Settypdanych(TDOUBLE);
}

void TfPECurrency::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // TDOUBLE makes this a typed edit like the one in TfPEInteger, so an amount it cannot accept
    // keeps the window open.
    if (EditRefused(*QE_Currency))
        return;
    done(mrOk);
}

void TfPECurrency::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(QE_Currency);
}

TfPECurrencyOnOff::TfPECurrencyOnOff()
{
    SetUpWindow(*this, UstawCaption, 397, 152);
    L_Param = NewParamLabel(*this);
    CB_Wlacz = NewSwitch(Pedycja, QRect(10, 51, 97, 17));
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 78);
    QE_Currency = NewControl<TQEdit>(Pedycja, QStringLiteral("QE_Currency"), QRect(68, 74, 292, 23));
    QE_Currency->Settypdanych(TDOUBLE);
    // The clicked signal comes from the user only; setChecked in code does not send it. Code that
    // fills the window has to call CB_WlaczClick itself to bring the edit in line, and set the
    // amount after that, because switching on writes 0.
    connect(CB_Wlacz, &QCheckBox::clicked, this, [this] { CB_WlaczClick(); });
}

void TfPECurrencyOnOff::CB_WlaczClick() { SwitchEdit(*QE_Currency, CB_Wlacz->isChecked(), TDOUBLE); }

void TfPECurrencyOnOff::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    if (EditRefused(*QE_Currency))
        return;
    done(mrOk);
}

void TfPECurrencyOnOff::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    // The box has to be set before the window is shown, as its state decides where the focus goes:
    // a switched-off edit could not take it. The cast gives both branches the common type
    // QWidget*.
    Focus(CB_Wlacz->isChecked() ? static_cast<QWidget*>(QE_Currency) : CB_Wlacz);
}

TfPEDefaultStringValues::TfPEDefaultStringValues()
    : TfPEDefaultStringValues(416, 48, 205)
{
}

// Shared by the normal and the long window, which differ only in these three numbers. The label
// ends 4 pixels above the controls: aTop 48 gives it a height of 34, from 10 to 44. The combo box
// starts at 188, so a width of 205 ends at 393 in a window of 416, and 387 ends at 575 in one of
// 584.
TfPEDefaultStringValues::TfPEDefaultStringValues(int aClientWidth, int aTop, int aComboWidth)
{
    SetUpWindow(*this, UstawCaption, aClientWidth, 125);
    L_Param = NewParamLabel(*this, QRect(10, 10, aClientWidth - 20, aTop - 14));
    E_Value = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_Value"), QRect(10, aTop, 177, 23));
    CB_DefValue = NewControl<QComboBox>(Pedycja, QStringLiteral("CB_DefValue"), QRect(188, aTop, aComboWidth, 23));
    CB_DefValue->setEditable(true);
    // Typed text is not added to the list, so an index in the combo box remains the index of the
    // same preset in FPresets.
    CB_DefValue->setInsertPolicy(QComboBox::NoInsert);
    // The activated signal is sent for a user's choice only. SetPresets can therefore set the
    // current index without CB_DefValueChange overwriting E_Value.
    connect(CB_DefValue, &QComboBox::activated, this, [this](int index) { CB_DefValueChange(index); });
}

// Keeps the pointer without taking ownership, so the list has to live as long as the window can
// react to a choice. With a null list the combo box is emptied and CB_DefValueChange does nothing.
void TfPEDefaultStringValues::SetPresets(const TParamList* aList, const QString& aValue)
{
    FPresets = aList;
    CB_DefValue->clear();
    if (aList) {
        CB_DefValue->addItems(aList->Texts());
        // A negative index, for a value that is no preset, is raised to 0, so the combo box shows
        // the first preset.
        CB_DefValue->setCurrentIndex(std::max(aList->IndexOfPreset(aValue), 0));
    }
    // The text comes from aValue and not from the selected preset, so a value outside the presets
    // is kept until the user chooses one.
    E_Value->setText(aValue);
}

// Typed text that names no preset leaves the value alone.
void TfPEDefaultStringValues::CB_DefValueChange(int aIndex)
{
    if (FPresets && aIndex >= 0 && aIndex < FPresets->Count())
        E_Value->setText(FPresets->Preset(aIndex).value_or(QString()));
}

void TfPEDefaultStringValues::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEDefaultStringValues::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(CB_DefValue);
}

TfPEDefaultStringValuesLong::TfPEDefaultStringValuesLong()
    : TfPEDefaultStringValues(584, 40, 387)
{
}

TfPEDate::TfPEDate()
{
    SetUpWindow(*this, UstawCaption, 317, 127);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 55);
    DE_Value = NewControl<TDateEdit>(Pedycja, QStringLiteral("DE_Value"), QRect(64, 50, 137, 23));
}

void TfPEDate::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // A date the edit cannot read brings the focus back to it; the window then stays open with the
    // typed text.
    if (EditRefused(*DE_Value))
        return;
    done(mrOk);
}

void TfPEDate::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(DE_Value);
}

TfPEDirectory::TfPEDirectory()
{
    SetUpWindow(*this, UstawCaption, 420, 141);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 56);
    E_Dir = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_Dir"), QRect(56, 52, 300, 23));
    SlownikBtn1 = NewControl<TSlownikBtn>(Pedycja, QStringLiteral("SlownikBtn1"), QRect(357, 52, 20, 23));
    SlownikBtn1->OnDictionaryBtnClick = [this](QObject*) { SlownikBtn1Click(); };
    // Lets eventFilter see the edit's keys before the edit does, so that F6 works like the button
    // beside it.
    E_Dir->installEventFilter(this);
}

void TfPEDirectory::SetDirOptions(bool aCreateDir, const QString& aDirEditLabel, const QString& aDialogLabel)
{
    FCreateDir = aCreateDir;
    FDialogLabel = aDialogLabel;
    // An empty label text keeps the default caption.
    if (!aDirEditLabel.isEmpty()) {
        Label1->setText(aDirEditLabel);
        Label1->adjustSize();
    }
}

void TfPEDirectory::SlownikBtn1Click()
{
    QFileDialog dialog(this, FDialogLabel, E_Dir->text());
    dialog.setObjectName(QStringLiteral("DirDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // ReadOnly disables creating folders in Qt's own dialog, so FCreateDir has to be set through
    // SetDirOptions before the selection is opened. It starts as false.
    dialog.setOption(QFileDialog::ReadOnly, !FCreateDir);
    // Cancelling leaves the typed folder as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        E_Dir->setText(dialog.selectedFiles().constFirst());
}

bool TfPEDirectory::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since only a key event may be read as a QKeyEvent.
    // Returning true consumes F6, so neither the edit nor the base class handles it.
    if (E_Dir && watched == E_Dir && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        SlownikBtn1Click();
        return true;
    }
    return TformaEDYCJA::eventFilter(watched, event);
}

void TfPEDirectory::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEDirectory::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(E_Dir);
}

TfPEFile::TfPEFile()
{
    SetUpWindow(*this, UstawCaption, 411, 148);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 58);
    E_File = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_File"), QRect(59, 54, 285, 23));
    SlownikBtn1 = NewControl<TSlownikBtn>(Pedycja, QStringLiteral("SlownikBtn1"), QRect(346, 54, 20, 23));
    SlownikBtn1->OnDictionaryBtnClick = [this](QObject*) { SlownikBtn1Click(); };
    // Created once and kept with the window, so its name filters can be set ahead of the first
    // click. The folder dialog of TfPEDirectory is made anew for each click instead.
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    E_File->installEventFilter(this);
}

void TfPEFile::SetFileFilter(const QString& aFilter) { OpenDialog->setNameFilters(NameFilters(aFilter)); }

void TfPEFile::SlownikBtn1Click()
{
    // Starts the selection at the file already entered; with an empty text the dialog keeps its
    // own state.
    if (!E_File->text().isEmpty())
        OpenDialog->selectFile(E_File->text());
    if (OpenDialog->exec() != QDialog::Accepted || OpenDialog->selectedFiles().isEmpty())
        return;
    const QString chosen = OpenDialog->selectedFiles().constFirst();
    // With SaveOnlyFileName a choice of "/data/logo.png" puts "logo.png" into the edit. Text typed
    // by hand is not shortened.
    E_File->setText(SaveOnlyFileName ? QFileInfo(chosen).fileName() : chosen);
}

bool TfPEFile::eventFilter(QObject* watched, QEvent* event)
{
    if (E_File && watched == E_File && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F6) {
        SlownikBtn1Click();
        return true;
    }
    return TformaEDYCJA::eventFilter(watched, event);
}

void TfPEFile::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEFile::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(E_File);
}

TfPEColor::TfPEColor()
{
    SetUpWindow(*this, UstawCaption, 371, 149);
    L_Param = NewParamLabel(*this);
    Box = NewControl<TPEShape>(Pedycja, QStringLiteral("Box"), QRect(20, 54, 89, 44));
    B_Color = NewControl<QPushButton>(Pedycja, QStringLiteral("B_Color"), QRect(143, 54, 94, 25));
    B_Color->setText(QStringLiteral("Wybierz kolor"));
    // Buttons in a QDialog are auto-default and react to Enter. This one has the focus when the
    // window opens, so Enter would otherwise start the colour selection.
    B_Color->setAutoDefault(false);
    ColorDialog = new QColorDialog(this);
    ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
    ColorDialog->setOption(QColorDialog::DontUseNativeDialog);
    connect(B_Color, &QPushButton::clicked, this, [this] { B_ColorClick(); });
}

void TfPEColor::B_ColorClick()
{
    // Set before each run, so a colour picked and then cancelled is not offered the next time.
    ColorDialog->setCurrentColor(Global::ColorToQColor(Box->BrushColor()));
    // Box changes on acceptance only. Opening and cancelling leaves its exact value, including a
    // negative system colour, without a trip through QColor.
    if (ColorDialog->exec() == QDialog::Accepted)
        Box->SetBrushColor(Global::QColorToColor(ColorDialog->selectedColor()));
}

void TfPEColor::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEColor::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(B_Color);
}

TfPEGrayScale::TfPEGrayScale()
{
    SetUpWindow(*this, UstawCaption, 324, 146);
    L_Param = NewParamLabel(*this);
    TB_Gray = NewControl<QSlider>(Pedycja, QStringLiteral("TB_Gray"), QRect(16, 50, 217, 45));
    TB_Gray->setOrientation(Qt::Horizontal);
    // The slider cannot leave this range, so only light greys from 200 to white at 255 can be
    // chosen.
    TB_Gray->setRange(200, 255);
    TB_Gray->setTickPosition(QSlider::TicksBelow);
    Box = NewControl<TPEShape>(Pedycja, QStringLiteral("Box"), QRect(239, 50, 42, 44));
    // Connected last, because setRange already moves the slider from 0 to 200 and TB_GrayChange
    // needs Box. Setting the position it already has sends no signal; Box then follows only if
    // TB_GrayChange is called directly.
    connect(TB_Gray, &QSlider::valueChanged, this, [this] { TB_GrayChange(); });
}

// Position 200 gives 200 * 65793 = 13158600, which is 0xC8C8C8, and 255 gives 0xFFFFFF, white. As
// the three parts are equal, the order of red and blue does not matter.
void TfPEGrayScale::TB_GrayChange() { Box->SetBrushColor(TB_Gray->value() * GreyStep); }

void TfPEGrayScale::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEGrayScale::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(TB_Gray);
}

TfPEStringValues::TfPEStringValues()
{
    SetUpWindow(*this, UstawCaption, 369, 142);
    L_Param = NewParamLabel(*this);
    E_String = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_String"), QRect(10, 52, 305, 23));
    SB_PopUp = NewControl<TSlownikBtn>(Pedycja, QStringLiteral("SB_PopUp"), QRect(316, 52, 20, 23));
    SB_PopUp->OnDictionaryBtnClick = [this](QObject*) { SB_PopUpClick(); };
    PM_Values = new QMenu(this);
    PM_Values->setObjectName(QStringLiteral("PM_Values"));
}

void TfPEStringValues::SetValues(const QStringList& aValues)
{
    // Deletes the menu's old items along with their connections, so calling this again replaces
    // the suggestions.
    PM_Values->clear();
    for (const QString& value : aValues) {
        // A single ampersand in a menu text marks a shortcut letter, so it is doubled for display:
        // "R&D" becomes "R&&D" and is shown as "R&D".
        QAction* item = PM_Values->addAction(QString(value).replace(u'&', QStringLiteral("&&")));
        // The lambda holds its own copy of the unchanged value, as the loop's reference is gone
        // when the item is chosen.
        connect(item, &QAction::triggered, this, [this, value] { InsertValue(value); });
    }
}

// Returns at once, without waiting for a choice; the text arrives later through the item's
// triggered signal.
void TfPEStringValues::SB_PopUpClick() { PM_Values->popup(SB_PopUp->mapToGlobal(QPoint(20, SB_PopUp->height()))); }

void TfPEStringValues::InsertValue(const QString& aValue)
{
    const QString text = E_String->text();
    // Read before setText, which clears the selection and moves the caret to the end. With "abcd"
    // and "bc" selected the caret counts as 1, so inserting "X" gives "aXbcd" and leaves the caret
    // at 2.
    const int caret = E_String->hasSelectedText() ? E_String->selectionStart() : E_String->cursorPosition();
    E_String->setText(text.left(caret) + aValue + text.mid(caret));
    E_String->setCursorPosition(caret + int(aValue.size()));
}

void TfPEStringValues::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEStringValues::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(E_String);
}

TfPEIntegerCobmoList::TfPEIntegerCobmoList()
{
    SetUpWindow(*this, UstawCaption, 368, 131);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 58);
    CB_IntegerList = NewControl<QComboBox>(Pedycja, QStringLiteral("CB_IntegerList"), QRect(60, 54, 284, 23));
    // Editable, so a number that is not in the list can be typed. NoInsert keeps typed numbers out
    // of the list.
    CB_IntegerList->setEditable(true);
    CB_IntegerList->setInsertPolicy(QComboBox::NoInsert);
    CB_IntegerList->installEventFilter(this);
}

// Typed characters other than digits are dropped; keys without a character pass.
bool TfPEIntegerCobmoList::eventFilter(QObject* watched, QEvent* event)
{
    // The combo box hands its keys to its edit directly, so they are taken where they reach the combo.
    if (CB_IntegerList && (watched == CB_IntegerList || watched == CB_IntegerList->lineEdit())
        && event->type() == QEvent::KeyPress) {
        // "5" passes, while "a", a space and "-" are dropped, so a minus sign cannot be typed.
        // Arrow keys have no text, and Enter or Backspace give a character that is not printable,
        // so they pass. The comparison with 0 to 9 also drops digits of other scripts.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (!typed.isEmpty() && typed.front().isPrint() && !(typed.front() >= u'0' && typed.front() <= u'9'))
            return true;
    }
    return TformaEDYCJA::eventFilter(watched, event);
}

void TfPEIntegerCobmoList::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    if (CB_IntegerList->currentText().isEmpty()) {
        // The base save has already run, so the result is put back to mrNone and done is not
        // reached. The focus returns to the list after the message, ready for input.
        setResult(mrNone);
        Inf(QStringLiteral("Parametr wymaga podania wartości"), 100);
        Focus(CB_IntegerList);
        return;
    }
    done(mrOk);
}

void TfPEIntegerCobmoList::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(CB_IntegerList);
}

TfPEIntegerOnOff::TfPEIntegerOnOff()
{
    SetUpWindow(*this, QStringLiteral("fPEIntegerOnOff"), 396, 154);
    L_Param = NewParamLabel(*this);
    CB_Wlacz = NewSwitch(Pedycja, QRect(10, 55, 97, 17));
    Label2 = NewLabel(Pedycja, QStringLiteral("Label2"), QStringLiteral("Watrość"), 10, 81);
    QE_Integer = NewControl<TQEdit>(Pedycja, QStringLiteral("QE_Integer"), QRect(69, 79, 295, 23));
    QE_Integer->Settypdanych(TINTEGER);
    // As in TfPECurrencyOnOff, setChecked in code does not reach CB_WlaczClick, so a fill from
    // outside calls it and then sets the number.
    connect(CB_Wlacz, &QCheckBox::clicked, this, [this] { CB_WlaczClick(); });
}

void TfPEIntegerOnOff::CB_WlaczClick() { SwitchEdit(*QE_Integer, CB_Wlacz->isChecked(), TINTEGER); }

void TfPEIntegerOnOff::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    // Matters only while the option is on; switched off, the disabled edit has no focus and the
    // window closes.
    if (EditRefused(*QE_Integer))
        return;
    done(mrOk);
}

void TfPEIntegerOnOff::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(CB_Wlacz->isChecked() ? static_cast<QWidget*>(QE_Integer) : CB_Wlacz);
}

TfPEStringPassword::TfPEStringPassword()
{
    SetUpWindow(*this, UstawCaption, 364, 134);
    L_Param = NewParamLabel(*this);
    Label1 = NewLabel(Pedycja, QStringLiteral("Label1"), WartoscText, 10, 53);
    E_Haslo = NewControl<QLineEdit>(Pedycja, QStringLiteral("E_Haslo"), QRect(56, 49, 281, 23));
    // The window outlives the edit's use of the style: it frees its panel first.
    HasloGwiazdkami(E_Haslo, this);
}

// No check of the content: an empty password closes the window with mrOk as well.
void TfPEStringPassword::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    done(mrOk);
}

void TfPEStringPassword::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    Focus(E_Haslo);
}
