/*
 * Shows the progress of nested tasks in one window, kept by a single manager with a stack of task
 * panels. DodajOknoPostepu puts a panel on the stack, StepIt advances the current one and
 * EndStepIt takes it off; ending the last one closes the window and resets the state for the next
 * use. While no task is breakable the window is modeless and the caller simply works on. Otherwise
 * it opens with exec, showEvent starts a timer, and the operation runs from that timer inside the
 * modal loop. Resizing the window and stepping a breakable one process events, so handlers can run
 * in the middle of these calls.
 */
#include "foundation/forms/oPostep.h"

#include "foundation/system/uGlobalInterface.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {

const QString DomyslnyNaglowek = QStringLiteral("Zadanie w toku");

QFont CzcionkaArial(int pixelHeight)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    return font;
}

QFont CzcionkaArialPunkty(int points)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    return font;
}

// A label of fixed width whose height follows its wrapped text.
void UstawStalaSzerokosc(QLabel& label, int width)
{
    // Wrapping is switched on first, so that heightForWidth measures the text as broken into
    // lines.
    label.setWordWrap(true);
    label.setFixedWidth(width);
    label.setFixedHeight(label.heightForWidth(width));
}

// Puts the text vertically in the middle of the icon when it is lower than the icon, else level with it.
void CentrujNaIkonie(QLabel& label, const QWidget& icon)
{
    // An icon 32 high at y 6 and a text 16 high give 6 + 16 - 8 = 14. A text at least as high as
    // the icon starts at the icon's top and so grows only downwards.
    if (label.height() < icon.height())
        label.move(label.x(), icon.y() + icon.height() / 2 - label.height() / 2);
    else
        label.move(label.x(), icon.y());
}

void ObsluzZdarzenia()
{
    // Runs whatever handlers are pending, clicks included. After this call a task may have been
    // interrupted or ended, so pointers to panels taken before it have to be checked again.
    QCoreApplication::processEvents();
}

QPixmap GlifPrzerwij()
{
    QPixmap glyph(32, 32);
    // A new QPixmap has undefined contents; without the fill the area around the disc would show
    // them.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0xC0, 0x30, 0x30));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(11, 11, 21, 21);
    painter.drawLine(21, 11, 11, 21);
    return glyph;
}

// A task's panel and the header are this wide; the window's panel holds them with its margins.
constexpr int SzerokoscZadania = 350;
constexpr int SzerokoscNaglowka = 340;
constexpr int WysokoscPasa = 50;
constexpr int Odstep = 6;
// The heading's and each task's icon stand in one column, their texts in the next.
constexpr int LewaIkony = 12;
constexpr int SzerokoscIkony = 32;
constexpr int LewyTekstu = LewaIkony + SzerokoscIkony + Odstep;

std::unique_ptr<TZarzadcaPostep>& Zarzadca()
{
    // Owns the manager and starts empty. PodajZarzadcePostepu fills it and ZwolnijZarzadcePostepu
    // empties it, so a manager can be built anew after a release.
    static std::unique_ptr<TZarzadcaPostep> zarzadca;
    return zarzadca;
}

} // namespace

// Task panel.

TPanelElem::TPanelElem(QWidget* parent, const QString& aOpis, bool aAnimacja, int32_t aMax, TZegar aZegar)
    : TPanelPostepu(parent, std::move(aZegar))
{
    setObjectName(QStringLiteral("Panel_z_prog"));
    FOpisOperacji = aOpis;
    fAnimacja = aAnimacja;

    FProgressBar = new TvhProgressBar(this);
    FProgressBar->setObjectName(QStringLiteral("ProgresBar"));
    FProgressBar->setGeometry(7, 25, 330, 12);
    FProgressBar->SetStep(1);

    FAnimateNaPanel = new TvhWaitingAnimate(this);
    FAnimateNaPanel->setObjectName(QStringLiteral("Animatenapanel"));
    FAnimateNaPanel->setGeometry(LewaIkony, 6, 16, 16);
    FAnimateNaPanel->hide();

    // SetMax uses the bar and the icon, so both are made above. FLabelCzas is still null here,
    // which makes SetMax skip the layout; Rozmiesc lays the panel out below, once both labels
    // exist.
    SetMax(aMax);
    if (fMax == 0) {
        FAnimateNaPanel->resize(SzerokoscIkony, SzerokoscIkony);
        FAnimateNaPanel->SetActive(fAnimacja);
        FAnimateNaPanel->SetStaticIcon(!fAnimacja);
        FAnimateNaPanel->show();
    }

    FLabel = new QLabel(aOpis, this);
    FLabel->setObjectName(QStringLiteral("Opis"));
    FLabel->setFont(CzcionkaArialPunkty(9));

    FLabelCzas = new QLabel(QStringLiteral(" "), this);
    FLabelCzas->setObjectName(QStringLiteral("OpisCzas"));
    FLabelCzas->setAlignment(Qt::AlignRight | Qt::AlignTop);
    FLabelCzas->setFont(CzcionkaArialPunkty(9));
    FLabelCzas->setGeometry(302, 6, 40, FLabelCzas->sizeHint().height());
    FLabelCzas->setStyleSheet(QStringLiteral("color: #000080"));
    FLabelCzas->setWordWrap(true);
    FLabelCzas->hide();
    Rozmiesc();

    // Events are processed before the manager has the panel in its list, so a handler that runs
    // now still finds the previous current task, or none.
    repaint();
    ObsluzZdarzenia();
}

void TPanelElem::SetMax(int32_t aMax)
{
    fTrueMax = aMax;
    // Keeps the bar's range below 200 units however large the count is. A count of 1000 gives a
    // divisor of 10 and a range of 100; 250 gives 2 and 125; 50 gives 0, which means no division,
    // and the range stays 50.
    fDivCheck = aMax / 100;
    fMax = fDivCheck > 0 ? aMax / fDivCheck : aMax;
    FProgressBar->SetMin(0);
    FProgressBar->SetMax(fMax);
    FProgressBar->setVisible(fMax > 0);
    if (fMax > 0)
        FAnimateNaPanel->hide();
    // Null only during the constructor, when the labels that Rozmiesc moves do not exist yet.
    if (FLabelCzas != nullptr)
        Rozmiesc();
}

void TPanelElem::Rozmiesc()
{
    // Without a count the description stands beside the icon; with one it leaves room for the time on its right.
    const bool zLicznikiem = fMax > 0;
    // With a count the text runs from 6 to 302 - 4 = 298, which is 292 wide. Without one it runs
    // from 12 + 32 + 6 = 50 to 344, which is 294 wide.
    const int left = zLicznikiem ? Odstep : LewyTekstu;
    const int right = zLicznikiem ? FLabelCzas->x() - 4 : SzerokoscZadania - Odstep;
    FLabel->move(left, Odstep);
    UstawStalaSzerokosc(*FLabel, right - left);
    int dol = FLabel->y() + FLabel->height();
    if (zLicznikiem) {
        // A text 16 high ends at 22 and leaves the bar at 25; one 32 high ends at 38 and pushes
        // the bar to 41. The bar then ends at 53 and the panel becomes 59 high instead of the
        // minimum 50.
        FProgressBar->setGeometry(7, std::max(25, dol + 3), SzerokoscZadania - 2 * 7, 12);
        dol = FProgressBar->y() + FProgressBar->height();
    } else {
        CentrujNaIkonie(*FLabel, *FAnimateNaPanel);
        dol = std::max(FLabel->y() + FLabel->height(), FAnimateNaPanel->y() + FAnimateNaPanel->height());
    }
    resize(SzerokoscZadania, std::max(WysokoscPasa, dol + Odstep));
}

void TPanelElem::Umiesc(int32_t aTop)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    move(Odstep, aTop);
    setContentsMargins(3, 3, 3, 3);
    show();
    // The mask is cut to the current size, so it is set again on each placing, after Rozmiesc may
    // have changed the height.
    ZaokraglijRogi(*this);
}

void TPanelElem::StepIt(const QString& aOpisOperacji)
{
    // Counts the caller's steps and wraps to 0 at the full count, so a task may run through its
    // count more than once.
    ++fCurrent;
    if (fCurrent == fTrueMax)
        fCurrent = 0;
    if (!aOpisOperacji.isEmpty() && aOpisOperacji != FLabel->text()) {
        FOpisOperacji = aOpisOperacji;
        FLabel->setText(aOpisOperacji);
    }
    // With a count of 1000 only each tenth step goes on to the bar. The new text above is set
    // before this return, so a description changes even on a step that does not move the bar.
    if (fDivCheck > 0 && fCurrent % fDivCheck != 0)
        return;
    // The wrap above catches only equality. This is reached when there is no count, or when SetMax
    // has lowered it below the steps already made.
    if (fCurrent >= fTrueMax)
        FProgressBar->SetPosition(0);
    FProgressBar->StepBy(1);
    // PoKroku is true once the bar has reached its second position. The repaint is immediate, so
    // the bar moves even when the caller's loop lets no events in.
    if (PoKroku())
        repaint();
}

void TPanelElem::SetPosition(int32_t value)
{
    // Turns caller steps into bar units: with a count of 1000 the value 500 puts the bar at 50.
    FProgressBar->SetPosition(fDivCheck > 0 ? value / fDivCheck : value);
}

// Window.

TfPostepOp_V3::TfPostepOp_V3(QWidget* parent) : TOknoPostepu<TXPForm>(parent)
{
    setObjectName(QStringLiteral("fPostepOp_V3"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Postęp operacji"));
    resize(373, 68);
    // The window's own background, in the highlight colour, stays visible only as a thin border
    // around the white Panel1.
    QPalette kolory = palette();
    kolory.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    setPalette(kolory);
    setAutoFillBackground(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The selectors name the two frames, because the header, the footer and the task panels inside
    // them are QFrames too and would otherwise match.
    Panel1->setStyleSheet(QStringLiteral("QFrame#Panel1, QFrame#Panel2 { background: white; }"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setContentsMargins(3, 3, 3, 3);
    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    Image = new QLabel(Panel2);
    Image->setObjectName(QStringLiteral("Image"));
    Image->resize(32, 32);
    Image->setPixmap(TvhWaitingAnimate::StaticIconPicture());
    Image->hide();

    // BudujStopke takes the button's icon from index 0 of this list.
    IL_But.append(GlifPrzerwij());
}

void TfPostepOp_V3::showEvent(QShowEvent* event)
{
    // Panels fill the client area within the margins 4, 4, 5, 4.
    Panel1->setGeometry(4, 4, width() - 9, height() - 8);
    // At the width of 373 set in the constructor, Panel1 is 364 wide and Panel2, inside margins of
    // 3, is 358. That holds a task 350 wide placed at 6, which ends at 356.
    Panel2->setGeometry(Panel1->contentsRect());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    TXPForm::showEvent(event);
    if (OnShow)
        OnShow();
}

// Manager.

TZarzadcaPostep::TZarzadcaPostep()
{
    FTimer.setObjectName(QStringLiteral("Timer"));
    FTimer.setInterval(50);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, &TZarzadcaPostep::WykonajOperacje);

    FOkno->OnCloseQuery = [this] { return MoznaZamknac(); };
    // Runs while exec is still showing the window, before its loop turns. Starting a timer instead
    // of the operation itself delays the work until the modal loop can deliver clicks on the
    // interrupt button.
    FOkno->OnShow = [this] {
        if (FAllowBreak)
            FTimer.start();
    };
    // SetOpisNagl writes to the title label, so the header has to be built first.
    BudujNaglowek();
    SetOpisNagl(DomyslnyNaglowek);
}

TZarzadcaPostep::~TZarzadcaPostep() = default;

void TZarzadcaPostep::BudujNaglowek()
{
    FNaglowek = new QFrame(FOkno->Panel2);
    FNaglowek->setObjectName(QStringLiteral("naglowek"));
    FNaglowek->setGeometry(Odstep, 0, SzerokoscNaglowka, WysokoscPasa);
    FNaglowek->setContentsMargins(3, 3, 3, 3);

    FTytul = new QLabel(FNaglowek);
    FTytul->setFont(CzcionkaArial(12));
    FTytul->move(LewyTekstu, 9);

    FAnimate = new TvhWaitingAnimate(FNaglowek);
    FAnimate->setObjectName(QStringLiteral("Animate"));
    FAnimate->move(LewaIkony, 11);
    FAnimate->hide();

    // The manager takes the window's static icon into its header. Changing the parent hides a
    // widget, hence the explicit show; the icon then appears and disappears together with the
    // header.
    FOkno->Image->setParent(FNaglowek);
    FOkno->Image->move(LewaIkony, 11);
    FOkno->Image->show();
    FNaglowek->hide();
}

void TZarzadcaPostep::CentrujTytul()
{
    UstawStalaSzerokosc(*FTytul, SzerokoscNaglowka - FTytul->x() - Odstep);
    // Both icons stand at the same place, so only the height of the chosen one matters. With the
    // static icon the header needs 11 + 32 + 6 = 49 and stays at the minimum of 50 unless the
    // title is higher.
    const QWidget& ikona = FAnimate->Active() ? static_cast<const QWidget&>(*FAnimate)
                                              : static_cast<const QWidget&>(*FOkno->Image);
    CentrujNaIkonie(*FTytul, ikona);
    FNaglowek->resize(SzerokoscNaglowka, std::max({WysokoscPasa, FTytul->y() + FTytul->height() + Odstep,
                                                   ikona.y() + ikona.height() + Odstep}));
}

void TZarzadcaPostep::BudujStopke()
{
    FStopka = new QFrame(FOkno->Panel2);
    FStopka->setObjectName(QStringLiteral("stopka"));
    FStopka->setContentsMargins(3, 3, 3, 3);
    FStopka->resize(345, WysokoscPasa);

    FBitButton = new QPushButton(QStringLiteral("Przerwij"), FStopka);
    FBitButton->setObjectName(QStringLiteral("BitButton"));
    FBitButton->setIcon(QIcon(FOkno->IL_But.value(0)));
    const int szerokosc = std::max(75, FBitButton->sizeHint().width());
    FBitButton->setGeometry((FStopka->width() - szerokosc) / 2, 13, szerokosc, 25);
    // Sends Escape through the button and its question, instead of leaving the key to QDialog,
    // which would dismiss the window.
    FBitButton->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(FBitButton, &QPushButton::clicked, this, &TZarzadcaPostep::PrzyciskPrzerwij);
    // The footer is built once, for the first breakable task; later tasks only show and hide it.
    FJestNagliStopka = true;
}

void TZarzadcaPostep::DodajOknoPostepu(const QString& AOpisOper, int32_t AMax, bool AAllowBreak,
                                       bool AWymusAnimacje, const TOnOperation& AOnOperation)
{
    if (!FPrzerwano) {
        if (!FJestNagliStopka && AAllowBreak)
            BudujStopke();
        FNaglowek->show();
        if (FStopka != nullptr)
            FStopka->show();
    }

    // A panel already waiting above the current one is taken over instead of making another. After
    // an interruption nothing is added or run, and the caller learns of it from Przerwano.
    if (int32_t(FListaZadan.size()) > FAktualnyProgress + 1 || FPrzerwano) {
        if (!FPrzerwano) {
            ++FAktualnyProgress;
            TPanelElem& zadanie = *FListaZadan[size_t(FAktualnyProgress)];
            zadanie.FOpisOperacji = AOpisOper;
            zadanie.FLabel->setText(AOpisOper);
            zadanie.SetMax(AMax);
            UstawRozmiarOkna();
            UruchomOperacje(zadanie);
        }
        return;
    }

    // One breakable task makes the whole stack breakable; a later unbreakable task does not take
    // that away.
    if (!FAllowBreak)
        FAllowBreak = AAllowBreak;
    // The panel calls Now through the manager at each reading, so a clock replaced later also
    // counts for panels that already exist.
    auto zadanie = std::make_unique<TPanelElem>(FOkno->Panel2, AOpisOper, AWymusAnimacje, AMax,
                                                 [this] { return Now(); });
    zadanie->FOnOperation = AOnOperation;
    FListaZadan.push_back(std::move(zadanie));
    FOkno->Image->hide();
    FAnimate->SetActive(AWymusAnimacje);
    FAnimate->SetStaticIcon(!AWymusAnimacje);
    FAnimate->show();
    CentrujTytul();
    UstawRozmiarOkna();
    FAktualnyProgress = int32_t(FListaZadan.size()) - 1;

    if (FListaZadan.size() == 1) {
        PokazOkno();
    } else if (AAllowBreak && !FCzyModal) {
        // The window is already open without a modal loop. It must be hidden first, because only a
        // new showing brings the showEvent that starts the timer, which then runs this newest
        // task's operation.
        FOkno->hide();
        FCzyModal = true;
        PokazModalnie();
    } else {
        PokazOkno();
        UruchomOperacje(*FListaZadan.back());
    }
    // Reached after exec has returned, since an exception must not pass through Qt's event loop.
    // The task is still on the stack when this throws; only EndStepIt removes it.
    FOperacja.RzucBlad();
}

void TZarzadcaPostep::UruchomOperacje(TPanelElem& aZadanie)
{
    if (aZadanie.FOnOperation)
        aZadanie.FOnOperation();
}

void TZarzadcaPostep::PokazOkno()
{
    if (FAllowBreak) {
        FCzyModal = true;
        if (!FOkno->isVisible())
            PokazModalnie();
        return;
    }
    if (IsServerProcess())
        return;
    FOkno->Show();
    // The work that follows may let no events in: the window must not wait for them to be painted.
    Global::PaintOnceExposed(FOkno.get());
}

void TZarzadcaPostep::PokazModalnie()
{
    // Nobody can press the interrupt button of an unattended server: the operation runs without a window.
    if (IsServerProcess()) {
        WykonajOperacje();
        return;
    }
    // Blocks until the window closes, either after the operation in WykonajOperacje or after a
    // confirmed interruption.
    FOkno->exec();
}

void TZarzadcaPostep::UstawRozmiarOkna()
{
    TfPostepOp_V3& okno = *FOkno;
    int dol = FNaglowek->y() + FNaglowek->height();
    for (const auto& zadanie : FListaZadan) {
        zadanie->Umiesc(dol);
        dol += zadanie->height();
    }
    // Asks for the footer's own hidden flag: isVisible would also be false whenever the window
    // itself is not shown yet, and the footer would get no room.
    if (FStopka != nullptr && !FStopka->isHidden()) {
        FStopka->move(4, dol);
        dol += FStopka->height();
    }
    // Panel1 lies 4 pixels inside the window, with a border of 3 around Panel2.
    const int ramka = 4 + 3;
    // A header, one task and a footer of 50 each give 150 + 3 + 14 = 167. Of this Panel1 gets 159
    // and Panel2 153.
    okno.resize(okno.width(), dol + Odstep / 2 + 2 * ramka);
    okno.Panel1->setGeometry(4, 4, okno.width() - 9, okno.height() - 8);
    okno.Panel2->setGeometry(okno.Panel1->contentsRect());
    ZaokraglijRogi(okno);
    okno.repaint();
    // Comes after the loop over the tasks, because a handler could change the list while it is
    // being walked.
    ObsluzZdarzenia();
}

void TZarzadcaPostep::StepIt(const QString& AOpisOperacji)
{
    TPanelElem* zadanie = AktProgress();
    if (FPrzerwano || zadanie == nullptr)
        return;
    if (zadanie->fCurrent >= zadanie->fTrueMax)
        zadanie->FProgressBar->SetPosition(0);
    // Only a breakable window needs clicks delivered during the work; the others show their
    // progress through the panel's direct repaint.
    if (FAllowBreak)
        ObsluzZdarzenia();
    // Processing events may have let the user interrupt and end the task.
    if (FPrzerwano || AktProgress() != zadanie)
        return;
    zadanie->StepIt(AOpisOperacji);
}

void TZarzadcaPostep::EndStepIt()
{
    if (TPanelElem* zadanie = AktProgress(); zadanie != nullptr && zadanie->fMax > 0) {
        zadanie->FProgressBar->SetPosition(zadanie->FProgressBar->Min());
        zadanie->FLabelCzas->hide();
        zadanie->FLabelCzas->setText(QStringLiteral("0:00:00"));
    }
    if (FAktualnyProgress == 0) {
        FAktualnyProgress = 0;
        FPrzerwano = false;
        // Cleared before the close below: MoznaZamknac would otherwise refuse it when this is
        // called from inside a running operation.
        FAllowBreak = false;
        FCzyModal = false;
        FOkno->close();
        FOkno->repaint();
        FAnimate->hide();
        FAnimate->SetActive(false);
        FOkno->Image->show();
        FNaglowek->hide();
        if (FStopka != nullptr)
            FStopka->hide();
        FListaZadan.clear();
        // The window serves every task of the program: a heading set for this one must not head the next.
        SetOpisNagl(DomyslnyNaglowek);
    } else if (FAktualnyProgress > 0 && !FListaZadan.empty()) {
        --FAktualnyProgress;
        FListaZadan.pop_back();
    }
}

void TZarzadcaPostep::WykonajOperacje()
{
    // The timer repeats, and the operation may process events through StepIt. Left running, it
    // would start the operation again inside itself.
    FTimer.stop();
    FOperacja.Wykonaj(FAllowBreak, [this] {
        if (TPanelElem* zadanie = AktProgress(); zadanie != nullptr && !FPrzerwano)
            UruchomOperacje(*zadanie);
    });
    // Ends the modal loop. Wykonaj has marked the operation as finished by now, also after an
    // error, so the close query agrees.
    FOkno->close();
}

void TZarzadcaPostep::PrzyciskPrzerwij()
{
    if (ZapytajOPrzerwanie()) {
        // Set before the close, which is refused during an operation that is not interrupted. The
        // operation is not stopped by force: it has to ask Przerwano, and exec returns only after
        // it has.
        FPrzerwano = true;
        FOkno->close();
    }
}

void TZarzadcaPostep::PoZmianieMax(int32_t)
{
    // A new count can change the panel's height, so everything below it has to move.
    UstawRozmiarOkna();
}

void TZarzadcaPostep::SetOpisNagl(const QString& value)
{
    FTytul->setText(value);
    // A longer heading may wrap and make the header higher; the tasks below take their new places
    // at the next UstawRozmiarOkna.
    CentrujTytul();
}

void TZarzadcaPostep::PoprawOkno(const std::vector<std::unique_ptr<TPanelElem>>& AListaZadan, int32_t AMax)
{
    if (!AListaZadan.empty())
        AListaZadan.front()->SetMax(AMax);
    UstawRozmiarOkna();
}

void TZarzadcaPostep::ProcessMessage()
{
    ObsluzZdarzenia();
    FOkno->repaint();
    FOkno->raise();
}

TZarzadcaPostep* PodajZarzadcePostepu()
{
    std::unique_ptr<TZarzadcaPostep>& zarzadca = Zarzadca();
    if (!zarzadca) {
        zarzadca = std::make_unique<TZarzadcaPostep>();
        // Its windows must go before the application does.
        qAddPostRoutine(ZwolnijZarzadcePostepu);
    }
    return zarzadca.get();
}

void ZwolnijZarzadcePostepu()
{
    // May run more than once, as resetting an empty pointer does nothing. Pointers handed out
    // earlier by PodajZarzadcePostepu are invalid afterwards.
    Zarzadca().reset();
}
