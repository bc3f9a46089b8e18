#include "windows/edit/formaEDYCJA.h"

#include "controls/edits/DBDateEdit.h"
#include "controls/lists/vhComboBox.h"
#include "controls/rich/vhRichEdit.h"
#include "foundation/messages/komunikaty.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"
#include "platform/rtl/Exception.h"
#include "windows/edit/DmEdycjaV2.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// Controls whose Tag carries this bit stay editable in a show-mode window.
constexpr int TagKeepEditable = 1024;

QPushButton* MakeButton(QWidget* parent, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    button->setGeometry(left, 167, 75, 25);
    return button;
}

} // namespace

TformaEDYCJAWsp::TformaEDYCJAWsp(QWidget* AOwner) : TformEdycjaPodstawa(AOwner)
{
    setWindowTitle(QStringLiteral("Edycja"));
    resize(480, 193);
    Pedycja = new QFrame(this);
    Pedycja->setObjectName(QStringLiteral("Pedycja"));
    Pedycja->setGeometry(0, 0, 480, 164);
    BBzapisz = MakeButton(this, QStringLiteral("&Zapisz"), 246);
    BBzapisz->setObjectName(QStringLiteral("BBzapisz"));
    BBanuluj = MakeButton(this, QStringLiteral("&Anuluj"), 322);
    BBanuluj->setObjectName(QStringLiteral("BBanuluj"));
    BBpomoc = MakeButton(this, QStringLiteral("Pomoc"), 398);
    BBpomoc->setObjectName(QStringLiteral("BBpomoc"));
    connect(BBzapisz, &QPushButton::clicked, this, [this] { RunGuarded([this] { BBzapiszClick(BBzapisz); }); });
    connect(BBanuluj, &QPushButton::clicked, this, [this] { CancelAndClose(); });
}

void TformaEDYCJAWsp::RunGuarded(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const EAbort&) {
        // The operation has told the user why, or needs no word.
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

void TformaEDYCJAWsp::BBzapiszClick(QObject*) {}

void TformaEDYCJAWsp::BBanulujClick(QObject*)
{
    if ((FClosingWindowOptions & (1u << cwoAskBeforeCancel)) != 0 && GetklEdycji() != Global::F2
        && !Pytanie(QStringLiteral("Czy na pewno anulować wprowadzone zmiany?")))
        Abort();
}

void TformaEDYCJAWsp::CancelAndClose()
{
    RunGuarded([this] {
        BBanulujClick(BBanuluj);
        // The Cancel button's own result reaches the caller as mrCancel.
        done(mrCancel);
    });
}

void TformaEDYCJAWsp::reject() { CancelAndClose(); }

void TformaEDYCJAWsp::done(int r)
{
    TformEdycjaPodstawa::done(r);
    if (GetklEdycji() == Global::F2)
        SetAllReadOnly(false);
}

void TformaEDYCJAWsp::FormActivate()
{
    if (!FSetStartClientHeight) {
        FSetStartClientHeight = true;
        resize(width(), Pedycja->height() + OdstepPodPEdycja);
    }
    const bool show = GetklEdycji() == Global::F2;
    if (show)
        SetAllReadOnly(true);
    BBzapisz->setVisible(!show);
    BBanuluj->setText(show ? QStringLiteral("&Zamknij") : QStringLiteral("&Anuluj"));
    SetButtons();
}

void TformaEDYCJAWsp::SetAllReadOnly(bool ReadOnly)
{
    for (QObject* component : findChildren<QObject*>())
        SetControlReadOnly(component, ReadOnly);
}

void TformaEDYCJAWsp::SetButtons()
{
    const int top = height() - BBzapisz->height() - 2;
    int right = width() - 2;
    for (QPushButton* button : {BBpomoc, BBanuluj, BBzapisz}) {
        if (button->isHidden() && button != BBzapisz)
            continue;
        button->move(right - button->width(), top);
        right -= button->width() + 2;
    }
}

void TformaEDYCJAWsp::FormKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift)
{
    KeyDownHook(Sender, Key, Shift);
}

void TformaEDYCJAWsp::KeyDownHook(QObject*, int&, Qt::KeyboardModifiers) {}

void TformaEDYCJAWsp::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    FormKeyDown(this, key, event->modifiers());
    if (key != 0)
        TformEdycjaPodstawa::keyPressEvent(event);
}

bool TformaEDYCJAWsp::CanSetReadOnly(QObject*) const { return false; }

void TformaEDYCJAWsp::SetControlReadOnly(QObject* Component, bool ReadOnly)
{
    if (!CanSetReadOnly(Component))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(Component))
        edit->setReadOnly(ReadOnly);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Component))
        memo->setReadOnly(ReadOnly);
    else if (auto* rich = qobject_cast<QTextEdit*>(Component))
        rich->setReadOnly(ReadOnly);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(Component))
        spin->setReadOnly(ReadOnly);
    else if (qobject_cast<QComboBox*>(Component) || qobject_cast<QCheckBox*>(Component)
             || qobject_cast<QRadioButton*>(Component))
        static_cast<QWidget*>(Component)->setEnabled(!ReadOnly);
    else if (auto* button = qobject_cast<QPushButton*>(Component); button && button->text().isEmpty())
        button->setEnabled(!ReadOnly);
}

void TformaEDYCJAWsp::SelectNextPostData()
{
    if (BBzapisz->isVisible() && BBzapisz->isEnabled())
        BBzapisz->setFocus(Qt::OtherFocusReason);
}

TField* TRequiredFieldsCheck::FieldOf(QWidget* control)
{
    if (auto* date = qobject_cast<TDBDateEdit*>(control))
        return date->Field();
    if (auto* combo = qobject_cast<TvhDBComboBox*>(control))
        return combo->Field();
    if (auto* rich = qobject_cast<TMyDBRichEdit*>(control))
        return rich->Field();
    return nullptr;
}

bool TRequiredFieldsCheck::IsEmptyRequired(const TField* field, bool largeIntToo)
{
    if (field == nullptr || !field->Required() || field->DataSet() == nullptr || !field->DataSet()->Active())
        return false;
    const TDataSetState state = field->DataSet()->State();
    if (state != dsEdit && state != dsInsert)
        return false;
    switch (field->DataType()) {
    case ftString:
    case ftMemo:
        return field->AsString().isEmpty();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return field->IsNull();
    case ftLargeint:
        return largeIntToo && field->IsNull();
    default:
        return false;
    }
}

namespace {

// Walks the controls in order, containers included, and checks each data-aware control's field.
void WalkRequired(QWidget* container, const std::function<void(QWidget*, TField*)>& check)
{
    for (QObject* child : container->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control == nullptr)
            continue;
        if (TField* field = TRequiredFieldsCheck::FieldOf(control))
            check(control, field);
        else
            WalkRequired(control, check);
    }
}

void RefuseEmpty(QDialog& window, QWidget* Control, const TField* Field)
{
    window.setResult(mrNone);
    Inf(QStringLiteral("Pole \"%1\" wymaga podania wartości.").arg(Field->DisplayLabel()), 100);
    if (Control != nullptr && Control->isEnabled() && Control->focusPolicy() != Qt::NoFocus)
        Control->setFocus(Qt::OtherFocusReason);
    Abort();
}

bool CanSetReadOnlyByTag(QObject* Component)
{
    return (Component->property("Tag").toInt() & TagKeepEditable) == 0;
}

} // namespace

TformaEDYCJA::TformaEDYCJA(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    BBzapisz->move(250, 167);
    BBanuluj->move(326, 167);
    BBpomoc->move(402, 167);
}

void TformaEDYCJA::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    SelectNextPostData();
    if (AutoCheckRequiredFields)
        CheckRequiredFields(Pedycja);
}

bool TformaEDYCJA::CanSetReadOnly(QObject* Component) const { return CanSetReadOnlyByTag(Component); }

void TformaEDYCJA::CheckRequiredFields(QWidget* Container)
{
    WalkRequired(Container, [this](QWidget* control, TField* field) { CheckRequiredField(control, field); });
}

void TformaEDYCJA::CheckRequiredField(QWidget* Control, TField* Field)
{
    if (TRequiredFieldsCheck::IsEmptyRequired(Field, false))
        RefuseEmpty(*this, Control, Field);
}

bool TformaEDYCJA::RunWindow()
{
    WewModalResult = ShowModal();
    return WewModalResult == mrOk;
}

TformaEDYCJAv2::TformaEDYCJAv2(QWidget* AOwner) : TformaEDYCJAWsp(AOwner)
{
    BBzapisz->move(250, 167);
    BBanuluj->move(326, 167);
    BBpomoc->move(402, 167);
}

void TformaEDYCJAv2::SetDmEdycja(TDmEdycjaV2* Value)
{
    FDM_Edycja = Value;
    DmEdycjaAssigned();
}

void TformaEDYCJAv2::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBzapiszClick(Sender);
    SelectNextPostData();
    if (AutoCheckRequiredFields)
        CheckRequiredFields(Pedycja);
    int condition = 0;
    if (FDM_Edycja != nullptr && !FDM_Edycja->WywSprWarunkiPrzedZapisem(true, condition)) {
        PokazNiespelnionyWarunek(condition);
        setResult(mrNone);
        Abort();
    }
    BeforePostDane();
    if (FDM_Edycja != nullptr)
        FDM_Edycja->PostDane(false, false, false);
    AfterPostDane();
    WewModalResult = mrOk;
    done(mrOk);
}

void TformaEDYCJAv2::BBanulujClick(QObject* Sender)
{
    TformaEDYCJAWsp::BBanulujClick(Sender);
    if (FDM_Edycja != nullptr)
        FDM_Edycja->CancelDane();
    WewModalResult = mrCancel;
}

void TformaEDYCJAv2::FormActivate()
{
    TformaEDYCJAWsp::FormActivate();
    if (FWylaczAnulujDlaF5) {
        BBanuluj->setVisible(GetklEdycji() != Global::F5);
        if (GetklEdycji() == Global::F5)
            BBzapisz->move(BBanuluj->x(), BBzapisz->y());
    }
}

bool TformaEDYCJAv2::CanSetReadOnly(QObject* Component) const { return CanSetReadOnlyByTag(Component); }

void TformaEDYCJAv2::CheckRequiredFields(QWidget* Container)
{
    WalkRequired(Container, [this](QWidget* control, TField* field) { CheckRequiredField(control, field); });
}

void TformaEDYCJAv2::CheckRequiredField(QWidget* Control, TField* Field)
{
    if (TRequiredFieldsCheck::IsEmptyRequired(Field, true))
        RefuseEmpty(*this, Control, Field);
}

void TformaEDYCJAv2::PokazNiespelnionyWarunek(int) {}
void TformaEDYCJAv2::DmEdycjaAssigned() {}
void TformaEDYCJAv2::BeforePostDane() {}
void TformaEDYCJAv2::AfterPostDane() {}
void TformaEDYCJAv2::BeforeRun() {}

void TformaEDYCJAv2::SetCaptionFromRecord()
{
    if (FDM_Edycja != nullptr)
        setWindowTitle(FDM_Edycja->OpisAktRec_NazwaRec());
}

bool TformaEDYCJAv2::Run()
{
    BeforeRun();
    SetCaptionFromRecord();
    WewModalResult = mrNone;
    return ShowModal() == mrOk;
}

TREformaEDYCJAv2::TREformaEDYCJAv2(QWidget* AOwner) : TformaEDYCJAv2(AOwner) {}

void TREformaEDYCJAv2::DmEdycjaAssigned()
{
    TformaEDYCJAv2::DmEdycjaAssigned();
    AfterDmEdycjaAssigned1();
    AfterDmEdycjaAssigned2();
}

void TREformaEDYCJAv2::BeforeRun()
{
    TformaEDYCJAv2::BeforeRun();
    BeforeRunRE();
}

void TREformaEDYCJAv2::AfterDmEdycjaAssigned1() {}
void TREformaEDYCJAv2::AfterDmEdycjaAssigned2() {}
void TREformaEDYCJAv2::BeforeRunRE() {}
