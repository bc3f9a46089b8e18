/*
 * Asks the user for a procedure's input parameters in a modal window and writes the answers back
 * into the parameter list. Run takes the list, builds a dictionary, date or typed frame for each
 * parameter to be asked about, shows the window and then reads the frames back by the list index
 * kept in their Tag property. Values travel between frames and parameters as text. The window's
 * size is loaded at the first show and saved on destruction. Zainstaluj hooks up the window
 * together with the loading and saving of the values.
 */
#include "windows/dialogs/oInputParamsEd.h"

#include "controls/edits/DateEdit.h"
#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "platform/rtl/Exception.h"
#include "report-server/engine/DesktopGlobals.h"
#include "report-server/lookup/IDNumer.h"
#include "report-server/procedures/uInputParamsHooks.h"
#include "report-server/procedures/uProcDefBibl.h"
#include "windows/statements/uWPZprovider.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int FrameWidth = 400;

// Decides which kinds get the narrow edit in SetStartState; text keeps the full width.
bool IsNumericKind(TParamsType kind)
{
    return kind == ptInteger || kind == ptNumeric || kind == ptSmallInt || kind == ptInt64;
}

// The edit would refuse a text that is not a number of its kind.
bool AcceptsText(const TQEdit& edit, const QString& text)
{
    // An empty text passes for any kind, so a parameter without a value is not treated as a
    // refused one.
    if (text.isEmpty() || edit.typdanych() == TSTRING)
        return true;
    bool ok = false;
    QString number = text;
    // The conversions expect a point: "12,5" becomes "12.5", which passes as a TDOUBLE but fails
    // as a whole number.
    number.replace(u',', u'.');
    if (edit.typdanych() == TDOUBLE)
        number.toDouble(&ok);
    else
        number.toLongLong(&ok);
    return ok;
}

} // namespace

void TfrFrameProcDef::SetDisplayName(const QString& Value)
{
    L_Nazwa->setText(u' ' + Value + u' ');
    // The label takes the size of its new text before AlignHeader runs.
    L_Nazwa->adjustSize();
    AlignHeader();
}

TfrParam::TfrParam(QWidget* AOwner) : TfrFrameProcDef(AOwner)
{
    resize(FrameWidth, 45);
    QE = new TQEdit(this);
    QE->setGeometry(8, 18, 380, 21);
}

QString TfrParam::AsStoreString() const { return QE->text(); }

// Checks the text against the edit's data type, so SetStartState has to run first. A refused text
// leaves the edit empty and ReadParam false; an empty one leaves it empty with ReadParam true.
void TfrParam::SetAsStoreString(const QString& Value)
{
    FReadParam = true;
    if (AcceptsText(*QE, Value)) {
        QE->setText(Value);
        return;
    }
    QE->clear();
    FReadParam = false;
}

bool TfrParam::FrameOK()
{
    if (!QE->text().isEmpty())
        return true;
    QE->setFocus(Qt::OtherFocusReason);
    return false;
}

void TfrParam::SetNumericPrecision(const QString& APrecision, TParamsType AParamType)
{
    // Stays at 4 for other kinds, for a declaration shorter than two characters, and when the
    // character read below is not a digit.
    FNumericPrecision = 4;
    if (AParamType != ptNumeric || APrecision.size() < 2)
        return;
    bool ok = false;
    // Reads the last character but one, the digit before the closing bracket: "NUMERIC(15,2)"
    // gives 2, and a digit of 6 is cut to 4.
    const int scale = QString(APrecision.at(APrecision.size() - 2)).toInt(&ok);
    if (ok)
        FNumericPrecision = std::clamp(scale, 0, 4);
}

// Sets the edit's data type and, for ptNumeric, passes on the decimals found by
// SetNumericPrecision, which must therefore be called earlier.
void TfrParam::SetStartState(TParamsType AParamType)
{
    if (IsNumericKind(AParamType))
        QE->resize(95, QE->height());
    switch (AParamType) {
    case ptInteger:
        QE->Settypdanych(TINTEGER);
        break;
    case ptNumeric:
        QE->Settypdanych(TDOUBLE);
        QE->SetPrecision(uint8_t(FNumericPrecision));
        break;
    case ptSmallInt:
        QE->Settypdanych(TWORD);
        break;
    case ptVarchar:
        QE->Settypdanych(TSTRING);
        break;
    // 64-bit integers are edited as TDOUBLE with no decimals.
    case ptInt64:
        QE->Settypdanych(TDOUBLE);
        QE->SetPrecision(0);
        break;
    // BuildParamFrames gives timestamps a TfrParamDataTime, so there is nothing to set here.
    case ptTimeStamp:
        break;
    }
}

TfrParamSlownik::TfrParamSlownik(QWidget* AOwner) : TfrFrameProcDef(AOwner)
{
    resize(FrameWidth, 45);
    QE = new TQEdit(this);
    QE->setGeometry(8, 18, 359, 21);
    // The edit shows the text belonging to an id, not the value itself, so the user changes it
    // through the button.
    QE->setReadOnly(true);
    SlownikBtn = new TSlownikBtn(this);
    SlownikBtn->setGeometry(369, 18, 21, 21);
    SlownikBtn->OnClick = [this](QObject*) { SlownikBtnClick(); };
}

QString TfrParamSlownik::TableName() const
{
    return Parametr != nullptr ? TGetIDNumer::GetTableName(Parametr->Name()) : QString();
}

// The value lives in the parameter, not in the edit. Reading this frame back therefore writes the
// parameter's own value to it again.
QString TfrParamSlownik::AsStoreString() const { return Parametr != nullptr ? Parametr->Value() : QString(); }

// Parametr and GetIdNr must be set before this call, since the steps that need them are skipped
// while they are null. The parameter receives the text as it is; a text that is not an integer is
// looked up as id 0 and leaves FReadParam false.
void TfrParamSlownik::SetAsStoreString(const QString& Value)
{
    FReadParam = true;
    if (Parametr != nullptr)
        Parametr->SetValue(Value);
    bool ok = false;
    const int32_t id = Value.toInt(&ok);
    if (GetIdNr != nullptr)
        QE->setText(GetIdNr->CreateSelect(TableName(), QString(), ok ? id : 0));
    if (!ok)
        FReadParam = false;
}

bool TfrParamSlownik::FrameOK()
{
    if (Parametr != nullptr && !Parametr->Value().isEmpty())
        return true;
    QE->setFocus(Qt::OtherFocusReason);
    return false;
}

// Writes the id straight into the parameter, without waiting for the window to be confirmed, and
// shows the text that came with it. Does nothing until both pointers are set.
void TfrParamSlownik::SlownikBtnClick()
{
    if (GetIdNr == nullptr || Parametr == nullptr)
        return;
    QString text;
    const int32_t id = GetIdNr->GetIDPola(TableName(), text, 0, 0, true);
    Parametr->SetValue(QString::number(id));
    QE->setText(text);
}

TfrParamDataTime::TfrParamDataTime(QWidget* AOwner) : TfrFrameProcDef(AOwner)
{
    resize(FrameWidth, 45);
    DateEdit = new TDateEdit(this);
    DateEdit->setGeometry(8, 18, 95, 21);
}

QString TfrParamDataTime::AsStoreString() const
{
    const TDateTime date = DateEdit->Date();
    // A date value of 0 stands for no date and is stored as an empty text.
    return date.Value() == 0 ? QString() : Global::DateToStrDMY(date);
}

void TfrParamDataTime::SetAsStoreString(const QString& Value)
{
    FReadDate = true;
    // With a colon present, the part between the first and second colon is taken as the date:
    // "ab:cd:ef" gives "cd".
    const QString text = Value.contains(u':') ? Value.section(u':', 1, 1) : Value;
    try {
        DateEdit->SetDate(Global::StrToDateDMY(text, true));
    } catch (const Exception&) {
        // An unreadable stored date leaves the start state to show today.
        FReadDate = false;
    }
}

// Relies on FReadDate, so it comes after SetAsStoreString; called first, it would put today in the
// edit.
void TfrParamDataTime::SetStartState()
{
    if (!FReadDate)
        DateEdit->SetDate(TDateTime::Today());
}

int TPropSaverInputParamsEdWindow::Width() const { return FWindow->width(); }

// A width from FitW that is below the window's minimum is raised to it, so 300 becomes 430 in the
// parameter window.
void TPropSaverInputParamsEdWindow::SetWidth(int value)
{
    FWindow->resize(std::max(FitW(FWindow->x(), value), FWindow->minimumWidth()), FWindow->height());
}

// The height as the window has it: adding to it on writing would make the window taller at every use.
int TPropSaverInputParamsEdWindow::Height() const { return FWindow->height(); }

// The same floor holds for the height: a scaled value below the window's minimum is raised to that
// minimum.
void TPropSaverInputParamsEdWindow::SetHeight(int value)
{
    FWindow->resize(FWindow->width(), std::max(ScaleH(value, 1), FWindow->minimumHeight()));
}

TfInputParamsEd::TfInputParamsEd(QWidget* AOwner, int32_t AProcDefId)
    : TformaEDYCJA(AOwner), FProcDefId(AProcDefId), FWindowId(AProcDefId), FGetIdNr(std::make_unique<TGetIDNumer>())
{
    setWindowTitle(QStringLiteral("Parametry wejściowe"));
    setSizeGripEnabled(true);
    AnchorToEdges();
    setMinimumSize(MinimumWidth, MinimumHeight);
    // Equal minimum and maximum widths leave the height as the one size the user can change.
    setMaximumWidth(MinimumWidth);
    resize(MinimumWidth, MinimumHeight);
    Pedycja->setGeometry(0, 0, MinimumWidth, MinimumHeight - OdstepPodPEdycja);
    auto* layout = new QVBoxLayout(Pedycja);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new QScrollArea(Pedycja);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setWidgetResizable(true);
    layout->addWidget(ScrollBox);
    FFrames = new QWidget;
    FFramesLayout = new QVBoxLayout(FFrames);
    FFramesLayout->setContentsMargins(0, 0, 0, 0);
    FFramesLayout->setSpacing(0);
    // The stretch stays last in the layout and takes up the spare height, which keeps the frames
    // together at the top.
    FFramesLayout->addStretch();
    // FFrames is made without a parent; the scroll area takes ownership of it here.
    ScrollBox->setWidget(FFrames);
    BBzapisz->setText(QStringLiteral("&Ok"));
    // Run compares the window's result with mrOk, so the confirming button has to close with that
    // value.
    BBzapiszModalResult = mrOk;
}

TfInputParamsEd::~TfInputParamsEd()
{
    SaveWindowSize();
}

void TfInputParamsEd::SaveWindowSize()
{
    // The saver is made at the first show, so a window that was never shown writes nothing.
    if (FPropSaverWindow != nullptr)
        FPropSaverWindow->SaveToFile();
}

void TfInputParamsEd::showEvent(QShowEvent* event)
{
    // Runs at the first show only. The saver needs its target, window id, user and directory
    // before LoadFromFile can use them.
    if (FPropSaverWindow == nullptr) {
        FPropSaverWindow = new TPropSaverInputParamsEdWindow(this);
        FPropSaverWindow->SavedClass = this;
        FPropSaverWindow->SetWindowID(WindowId);
        FPropSaverWindow->SetUserId(zg_UstawieniaUserId);
        FPropSaverWindow->SetDirectory(zg_UstawieniaKatalog);
        RunGuarded([this] { FReadWindow = FPropSaverWindow->LoadFromFile(QString()); });
        // The provider serves statement windows only: this window registers and gets no button.
        PodajWPZprovider(this)->AddButton();
        // The size just read is the size the window keeps on its first activation too.
        Pedycja->resize(width(), height() - OdstepPodPEdycja);
    }
    TformaEDYCJA::showEvent(event);
    // Repeated at each show, after the base class has handled it, so that the panel matches the
    // window's current size.
    Pedycja->resize(width(), height() - OdstepPodPEdycja);
}

// Adds frames without removing earlier ones, so a window is good for one Run. The setup calls in
// each branch depend on their order.
void TfInputParamsEd::BuildParamFrames()
{
    for (int i = 0; i < FListParams->Count(); ++i) {
        TParametrProcDef* parametr = FListParams->GetParametr(i);
        // Outside a test run a parameter that does not ask for its value gets no frame and so
        // keeps the value it has.
        if (!FTestowanie && !parametr->PytajOWartosc())
            continue;
        TfrFrameProcDef* frame = nullptr;
        const TParamsType kind = parametr->Kind();
        // An integer counts as a dictionary entry when its name leads to a table that FGetIdNr has
        // a name for; other integers are typed in.
        const bool dictionary =
            kind == ptInteger && !FGetIdNr->GetName(TGetIDNumer::GetTableName(parametr->Name())).isEmpty();
        if (dictionary) {
            auto* slownik = new TfrParamSlownik(FFrames);
            slownik->setObjectName(QStringLiteral("frParam%1").arg(i));
            slownik->QE->SetWymagane(true);
            slownik->GetIdNr = FGetIdNr.get();
            slownik->Parametr = parametr;
            slownik->SetAsStoreString(parametr->Value());
            frame = slownik;
        } else if (kind == ptTimeStamp) {
            auto* date = new TfrParamDataTime(FFrames);
            date->setObjectName(QStringLiteral("frParamDataTime%1").arg(i));
            date->SetAsStoreString(parametr->Value());
            date->SetStartState();
            frame = date;
        } else {
            auto* param = new TfrParam(FFrames);
            param->setObjectName(QStringLiteral("frParam%1").arg(i));
            param->QE->SetWymagane(true);
            // Precision first, then the data type that uses it, then the text that is checked
            // against that type.
            param->SetNumericPrecision(parametr->ParamSQL(), kind);
            param->SetStartState(kind);
            param->SetAsStoreString(parametr->Value());
            frame = param;
        }
        frame->SetDisplayName(parametr->Title());
        // The index in the whole list, skipped parameters included: if only 0 and 2 are shown, the
        // tags are 0 and 2. ReadParamFrames finds the parameter by it.
        frame->setProperty("Tag", i);
        // Keeps the layout from squeezing the frames when there are many; the area scrolls
        // instead.
        frame->setMinimumHeight(frame->height());
        // Inserts before the closing stretch, which keeps the frames in list order.
        FFramesLayout->insertWidget(FFramesLayout->count() - 1, frame);
        // Keys go to the focused control, so the filter has to sit on each control inside the
        // frame for IsShortCut to see them.
        for (QWidget* control : frame->findChildren<QWidget*>())
            control->installEventFilter(this);
    }
}

bool TfInputParamsEd::IsShortCut(const QKeyEvent& Message)
{
    const QKeySequence key(Message.keyCombination());
    TreFrame* frame = nullptr;
    // Climbs from the focused control to the nearest enclosing frame and gives up at the window
    // itself.
    for (QWidget* control = QApplication::focusWidget(); control != nullptr && control != this && frame == nullptr;
         control = control->parentWidget())
        frame = qobject_cast<TreFrame*>(control);
    if (frame == nullptr)
        return false;
    // Looks through the menus under the frame's dictionary buttons and triggers the first enabled,
    // visible action whose shortcut equals the key.
    for (TSlownikBtn* button : frame->findChildren<TSlownikBtn*>())
        for (QMenu* popup : button->findChildren<QMenu*>())
            for (QAction* action : popup->actions())
                if (action->isEnabled() && action->isVisible() && !action->shortcut().isEmpty()
                    && action->shortcut() == key) {
                    action->trigger();
                    return true;
                }
    return false;
}

bool TfInputParamsEd::eventFilter(QObject* watched, QEvent* event)
{
    // The type is checked before the cast. Returning true stops the key here, so the edit does not
    // receive it as well.
    if (event->type() == QEvent::KeyPress && IsShortCut(static_cast<const QKeyEvent&>(*event)))
        return true;
    return TformaEDYCJA::eventFilter(watched, event);
}

void TfInputParamsEd::ReadParamFrames()
{
    for (TfrFrameProcDef* frame : FFrames->findChildren<TfrFrameProcDef*>(Qt::FindDirectChildrenOnly))
        FListParams->GetParametr(frame->property("Tag").toInt())->SetValue(frame->AsStoreString());
}

bool TfInputParamsEd::Run(bool aTestowanie, TListParamsProcDef* AListParams)
{
    FTestowanie = aTestowanie;
    FListParams = AListParams;
    BuildParamFrames();
    // The list must be set and the frames built before this call, which returns when the window is
    // closed; the frames still exist then and can be read.
    const int result = ShowModal();
    ReadParamFrames();
    return result == mrOk;
}

namespace InputParamsDialogs {

void Zainstaluj()
{
    InputParamsHooks::InputParamsWindow = [](int32_t AProcDefId, bool aTestowanie, TListParamsProcDef& AListParams) {
        // The window is local to the call, so its destructor saves the size just before the hook
        // returns.
        TfInputParamsEd window(nullptr, AProcDefId);
        return window.Run(aTestowanie, &AListParams);
    };
    InputParamsHooks::ReadParamsValues = [](int32_t AProcDefId, QString& AValues) {
        TPropSaverInputParamsValues saver;
        // The saver is its own SavedClass, so the property it loads is its own Values.
        saver.SavedClass = &saver;
        saver.SetWindowID(AProcDefId);
        saver.SetUserId(zg_UstawieniaUserId);
        saver.SetDirectory(UserProfileFolder);
        // When nothing is loaded the hook returns false and leaves AValues untouched.
        if (!saver.LoadFromFile(QString()))
            return false;
        AValues = saver.Values();
        return true;
    };
    // Uses the same window id, user and directory as the reading hook; if one of them differed,
    // the saved values would not be found again. The values must be set before SaveToFile.
    InputParamsHooks::SaveParamsValues = [](int32_t AProcDefId, const QString& AValues) {
        TPropSaverInputParamsValues saver;
        saver.SavedClass = &saver;
        saver.SetWindowID(AProcDefId);
        saver.SetUserId(zg_UstawieniaUserId);
        saver.SetDirectory(UserProfileFolder);
        saver.SetValues(AValues);
        saver.SaveToFile();
    };
}

} // namespace InputParamsDialogs
