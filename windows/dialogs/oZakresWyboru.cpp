/*
 * Asks which rows an operation should cover and returns the choice as a number. Run arranges the
 * buttons for the caller's scope name, sets the focus and waits; a choice button stores its tag
 * and closes through done, which also writes the settings. The derived dialogs add or replace
 * buttons and take part through the virtual ButtonOf, SetDodFunName and SetDefSelection. Positions
 * are fixed pixels, so a change to one button's place or height affects the ones below it and the
 * window's height.
 */
#include "windows/dialogs/oZakresWyboru.h"

#include "foundation/forms/ModalResult.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "windows/dialogs/ZakresWyboruObrazki.h"

#include <QCheckBox>
#include <QPushButton>

using namespace biblStr;

namespace {

constexpr int ClientWidth = 217;
constexpr int ButtonLeft = 1;
constexpr int ButtonWidth = 214;
constexpr int ButtonHeight = 40;
// Buttons overlap by one pixel.
constexpr int ButtonStep = ButtonHeight - 1;
constexpr int CheckBoxHeight = 25;

} // namespace

QCheckBox* TPSZakresWyboru::Box() const
{
    // Gives null when the saved object is not this dialog. The property then reads as false and
    // ignores writes.
    auto* dialog = qobject_cast<TfZakresWyboru*>(SavedClass);
    return dialog != nullptr ? dialog->CB_OdznaczWiersze : nullptr;
}

bool TPSZakresWyboru::OdznaczWiersze() const { return Box() != nullptr && Box()->isChecked(); }

void TPSZakresWyboru::SetOdznaczWiersze(bool Value)
{
    if (Box() != nullptr)
        Box()->setChecked(Value);
}

TfZakresWyboru::TfZakresWyboru(QWidget* AOwner)
    : TfRE_formaPODSTAWA(AOwner), PngIL(ZakresWyboruObrazki::PngIL())
{
    setObjectName(QStringLiteral("fZakresWyboru"));
    setWindowTitle(QStringLiteral("Wybierz"));
    setWindowFlag(Qt::Tool);
    // The tops follow the overlapping step of 39: 2, 41, 80, 119, and 158 for cancel.
    BB_All = AddChoiceButton(QStringLiteral("BB_All"), QStringLiteral("Wszystkie"), 2, sftAll);
    BB_OneSelected =
        AddChoiceButton(QStringLiteral("BB_OneSelected"), QStringLiteral("Jeden wybrany"), 41, sftOneSelected);
    BB_Marked = AddChoiceButton(QStringLiteral("BB_Marked"), QStringLiteral("Zaznaczone"), 80, sftMarked);
    BB_UserDef = AddChoiceButton(QStringLiteral("BB_UserDef"), QStringLiteral("Wybrane"), 119, sftUserDef);
    BB_Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    BB_Anuluj->setObjectName(QStringLiteral("BB_Anuluj"));
    BB_Anuluj->setGeometry(ButtonLeft, 158, ButtonWidth, ButtonHeight);
    // Cancelling also goes through done, so the check box state is saved then too.
    connect(BB_Anuluj, &QPushButton::clicked, this, [this] { done(mrCancel); });
    CB_OdznaczWiersze = new QCheckBox(QStringLiteral("Automatycznie odznacz wiersze"), this);
    CB_OdznaczWiersze->setObjectName(QStringLiteral("CB_OdznaczWiersze"));
    CB_OdznaczWiersze->setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8));
    CB_OdznaczWiersze->setChecked(true);
    CB_OdznaczWiersze->setGeometry(19, 199, ButtonWidth - 19, 17);
    CB_OdznaczWiersze->hide();
    SetClientHeight(200);
    // Must come last: loading writes the property straight into the check box, which has to exist
    // and have its default by now.
    LoadSettings();
}

QPushButton* TfZakresWyboru::AddChoiceButton(const QString& AName, const QString& ACaption, int ATop, int ATag)
{
    auto* button = new QPushButton(ACaption, this);
    button->setObjectName(AName);
    button->setGeometry(ButtonLeft, ATop, ButtonWidth, ButtonHeight);
    button->setProperty("Tag", ATag);
    // The tag is captured by value, so each button reports its own number; the Tag property holds
    // the same number for reading from outside.
    connect(button, &QPushButton::clicked, this, [this, ATag] { Choose(ATag); });
    return button;
}

// The fixed size also keeps the user from resizing the window, whose buttons would not follow.
void TfZakresWyboru::SetClientHeight(int AHeight) { setFixedSize(ClientWidth, AHeight); }

void TfZakresWyboru::Choose(int ASel)
{
    // The choice is stored before closing, since Run reads it as soon as the modal loop ends. The
    // number may lie beyond the named choices, such as 5 and 6 of the extended dialog.
    FSelectFromListType = static_cast<TSelectFromListType>(ASel);
    done(mrOk);
}

void TfZakresWyboru::LoadSettings()
{
    if (FPropSaver == nullptr) {
        // The dialog is the saver's parent and deletes it. The window id, user and directory are
        // set before HasKey is asked.
        FPropSaver = new TPSZakresWyboru(this);
        FPropSaver->SavedClass = this;
        FPropSaver->SetWindowID(WindowIdZakresWyboru);
        FPropSaver->SetUserId(zg_UstawieniaUserId);
        FPropSaver->SetDirectory(zg_UstawieniaKatalog);
    }
    // Without a key nothing is loaded and the box stays checked. A failed load is reported, but
    // the dialog remains usable.
    if (FPropSaver->HasKey() && !FPropSaver->LoadFromFile(QString()))
        BladOk(QStringLiteral("Błąd odczytu ustawień okna"), 100);
}

void TfZakresWyboru::SaveSettings()
{
    if (FPropSaver->HasKey() && !FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
}

void TfZakresWyboru::done(int r)
{
    // Settings are written once per showing, even if done is called again; Run clears the flag for
    // the next showing.
    if (!FSaved) {
        FSaved = true;
        SaveSettings();
    }
    TfRE_formaPODSTAWA::done(r);
}

void TfZakresWyboru::FormActivate()
{
    TfRE_formaPODSTAWA::FormActivate();
    // Picture i goes to button i, so this order has to match the order of PngIL.
    const QList<QPushButton*> buttons{BB_All, BB_OneSelected, BB_Marked, BB_UserDef, BB_Anuluj};
    for (int i = 0; i < buttons.size(); ++i) {
        Global::AssignPngFromImageList(buttons.at(i), PngIL, i);
        buttons.at(i)->setIconSize(QSize(ZakresWyboruObrazki::Size, ZakresWyboruObrazki::Size));
    }
}

TSelectFromListType TfZakresWyboru::Run(TSelectFromListType ADefSelection, const QString& ADodFunName)
{
    // The name comes first because it shows and enables BB_UserDef, which may be the button that
    // is to take the focus.
    SetDodFunName(ADodFunName);
    SetDefSelection(ADefSelection);
    FSaved = false;
    return ShowModal() == mrOk ? FSelectFromListType : sftCancel;
}

TSelectFromListType TfZakresWyboru::RunS(TSelectFromListType DefSelection, const QString& ADodFunName)
{
    // This dialog never has the row-unmarking option switched on, so its check box stays hidden.
    TfZakresWyboru dialog;
    return dialog.Run(DefSelection, ADodFunName);
}

bool TfZakresWyboru::OdznaczWiersze() const { return CB_OdznaczWiersze->isChecked(); }

// The enable, visibility and focus methods find their button here, so a derived dialog that adds
// choices only has to extend this mapping for them to work.
QPushButton* TfZakresWyboru::ButtonOf(int ASel) const
{
    switch (ASel) {
    case sftCancel:
        return BB_Anuluj;
    case sftOneSelected:
        return BB_OneSelected;
    case sftMarked:
        return BB_Marked;
    case sftAll:
        return BB_All;
    case sftUserDef:
        return BB_UserDef;
    default:
        return nullptr;
    }
}

void TfZakresWyboru::SetDefSelection(TSelectFromListType ASel)
{
    if (ASel == sftCancel)
        return;
    if (QPushButton* button = ButtonOf(ASel))
        button->setFocus();
}

void TfZakresWyboru::SetDodFunName(const QString& AName)
{
    const bool own = !AName.isEmpty();
    BB_UserDef->setVisible(own);
    BB_UserDef->setEnabled(own);
    if (own)
        BB_UserDef->setText(AName);
    // Cancel closes up under the last visible button. With a name it stands at 119 + 39 = 158 and
    // the height is 200; without one at 80 + 39 = 119 and 160.
    const QPushButton* last = own ? BB_UserDef : BB_Marked;
    BB_Anuluj->move(BB_Anuluj->x(), last->y() + last->height() - 1);
    int height = own ? 200 : 160;
    if (fObslugaOdznaczWiersze) {
        // With a name the check box lands at 158 + 40 + 3 = 201, and the window grows to 225 to
        // hold it.
        CB_OdznaczWiersze->move(CB_OdznaczWiersze->x(), BB_Anuluj->y() + BB_Anuluj->height() + 3);
        CB_OdznaczWiersze->show();
        height += CheckBoxHeight;
    } else {
        CB_OdznaczWiersze->hide();
    }
    SetClientHeight(height);
}

bool TfZakresWyboru::GetSelEnabled(int ASel) const
{
    const QPushButton* button = ButtonOf(ASel);
    return button != nullptr && button->isEnabled();
}

void TfZakresWyboru::SetSelEnabled(int ASel, bool AValue)
{
    if (QPushButton* button = ButtonOf(ASel))
        button->setEnabled(AValue);
}

bool TfZakresWyboru::GetSelVisible(int ASel) const
{
    const QPushButton* button = ButtonOf(ASel);
    // isHidden tells whether the button itself was hidden; isVisible would be false for all of
    // them until the dialog is shown.
    return button != nullptr && !button->isHidden();
}

void TfZakresWyboru::SetSelVisible(int ASel, bool AValue)
{
    if (QPushButton* button = ButtonOf(ASel))
        button->setVisible(AValue);
}

TfZakresWyboruExt::TfZakresWyboruExt(QWidget* AOwner) : TfZakresWyboru(AOwner)
{
    // Two more buttons that overlap by a pixel each need 2 * 40 - 2 = 78 pixels, which makes the
    // height 278.
    const int extra = 2 * BB_All->height() - 2;
    SetClientHeight(height() + extra);
    BB_AllPozZaznacz = AddChoiceButton(QStringLiteral("BB_AllPozZaznacz"),
                                       QStringLiteral("Wybrane pozycje wszystkich"),
                                       BB_UserDef->y() + BB_UserDef->height() - 1, 5);
    // The two new buttons stand at 158 and 197, continuing the step of 39 below BB_UserDef.
    BB_WybPozZaznacz = AddChoiceButton(QStringLiteral("BB_WybPozZaznacz"),
                                       QStringLiteral("Wybrane pozycje zaznaczonych"),
                                       BB_UserDef->y() + 2 * BB_UserDef->height() - 2, 6);
    for (QPushButton* button : {BB_AllPozZaznacz, BB_WybPozZaznacz})
        button->setFont(BB_All->font());
    // Tab order follows creation, which would put the new buttons after cancel, so the chain is
    // set explicitly.
    setTabOrder(BB_UserDef, BB_AllPozZaznacz);
    setTabOrder(BB_AllPozZaznacz, BB_WybPozZaznacz);
    setTabOrder(BB_WybPozZaznacz, BB_Anuluj);
    BB_Anuluj->move(BB_Anuluj->x(), BB_Anuluj->y() + 2 * BB_All->height());
}

QPushButton* TfZakresWyboruExt::ButtonOf(int ASel) const
{
    if (ASel == 5)
        return BB_AllPozZaznacz;
    if (ASel == 6)
        return BB_WybPozZaznacz;
    return TfZakresWyboru::ButtonOf(ASel);
}

void TfZakresWyboruExt::SetDefSelection(TSelectFromListType ASel)
{
    if (ASel == 5 || ASel == 6)
        ButtonOf(ASel)->setFocus();
    else
        TfZakresWyboru::SetDefSelection(ASel);
}

void TfZakresWyboruExt::SetDodFunName(const QString& AName)
{
    TfZakresWyboru::SetDodFunName(AName);
    // The base places cancel and sizes the window for its own buttons, so both are set again after
    // it: cancel at 197 + 39 = 236, height 2 * 40 + 198 = 278.
    BB_Anuluj->move(BB_Anuluj->x(), BB_WybPozZaznacz->y() + BB_WybPozZaznacz->height() - 1);
    SetClientHeight(2 * BB_WybPozZaznacz->height() + 198);
}

void TfZakresWyboruExtWZdoFWZ::SetDodFunName(const QString& AName)
{
    // The hiding below has to follow this call, which shows BB_UserDef again for a non-empty name.
    TfZakresWyboruExt::SetDodFunName(AName);
    // Only the selected row and the chosen positions stay offered.
    for (QPushButton* button : {BB_All, BB_Marked, BB_UserDef, BB_WybPozZaznacz})
        button->hide();
    BB_OneSelected->move(BB_OneSelected->x(), 2);
    // Moved and renamed, the button still returns choice 5.
    BB_AllPozZaznacz->move(BB_AllPozZaznacz->x(), 42);
    BB_AllPozZaznacz->setText(QStringLiteral("Wybrane pozycje"));
    BB_Anuluj->move(BB_Anuluj->x(), 82);
    setTabOrder(BB_OneSelected, BB_AllPozZaznacz);
    setTabOrder(BB_AllPozZaznacz, BB_Anuluj);
    SetClientHeight(126);
}

TFZakresWyboruUserDef::TFZakresWyboruUserDef(QWidget* AOwner, const QStringList& ANamesArr)
    : TfZakresWyboru(AOwner)
{
    // The base's choice buttons are hidden, not deleted, because its methods still reach them;
    // cancel stays.
    for (int sel : {sftOneSelected, sftMarked, sftAll, sftUserDef})
        SetSelVisible(sel, false);
    if (ANamesArr.isEmpty())
        return;
    int top = 2;
    QWidget* previous = nullptr;
    for (qsizetype i = 0; i < ANamesArr.size(); ++i) {
        // The third name returns sftUserDef + 2. ButtonOf does not know these buttons, so they are
        // enabled by caption through SetButtonEnabled.
        QPushButton* button = AddChoiceButton(QString(), ANamesArr.at(i), top, sftUserDef + static_cast<int>(i));
        button->setFont(BB_All->font());
        if (previous != nullptr)
            setTabOrder(previous, button);
        previous = button;
        top += ButtonStep;
    }
    BB_Anuluj->move(BB_Anuluj->x(), top);
    setTabOrder(previous, BB_Anuluj);
    // Three names stand at 2, 41 and 80, cancel at 119, and the height is 119 + 39 + 2 = 160.
    SetClientHeight(top + ButtonStep + 2);
}

void TFZakresWyboruUserDef::SetDefSelection(TSelectFromListType) {}

// Run calls this before each showing; the base version would bring back BB_UserDef and undo the
// layout made in the constructor, so it does nothing.
void TFZakresWyboruUserDef::SetDodFunName(const QString&) {}

void TFZakresWyboruUserDef::SetButtonEnabled(const QString& ACaption, bool AEnabled)
{
    // The search covers every button of the dialog, including cancel and the hidden ones of the
    // base, and the caption must match exactly.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->text() == ACaption)
            button->setEnabled(AEnabled);
    }
}
