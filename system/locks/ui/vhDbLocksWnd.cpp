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
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>

namespace {

// The button of the single-conflict window closes with this result.
constexpr int mrYes = 6;
const QString StampFormat = QStringLiteral("yyyy-MM-dd hh:nn:ss");

QLabel* BoldLabel(QWidget* parent, int left, int top, int width, int height)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    label->setGeometry(left, top, width, height);
    return label;
}

QLabel* WarningImage(QWidget* parent, int left, int top)
{
    auto* image = new QLabel(parent);
    image->setGeometry(left, top, 32, 32);
    image->setAttribute(Qt::WA_TranslucentBackground);
    image->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    return image;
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
    setFixedSize(419, 193);
    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 419, 160);
    Bevel1 = new QFrame(Panel1);
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(4, 4, 411, 152);
    Notebook1 = new QStackedWidget(Panel1);
    Notebook1->setGeometry(10, 10, 399, 140);
    auto* page0 = new QWidget(Notebook1);
    page0->setObjectName(QStringLiteral("Default"));
    Image1 = WarningImage(page0, 0, 0);
    Label1 = new QLabel(QStringLiteral("Nie można wykonać operacji:"), page0);
    Label1->move(48, 0);
    L_blokada1 = BoldLabel(page0, 48, 18, 341, 39);
    Label2 = new QLabel(QStringLiteral("Ze względu na operację:"), page0);
    Label2->move(48, 62);
    L_blokada2 = BoldLabel(page0, 48, 80, 341, 39);
    Notebook1->addWidget(page0);
    M_details = new QPlainTextEdit(Notebook1);
    M_details->setObjectName(QStringLiteral("Sczegoly"));
    M_details->setReadOnly(true);
    M_details->setFrameShape(QFrame::NoFrame);
    M_details->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Notebook1->addWidget(M_details);
    SB_details = new TvhSpeedButton(this);
    SB_details->setText(QStringLiteral("Szczegóły"));
    SB_details->setCheckable(true);
    SB_details->setGeometry(8, 164, 81, 25);
    connect(SB_details, &TvhSpeedButton::clicked, this, &TfVhDbLocksWnd::SB_detailsClick);
    BBok = new QPushButton(QStringLiteral("Ok"), this);
    BBok->setGeometry(258, 164, 75, 25);
    connect(BBok, &QPushButton::clicked, this, [this] { done(mrYes); });
    BBpomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    BBpomoc->setGeometry(338, 164, 75, 25);
}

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
    SB_details->SetDown(false);
    Notebook1->setCurrentIndex(0);
    return ShowModal();
}

void TfVhDbLocksWnd::SB_detailsClick() { Notebook1->setCurrentIndex(SB_details->Down() ? 1 : 0); }

TfvhDbLocksWndEx::TfvhDbLocksWndEx(QWidget* AOwner) : TfRE_formaPODSTAWA(AOwner)
{
    setWindowFlags(DialogBorder);
    setWindowTitle(QStringLiteral("Blokada operacji"));
    setFixedSize(562, 259);
    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, 562, 228);
    Image1 = WarningImage(Panel1, 8, 8);
    Label3 = new QLabel(QStringLiteral("Nie można wykonać operacji:"), Panel1);
    Label3->move(53, 8);
    L_blokada = BoldLabel(Panel1, 53, 26, 492, 15);
    Label2 = new QLabel(QStringLiteral("Ze względu na blokady"), Panel1);
    Label2->move(8, 48);
    SGlista = new QTableWidget(0, 4, Panel1);
    SGlista->setGeometry(5, 66, 552, 136);
    SGlista->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGlista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGlista->verticalHeader()->hide();
    SGlista->verticalHeader()->setDefaultSectionSize(16);
    int column = 0;
    for (int width : {204, 103, 112, 95})
        SGlista->setColumnWidth(column++, width);
    CheckBox1 = new QCheckBox(QStringLiteral("Zablokuj inne stanowiska przed wykonywaniem operacji "), Panel1);
    CheckBox1->setGeometry(5, 206, 400, 17);
    connect(CheckBox1, &QCheckBox::clicked, this, &TfvhDbLocksWndEx::CheckBox1Click);
    BBok = new QPushButton(QStringLiteral("Powtórz "), this);
    BBok->setGeometry(322, 231, 75, 25);
    connect(BBok, &QPushButton::clicked, this, &TfvhDbLocksWndEx::BBokClick);
    BitBtn1 = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtn1->setGeometry(402, 231, 75, 25);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(mrCancel); });
    BBpomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    BBpomoc->setGeometry(482, 231, 75, 25);
    FormCreate();
}

void TfvhDbLocksWndEx::reject() { done(mrCancel); }

void TfvhDbLocksWndEx::FormCreate()
{
    SGlista->setHorizontalHeaderLabels({QStringLiteral("Operacja"), QStringLiteral("Rozpoczęta"),
                                        QStringLiteral("Przez"), QStringLiteral("Na stanowisku")});
}

void TfvhDbLocksWndEx::WypelnijListe()
{
    const TlistaBlokadWykl& lista = Caller->ListaWykrytychBlokad();
    SGlista->clearContents();
    SGlista->setRowCount(lista.Count());
    for (int i = 0; i < lista.Count(); ++i) {
        const TBlokadaWykl* blokada = lista.GetLock(i);
        const QStringList cells{blokada->LdefWykl->NazwaPelna, FormatDateTime(StampFormat, blokada->DataCzas),
                                blokada->NazwiskoImie, blokada->Stanowisko};
        for (int column = 0; column < cells.size(); ++column)
            SGlista->setItem(i, column, new QTableWidgetItem(cells.at(column)));
    }
}

bool TfvhDbLocksWndEx::Run()
{
    L_blokada->setText(Caller->LockDef()->NazwaPelna);
    WypelnijListe();
    return ShowModal() == mrOk;
}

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

void TfvhDbLocksWndEx::BBokClick()
{
    const Global::TKlepsydraScope klepsydra;
    try {
        Caller->BudujListeBlokad();
        if (Caller->ListaWykrytychBlokad().Count() > 0) {
            WypelnijListe();
            return;
        }
        bool closed = false;
        try {
            // A row that is not held looks stale to everyone else: no success without it.
            if (Caller->LockRow()) {
                Caller->BudujListeBlokad();
                closed = Caller->ListaWykrytychBlokad().Count() == 0;
            }
        } catch (...) {
            if (!CheckBox1->isChecked())
                Caller->UnlockRow(false);
            throw;
        }
        if (closed) {
            done(mrOk);
            return;
        }
        WypelnijListe();
        if (!CheckBox1->isChecked())
            Caller->UnlockRow(false);
    } catch (const std::exception& e) {
        BladOk(ExceptionMessage(e), 100);
    }
}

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
    windows.PokazOknoBlokadEx = [](TDbLock& Caller) {
        TfvhDbLocksWndEx window;
        window.Caller = &Caller;
        return window.Run();
    };
    return windows;
}

void ZainstalujOknaBlokad() { DbLockWindows() = OknaBlokad(); }
