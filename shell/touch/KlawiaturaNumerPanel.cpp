/*
 * Numeric keypad for a quantity, with an optional second display for the same quantity in a
 * substitute unit. Screen buttons and the physical keyboard both end in Klawisz, which edits the
 * text of the focused display; Przelicz then derives the other text from it. The texts fsValue and
 * fsValueZast hold what is being typed, while fValue changes only in SetValue and Zapisz, so a
 * cancelled entry keeps the old quantity. The item id and the extra lines must be set before the
 * keypad is shown, because showEvent reads them.
 */
#include "shell/touch/KlawiaturaNumerPanel.h"

#include "database/CacheQuery.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/data/FieldText.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Finally.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "shell/touch/KalkulatorPanel.h"
#include "shell/touch/Klawiatura.h"
#include "shell/touch/PanelHooks.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int RozmiarKlawisza = 120;

QFrame* Panel(QWidget* AParent, const QString& ANazwa)
{
    auto* panel = new QFrame(AParent);
    panel->setObjectName(ANazwa);
    return panel;
}

QLineEdit* Wyswietlacz(QWidget* AParent, const QString& ANazwa)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(ANazwa);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setMinimumHeight(60);
    QFont czcionka = edit->font();
    czcionka.setPixelSize(40);
    edit->setFont(czcionka);
    return edit;
}

void Tlo(QWidget* AKontrolka, const QColor& AKolor)
{
    QPalette paleta = AKontrolka->palette();
    paleta.setColor(QPalette::Base, AKolor);
    AKontrolka->setPalette(paleta);
}

} // namespace

TfKlawiaturaNumerPanel::TfKlawiaturaNumerPanel(QWidget* AOwner) : TXPForm(AOwner)
{
    setObjectName(QStringLiteral("fKlawiaturaNumerPanel"));
    fCacheQuery = new TCacheQuery(this);
    auto* uklad = new QHBoxLayout(this);
    // Three keys of 120 pixels fill the keypad's width of 365.
    uklad->setContentsMargins(2, 2, 2, 2);
    auto* kolumna = new QVBoxLayout;
    kolumna->setContentsMargins(0, 0, 0, 0);
    uklad->addLayout(kolumna);

    P_Top = Panel(this, QStringLiteral("P_Top"));
    L_Top = new QLabel(P_Top);
    L_Top->setObjectName(QStringLiteral("L_Top"));
    (new QVBoxLayout(P_Top))->addWidget(L_Top);
    P_Display = Panel(this, QStringLiteral("P_Display"));
    SB_KAL = new QPushButton(QStringLiteral("K"), P_Display);
    SB_KAL->setObjectName(QStringLiteral("SB_KAL"));
    SB_KAL->setFocusPolicy(Qt::NoFocus);
    SB_KAL->setMinimumSize(60, 60);
    E_Display = Wyswietlacz(P_Display, QStringLiteral("E_Display"));
    auto* wyswietlacz = new QHBoxLayout(P_Display);
    wyswietlacz->addWidget(SB_KAL);
    wyswietlacz->addWidget(E_Display, 1);
    P_Dodatkowe = Panel(this, QStringLiteral("P_Dodatkowe"));
    SB_Kl_Fun = new QPushButton(QStringLiteral("F1"), P_Dodatkowe);
    SB_Kl_Fun->setObjectName(QStringLiteral("SB_Kl_Fun"));
    SB_Kl_Fun->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(P_Dodatkowe))->addWidget(SB_Kl_Fun);
    P_Dodatkowe->hide();
    P_JMZast = Panel(this, QStringLiteral("P_JMZast"));
    L_JMZast = new QLabel(P_JMZast);
    L_JMZast->setObjectName(QStringLiteral("L_JMZast"));
    E_DisplayZast = Wyswietlacz(P_JMZast, QStringLiteral("E_DisplayZast"));
    auto* zast = new QVBoxLayout(P_JMZast);
    zast->addWidget(L_JMZast);
    zast->addWidget(E_DisplayZast);
    P_JMZast->hide();
    P_Numeryczny = Panel(this, QStringLiteral("P_Numeryczny"));
    auto* siatka = new QGridLayout(P_Numeryczny);
    siatka->setContentsMargins(0, 0, 0, 0);
    siatka->setSpacing(0);
    // The tag is the code Klawisz understands. The keys take no focus, so the physical keyboard
    // goes on working through keyPressEvent after a click.
    const auto klawisz = [this, siatka](const QString& napis, int tag, int wiersz, int kol) {
        auto* b = new QPushButton(napis, P_Numeryczny);
        b->setObjectName(QStringLiteral("SB_%1").arg(tag));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setFixedSize(RozmiarKlawisza, RozmiarKlawisza);
        siatka->addWidget(b, wiersz, kol);
        connect(b, &QPushButton::clicked, this, [this, tag] { Klawisz(tag); });
    };
    // This puts 7-8-9 on top: 7 gets row (9 - 7) / 3 = 0 and column 6 % 3 = 0, while 1 gets row 8
    // / 3 = 2 and column 0.
    for (int c = 1; c <= 9; ++c)
        klawisz(QString::number(c), c, (9 - c) / 3, (c - 1) % 3);
    klawisz(QStringLiteral("0"), 0, 3, 0);
    klawisz(QStringLiteral(","), 10, 3, 1);
    klawisz(QStringLiteral("C"), 11, 3, 2);
    P_Bottom = Panel(this, QStringLiteral("P_Bottom"));
    SB_Anuluj = new QPushButton(QStringLiteral("Anuluj"), P_Bottom);
    SB_Anuluj->setObjectName(QStringLiteral("SB_Anuluj"));
    SB_Zapisz = new QPushButton(QStringLiteral("Zapisz"), P_Bottom);
    SB_Zapisz->setObjectName(QStringLiteral("SB_Zapisz"));
    for (QPushButton* b : {SB_Anuluj, SB_Zapisz}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumHeight(70);
    }
    auto* dol = new QHBoxLayout(P_Bottom);
    dol->addWidget(SB_Anuluj);
    dol->addWidget(SB_Zapisz);
    for (QFrame* p : {P_Top, P_Display, P_Dodatkowe, P_JMZast, P_Numeryczny, P_Bottom})
        kolumna->addWidget(p);
    kolumna->addStretch(1);
    P_Desc = Panel(this, QStringLiteral("P_Desc"));
    auto* opisy = new QGridLayout(P_Desc);
    opisy->setContentsMargins(10, 40, 10, 10);
    opisy->setHorizontalSpacing(10);
    opisy->setVerticalSpacing(12);
    opisy->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    P_Desc->hide();
    uklad->addWidget(P_Desc);
    DopasujRozmiar();

    T_TooFastEnter = new QTimer(this);
    T_TooFastEnter->setObjectName(QStringLiteral("T_TooFastEnter"));
    T_TooFastEnter->setInterval(OchronaSzybkiegoEnter);
    // Calling start() on a running timer begins the interval anew, so the 150 ms count from the
    // last digit.
    T_TooFastEnter->setSingleShot(true);
    connect(T_TooFastEnter, &QTimer::timeout, this, [this] { T_TooFastEnterTimer(); });
    connect(SB_Zapisz, &QPushButton::clicked, this, [this] { Zapisz(); });
    connect(SB_Anuluj, &QPushButton::clicked, this, [this] { Anuluj(); });
    connect(SB_KAL, &QPushButton::clicked, this, [this] { PokazKalkulator(); });
    connect(SB_Kl_Fun, &QPushButton::clicked, this, [this] { KlawiszFunkcyjny(); });
    E_Display->installEventFilter(this);
    E_DisplayZast->installEventFilter(this);
    SetValue(Currency());
}

TfKlawiaturaNumerPanel::~TfKlawiaturaNumerPanel() = default;

// Opening the calculator hides the keypad, which ends the inner modal loop just as a real close
// does. FUkrytyDlaKalkulatora tells the two apart: when it is set, the keypad is shown again,
// otherwise the result is returned. The former FWModalu comes back on every way out, an exception
// included.
int TfKlawiaturaNumerPanel::ShowModal()
{
    const bool wModalu = FWModalu;
    FWModalu = true;
    const TFinally przywroc([this, wModalu] { FWModalu = wModalu; });
    for (;;) {
        FUkrytyDlaKalkulatora = false;
        const int wynik = TXPForm::ShowModal();
        if (!FUkrytyDlaKalkulatora)
            return wynik;
        // Hiding ended the modal loop; the keypad is shown again without its showing steps.
        FPowrotZKalkulatora = true;
    }
}

// An empty text and a lone decimal separator, as after a comma on an empty display, count as zero.
// Other text that does not convert raises ERangeError, which Klawisz and PokazKalkulator turn into
// an undo.
Currency TfKlawiaturaNumerPanel::Kwota(const QString& ATekst)
{
    QString tekst = ATekst;
    tekst.remove(FormatSettings().ThousandSeparator);
    if (tekst.isEmpty() || tekst == FormatSettings().DecimalSeparator)
        return Currency();
    Currency kwota;
    if (!TryStrToCurr(tekst, kwota))
        throw ERangeError(QStringLiteral("Ilość %1 poza zakresem kwot").arg(ATekst));
    return kwota;
}

void TfKlawiaturaNumerPanel::SetValue(Currency value)
{
    fValue = value;
    fsValue = FieldText::CurrToStr(value);
    E_Display->setText(fsValue);
}

// A label given while FShowTopLabelIfGiven is false is dropped, not kept for later, so
// SetShowTopLabelIfGiven(true) has to come first.
void TfKlawiaturaNumerPanel::SetTopLabel(const QString& value)
{
    if (!FShowTopLabelIfGiven)
        return;
    FTopLabel = value;
    L_Top->setText(value);
}

// Decides whether the second display is offered. The flag turns true only for a row whose two
// ratio numbers are non-zero, so a missing item, a missing row or an exception leaves the main
// unit alone.
void TfKlawiaturaNumerPanel::CzytajJMzast()
{
    fObslugaJMzast = false;
    if (fId_Kartoteka <= 0)
        return;
    try {
        fJMzast = fCacheQuery->GetQuery(QStringLiteral("JZ.LICZNIK, JZ.MIANOWNIK, JM.OPISJM"),
                                        QStringLiteral("KARTZASTJM JZ LEFT OUTER JOIN JM ON(JM.ID_JM = JZ.ID_JM)"),
                                        QStringLiteral("JZ.OBLICZSTANMAG = 1 AND JZ.ID_KARTOTEKA = :ID_KARTOTEKA"),
                                        QString(), QString(), nullptr);
        fJMzast->ParamByName(QStringLiteral("ID_KARTOTEKA")).SetAsInteger(fId_Kartoteka);
        fJMzast->cOpen(QString());
        if (fJMzast->Eof())
            return;
        fLicznik = fJMzast->FieldByName(QStringLiteral("LICZNIK"))->AsInteger();
        fMianownik = fJMzast->FieldByName(QStringLiteral("MIANOWNIK"))->AsInteger();
        // A ratio with a zero has no meaning: the unit is not offered.
        fObslugaJMzast = fLicznik != 0 && fMianownik != 0;
        L_JMZast->setText(QStringLiteral("JM zast. [") + fJMzast->FieldByName(QStringLiteral("OPISJM"))->AsString()
                          + u']');
    } catch (const Exception& e) {
        qWarning().noquote() << "The substitute unit was not read, the panel keeps the main one:" << e.Message();
        // The flag may already be true if reading OPISJM failed, so it is taken back here.
        fObslugaJMzast = false;
    }
}

// Prepares a new entry, except on the return from the calculator: the early exit keeps the chosen
// display and the substitute text, which the steps below would reset.
void TfKlawiaturaNumerPanel::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    if (FPowrotZKalkulatora) {
        FPowrotZKalkulatora = false;
        return;
    }
    FLastFastKey = -1;
    P_Top->setVisible(!L_Top->text().isEmpty());
    CzytajJMzast();
    P_JMZast->setVisible(fObslugaJMzast);
    // Set before Przelicz, which takes the direction of the conversion from the focus.
    UstawFokus(fcMain);
    // Without a substitute unit Przelicz returns at once, so an old text has to be emptied here.
    fsValueZast.clear();
    Przelicz();
    const int32_t klawisz = PanelHooks.PanelKlawiszFunkcyjny ? PanelHooks.PanelKlawiszFunkcyjny() : 0;
    P_Dodatkowe->setVisible(klawisz != 0 && FFromGm);
    // This must agree with the key KlawiszFunkcyjny sends: 5 shows F5, 1 or 13 shows F1.
    SB_Kl_Fun->setText(klawisz >= 2 && klawisz <= 12 ? QStringLiteral("F%1").arg(klawisz) : QStringLiteral("F1"));
    PokazDodInfo();
    DopasujRozmiar();
}

void TfKlawiaturaNumerPanel::PokazDodInfo()
{
    qDeleteAll(P_Desc->findChildren<QLabel*>(Qt::FindDirectChildrenOnly));
    if (!FDodInfo || FDodInfo->isEmpty())
        return;
    P_Desc->setMinimumWidth(655);
    P_Desc->show();
    auto* opisy = static_cast<QGridLayout*>(P_Desc->layout());
    int wiersz = 0;
    for (auto i = FDodInfo->constBegin(); i != FDodInfo->constEnd(); ++i, ++wiersz) {
        auto* klucz = new QLabel(i.key(), P_Desc);
        klucz->setFont(QFont(QStringLiteral("Arial"), 16));
        // A text of 60 characters is shown whole; one of 61 loses its last character and gets the
        // dots.
        const QString wartosc = i.value().left(60) + (i.value().size() > 60 ? QStringLiteral(" ... ") : QStringLiteral(" "));
        auto* opis = new QLabel(wartosc, P_Desc);
        opis->setFont(QFont(QStringLiteral("Arial"), 24));
        opisy->addWidget(klucz, wiersz, 0);
        opisy->addWidget(opis, wiersz, 1);
        // Shown at once, so that the window's size counts them.
        klucz->show();
        opis->show();
    }
}

void TfKlawiaturaNumerPanel::DopasujRozmiar()
{
    // At least the keypad's usual size, more where the texts need it.
    layout()->activate();
    const QSize potrzeba = layout()->totalSizeHint();
    // isHidden is asked because isVisible is false for all panels until the window is on screen.
    // With the descriptions the least width is 365 + 655 = 1020.
    setFixedSize(std::max(P_Desc->isHidden() ? 365 : 365 + 655, potrzeba.width()), std::max(800, potrzeba.height()));
}

// This focus is the keypad's own, not Qt's: it selects the text TekstFokusu returns and the
// direction of Przelicz.
void TfKlawiaturaNumerPanel::UstawFokus(TFocusEdit AFokus)
{
    fFocus = AFokus;
    const QColor aktywny = palette().color(QPalette::Base);
    const QColor nieaktywny(191, 205, 219);
    Tlo(E_Display, AFokus == fcMain ? aktywny : nieaktywny);
    Tlo(E_DisplayZast, AFokus == fcJMzast ? aktywny : nieaktywny);
}

// Rewrites only the text without the focus, so a half-typed "1," keeps its comma. An empty source
// empties the other side. fObslugaJMzast also guarantees that neither divisor below is zero.
void TfKlawiaturaNumerPanel::Przelicz()
{
    if (!fObslugaJMzast)
        return;
    const auto kwota = [](const QString& tekst) { return static_cast<long double>(Kwota(tekst).Raw()) / 10000.0L; };
    if (fFocus == fcMain) {
        if (fsValue.isEmpty())
            fsValueZast.clear();
        else {
            // With fLicznik 1 and fMianownik 12, a main quantity of 24 gives 24 * 1 / 12 = 2;
            // typing 3 into the substitute display gives 3 * 12 / 1 = 36.
            fValueZast = Global::ZAOK(kwota(fsValue) * fLicznik / fMianownik, 4);
            fsValueZast = FieldText::CurrToStr(fValueZast);
        }
    } else if (fsValueZast.isEmpty())
        fsValue.clear();
    else
        fsValue = FieldText::CurrToStr(Global::ZAOK(kwota(fsValueZast) * fMianownik / fLicznik, 4));
    E_Display->setText(fsValue);
    E_DisplayZast->setText(fsValueZast);
}

// FFirst makes the first key replace the preset main quantity: with 5 preset, pressing 2 gives 2,
// not 52. The undo copies are taken after that, so a refused first key leaves the main text empty.
// Copies are needed because Edytuj changes the members in place.
void TfKlawiaturaNumerPanel::Klawisz(int ATag)
{
    if (FFirst) {
        FFirst = false;
        fsValue.clear();
    }
    const QString glowny = fsValue;
    const QString zastepczy = fsValueZast;
    try {
        Edytuj(ATag);
    } catch (const Exception&) {
        // Cofnij takes the key back and tells the user.
        Cofnij(glowny, zastepczy);
    }
}

// The members go back too; with the displays alone restored, the refused text would return at the
// next key.
void TfKlawiaturaNumerPanel::Cofnij(const QString& AGlowny, const QString& AZastepczy)
{
    fsValue = AGlowny;
    fsValueZast = AZastepczy;
    E_Display->setText(fsValue);
    E_DisplayZast->setText(fsValueZast);
    Inf(QStringLiteral("Przekroczony zakres obliczeń kalkulatora!"), 100);
}

// Expects 0 to 11, as any value other than 10 and 11 is taken for a digit.
void TfKlawiaturaNumerPanel::Edytuj(int ATag)
{
    QString& tekst = TekstFokusu();
    const QChar separator = FormatSettings().DecimalSeparator;
    if (ATag == 11)
        tekst.chop(1);
    else if (ATag == 10) {
        if (!tekst.contains(separator))
            tekst += separator;
    } else {
        tekst += QChar(u'0' + ATag);
        // Called for its exception: a text out of range is refused before the displays change or
        // the timer starts. Without a substitute unit Przelicz checks nothing, so the check has to
        // be here.
        Kwota(tekst);
        if (FEnableProtectFastEnter) {
            FLastFastKey = ATag;
            T_TooFastEnter->start();
        }
    }
    E_Display->setText(fsValue);
    E_DisplayZast->setText(fsValueZast);
    Przelicz();
}

void TfKlawiaturaNumerPanel::T_TooFastEnterTimer()
{
    T_TooFastEnter->stop();
    FLastFastKey = -1;
}

// With the protection on, confirming is ignored until 150 ms after the last digit, from the button
// as well as from Enter. An empty quantity is ignored too and the keypad stays open. fsValue is in
// the main unit even when the substitute display was typed into.
void TfKlawiaturaNumerPanel::Zapisz()
{
    if (FEnableProtectFastEnter && FLastFastKey != -1)
        return;
    if (fsValue.isEmpty())
        return;
    fValue = Global::StrToCurrNoThousands(fsValue);
    accept();
}

void TfKlawiaturaNumerPanel::Anuluj()
{
    E_Display->setText(FieldText::CurrToStr(fValue));
    reject();
}

// The calculator starts from the focused text, and its result goes back there if PokazKalk returns
// true. Inside ShowModal the loop there shows the keypad again; otherwise this method does, with
// FPowrotZKalkulatora set so that showEvent keeps the state.
void TfKlawiaturaNumerPanel::PokazKalkulator()
{
    TfKalkulatorPanel kalkulator(this);
    kalkulator.SetValue(Global::StrStToCurrNoSpaces(TekstFokusu()));
    const bool widoczna = isVisible();
    // Set before hide(), since hiding ends the modal loop that then tests this flag.
    FUkrytyDlaKalkulatora = widoczna && FWModalu;
    hide();
    const bool ok = kalkulator.PokazKalk();
    const QString glowny = fsValue;
    const QString zastepczy = fsValueZast;
    if (ok)
        TekstFokusu() = FieldText::CurrToStr(kalkulator.Value());
    if (widoczna && !FWModalu) {
        FPowrotZKalkulatora = true;
        show();
    }
    E_Display->setText(fsValue);
    E_DisplayZast->setText(fsValueZast);
    try {
        Przelicz();
    } catch (const Exception&) {
        // Cofnij takes the key back and tells the user.
        Cofnij(glowny, zastepczy);
    }
}

// The codes count on from 112 for F1: 2 gives 113 for F2 and 12 gives 123 for F12. Other values, 0
// included, send F1.
void TfKlawiaturaNumerPanel::KlawiszFunkcyjny()
{
    const int32_t klawisz = PanelHooks.PanelKlawiszFunkcyjny ? PanelHooks.PanelKlawiszFunkcyjny() : 0;
    TVirtualKey::SendKey(this, uint16_t(klawisz >= 2 && klawisz <= 12 ? 111 + klawisz : 112), 0);
}

// Uses the same methods as the buttons, so the undo and the fast-Enter protection hold for both.
// Point and comma both enter the configured separator.
void TfKlawiaturaNumerPanel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        Klawisz(key - Qt::Key_0);
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        Zapisz();
    else if (key == Qt::Key_Escape)
        Anuluj();
    else if (key == Qt::Key_Delete || key == Qt::Key_C || key == Qt::Key_Backspace)
        Klawisz(11);
    else if (key == Qt::Key_Period || key == Qt::Key_Comma)
        Klawisz(10);
    else if (key == Qt::Key_K)
        PokazKalkulator();
    else
        TXPForm::keyPressEvent(event);
}

bool TfKlawiaturaNumerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == E_Display || watched == E_DisplayZast))
        UstawFokus(watched == E_Display ? fcMain : fcJMzast);
    return TXPForm::eventFilter(watched, event);
}
