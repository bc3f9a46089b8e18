/*
 * Builds the calculator window and runs its arithmetic from button clicks and key presses alike.
 * Cyfra edits the typed text fsValue, and PrzeliczTekst turns it into the number fValue. Dzialanie
 * then carries out the operation chosen earlier, with fZapValue on the left and fValue on the
 * right, and keeps the new operator for the next call. fZapamietane marks that a result is on
 * display and no new operand has been typed, which decides whether an operator calculates or
 * merely replaces the pending one.
 */
#include "shell/touch/KalkulatorPanel.h"

#include "controls/edits/QEdit.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"

#include <QKeyEvent>
#include <algorithm>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int RozmiarPrzycisku = 110;

QFont Duza(QFont AFont)
{
    AFont.setPixelSize(48);
    return AFont;
}

} // namespace

TfKalkulatorPanel::TfKalkulatorPanel(QWidget* AOwner) : TXPForm(AOwner)
{
    setObjectName(QStringLiteral("fKalkulatorPanel"));
    setWindowTitle(QStringLiteral("Kalkulator"));
    setFont(Duza(font()));
    LTopLabel = new QLabel(this);
    LTopLabel->setObjectName(QStringLiteral("LTopLabel"));
    LTopLabel->setGeometry(6, 2, 450, 50);
    E_Display = new TQEdit(this);
    E_Display->setObjectName(QStringLiteral("E_Display"));
    E_Display->Settypdanych(TDOUBLE);
    E_Display->SetPrecision(4);
    E_Display->setReadOnly(true);
    E_Display->setFocusPolicy(Qt::NoFocus);
    E_Display->setAlignment(Qt::AlignRight);
    E_Display->setGeometry(6, 54, 450, 70);
    // Places a button on a grid with a step of 114 pixels, so column 3, row 4 starts at x = 348, y
    // = 586. As no button takes focus or becomes the default one, keys are left to keyPressEvent.
    // The object name is what Przycisk searches for.
    const auto przycisk = [this](const QString& napis, const QString& nazwa, int kolumna, int wiersz,
                                 const std::function<void()>& akcja) {
        auto* b = new QPushButton(napis, this);
        b->setObjectName(nazwa);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setGeometry(6 + kolumna * (RozmiarPrzycisku + 4), 130 + wiersz * (RozmiarPrzycisku + 4), RozmiarPrzycisku, RozmiarPrzycisku);
        connect(b, &QPushButton::clicked, this, akcja);
        return b;
    };
    przycisk(QStringLiteral("C"), QStringLiteral("SB_11"), 0, 0, [this] { Cyfra(11); });
    SBCE = przycisk(QStringLiteral("C"), QStringLiteral("SBCE"), 1, 0, [this] { Wyczysc(); });
    przycisk(QStringLiteral("*"), QStringLiteral("SB_106"), 3, 0, [this] { Dzialanie(106); });
    const int cyfry[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    // Windows virtual-key codes of the keypad's divide, subtract and add, one beside each row of
    // digits; Dzialanie switches on the same numbers.
    const uint16_t operatory[3] = {111, 109, 107};
    const char* znaki[3] = {"/", "-", "+"};
    for (int w = 0; w < 3; ++w) {
        for (int k = 0; k < 3; ++k) {
            const int c = cyfry[w][k];
            przycisk(QString::number(c), QStringLiteral("SB_%1").arg(c), k, w + 1, [this, c] { Cyfra(c); });
        }
        // The code is copied into the lambda, because the array is gone by the time the button is
        // clicked.
        przycisk(QString::fromLatin1(znaki[w]), QStringLiteral("SB_%1").arg(operatory[w]), 3, w + 1,
                 [this, op = operatory[w]] { Dzialanie(op); });
    }
    przycisk(QStringLiteral("+/-"), QStringLiteral("SB_220"), 0, 4, [this] { Dzialanie(220); });
    przycisk(QStringLiteral("0"), QStringLiteral("SB_0"), 1, 4, [this] { Cyfra(0); });
    przycisk(QStringLiteral(","), QStringLiteral("SB_10"), 2, 4, [this] { Cyfra(10); });
    przycisk(QStringLiteral("="), QStringLiteral("SB_13"), 3, 4, [this] { Dzialanie(13); });
    SB_Zamknij = przycisk(QStringLiteral("Zamknij"), QStringLiteral("SB_Zamknij"), 0, 5, [this] { reject(); });
    SB_Zapisz = przycisk(QStringLiteral("Zapisz"), QStringLiteral("SB_Zapisz"), 2, 5, [this] {
        // Takes the number on display and leaves a pending operation undone: 5 + 3 followed by
        // Zapisz gives 3.
        fValue = Global::StrToCurrNoThousands(E_Display->text());
        accept();
    });
    UlozDol();
    // Only PokazKalk offers saving; shown otherwise, the calculator hands back its current value.
    SB_Zapisz->hide();
    SetValue(Currency());
}

void TfKalkulatorPanel::UlozDol()
{
    // The bottom buttons are as wide as their longest caption needs, and the window as tall as its rows.
    const int gora = 130 + 5 * (RozmiarPrzycisku + 4);
    const int szerokosc = std::max({2 * RozmiarPrzycisku, SB_Zamknij->sizeHint().width(), SB_Zapisz->sizeHint().width()});
    const int wysokosc = std::max(2 * RozmiarPrzycisku / 3, SB_Zamknij->sizeHint().height());
    // The button grid needs 464 pixels and two bottom buttons of 220 need 456, so the grid sets
    // the width until a caption asks for more than 224.
    const int okno = std::max(6 + 4 * RozmiarPrzycisku + 3 * 4 + 6, 6 + 2 * szerokosc + 4 + 6);
    SB_Zamknij->setGeometry(6, gora, szerokosc, wysokosc);
    SB_Zapisz->setGeometry(okno - 6 - szerokosc, gora, szerokosc, wysokosc);
    LTopLabel->resize(okno - 12, LTopLabel->height());
    E_Display->resize(okno - 12, E_Display->height());
    setFixedSize(okno, gora + wysokosc + 6);
}

QPushButton* TfKalkulatorPanel::Przycisk(const QString& ANazwa) const
{
    // Expects the full object name, such as SB_107, and gives nullptr when no button has it.
    return findChild<QPushButton*>(ANazwa);
}

void TfKalkulatorPanel::Pokaz(const QString& ATekst) { E_Display->setText(ATekst); }

void TfKalkulatorPanel::SetValue(Currency value)
{
    fValue = value;
    fsValue = FieldText::CurrToStr(value);
    Pokaz(fsValue);
}

// Cancelling does not roll the value back: Value() still holds the last number entered or
// calculated, so the caller has to go by the returned flag.
bool TfKalkulatorPanel::PokazKalk()
{
    SB_Zapisz->show();
    SB_Zamknij->setText(QStringLiteral("Anuluj"));
    return ShowModal() == QDialog::Accepted;
}

void TfKalkulatorPanel::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    // The shown value counts as a freshly entered operand, so the next operator takes it up.
    fZapamietane = false;
    Pokaz(FieldText::CurrToStr(fValue));
}

// Runs after a change to the typed text and marks it as a new operand. Deleting from "7" or "-7"
// leaves an empty text or a lone minus, which hold no number and become 0.
void TfKalkulatorPanel::PrzeliczTekst()
{
    fZapamietane = false;
    if (fsValue.isEmpty()) {
        fValue = Currency();
        fsValue = QStringLiteral("0");
    } else if (fsValue == u"-") {
        fValue = Currency();
        fsValue = QStringLiteral("0");
    } else
        fValue = Global::StrToCurrNoThousands(fsValue);
    Pokaz(fsValue);
}

// Once Dzialanie has calculated, fsValue is "0" and not the result's text, so a digit starts a new
// number and delete-last gives 0 instead of shortening the result.
void TfKalkulatorPanel::Cyfra(int ATag)
{
    const QChar separator = FormatSettings().DecimalSeparator;
    if (ATag == 11)
        fsValue.chop(1);
    else if (ATag == 10) {
        if (!fsValue.contains(separator))
            fsValue += separator;
    } else {
        const qsizetype gdzie = fsValue.indexOf(separator);
        // Without a separator the text stops at 14 characters, a minus included. Decimals can
        // still follow a full integer part: the separator is then at index 14, and 14 + 1 is not
        // above 15.
        if (fsValue.size() > 13 && (gdzie < 0 || gdzie + 1 > 15))
            return;
        // A lone 0 gives way to the digit, so 0 and 5 read as 5; with a separator typed in
        // between, the 0 stays in front of it.
        if (fsValue == u"0")
            fsValue.clear();
        fsValue += QChar(u'0' + ATag);
    }
    PrzeliczTekst();
}

void TfKalkulatorPanel::Wyczysc()
{
    fZapValue = Currency();
    fLastValue = Currency();
    fValue = Currency();
    fDzialanie = 0;
    fZapamietane = false;
    fsValue = QStringLiteral("0");
    Pokaz(fsValue);
}

// For 5 + 3 =, the plus finds no pending operation and keeps 5 in fZapValue. The = adds 3, shows
// 8, and leaves 3 in fLastValue and 107 in fDzialanie, so another = works out 8 + 3 = 11.
void TfKalkulatorPanel::Dzialanie(uint16_t AKod)
{
    if (AKod == 220) {
        fValue = -fValue;
        fsValue = FieldText::CurrToStr(fValue);
        Pokaz(fsValue);
        return;
    }
    if (fZapamietane) {
        // No operand was typed since the last operator, so 5 + * only swaps the plus for a
        // multiplication.
        if (AKod != 13) {
            fDzialanie = AKod;
            return;
        }
        // Repeating puts the shown value on the left and brings back the last right operand; 5 * =
        // therefore gives 25.
        fZapValue = fValue;
        fValue = fLastValue;
    }
    fLastValue = fValue;
    try {
        switch (fDzialanie) {
        case 106:
            fValue = fZapValue * fValue;
            break;
        case 107:
            fValue = fZapValue + fValue;
            break;
        case 109:
            fValue = fZapValue - fValue;
            break;
        case 111:
            // Leaves before fZapValue and fDzialanie change, so the dividend and the division stay
            // pending and another divisor can be typed.
            if (fValue == Currency()) {
                Inf(QStringLiteral("Nie można dzielić przez 0!"), 100);
                return;
            }
            fValue = fZapValue / fValue;
            break;
        default:
            break;
        }
    } catch (const Exception&) {
        Inf(QStringLiteral("Przekroczony zakres obliczeń kalkulatora!"), 100);
        Wyczysc();
        return;
    }
    // The = keeps the operation in place, which is what lets the next = repeat it.
    if (AKod != 13)
        fDzialanie = AKod;
    fZapValue = fValue;
    fZapamietane = true;
    fsValue = QStringLiteral("0");
    Pokaz(FieldText::CurrToStr(fValue));
}

void TfKalkulatorPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Digits count from either part of the keyboard, but the four operators only from the keypad;
    // a plus from the main block goes on to TXPForm.
    const bool klawiatura = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        Cyfra(key - Qt::Key_0);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Dzialanie(13);
    else if (key == Qt::Key_Escape) {
        Pokaz(FieldText::CurrToStr(fValue));
        reject();
    } else if (key == Qt::Key_Space)
        SB_Zapisz->click();
    else if (key == Qt::Key_Delete || key == Qt::Key_C || key == Qt::Key_Backspace)
        Cyfra(11);
    else if (key == Qt::Key_Period || key == Qt::Key_Comma)
        Cyfra(10);
    else if (klawiatura && key == Qt::Key_Asterisk)
        Dzialanie(106);
    else if (klawiatura && key == Qt::Key_Plus)
        Dzialanie(107);
    else if (klawiatura && key == Qt::Key_Minus)
        Dzialanie(109);
    else if (klawiatura && key == Qt::Key_Slash)
        Dzialanie(111);
    else if (key == Qt::Key_QuoteLeft)
        Dzialanie(192);
    else if (key == Qt::Key_Backslash)
        Dzialanie(220);
    else
        TXPForm::keyPressEvent(event);
}
