/*
 * Runs the dialog for a text printer's set of control codes: densities, line spacing, bold,
 * italic, initialisation and page feed. ShowModal loads the active set from fPrintParamList into
 * the edits, and the Ok button writes them back through OkClick. The key in fKlawiszEdycji decides
 * the mode: F3 adds a new set that starts from the active one's codes, and F5 edits the active
 * set, which is locked when predefined. fPrintParamList and fKlawiszEdycji must therefore be set
 * before the dialog is shown, and an active set must exist.
 */
#include "print/engine/ui/PrintCodeTxt.h"

#include "foundation/messages/komunikaty.h"
#include "print/engine/TestPrintTxt.h"
#include "print/engine/settings/PrintParamList.h"
#include "print/engine/settings/SaveParam.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

constexpr int CodeTxtMessageSize = 100;

// Adds one labelled row, 26 pixels below the previous one. The group needs its final width first,
// as the edit fills what the label leaves: in a group 362 wide with a label of 150, the edit
// starts at 158, is 196 wide and ends 8 pixels before the border.
QLineEdit* AddCodeEdit(QGroupBox* aGroup, int aRow, const QString& aLabel, const QString& aName, int aLabelWidth)
{
    const int top = 20 + aRow * 26;
    auto* label = new QLabel(aLabel, aGroup);
    label->setGeometry(8, top + 3, aLabelWidth, 16);
    auto* edit = new QLineEdit(aGroup);
    edit->setObjectName(aName);
    edit->setGeometry(8 + aLabelWidth, top, aGroup->width() - aLabelWidth - 16, 22);
    label->setBuddy(edit);
    return edit;
}

} // namespace

TfPrintCodeTxt::TfPrintCodeTxt(QWidget* aOwner) : TcsEZForm(aOwner)
{
    setObjectName(QStringLiteral("fPrintCodeTxt"));
    setWindowTitle(QStringLiteral("Kody sterujące drukarki"));
    setFixedSize(566, 298);

    GroupZageszczenia = new QGroupBox(QStringLiteral("Zagęszczenia"), this);
    GroupZageszczenia->setGeometry(8, 8, 180, 212);
    Ecpi10 = AddCodeEdit(GroupZageszczenia, 0, QStringLiteral("10 CPI"), QStringLiteral("Ecpi10"), 50);
    Ecpi12 = AddCodeEdit(GroupZageszczenia, 1, QStringLiteral("12 CPI"), QStringLiteral("Ecpi12"), 50);
    Ecpi15 = AddCodeEdit(GroupZageszczenia, 2, QStringLiteral("15 CPI"), QStringLiteral("Ecpi15"), 50);
    Ecpi17 = AddCodeEdit(GroupZageszczenia, 3, QStringLiteral("17 CPI"), QStringLiteral("Ecpi17"), 50);
    Ecpi20 = AddCodeEdit(GroupZageszczenia, 4, QStringLiteral("20 CPI"), QStringLiteral("Ecpi20"), 50);
    Elpi6 = AddCodeEdit(GroupZageszczenia, 5, QStringLiteral("6 LPI"), QStringLiteral("Elpi6"), 50);
    Elpi8 = AddCodeEdit(GroupZageszczenia, 6, QStringLiteral("8 LPI"), QStringLiteral("Elpi8"), 50);

    GroupParametry = new QGroupBox(QStringLiteral("Parametry"), this);
    GroupParametry->setGeometry(196, 8, 362, 124);
    EwytlOn = AddCodeEdit(GroupParametry, 0, QStringLiteral("Włącz wytłuszczenie"), QStringLiteral("EwytlOn"), 150);
    Ewytloff = AddCodeEdit(GroupParametry, 1, QStringLiteral("Wyłącz wytłuszczenie"), QStringLiteral("Ewytloff"), 150);
    Epochon = AddCodeEdit(GroupParametry, 2, QStringLiteral("Włącz pochylenie"), QStringLiteral("Epochon"), 150);
    Epochoff = AddCodeEdit(GroupParametry, 3, QStringLiteral("Wyłącz pochylenie"), QStringLiteral("Epochoff"), 150);

    GroupSterowanie = new QGroupBox(QStringLiteral("Sterowanie"), this);
    GroupSterowanie->setGeometry(196, 138, 362, 98);
    Einit = AddCodeEdit(GroupSterowanie, 0, QStringLiteral("Ciąg inicjujący"), QStringLiteral("Einit"), 150);
    Enaststr = AddCodeEdit(GroupSterowanie, 1, QStringLiteral("Następna strona"), QStringLiteral("Enaststr"), 150);
    ETypDrukarki = AddCodeEdit(GroupSterowanie, 2, QStringLiteral("Nazwa"), QStringLiteral("ETypDrukarki"), 150);

    BtnTest = new QPushButton(QStringLiteral("Wydruk testowy"), this);
    BtnTest->setObjectName(QStringLiteral("BtnTest"));
    BtnTest->setGeometry(8, 262, 130, 27);
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(382, 262, 85, 27);
    BtnOk->setDefault(true);
    BtnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    BtnAnuluj->setObjectName(QStringLiteral("BtnAnuluj"));
    BtnAnuluj->setGeometry(473, 262, 85, 27);

    // The edits are stored before the dialog closes, so whoever called ShowModal finds the set
    // already updated.
    connect(BtnOk, &QPushButton::clicked, this, [this] {
        OkClick();
        done(ResultOk);
    });
    connect(BtnAnuluj, &QPushButton::clicked, this, [this] { done(ResultAnuluj); });
    connect(BtnTest, &QPushButton::clicked, this, &TfPrintCodeTxt::TestClick);
}

// Used to lock or unlock all the edits at once. A new edit has to be added here and in ShowSet and
// ReceiveEdits, and the array size must be raised with it.
std::array<QLineEdit*, 14> TfPrintCodeTxt::AllEdits() const
{
    return {ETypDrukarki, Ecpi10, Ecpi12, Ecpi15, Ecpi17, Ecpi20, Elpi6,
            Elpi8,        EwytlOn, Ewytloff, Epochon, Epochoff, Einit, Enaststr};
}

void TfPrintCodeTxt::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through the button, so Escape and Anuluj end the dialog by the same path and store
        // nothing.
        BtnAnuluj->click();
        return;
    }
    TcsEZForm::keyPressEvent(event);
}

int TfPrintCodeTxt::ShowModal()
{
    const TTxtCodePrinter* set = fPrintParamList->GetActTxtCodePrinter();
    ShowSet(set);
    // OkClick applies the same rule and refuses to write to a predefined set under F5. The edits
    // are set either way, so a form shown a second time does not keep an old lock.
    const bool locked = set->Predefined() && fKlawiszEdycji == Global::F5;
    for (QLineEdit* edit : AllEdits())
        edit->setEnabled(!locked);
    if (fKlawiszEdycji == Global::F3) {
        // Only the name is emptied; the codes copied from the active set stay as a starting point
        // for the new one.
        ETypDrukarki->clear();
        SetActiveControl(ETypDrukarki);
    }
    return TcsEZForm::ShowModal();
}

void TfPrintCodeTxt::ShowSet(const TTxtCodePrinter* aSet)
{
    ETypDrukarki->setText(aSet->Name());
    Ecpi10->setText(aSet->CPI(10));
    Ecpi12->setText(aSet->CPI(12));
    Ecpi15->setText(aSet->CPI(15));
    Ecpi17->setText(aSet->CPI(17));
    Ecpi20->setText(aSet->CPI(20));
    Elpi6->setText(aSet->LPI(6));
    Elpi8->setText(aSet->LPI(8));
    EwytlOn->setText(aSet->BoldOn());
    Ewytloff->setText(aSet->BoldOff());
    Epochon->setText(aSet->ItalicOn());
    Epochoff->setText(aSet->ItalicOff());
    Einit->setText(aSet->Init());
    Enaststr->setText(aSet->NextPage());
}

// Besides answering, it tells the user when the name is taken. aExceptID is the set to leave out
// of the search, so that a set can keep its own name.
bool TfPrintCodeTxt::NameIsFree(const QString& aName, int32_t aExceptID) const
{
    if (!fPrintParamList->TxtListCodePrinter()->NameAlreadyExists(aName, aExceptID))
        return true;
    Inf(QStringLiteral("Zestaw kodów o takiej nazwie już istnieje."), CodeTxtMessageSize);
    return false;
}

void TfPrintCodeTxt::OkClick()
{
    const QString name = ETypDrukarki->text();
    TTxtCodePrinter* active = fPrintParamList->GetActTxtCodePrinter();
    if (fKlawiszEdycji == Global::F3) {
        // An empty name is refused before the list is searched, and therefore without the message.
        // Nothing has been created yet at this point.
        if (name.isEmpty() || !NameIsFree(name, 0))
            return;
        auto* set = new TTxtCodePrinter(0, name);
        // The set joins the list first and is then made active under the id it was given. The
        // pointer is still used afterwards to fill in the codes.
        const int32_t id = fPrintParamList->TxtListCodePrinter()->AddNew(set);
        fPrintParamList->SetTxtCodePrinter(id);
        ReceiveEdits(set);
        return;
    }
    if (fKlawiszEdycji == Global::F5 && (active->Predefined() || !NameIsFree(name, active->ID())))
        return;
    ReceiveEdits(active);
}

// The reverse of ShowSet. The texts are passed on as typed, with no check here, so the two methods
// must pair each edit with the same code.
void TfPrintCodeTxt::ReceiveEdits(TTxtCodePrinter* aSet) const
{
    aSet->SetName(ETypDrukarki->text());
    aSet->SetCPI(10, Ecpi10->text());
    aSet->SetCPI(12, Ecpi12->text());
    aSet->SetCPI(15, Ecpi15->text());
    aSet->SetCPI(17, Ecpi17->text());
    aSet->SetCPI(20, Ecpi20->text());
    aSet->SetLPI(6, Elpi6->text());
    aSet->SetLPI(8, Elpi8->text());
    aSet->SetInit(Einit->text());
    aSet->SetNextPage(Enaststr->text());
    aSet->SetBoldOn(EwytlOn->text());
    aSet->SetBoldOff(Ewytloff->text());
    aSet->SetItalicOn(Epochon->text());
    aSet->SetItalicOff(Epochoff->text());
}

void TfPrintCodeTxt::TestClick()
{
    try {
        const auto job = std::make_unique<TTestPrintTxt>();
        job->Execute(false);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& e) {
        BladOk(e.Message(), CodeTxtMessageSize);
    }
}
