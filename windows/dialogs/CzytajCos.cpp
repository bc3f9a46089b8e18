/*
 * Asks the user for one value in a small modal dialog: a number, text, date, amount or a set of
 * ticked items. Each Czytaj function builds a TfCzytajCos on the stack, sets its fields, shows it
 * and copies the result out, returning true only for OK. The dialog sets up focus and cursor when
 * it is activated, and checks limits when OK is pressed. The output argument is written after
 * Cancel too, so callers must look at the returned bool before using it.
 */
#include "windows/dialogs/CzytajCos.h"

#include "controls/edits/QEdit.h"
#include "controls/edits/StylGwiazdek.h"
#include "foundation/messages/PytanieOHaslo.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/forms/ModalResult.h"

#include "controls/edits/DateEdit.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Finally.h"

#include <QEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// A global hook run at the end of each activation of any such dialog; empty means no extra step.
// The password question sets it for the length of one dialog.
std::function<void(TfCzytajCos* ADialog)> CzytajCosOnActivate;

TfCzytajCos::TfCzytajCos(QWidget* AOwner) : TXPForm(AOwner)
{
    setWindowTitle(QStringLiteral("Podaj"));
    Panel1 = new QFrame(this);
    Label1 = new QLabel(QStringLiteral("Nazwa"), Panel1);
    Label2 = new QLabel(Panel1);
    Label2->setWordWrap(true);
    // The second label is for long descriptions only; CzytajString shows and enables it when
    // needed.
    Label2->hide();
    Label2->setEnabled(false);
    Edit = new TQEdit(Panel1);
    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setMinimumWidth(121);
    UkladPanelu = new QGridLayout(Panel1);
    UkladPanelu->addWidget(Label1, 0, 0);
    UkladPanelu->addWidget(Edit, 0, 1);
    UkladPanelu->addWidget(Label2, 1, 0, 1, 2);
    UkladPanelu->setColumnStretch(1, 1);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    // Keeps Enter from pressing Cancel merely because that button has the focus.
    BitBtn2->setAutoDefault(false);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(BitBtn1);
    przyciski->addWidget(BitBtn2);
    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(Panel1, 1);
    uklad->addLayout(przyciski);
    connect(BitBtn1, &QPushButton::clicked, this, &TfCzytajCos::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// The base class handles the event first, then activation prepares the field. This happens each
// time the window becomes active, not just the first time.
bool TfCzytajCos::event(QEvent* event)
{
    const bool result = TXPForm::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

void TfCzytajCos::FormActivate()
{
    // A hidden field means that another control, a date field or a list, is in use and must keep
    // the focus.
    if (!Edit->isHidden()) {
        Edit->setFocus(Qt::OtherFocusReason);
        if (SelectAll) {
            Edit->selectAll();
        } else {
            // Puts the cursor behind the text that was there at the start, ready for typing on.
            Edit->setCursorPosition(InitialTextLength);
            // For amounts only, and only if SelectAll is off: a text such as 75 is cut to 7 with
            // the cursor after it.
            if (KeepFirstChar && Edit->typdanych() == TDOUBLE) {
                Edit->setText(Edit->text().left(1));
                Edit->setCursorPosition(1);
            }
        }
    }
    if (CzytajCosOnActivate)
        CzytajCosOnActivate(this);
}

// Closes the dialog with mrOk only if the value passes its limits; a refusal returns the focus to
// the field and leaves the dialog open. Amounts are checked by ZakresMinMax, whole numbers by the
// integer limits, and plain text has no check.
void TfCzytajCos::BitBtn1Click()
{
    if (Edit->typdanych() == TDOUBLE && !Edit->isHidden()) {
        const Currency value = VarToCurrency(Edit->Value());
        bool refused = false;
        QString refusal;
        // Limits are written with the field's own precision, so the message matches what can be
        // typed.
        const auto limit = [this](Currency v) { return Global::CurrToStrRounded(v, Edit->Precision(), QString()); };
        if (ZakresMinMax == tzmm_Dodatnie && value <= Currency()) {
            refused = true;
            refusal = QStringLiteral("Podaj wartość >0");
        } else if (ZakresMinMax == tzmm_RozneOdZera && value == Currency()) {
            refused = true;
        } else if (ZakresMinMax == tzmm_MinMax && AmountMin != AmountMax) {
            if (value < AmountMin) {
                refused = true;
                refusal = QStringLiteral("Podaj wartość większą lub równą: ") + limit(AmountMin);
            } else if (value > AmountMax) {
                refused = true;
                refusal = QStringLiteral("Podaj wartość mniejszą lub równą: ") + limit(AmountMax);
            }
        }
        if (refused) {
            if (!refusal.isEmpty())
                Inf(refusal, 100);
            Edit->setFocus(Qt::OtherFocusReason);
            return;
        }
        done(mrOk);
        return;
    }
    // Equal bounds switch the check off here as well. With 1 and 10, typing 0 is refused with the
    // lower limit and 11 with the upper one.
    if (IntegerLimits && IntegerMin != IntegerMax) {
        const int32_t value = Edit->Value().toInt();
        QString refusal;
        if (value < IntegerMin)
            refusal = QStringLiteral("Podaj wartość większą lub równą: ") + QString::number(IntegerMin);
        else if (value > IntegerMax)
            refusal = QStringLiteral("Podaj wartość mniejszą lub równą: ") + QString::number(IntegerMax);
        if (!refusal.isEmpty()) {
            Inf(refusal, 100);
            Edit->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    done(mrOk);
}

// Runs as the activation hook, so the masking is applied when the dialog is already built and
// filled.
void CzytajCosMaskuj(TfCzytajCos* ADialog)
{
    HasloGwiazdkami(ADialog->Edit);
}

// Gives the message layer a way to ask for a password without depending on this dialog: it calls
// the hook, which opens CzytajString with masking on.
void ZainstalujPytanieOHaslo()
{
    PytanieOHasloHook = [](const QString& ALabel, QString& AValue, int AMaxLength) {
        CzytajCosOnActivate = CzytajCosMaskuj;
        // The hook must be emptied however the question ends, or the next ordinary dialog would
        // have its text masked too.
        const TFinally odmaskuj([] { CzytajCosOnActivate = nullptr; });
        return CzytajString(ALabel, AValue, AMaxLength);
    };
}

bool CzytajInteger(const QString& ALabel, int32_t& AValue, int32_t AMin, int32_t AMax, bool ASelectAll)
{
    TfCzytajCos dialog;
    dialog.Edit->Settypdanych(TINTEGER);
    dialog.Edit->SetValue(AValue);
    // Counts the minus sign as well: for -15 the length is 3, which puts the cursor at the end.
    dialog.InitialTextLength = static_cast<int>(QString::number(AValue).size());
    dialog.SelectAll = ASelectAll;
    // Turns on the integer check in BitBtn1Click, which the other Czytaj functions leave alone.
    dialog.IntegerLimits = true;
    dialog.IntegerMin = AMin;
    dialog.IntegerMax = AMax;
    dialog.Label1->setText(ALabel);
    const int result = dialog.ShowModal();
    AValue = dialog.Edit->Value().toInt();
    return result == mrOk;
}

bool CzytajString(const QString& ALabel, QString& AValue, int AMaxLength, bool ASelectAll, bool AAdjustWidth)
{
    TfCzytajCos dialog;
    dialog.Edit->setMaxLength(AMaxLength);
    dialog.Edit->setText(AValue);
    dialog.InitialTextLength = static_cast<int>(AValue.size());
    dialog.SelectAll = ASelectAll;
    // A label of up to 100 characters fits beside the field; a longer one is split between the two
    // labels.
    if (ALabel.size() <= 100) {
        dialog.Label1->setText(ALabel);
    } else {
        // The split is at the first digit 1, as where a numbered list of choices begins. A long
        // label starting "Wybierz: 1 - " gives position 9, so "Wybierz: " stays beside the field
        // and the rest goes below. With no 1 in it, indexOf gives -1, raised to 0, and the whole
        // text goes below.
        const qsizetype p = std::max<qsizetype>(ALabel.indexOf(u'1'), 0);
        dialog.Label2->setText(ALabel.mid(p));
        dialog.Label2->setMinimumWidth(270);
        dialog.Label2->show();
        dialog.Label2->setEnabled(true);
        dialog.Label1->setText(ALabel.left(p));
    }
    // Ten pixels for each allowed character, up to 600: a length of 20 gives 200, and from 60 on
    // the width stays at 600.
    if (AAdjustWidth)
        dialog.Edit->setMinimumWidth(std::min(10 * AMaxLength, 600));
    const int result = dialog.ShowModal();
    AValue = dialog.Edit->text();
    return result == mrOk;
}

// Swaps the text field for a date field in the same grid cell. A zero date stands for none, both
// as the starting value and as a limit.
bool CzytajDate(const QString& ALabel, TDateTime& ADate, TDateTime AMinDate, TDateTime AMaxDate)
{
    TfCzytajCos dialog;
    dialog.Edit->hide();
    // Declared after the dialog, so it is destroyed first and leaves its parent panel in time; the
    // panel will not delete it again.
    auto dateEdit = std::make_unique<TDateEdit>();
    dateEdit->setParent(dialog.Panel1);
    dateEdit->setMinimumWidth(113);
    dialog.UkladPanelu->addWidget(dateEdit.get(), 0, 1);
    dateEdit->SetMinDate(AMinDate);
    dateEdit->SetCheckMinDate(AMinDate.Value() != 0);
    // An upper limit earlier than the lower one is ignored. That also covers a zero upper limit
    // given with a real lower one.
    if (TDateTime::Compare(AMinDate, AMaxDate) <= 0) {
        dateEdit->SetMaxDate(AMaxDate);
        dateEdit->SetCheckMaxDate(AMaxDate.Value() != 0);
    }
    // A zero date is shown as an empty field instead of as a real day.
    if (ADate.Value() == 0)
        dateEdit->SetText(QString());
    else
        dateEdit->SetDate(ADate);
    dialog.Label1->setText(ALabel);
    dateEdit->show();
    dateEdit->setFocus(Qt::OtherFocusReason);
    const int result = dialog.ShowModal();
    ADate = dateEdit->Date();
    return result == mrOk;
}

// The limits and the kind of range are only stored here; BitBtn1Click applies them. AMin and AMax
// count only for tzmm_MinMax, and the other kinds compare with zero.
bool CzytajCurrency(const QString& ALabel, Currency& AValue, uint8_t APrecision, Currency AMin, Currency AMax,
                    TZakresMinMax ARange, bool AKeepFirstChar, bool ASelectAll)
{
    TfCzytajCos dialog;
    dialog.Edit->Settypdanych(TDOUBLE);
    dialog.Edit->SetPrecision(APrecision);
    dialog.ZakresMinMax = ARange;
    dialog.AmountMin = AMin;
    dialog.AmountMax = AMax;
    dialog.KeepFirstChar = AKeepFirstChar;
    dialog.SelectAll = ASelectAll;
    dialog.Edit->SetValue(QVariant::fromValue(AValue));
    dialog.Label1->setText(ALabel);
    dialog.InitialTextLength = static_cast<int>(FieldText::CurrToStr(AValue).size());
    const int result = dialog.ShowModal();
    AValue = VarToCurrency(dialog.Edit->Value());
    return result == mrOk;
}

// Works as CzytajString does, but with a key filter on the field. The filter gets the key by
// reference, so it can alter it.
bool CzytajStringZFiltrem(const QString& ALabel, QString& AValue, int AMaxLength, bool ASelectAll,
                          const std::function<void(QObject* sender, char16_t& key, Qt::KeyboardModifiers shift)>& AOnFilter)
{
    TfCzytajCos dialog;
    dialog.Edit->setMaxLength(AMaxLength);
    dialog.Edit->setText(AValue);
    dialog.InitialTextLength = static_cast<int>(AValue.size());
    dialog.SelectAll = ASelectAll;
    dialog.Edit->OnFilter = AOnFilter;
    dialog.Label1->setText(ALabel);
    const int result = dialog.ShowModal();
    AValue = dialog.Edit->text();
    return result == mrOk;
}

// Reuses the dialog as a list of tick boxes. OK needs no check, as the hidden field is not read.
bool CzytajListe(const QString& ACaption, const QStringList& AItems, QStringList& AChecked)
{
    TfCzytajCos dialog;
    dialog.setWindowTitle(ACaption);
    // Owned by the panel, so it lives as long as the dialog and can still be read after ShowModal
    // returns.
    auto* list = new QListWidget(dialog.Panel1);
    dialog.Label1->hide();
    dialog.Label2->hide();
    dialog.Edit->hide();
    dialog.UkladPanelu->setContentsMargins(0, 0, 0, 0);
    // Spans both rows and columns, taking the place of the hidden labels and field.
    dialog.UkladPanelu->addWidget(list, 0, 0, 2, 2);
    dialog.resize(350, 350);
    for (const QString& text : AItems) {
        auto* item = new QListWidgetItem(text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Items are matched by text, so equal texts in AItems start out ticked together.
        item->setCheckState(AChecked.contains(text) ? Qt::Checked : Qt::Unchecked);
    }
    list->setFocus(Qt::OtherFocusReason);
    const int result = dialog.ShowModal();
    // Rebuilt from the list in its own order, so earlier entries that are not among AItems drop
    // out.
    AChecked.clear();
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            AChecked << list->item(i)->text();
    return result == mrOk;
}
