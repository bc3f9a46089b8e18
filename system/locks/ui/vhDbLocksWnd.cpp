/*
 * Builds the two modal windows that tell the user a lock was refused, and puts them into the hooks
 * through which the lock code opens windows. The simpler one shows a single conflict on two
 * stacked pages, from facts copied in before Run, and its answer changes nothing. The other works
 * on the TDbLock that opened it: it lists the conflicts that lock found, lets the user hold the
 * lock while waiting and repeats the search, and its answer decides whether the lock is granted.
 * Both take their size from their layouts.
 */
#include "system/locks/ui/vhDbLocksWnd.h"

#include "controls/buttons/vhSpeedButton.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/SysUtils.h"
#include "system/locks/vhDbLocks.h"
#include "foundation/forms/ModalResult.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The button of the single-conflict window closes with this result.
constexpr int mrYes = 6;
// The minutes are written nn, since MM already stands for the month.
const QString StampFormat = QStringLiteral("yyyy-MM-dd hh:nn:ss");

// A bold label wrapping its text, at least as wide as the window was designed.
QLabel* BoldLabel(QWidget* parent, int width)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setMinimumWidth(width);
    return label;
}

QLabel* WarningImage(QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setFixedSize(32, 32);
    image->setAttribute(Qt::WA_TranslucentBackground);
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    return image;
}

// A push button as wide as its caption needs, 75 at least.
QPushButton* Button(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumWidth(std::max(75, button->sizeHint().width()));
    return button;
}

// The window's panel over its button row; the window takes the size its texts need and keeps it.
void UlozOkno(QWidget* okno, QWidget* panel, QLayout* przyciski)
{
    auto* uklad = new QVBoxLayout(okno);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    // SetFixedSize makes the window follow its layout's size hint and bars resizing by hand, so a
    // minimum width set on a child, as WypelnijListe does with the list, widens the whole window.
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    uklad->addWidget(panel);
    uklad->addLayout(przyciski);
}

// A fixed dialog border: title, system menu and close button, neither minimise nor maximise.
constexpr Qt::WindowFlags DialogBorder = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                         | Qt::MSWindowsFixedSizeDialogHint;

} // namespace

TfVhDbLocksWnd::TfVhDbLocksWnd(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner)
{
    setWindowFlags(DialogBorder);
    setWindowTitle(QStringLiteral("Blokada operacji"));
    Panel1 = new QWidget(this);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Notebook1 = new QStackedWidget(Bevel1);
    auto* page0 = new QWidget(Notebook1);
    page0->setObjectName(QStringLiteral("Default"));
    Image1 = WarningImage(page0);
    Label1 = new QLabel(QStringLiteral("Nie można wykonać operacji:"), page0);
    L_blokada1 = BoldLabel(page0, 341);
    Label2 = new QLabel(QStringLiteral("Ze względu na operację:"), page0);
    L_blokada2 = BoldLabel(page0, 341);
    // The picture at the left, the two operations under their captions.
    auto* operacje = new QGridLayout(page0);
    operacje->setContentsMargins(0, 0, 0, 0);
    operacje->setHorizontalSpacing(16);
    operacje->addWidget(Image1, 0, 0, 4, 1, Qt::AlignTop);
    operacje->addWidget(Label1, 0, 1);
    operacje->addWidget(L_blokada1, 1, 1);
    operacje->addWidget(Label2, 2, 1);
    operacje->addWidget(L_blokada2, 3, 1);
    // The rows of the two bold labels keep 39 pixels even for a one-line name, and the empty row 4
    // takes any spare height, so the captions stay together at the top.
    operacje->setRowMinimumHeight(1, 39);
    operacje->setRowMinimumHeight(3, 39);
    operacje->setRowStretch(4, 1);
    Notebook1->addWidget(page0);
    M_details = new QPlainTextEdit(Notebook1);
    M_details->setObjectName(QStringLiteral("Sczegoly"));
    M_details->setReadOnly(true);
    M_details->setFrameShape(QFrame::NoFrame);
    M_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The details take the room of the first page: the window keeps its size when the pages change.
    M_details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Added second, so its index is 1. Run and SB_detailsClick choose the pages by number and
    // depend on this order.
    Notebook1->addWidget(M_details);
    auto* ramka = new QVBoxLayout(Bevel1);
    ramka->setContentsMargins(6, 6, 6, 6);
    ramka->addWidget(Notebook1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->addWidget(Bevel1);
    SB_details = new TvhSpeedButton(this);
    SB_details->setText(QStringLiteral("Szczegóły"));
    SB_details->setCheckable(true);
    SB_details->setMinimumSize(std::max(81, SB_details->sizeHint().width()), 25);
    connect(SB_details, &TvhSpeedButton::clicked, this, &TfVhDbLocksWnd::SB_detailsClick);
    BBok = Button(QStringLiteral("Ok"), this);
    connect(BBok, &QPushButton::clicked, this, [this] { done(mrYes); });
    BBpomoc = Button(QStringLiteral("Pomoc"), this);
    auto* przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(8, 0, 6, 4);
    przyciski->addWidget(SB_details);
    przyciski->addStretch();
    przyciski->addWidget(BBok);
    przyciski->addWidget(BBpomoc);
    UlozOkno(this, Panel1, przyciski);
}

// LockDef and LockDefBlok must be set before the call, since the names of both are read at once;
// the user, station and time go into the details text.
int TfVhDbLocksWnd::Run()
{
    L_blokada1->setText(LockDef->NazwaPelna);
    L_blokada2->setText(LockDefBlok->NazwaPelna);
    M_details->setPlainText(QStringList({QStringLiteral("Blokada przez operację: "), QString(),
                                         u'"' + LockDefBlok->NazwaPelna + u'"', QString(),
                                         QStringLiteral("Rozpoczętą o:\t\t") + FormatDateTime(StampFormat, DataCzas),
                                         QStringLiteral("na stanowisku: \t\t") + Stanowisko,
                                         QStringLiteral("przez użytkownika: \t\t") + Uzytkownik})
                                .join(u'\n'));
    // The button and the page are reset together, so they agree however the window was left by an
    // earlier run.
    SB_details->SetDown(false);
    Notebook1->setCurrentIndex(0);
    return ShowModal();
}

// The page follows the button's state instead of being toggled, so the two cannot drift apart.
void TfVhDbLocksWnd::SB_detailsClick() { Notebook1->setCurrentIndex(SB_details->Down() ? 1 : 0); }

TfvhDbLocksWndEx::TfvhDbLocksWndEx(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner)
{
    setWindowFlags(DialogBorder);
    setWindowTitle(QStringLiteral("Blokada operacji"));
    Panel1 = new QWidget(this);
    Image1 = WarningImage(Panel1);
    Label3 = new QLabel(QStringLiteral("Nie można wykonać operacji:"), Panel1);
    L_blokada = BoldLabel(Panel1, 492);
    Label2 = new QLabel(QStringLiteral("Ze względu na blokady"), Panel1);
    SGlista = new QTableWidget(0, 4, Panel1);
    SGlista->setMinimumSize(552, 136);
    SGlista->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGlista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGlista->verticalHeader()->hide();
    SGlista->verticalHeader()->setDefaultSectionSize(16);
    CheckBox1 = new QCheckBox(QStringLiteral("Zablokuj inne stanowiska przed wykonywaniem operacji "), Panel1);
    // Connected to clicked, which Qt sends for the user's action and not for a change made by
    // code, so setting the box from the program takes or frees no lock.
    connect(CheckBox1, &QCheckBox::clicked, this, &TfvhDbLocksWndEx::CheckBox1Click);
    auto* operacja = new QGridLayout;
    operacja->setHorizontalSpacing(13);
    operacja->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
    operacja->addWidget(Label3, 0, 1);
    operacja->addWidget(L_blokada, 1, 1);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(5, 8, 5, 4);
    panel->addLayout(operacja);
    panel->addWidget(Label2);
    panel->addWidget(SGlista, 1);
    panel->addWidget(CheckBox1);
    BBok = Button(QStringLiteral("Powtórz "), this);
    connect(BBok, &QPushButton::clicked, this, &TfvhDbLocksWndEx::BBokClick);
    BitBtn1 = Button(QStringLiteral("Anuluj"), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    BBpomoc = Button(QStringLiteral("Pomoc"), this);
    auto* przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(5, 0, 5, 4);
    przyciski->addStretch();
    for (QPushButton* button : {BBok, BitBtn1, BBpomoc})
        przyciski->addWidget(button);
    UlozOkno(this, Panel1, przyciski);
    // The headers need the finished table, so this comes after SGlista is built.
    FormCreate();
}

void TfvhDbLocksWndEx::reject() { done(mrCancel); }

void TfvhDbLocksWndEx::FormCreate()
{
    SGlista->setHorizontalHeaderLabels({QStringLiteral("Operacja"), QStringLiteral("Rozpoczęta"),
                                        QStringLiteral("Przez"), QStringLiteral("Na stanowisku")});
}

// Shows what the Caller's last search found and does not search itself, so BudujListeBlokad has to
// run first. The rows are built anew each time, and the table owns the items put into it.
void TfvhDbLocksWndEx::WypelnijListe()
{
    const TlistaBlokadWykl& lista = Caller->ListaWykrytychBlokad();
    SGlista->clearContents();
    SGlista->setRowCount(lista.Count());
    for (int i = 0; i < lista.Count(); ++i) {
        const TBlokadaWykl* blokada = lista.GetLock(i);
        // LdefWykl can be read without a test: TBlokadaWykl makes a definition of its own when the
        // operation is not in the registry.
        const QStringList cells{blokada->LdefWykl->NazwaPelna, FormatDateTime(StampFormat, blokada->DataCzas),
                                blokada->NazwiskoImie, blokada->Stanowisko};
        for (int column = 0; column < cells.size(); ++column)
            SGlista->setItem(i, column, new QTableWidgetItem(cells.at(column)));
    }
    // Each column as wide as its title and cells need, never narrower than designed.
    const int szerokosci[] = {204, 103, 112, 95};
    // Starts with the frame on both sides and the room of the vertical scroll bar, so that its
    // appearance does not cover the last column. With the columns at their least widths the sum
    // grows by 204 + 103 + 112 + 95 = 514.
    int razem = 2 * SGlista->frameWidth() + SGlista->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < SGlista->columnCount(); ++column) {
        SGlista->resizeColumnToContents(column);
        // Read back after resizeColumnToContents has fitted the column, then raised to the
        // designed width if the texts were shorter.
        SGlista->setColumnWidth(column, std::max(szerokosci[column], SGlista->columnWidth(column)));
        razem += SGlista->columnWidth(column);
    }
    // The window widens to show the columns whole, as far as the screen allows.
    const int ekran = screen() != nullptr ? screen()->availableGeometry().width() * 9 / 10 : razem;
    // The inner max keeps the upper bound from falling below 552, as std::clamp requires. On a
    // screen 600 wide, 90 per cent is 540 and the bound becomes 552; on one 1920 wide it is 1728,
    // and a list needing 700 gets 700. A wider list scrolls.
    SGlista->setMinimumWidth(std::clamp(razem, 552, std::max(552, ekran)));
}

// Caller must be set and its list already filled; DbLock does the search before ShowConflict opens
// this window.
bool TfvhDbLocksWndEx::Run()
{
    L_blokada->setText(Caller->LockDef()->NazwaPelna);
    WypelnijListe();
    return ShowModal() == mrOk;
}

// Lets the user hold the lock while the window waits, so that other workstations meet it as a
// conflict. Unticking passes false to UnlockRow, which with database locks frees the row but
// leaves it registered for a later retry. An error is shown here and does not leave the handler.
void TfvhDbLocksWndEx::CheckBox1Click()
{
    const Global::TKlepsydraScope klepsydra;
    try {
        if (CheckBox1->isChecked())
            Caller->LockRow();
        else
            Caller->UnlockRow(false);
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

// Repeats the steps of DbLock on a lock already registered: search, hold the own row, search
// again. The window closes with mrOk only when the row is held and the second search is empty;
// otherwise it stays open with a fresh list.
void TfvhDbLocksWndEx::BBokClick()
{
    const Global::TKlepsydraScope klepsydra;
    try {
        Caller->BudujListeBlokad();
        // A conflict that is still there ends the retry before the own row is touched, so the
        // state chosen with the check box stays as it was.
        if (Caller->ListaWykrytychBlokad().Count() > 0) {
            WypelnijListe();
            return;
        }
        bool closed = false;
        try {
            // A row that is not held looks stale to everyone else: no success without it.
            if (Caller->LockRow()) {
                // Searched again now that the row is held, since another workstation may have
                // taken a conflicting lock after the first search.
                Caller->BudujListeBlokad();
                closed = Caller->ListaWykrytychBlokad().Count() == 0;
            }
        } catch (...) {
            // The row taken for this retry is let go unless the user ticked the box to keep it.
            // The rethrown error is shown by the outer handler, and the window stays open.
            if (!CheckBox1->isChecked())
                Caller->UnlockRow(false);
            throw;
        }
        if (closed) {
            done(mrOk);
            return;
        }
        // Here the row could not be held or the second search found a conflict, so the list is
        // refreshed before the row is let go under the same rule as above.
        WypelnijListe();
        if (!CheckBox1->isChecked())
            Caller->UnlockRow(false);
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

// The window keeps pointers to the two definitions. That holds because Run is modal and the window
// is gone before the references end.
void PokazOknoBlokady(const TLockDef& LockDef, const TLockDef& LockDefBlok, const QString& Uzytkownik,
                      const QString& Stanowisko, const QString& NazwaObiektu, TDateTime DataCzas)
{
    TfVhDbLocksWnd window;
    window.LockDef = &LockDef;
    window.LockDefBlok = &LockDefBlok;
    window.Uzytkownik = Uzytkownik;
    window.Stanowisko = Stanowisko;
    window.NazwaObiektu = NazwaObiektu;
    window.DataCzas = DataCzas;
    window.Run();
}

TDbLockWindows OknaBlokad()
{
    TDbLockWindows windows;
    windows.PokazOknoBlokady = PokazOknoBlokady;
    // The result goes back through ShowConflict to DbLock, where true means the lock is granted
    // with its row already held.
    windows.PokazOknoBlokadEx = [](TDbLock& Caller) {
        TfvhDbLocksWndEx window;
        window.Caller = &Caller;
        return window.Run();
    };
    return windows;
}

// Replaces the hooks as a whole. While they are empty, ShowConflict opens nothing and answers that
// the lock is refused.
void ZainstalujOknaBlokad() { DbLockWindows() = OknaBlokad(); }
