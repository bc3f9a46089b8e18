/*
 * Runs the calculator window, whose pages are an adding tape, a formula sheet, a change calculator
 * and, when a note object exists, late-payment interest. The page, its tab and its grid share one
 * index, kept in ActiveSG, and each page's routine recomputes its own rows but writes the common
 * total only while its page is active. Amounts are read back from the cell texts, summed in a
 * wider type and turned into a Currency at the end, so a total out of range becomes a message
 * instead of a number. Callers prepare the window with PrzygotujPokazanie, run it modally and take
 * the result from Wynik.
 */
#include "shell/calculators/oKalk.h"

#include "controls/edits/QEdit.h"
#include "controls/lists/SlownikBtn.h"
#include "foundation/forms/Notepad.h"
#include "foundation/toolbox/GlobalDates.h"
#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "foundation/toolbox/GlobalSystem.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/SysUtils.h"
#include "shell/calculators/Kkalk.h"
#include "shell/calculators/calcStringGrid.h"
#include "shell/calculators/notaOdsetkowa.h"
#include "shell/calculators/vhReszta.h"
#include "windows/forms/OknaHooks.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGridLayout>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>
#include <optional>

// While this is null both functions that open the calculator return at once.
TFkalk* Fkalk = nullptr;

namespace {

// Only blanks and date separators: a date cell nobody filled, or its editor's empty mask.
bool PustaKomorkaDaty(const QString& AText)
{
    const QChar separator = FormatSettings().DateSeparator;
    for (const QChar c : AText) {
        // Empty text passes too, so callers can use this for a cell that was never touched as well
        // as for one left with its mask's separators.
        if (c != u' ' && c != separator && c != u'-')
            return false;
    }
    return true;
}

// The editor mask of the date cells: a digit for every letter of the locale's short date format, the
// date separator for "/", other characters as they are.
QString MaskaDaty()
{
    // These characters have a meaning of their own in a QLineEdit mask, so a literal one must be
    // escaped with a backslash.
    static const QString znakiMaski = QStringLiteral("AaNnXx90Dd#HhBb<>![]{}\\;");
    QString maska;
    for (QChar c : FormatSettings().ShortDateFormat.toUpper()) {
        if (c == u'R' || c == u'Y' || c == u'M' || c == u'D')
            maska += u'9';
        else {
            if (c == u'/')
                c = FormatSettings().DateSeparator;
            if (znakiMaski.contains(c))
                maska += u'\\';
            maska += c;
        }
    }
    // The part after the semicolon sets the character shown for unfilled places. A format of
    // dd.MM.yyyy gives "99.99.9999;_".
    return maska + QStringLiteral(";_");
}

// A grid column: its header, its width in the window's design (a negative width is what the design's grid
// width leaves, and that column takes whatever the grid has spare) and the widest text it is meant to show.
struct TKolumna {
    QString Naglowek;
    int Szerokosc;
    QString Wzor = QStringLiteral("99");
};

// The widest amount an amount column is meant to show.
const QString Kwota = QStringLiteral("9 999 999,99");

constexpr int SzerokoscSiatki = 340;

// A column's width: its design's, or more when its header or its widest text needs more.
int SzerokoscKolumny(TcalcStringGrid* AGrid, int AKolumna, const TKolumna& AOpis)
{
    // A negative width is subtracted from the grid's: -250 leaves 340 - 250 = 90.
    const int projekt = AOpis.Szerokosc < 0 ? SzerokoscSiatki + AOpis.Szerokosc : AOpis.Szerokosc;
    const int margines = 2 * (AGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, AGrid) + 1) + 4;
    return std::max({projekt, AGrid->horizontalHeader()->sectionSizeHint(AKolumna),
                     QFontMetrics(AGrid->font()).horizontalAdvance(AOpis.Wzor) + margines});
}

// Columns as wide as their header and their widest text need; rows as high as the font; the grid as large
// as its columns and rows, and not smaller than the design's ADesignHeight.
void UlozSiatke(TcalcStringGrid* AGrid, const QList<TKolumna>& AKolumny, int ADesignHeight)
{
    // The style and font must be final before anything is measured with them.
    AGrid->ensurePolished();
    QHeaderView* naglowek = AGrid->horizontalHeader();
    int szerokosc = 0;
    for (int i = 0; i < AKolumny.size(); ++i) {
        const int potrzeba = SzerokoscKolumny(AGrid, i, AKolumny[i]);
        AGrid->setColumnWidth(i, potrzeba);
        if (AKolumny[i].Szerokosc < 0)
            naglowek->setSectionResizeMode(i, QHeaderView::Stretch);
        szerokosc += potrzeba;
    }
    naglowek->setFixedHeight(std::max(naglowek->height(), naglowek->sizeHint().height()));
    QHeaderView* wiersze = AGrid->verticalHeader();
    wiersze->setDefaultSectionSize(std::max(wiersze->defaultSectionSize(), QFontMetrics(AGrid->font()).height() + 4));
    const int ramka = 2 * AGrid->frameWidth();
    const int wysokosc = naglowek->height() + AGrid->rowCount() * wiersze->defaultSectionSize() + ramka;
    // Taken after the columns and rows have their sizes; the caller must have set the row count
    // already, as the height is computed from it.
    AGrid->setMinimumSize(std::max(SzerokoscSiatki, szerokosc + ramka), std::max(ADesignHeight, wysokosc));
}

// Raw counts ten-thousandths, so 12500 becomes 1.25.
long double Rozszerzona(Currency AWartosc) { return static_cast<long double>(AWartosc.Raw()) / 10000.0L; }

QString BezTysiecy(QString AText)
{
    const QChar separator = FormatSettings().ThousandSeparator;
    if (!separator.isNull())
        AText.remove(separator);
    return AText;
}

// The amount of a cell; false when it cannot be read.
bool CzytajKwote(const QString& AText, Currency& AKwota) { return TryStrToCurr(BezTysiecy(AText).trimmed(), AKwota); }

// The amount with the decimals shown; where rounding to them would leave the range, with all its own, so that the
// cell still reads as the amount.
QString PokazanaKwota(Currency AKwota, int APrecyzja)
{
    const QString zaokraglona = Global::CurrToStrRounded(AKwota, uint8_t(APrecyzja), QString());
    Currency odczytana;
    // Rounding up near the limit can give a text that no longer reads as an amount; four decimals
    // are all that Currency holds, so that form needs no rounding.
    return CzytajKwote(zaokraglona, odczytana) ? zaokraglona : Global::CurrToStrRounded(AKwota, 4, QString());
}

// A number that no amount can hold: read as a number, yet not as an amount.
bool PozaZakresem(const QString& AText)
{
    const QString tekst = BezTysiecy(AText).trimmed();
    Currency kwota;
    long double liczba = 0;
    // Text that is no number at all gives false here, so callers can tell a wrong format from an
    // amount that is too large.
    return !TryStrToCurr(tekst, kwota) && TryStrToFloat(tekst, liczba);
}

// A total of amounts kept wider than their range, so that whatever the order of the amounts only the total
// itself has to be an amount.
class TSumaKwot {
public:
    // Widened before the sign is changed, because the lowest 64-bit value has no positive
    // counterpart in 64 bits.
    void Dodaj(Currency AKwota, bool AOdejmij = false) { FRaw += AOdejmij ? -__int128(AKwota.Raw()) : AKwota.Raw(); }
    void Zeruj() { FRaw = 0; }
    // The total; none when no amount can hold it.
    std::optional<Currency> Wynik() const { return Currency::FromWide(FRaw); }

private:
    __int128 FRaw = 0;
};

const QString KomunikatZakresu = QStringLiteral("Przekroczono zakres");

// The value rounded to the decimals; false when no amount can hold it.
bool Zaokraglij(long double AWartosc, uint8_t APrecyzja, Currency& AKwota)
{
    // An exception from the rounding becomes a plain false, so the sheet can report it like any
    // other error in a formula.
    try {
        AKwota = Global::ZAOK(AWartosc, APrecyzja);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

TQEdit* KwotaEdit(QWidget* AParent, const QString& AName)
{
    auto* edit = new TQEdit(AParent);
    edit->setObjectName(AName);
    edit->Settypdanych(TDOUBLE);
    edit->SetPrecision(2);
    return edit;
}

} // namespace

TFkalk::TFkalk(QWidget* AOwner) : TXPForm(AOwner)
{
    setObjectName(QStringLiteral("Fkalk"));
    setWindowTitle(QStringLiteral("Kalkulator"));
    Kalkulator = new TKalkulator(this);
    obReszta = std::make_unique<TvhReszta>();
    obReszta->MCreate(QStringLiteral("zł"), QStringLiteral("gr"), Currency(200));
    UtworzKomponenty();
    UtworzAkcje();
    UtworzSiatki();
    // Needs the total field, which UtworzKomponenty has created by now; the window starts with a
    // total of zero.
    UstawSume(Currency());
}

TFkalk::~TFkalk()
{
    // Keeps the global from pointing at a destroyed window, and leaves it alone when it already
    // names another one.
    if (Fkalk == this)
        Fkalk = nullptr;
}

void TFkalk::UtworzKomponenty()
{
    SB_Okno = new QToolButton(this);
    SB_Okno->setObjectName(QStringLiteral("SB_Okno"));
    SB_Okno->setText(QStringLiteral("Okno"));
    SB_Okno->setAutoRaise(true);
    SB_Opcje = new QToolButton(this);
    SB_Opcje->setObjectName(QStringLiteral("SB_Opcje"));
    SB_Opcje->setText(QStringLiteral("Opcje"));
    SB_Opcje->setAutoRaise(true);

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // The order matters: the index of a page is also the index of its tab, the value of ActiveSG
    // and the position in the tables of Wyczysc.
    for (const char* strona : {"Sumator", "Arkusz", "Reszta", "Nota odsetkowa"}) {
        auto* page = new QWidget(Notebook1);
        page->setObjectName(QString::fromUtf8(strona));
        Notebook1->addWidget(page);
    }
    TabSet1 = new QTabBar(this);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->setFocusPolicy(Qt::NoFocus);
    TabSet1->setExpanding(false);
    // Only three tabs for four pages: the interest tab is added by PrzygotujPokazanie once a note
    // object exists.
    for (const char* tab : {"&Sumator", "&Arkusz", "&Reszta"})
        TabSet1->addTab(QString::fromUtf8(tab));

    L_Razem = new QLabel(QStringLiteral("Razem ..."), this);
    L_Razem->setObjectName(QStringLiteral("L_Razem"));
    QE_suma = KwotaEdit(this, QStringLiteral("QE_suma"));
    QE_suma->setReadOnly(true);
    // The filter gives Escape in this field the meaning of closing the window.
    QE_suma->installEventFilter(this);
    SB_Info = new QLabel(this);
    SB_Info->setObjectName(QStringLiteral("SB_Info"));
    SB_Info->setFrameShape(QFrame::StyledPanel);
    // A message as long as a status bar's is cut at the window's edge rather than widening the window.
    SB_Info->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    QWidget* reszta = Notebook1->widget(2);
    QE_KwDoZaplaty = KwotaEdit(reszta, QStringLiteral("QE_KwDoZaplaty"));
    QE_KwWplacona = KwotaEdit(reszta, QStringLiteral("QE_KwWplacona"));
    // Leaving either amount recomputes the change; Enter does the same through the event filter.
    QE_KwDoZaplaty->OnExit = [this](QObject*) { PoliczReszte(); };
    QE_KwWplacona->OnExit = [this](QObject*) { PoliczReszte(); };
    QE_KwDoZaplaty->installEventFilter(this);
    QE_KwWplacona->installEventFilter(this);
    auto* kwoty = new QGridLayout;
    kwoty->addWidget(new QLabel(QStringLiteral("Kwota do zapłaty"), reszta), 0, 0);
    kwoty->addWidget(QE_KwDoZaplaty, 0, 1);
    kwoty->addWidget(new QLabel(QStringLiteral("Kwota wpłacona"), reszta), 1, 0);
    kwoty->addWidget(QE_KwWplacona, 1, 1);
    kwoty->setColumnStretch(1, 1);
    auto* ukladReszty = new QVBoxLayout(reszta);
    ukladReszty->setContentsMargins(2, 2, 2, 2);
    ukladReszty->addLayout(kwoty);

    QWidget* nota = Notebook1->widget(3);
    E_RodzajOdsetek = new QLineEdit(nota);
    E_RodzajOdsetek->setObjectName(QStringLiteral("E_RodzajOdsetek"));
    E_RodzajOdsetek->setReadOnly(true);
    E_RodzajOdsetek->installEventFilter(this);
    SlB_RodzajOdsetek = new TSlownikBtn(nota);
    SlB_RodzajOdsetek->setObjectName(QStringLiteral("SlB_RodzajOdsetek"));
    SlB_RodzajOdsetek->OnClick = [this](QObject*) { OdswiezNote(true); };
    auto* rodzaj = new QHBoxLayout;
    rodzaj->addWidget(new QLabel(QStringLiteral("Rodzaj odsetek"), nota));
    rodzaj->addWidget(E_RodzajOdsetek, 1);
    rodzaj->addWidget(SlB_RodzajOdsetek);
    auto* ukladNoty = new QVBoxLayout(nota);
    ukladNoty->setContentsMargins(2, 2, 2, 2);
    ukladNoty->addLayout(rodzaj);

    // The two other pages got their layouts above. Every page needs one before UtworzSiatki, which
    // adds the grid to the page's layout.
    for (int strona : {0, 1}) {
        auto* uklad = new QVBoxLayout(Notebook1->widget(strona));
        uklad->setContentsMargins(2, 2, 2, 2);
    }

    auto* przyciski = new QHBoxLayout;
    przyciski->setContentsMargins(2, 2, 2, 0);
    przyciski->addWidget(SB_Okno);
    przyciski->addWidget(SB_Opcje);
    przyciski->addStretch();
    auto* razem = new QHBoxLayout;
    razem->setContentsMargins(8, 0, 8, 0);
    razem->addWidget(L_Razem);
    razem->addWidget(QE_suma, 1);
    // The window takes the size its captions and grids need, and keeps it.
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(2);
    uklad->setSizeConstraint(QLayout::SetFixedSize);
    uklad->addLayout(przyciski);
    uklad->addWidget(Notebook1, 1);
    uklad->addWidget(TabSet1);
    uklad->addLayout(razem);
    uklad->addWidget(SB_Info);

    // Connected after the tabs are added, since the first tab added makes itself current and emits
    // this signal, and ZmianaStrony needs grids and actions that are created later.
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) { ZmianaStrony(tab); });
}

void TFkalk::UtworzAkcje()
{
    const auto akcja = [this](const QString& nazwa, const QString& tekst, const QKeySequence& skrot,
                              const std::function<void()>& wykonaj) {
        auto* a = new QAction(tekst, this);
        a->setObjectName(nazwa);
        a->setShortcut(skrot);
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window makes its shortcut work without opening a menu, and lets
        // a grid's open editor find it among the window's actions and give way to it.
        addAction(a);
        connect(a, &QAction::triggered, this, wykonaj);
        return a;
    };
    AE_Wyczysc = akcja(QStringLiteral("AE_Wyczysc"), QStringLiteral("Wyczyść"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
                       [this] { Wyczysc(); });
    A_PrzepiszDoSumatora = akcja(QStringLiteral("A_PrzepiszDoSumatora"), QStringLiteral("Przepisz do sumatora"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), [this] { PrzepiszDoSumatora(); });
    AI_ZamknijPrzepisz = akcja(QStringLiteral("AI_ZamknijPrzepisz"), QStringLiteral("Zamknij i przepisz"),
                               QKeySequence(Qt::Key_F10), [this] { ZamknijPrzepisz(); });
    AI_Zamknij = akcja(QStringLiteral("AI_Zamknij"), QStringLiteral("Zamknij"), QKeySequence(Qt::Key_Escape),
                       [this] { reject(); });
    AE_PokazWzorNoty = akcja(QStringLiteral("AE_PokazWzorNoty"), QStringLiteral("Sposób obiczenia odsetek"),
                             QKeySequence(Qt::CTRL | Qt::Key_O), [this] { PokazWzorNoty(); });
    AE_PokazWzorNoty->setToolTip(QStringLiteral("Pokaż sposób obiczenia odsetek"));

    PM_Okno = new QMenu(this);
    PM_Okno->setObjectName(QStringLiteral("PM_Okno"));
    PM_Okno->addAction(AE_Wyczysc);
    PM_Okno->addAction(A_PrzepiszDoSumatora);
    PM_Okno->addSeparator();
    PM_Okno->addAction(AI_ZamknijPrzepisz);
    PM_Okno->addAction(AI_Zamknij);
    PM_Opcje = new QMenu(this);
    PM_Opcje->setObjectName(QStringLiteral("PM_Opcje"));
    MI_Precyzja = PM_Opcje->addMenu(QStringLiteral("Precyzja"));
    auto* grupa = new QActionGroup(this);
    const QStringList precyzje = {QStringLiteral("0"), QStringLiteral("0,0"), QStringLiteral("0,00"),
                                  QStringLiteral("0,000"), QStringLiteral("0,0000")};
    // Ctrl+0 to Ctrl+4 choose the number of decimals, the loop index being both the digit and the
    // precision. The group keeps a single item checked.
    for (int i = 0; i < precyzje.size(); ++i) {
        QAction* a = akcja(QStringLiteral("MI_Precyzja%1").arg(i), precyzje[i],
                           QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + i)), [this, i] { UstawPrecyzje(i); });
        a->setCheckable(true);
        a->setChecked(i == 2);
        a->setActionGroup(grupa);
        MI_Precyzja->addAction(a);
        // Kept in order of precision, because UstawPrecyzje picks the item by its number of
        // decimals.
        MI_Precyzje << a;
    }
    auto* sposob = PM_Opcje->addAction(QStringLiteral("Sposób obliczenia odsetek"));
    connect(sposob, &QAction::triggered, AE_PokazWzorNoty, &QAction::trigger);
    // The menu item follows the action's enabled state, so it is greyed on the pages where the
    // action is off.
    connect(AE_PokazWzorNoty, &QAction::changed, sposob, [this, sposob] { sposob->setEnabled(AE_PokazWzorNoty->isEnabled()); });
    connect(SB_Okno, &QToolButton::clicked, this, [this] { PM_Okno->popup(SB_Okno->mapToGlobal(QPoint(0, SB_Okno->height()))); });
    connect(SB_Opcje, &QToolButton::clicked, this, [this] { PM_Opcje->popup(SB_Opcje->mapToGlobal(QPoint(0, SB_Opcje->height()))); });
}

void TFkalk::UtworzSiatki()
{
    const auto siatka = [this](int strona, const QString& nazwa, int gora, const QList<TKolumna>& kolumny, int wiersze) {
        QWidget* page = Notebook1->widget(strona);
        auto* grid = new TcalcStringGrid(page);
        grid->setObjectName(nazwa);
        grid->setColumnCount(int(kolumny.size()));
        for (int i = 0; i < kolumny.size(); ++i)
            grid->SetCells(i, 0, kolumny[i].Naglowek);
        // Set before UlozSiatke, which derives the grid's height from the number of rows.
        grid->SetRowCount(wiersze);
        // The space that the page's other controls take at the top is deducted: with gora 66 the
        // grid is at least 238 high.
        UlozSiatke(grid, kolumny, 304 - gora);
        static_cast<QBoxLayout*>(page->layout())->addWidget(grid, 1);
        QPalette paleta = grid->palette();
        paleta.setColor(QPalette::Base, QColor(255, 255, 225));
        grid->setPalette(paleta);
        return grid;
    };
    // A date of wide digits in the locale's short format.
    const QString data = DateToStr(TDateTime::EncodeDate(2088, 12, 28));
    SG = siatka(0, QStringLiteral("SG"), 2,
                {{QStringLiteral("Lp"), 24}, {QStringLiteral("Znak"), -250}, {QStringLiteral("Kwota"), 216, Kwota}},
                WierszeSumatora);
    // Only the amount is typed in an editor; the sign column is handled key by key in SG_KeyPress.
    SG->EditColumns = {2};
    SG->OnKeyPress = [this](char16_t& key) { SG_KeyPress(key); };
    SG->OnKeyDown = [this](int& key, Qt::KeyboardModifiers) { SG_KeyDown(key); };
    SG->OnSelectCell = [this](int c, int r) { return SG_SelectCell(c, r); };
    // Every edit reported by the grid renews the total, so it follows the typing and not just
    // Enter.
    SG->OnEdited = [this] { SG_Suma(); };

    SGA = siatka(1, QStringLiteral("SGA"), 2,
                 {{QStringLiteral("Lp"), 24}, {QStringLiteral("Wzór"), -110}, {QStringLiteral("Kwota"), 76, Kwota}},
                 WierszeArkusza);
    // Numbers the first row by hand, because SGA_Enter skips rows without a number.
    SGA->SetCells(0, 1, QStringLiteral("1"));
    SGA->setSelectionMode(QAbstractItemView::ContiguousSelection);
    SGA->EditColumns = {1};
    SGA->OnKeyPress = [this](char16_t& key) { SGA_KeyPress(key); };
    SGA->OnSelectCell = [this](int c, int r) { return SGA_SelectCell(c, r); };

    SG_Reszta = siatka(2, QStringLiteral("SG_Reszta"), 66,
                       {{QStringLiteral("Lp"), 24},
                        {QStringLiteral("Banknot / Bilon"), -187, QStringLiteral("200,00")},
                        {QStringLiteral("Waluta"), 76, QStringLiteral(" zł")},
                        {QStringLiteral("Ilość"), 76, QStringLiteral("999")}},
                       WierszeReszty);
    // This grid only shows the breakdown of the change: no focus, no selection, and every move
    // refused.
    SG_Reszta->setFocusPolicy(Qt::NoFocus);
    SG_Reszta->setSelectionMode(QAbstractItemView::NoSelection);
    SG_Reszta->OnSelectCell = [](int, int) { return false; };

    SG_Nota = siatka(3, QStringLiteral("SG_Nota"), 36,
                     {{QStringLiteral("Lp"), 24},
                      {QStringLiteral("Termin dok."), 71, data},
                      {QStringLiteral("Data zapłaty"), 71, data},
                      {QStringLiteral("Spłata"), 76, Kwota}, {QStringLiteral("Odsetki"), -254, Kwota}},
                     WierszeNoty);
    SG_Nota->EditColumns = {1, 2, 3};
    SG_Nota->OnGetEditMask = [](int c, int) { return c == 1 || c == 2 ? MaskaDaty() : QString(); };
    SG_Nota->OnKeyPress = [this](char16_t& key) { SG_Nota_KeyPress(key); };
    SG_Nota->OnSelectCell = [this](int c, int r) { return SG_Nota_SelectCell(c, r); };
    SG_Nota->setFocusPolicy(Qt::ClickFocus);
    // Each input grid starts with a current cell; without one Row() would be 0, which is the
    // header.
    SG->SetCell(1, 1);
    SGA->SetCell(1, 1);
    SG_Nota->SetCell(1, 1);
}

void TFkalk::ZapewnijNote()
{
    if (FNotaUtworzona)
        return;
    // The flag records the attempt and not its result, so a null note object is not requested
    // again each time the window is shown.
    FNotaUtworzona = true;
    FObNotaOdsetkowa = CreateObNotaOdsetkowa();
}

QString TFkalk::Status() const { return SB_Info->text(); }

void TFkalk::Komunikat(bool ABlad, const QString& ATekst)
{
    SB_Info->setText((ABlad ? QStringLiteral("!!!") : QString()) + u' ' + ATekst);
    // Any message replaces the range message, so the mark is cleared here and ZakresPrzekroczony
    // sets it only after calling this.
    FKomunikatZakresu = false;
}

void TFkalk::ZakresPrzekroczony()
{
    QApplication::beep();
    Komunikat(true, KomunikatZakresu);
    FKomunikatZakresu = true;
}

void TFkalk::ZakresWporzadku()
{
    // Clears the panel only if the range message is still in it; other messages survive a
    // successful total.
    if (!FKomunikatZakresu)
        return;
    SB_Info->clear();
    FKomunikatZakresu = false;
}

void TFkalk::UstawSume(std::optional<Currency> ASuma)
{
    // The amount is kept apart from the field, which shows it at the chosen precision, so
    // UstawPrecyzje can show the same total again with other decimals.
    FSuma = ASuma;
    // A total beyond the range is no figure: the field says so, as text that no focus turns into a number.
    if (!ASuma) {
        QE_suma->Settypdanych(TSTRING);
        QE_suma->setText(KomunikatZakresu);
        return;
    }
    QE_suma->Settypdanych(TDOUBLE);
    QE_suma->SetPrecision(uint8_t(PREC));
    QE_suma->SetValue(QVariant::fromValue(*ASuma));
}

void TFkalk::ZmianaStrony(int ATab)
{
    // Without a note object the tab bar is sent back to the page that was active.
    if (ATab == 3 && !FObNotaOdsetkowa) {
        TabSet1->setCurrentIndex(ActiveSG);
        return;
    }
    Notebook1->setCurrentIndex(ATab);
    // Set before the page's routine runs below, because the routines write the total only when
    // ActiveSG is their own page.
    ActiveSG = ATab;
    L_Razem->setText(ATab == 2 ? QStringLiteral("Reszta ...") : QStringLiteral("Razem ..."));
    MI_Precyzja->setEnabled(ATab != 2);
    // The items' shortcuts belong to the window: a disabled submenu alone would leave them working.
    for (QAction* a : MI_Precyzje)
        a->setEnabled(ATab != 2);
    AE_PokazWzorNoty->setEnabled(ATab == 3);
    switch (ATab) {
    case 0:
        SG_Suma();
        break;
    case 1:
        SGA_Suma();
        break;
    case 2:
        PoliczReszte();
        break;
    default:
        if (SG_Nota->isVisible())
            SG_Nota->setFocus();
        // Recomputes the current row, and with it the sum of the whole interest column.
        PoliczWierszNoty(SG_Nota->Row());
        break;
    }
}

void TFkalk::PrzygotujPokazanie(bool APrzepisz, int ALeft, int ATop, const QList<Currency>& AWartosci,
                                TRodzjaPokazania ATyp)
{
    ZapewnijNote();
    // The window is shown many times but the tab is added once. It comes fourth, which gives it
    // index 3, the index of its page.
    if (FObNotaOdsetkowa && !FObNotaOdsetkowaAdded) {
        TabSet1->addTab(QStringLiteral("&Odsetki"));
        FObNotaOdsetkowaAdded = true;
    }
    AI_ZamknijPrzepisz->setEnabled(APrzepisz);
    switch (ATyp) {
    case rpSumator:
        TabSet1->setCurrentIndex(0);
        break;
    case rpArkusz:
        TabSet1->setCurrentIndex(1);
        break;
    case rpReszta:
        TabSet1->setCurrentIndex(2);
        break;
    case rpNota:
        // Without a note object a request for the interest page opens the tape instead.
        TabSet1->setCurrentIndex(FObNotaOdsetkowa ? 3 : 0);
        break;
    case rpJakPoprzednio:
        break;
    }
    // The two values are the amount due and the amount paid, in that order. They go into the
    // fields first, because PoliczReszte reads the fields' text.
    if (ATyp == rpReszta && AWartosci.size() == 2) {
        QE_KwDoZaplaty->SetValue(QVariant::fromValue(AWartosci[0]));
        QE_KwWplacona->SetValue(QVariant::fromValue(AWartosci[1]));
        SetActiveControl(QE_KwWplacona);
        PoliczReszte();
    }
    UstawPolozenie(ALeft, ATop);
}

void TFkalk::UstawPolozenie(int ALeft, int ATop)
{
    // The size comes from the layout: settled before the window is centred.
    layout()->activate();
    // A position of 0, 0 asks for the centre of the screen's free area.
    if (ALeft != 0 || ATop != 0) {
        move(ALeft, ATop);
        return;
    }
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
}

void TFkalk::showEvent(QShowEvent* event)
{
    TXPForm::showEvent(event);
    if (zg_InterfaceProp) {
        for (TcalcStringGrid* grid : {SG, SGA}) {
            QPalette paleta = grid->palette();
            paleta.setColor(QPalette::Base, Global::ColorToQColor(zg_InterfaceProp->KolorTabel));
            grid->setPalette(paleta);
        }
    }
    // Fills in the name of the interest kind and recomputes the rows, without opening the chooser.
    OdswiezNote(false);
    if (QApplication::focusWidget() == QE_KwWplacona)
        QE_KwWplacona->selectAll();
    // Called directly because the tab bar signals only a change, and the window may reopen on the
    // same tab.
    ZmianaStrony(TabSet1->currentIndex());
    // Opens ready for typing into its page, unless the preparation chose the field there.
    const QWidget* fokus = focusWidget();
    // Focus already inside the visible page is respected, such as the paid amount set by
    // PrzygotujPokazanie.
    if (fokus == nullptr || !Notebook1->currentWidget()->isAncestorOf(fokus))
        PoleStrony()->setFocus(Qt::OtherFocusReason);
}

QWidget* TFkalk::PoleStrony() const
{
    switch (ActiveSG) {
    case 1:
        return SGA;
    case 2:
        return QE_KwDoZaplaty;
    case 3:
        return SG_Nota;
    default:
        return SG;
    }
}

bool TFkalk::eventFilter(QObject* watched, QEvent* event)
{
    // An amount beyond the range is refused as the field is left, and the field keeps the focus: the change of the
    // amount before it goes at once, not when the field is left again.
    if (event->type() == QEvent::FocusOut && (watched == QE_KwDoZaplaty || watched == QE_KwWplacona)) {
        const auto powod = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field, so those
        // reasons are passed over.
        if (powod != Qt::ActiveWindowFocusReason && powod != Qt::PopupFocusReason
            && PozaZakresem(static_cast<TQEdit*>(watched)->text()))
            PoliczReszte();
    }
    if (event->type() != QEvent::KeyPress)
        return TXPForm::eventFilter(watched, event);
    const auto* klawisz = static_cast<QKeyEvent*>(event);
    const bool enter = klawisz->key() == Qt::Key_Return || klawisz->key() == Qt::Key_Enter;
    if (watched == QE_KwDoZaplaty && enter) {
        // Enter in the first amount goes on to the second; in the second it recomputes and stays.
        // Returning true keeps the key from the dialog.
        QE_KwWplacona->setFocus();
        PoliczReszte();
        return true;
    }
    if (watched == QE_KwWplacona && enter) {
        PoliczReszte();
        return true;
    }
    if (watched == QE_suma && klawisz->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (watched == E_RodzajOdsetek) {
        SlB_RodzajOdsetek->ProcessKeyDown(klawisz->key(), klawisz->modifiers());
        // The button gets its chance at the key, and the field still receives it afterwards.
        return false;
    }
    return TXPForm::eventFilter(watched, event);
}

// The tape.

void TFkalk::SG_KeyPress(char16_t& Key)
{
    const int wiersz = SG->Row();
    if (SG->Col() == 1) {
        // A digit or a decimal separator begins the row's amount, added unless a sign says otherwise.
        const bool kwota = QChar(Key).isDigit() || Key == u',' || Key == u'.';
        // Enter and plus set an addition, minus a subtraction. A digit sets plus only when the row
        // has no sign yet, so typing 5 on a row marked minus keeps the minus.
        if (Key == 13 || Key == u'+' || (kwota && SG->Cells(1, wiersz).isEmpty()))
            SG->SetCells(1, wiersz, QStringLiteral("+"));
        else if (Key == u'-')
            SG->SetCells(1, wiersz, QStringLiteral("-"));
        const char16_t znak = Key;
        // Nothing is ever typed into the sign column; the character is kept in znak because a
        // digit goes on to the amount.
        Key = 0;
        bool odrzucony = false;
        // SetCell asks no permission, so the check is called by hand; it also numbers the row and
        // reformats the amounts.
        if (SG_SelectCell(2, wiersz)) {
            SG->SetCell(2, wiersz);
            // The digit that brought the cursor here becomes the first character of the amount,
            // passing the same filter as later keys.
            if (kwota && SG->OpenEditor())
                odrzucony = !FiltrujKwote(znak);
        }
        SG_Suma();
        if (odrzucony)
            ZakresPrzekroczony();
        return;
    }
    if (SG->Col() != 2)
        return;
    if (SG->Cells(1, wiersz).isEmpty())
        SG->SetCells(1, wiersz, QStringLiteral("+"));
    bool odrzucony = false;
    if (Key == 13) {
        Key = 0;
        // An amount no amount can hold stays in its editor, whichever way it came there.
        if (PozaZakresem(SG->Cells(2, wiersz))) {
            ZakresPrzekroczony();
            return;
        }
        // The tape grows when Enter is pressed on its last row, so that row wiersz + 1 exists for
        // the lines below.
        if (wiersz == SG->RowCount() - 1)
            SG_DodajWiersz();
        // Enter on an empty amount records a zero.
        if (SG->Cells(2, wiersz).isEmpty())
            SG->SetCells(2, wiersz, QStringLiteral("0"));
        // The cursor moves on only to a row that has no amount yet; from a row corrected in the
        // middle of the tape it stays where it is.
        if (SG->Cells(2, wiersz + 1).isEmpty() && SG_SelectCell(1, wiersz + 1))
            SG->SetCell(1, wiersz + 1);
    } else if (Key == u'-') {
        Key = 0;
        // A minus typed in the amount changes the row's sign and is not put into the number.
        SG->SetCells(1, wiersz, QStringLiteral("-"));
    } else if (Key != 8 && Key != 3) {
        odrzucony = !FiltrujKwote(Key);
        Key = 0;
    }
    SG_Suma();
    // The refused key's message outlasts the total computed after it.
    if (odrzucony)
        ZakresPrzekroczony();
}

bool TFkalk::FiltrujKwote(char16_t AKey)
{
    QLineEdit* editor = SG->InplaceEditor();
    if (!editor)
        return true;
    QString tekst = editor->text();
    int kursor = editor->hasSelectedText() ? int(editor->selectionStart()) : editor->cursorPosition();
    const int zaznaczone = editor->hasSelectedText() ? int(editor->selectedText().size()) : 0;
    // Works on a copy of the text, so a refused key leaves the editor untouched. The start and
    // length of the selection are passed along so that the typed character can take its place.
    QEditFiltrujZnak(tekst, AKey, TDOUBLE, uint8_t(PREC), kursor, zaznaczone);
    if (PozaZakresem(tekst))
        return false;
    // setText does not count as an edit by the user, so OnEdited stays silent and SG_KeyPress has
    // to renew the total.
    editor->setText(tekst);
    editor->setCursorPosition(kursor);
    return true;
}

void TFkalk::SG_KeyDown(int& Key)
{
    const int wiersz = SG->Row();
    // Delete removes a row only from the sign column and only when the row has a sign; elsewhere
    // the key keeps its usual meaning.
    if (Key != Qt::Key_Delete || SG->Col() != 1 || SG->Cells(1, wiersz).isEmpty())
        return;
    Key = 0;
    const int ostatni = SG->RowCount() - 1;
    // The rows below move up by one: deleting row 2 of 4 copies row 3 to 2 and row 4 to 3, then
    // row 4 is emptied.
    for (int r = wiersz; r < ostatni; ++r) {
        SG->SetCells(1, r, SG->Cells(1, r + 1));
        SG->SetCells(2, r, SG->Cells(2, r + 1));
    }
    SG->SetCells(1, ostatni, QString());
    SG->SetCells(2, ostatni, QString());
    // Rows added by SG_DodajWiersz are given back one at a time, never below the starting number.
    if (SG->RowCount() > WierszeSumatora)
        SG->SetRowCount(SG->RowCount() - 1);
    // Numbers follow the signs, so the row emptied at the end loses its number.
    for (int r = 1; r < SG->RowCount(); ++r)
        SG->SetCells(0, r, SG->Cells(1, r).isEmpty() ? QString() : QString::number(r));
    SG_Uklad();
    SG_Suma();
}

bool TFkalk::SG_SelectCell(int ACol, int ARow)
{
    // Rows are filled from the top without gaps: a row can be entered once the one above has a
    // sign.
    if (ARow > 1 && SG->Cells(1, ARow - 1).isEmpty())
        return false;
    // Approving a move also numbers the row and reformats the tape, so this is more than a test
    // and is called directly where those effects are wanted.
    SG->SetCells(0, ARow, QString::number(ARow));
    SG_Pokaz(ACol, ARow);
    return true;
}

void TFkalk::SG_Pokaz(int AZaznaczonaKol, int AZaznaczonyWiersz)
{
    for (int r = 1; r < SG->RowCount(); ++r) {
        if (SG->Cells(0, r).isEmpty() || SG->Cells(2, r).isEmpty())
            continue;
        Currency kwota;
        if (!CzytajKwote(SG->Cells(2, r), kwota))
            kwota = Currency();
        // The amount under the cursor loses its thousand separators and keeps its decimals, ready
        // for editing; the others are shown rounded to the chosen precision.
        if (r == AZaznaczonyWiersz && AZaznaczonaKol == 2)
            SG->SetCells(2, r, BezTysiecy(SG->Cells(2, r)));
        else
            SG->SetCells(2, r, PokazanaKwota(kwota, PREC));
        if (QTableWidgetItem* komorka = SG->item(r - 1, 2))
            komorka->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    for (int r = 1; r < SG->RowCount(); ++r) {
        if (QTableWidgetItem* znak = SG->item(r - 1, 1)) {
            znak->setTextAlignment(Qt::AlignCenter);
            // Starts from the grid's font each time, so a minus changed to a plus returns to
            // normal size and weight.
            QFont czcionka = SG->font();
            if (znak->text() == u"-") {
                czcionka.setBold(true);
                czcionka.setPointSize(czcionka.pointSize() + 2);
            }
            znak->setFont(czcionka);
        }
    }
}

void TFkalk::SG_DodajWiersz()
{
    SG->SetRowCount(SG->RowCount() + 1);
    SG_Uklad();
}

void TFkalk::SG_Uklad()
{
    SG->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Room for the vertical scroll bar once the rows outgrow the grid.
    const int projekt = SG->RowCount() > WierszeSumatora ? 200 : 216;
    SG->setColumnWidth(2, SzerokoscKolumny(SG, 2, {QStringLiteral("Kwota"), projekt, Kwota}));
}

void TFkalk::SG_Suma()
{
    TSumaKwot suma;
    bool zakres = false;
    for (int r = 1; r < SG->RowCount(); ++r) {
        const QString tekst = SG->Cells(2, r);
        if (tekst.isEmpty())
            continue;
        Currency kwota;
        if (!CzytajKwote(tekst, kwota)) {
            zakres = zakres || PozaZakresem(tekst);
            QApplication::beep();
            suma.Zeruj();
            continue;
        }
        const QString znak = SG->Cells(1, r);
        // A row without a sign does not enter the total, whatever its amount.
        if (znak.startsWith(u'+') || znak.startsWith(u'-'))
            suma.Dodaj(kwota, znak.startsWith(u'-'));
    }
    const std::optional<Currency> wynik = suma.Wynik();
    if (zakres || !wynik)
        ZakresPrzekroczony();
    else
        ZakresWporzadku();
    // This also runs from other pages, after a transfer to the tape or a change of precision, and
    // must not overwrite their total then.
    if (ActiveSG == 0)
        UstawSume(wynik);
}

// The sheet.

void TFkalk::SGA_KeyPress(char16_t& Key)
{
    if (Key == 13) {
        if (!SGA_Enter())
            Key = 0;
        return;
    }
    if (Key == 3)
        return;
    // Typing in a formula locks the cursor through CanSelectA until Enter has recomputed the
    // sheet; the other columns take no typing.
    if (SGA->Col() == 1)
        CanSelectA = false;
    else
        Key = 0;
}

bool TFkalk::SGA_Enter()
{
    const int wiersz = SGA->Row();
    const QString wzor = SGA->Cells(1, wiersz);
    // A formula may refer only to rows above its own, since the rows are evaluated from the top.
    // In row 2 the reference [1] is accepted, while [2] and [5] are refused.
    for (int n = wiersz; n < SGA->RowCount(); ++n) {
        if (!wzor.contains(u'[' + QString::number(n) + u']'))
            continue;
        Komunikat(true, n == wiersz ? QStringLiteral("Odwołanie do tej samej komórki !")
                                    : QStringLiteral("Odwołanie do dalszej komórki !"));
        QApplication::beep();
        CanSelectA = false;
        return false;
    }
    // All numbered rows are computed again, because any row below may use the value of the changed
    // one.
    for (int r = 1; r < SGA->RowCount(); ++r) {
        if (SGA->Cells(0, r).isEmpty())
            continue;
        SGA->SetCells(2, r, QString());
        long double wynik = 0;
        bool dobrze = false;
        QString blad;
        // The evaluator reports formula errors by its return value, but may also throw; both end
        // up as the text in blad.
        try {
            dobrze = Kalkulator->Oblicz(SGA->Cells(1, r), wynik);
            blad = Kalkulator->getBlad();
        } catch (const Exception& e) {
            blad = e.Message();
        }
        Currency zaokraglony;
        if (dobrze && !Zaokraglij(wynik, uint8_t(PREC), zaokraglony)) {
            dobrze = false;
            blad = QStringLiteral("Przekroczono zakres");
        }
        if (!dobrze) {
            Komunikat(true, blad);
            SGA->SetCell(1, r);
            if (QLineEdit* editor = SGA->OpenEditor())
                editor->setCursorPosition(std::max(Kalkulator->getPozBlad() - 1, 0));
            QApplication::beep();
            CanSelectA = false;
            return false;
        }
        // The rounded value goes into memory, so later rows compute with the figure that the sheet
        // shows and not with hidden decimals.
        Kalkulator->SetPam(r, Rozszerzona(zaokraglony));
        SGA->SetCells(2, r, Global::CurrToStrRounded(zaokraglony, uint8_t(PREC), QString()));
        if (QTableWidgetItem* komorka = SGA->item(r - 1, 2))
            komorka->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Closed only after every row has succeeded; after an error the editor stays open on the
    // faulty formula.
    SGA->CloseEditor();
    Komunikat(false, QStringLiteral("Ok"));
    // The total comes after the "Ok", so a range message from it is the one that stays visible.
    SGA_Suma();
    CanSelectA = true;
    return true;
}

bool TFkalk::SGA_SelectCell(int ACol, int ARow)
{
    // The cell above in the same column must be filled, so a new row opens only under a finished
    // one.
    const bool mozna = CanSelectA && (ACol == 1 || ACol == 2) && (ARow == 1 || !SGA->Cells(ACol, ARow - 1).isEmpty());
    if (ACol != 1)
        CanSelectA = true;
    if (mozna)
        SGA->SetCells(0, ARow, QString::number(ARow));
    return mozna;
}

void TFkalk::SGA_Suma()
{
    // The results as their cells show them: each is its memory cell's value, rounded to an amount.
    TSumaKwot suma;
    for (int r = 1; r < SGA->RowCount(); ++r) {
        Currency wynik;
        if (CzytajKwote(SGA->Cells(2, r), wynik))
            suma.Dodaj(wynik);
    }
    const std::optional<Currency> wynik = suma.Wynik();
    if (!wynik)
        ZakresPrzekroczony();
    else
        ZakresWporzadku();
    if (ActiveSG == 1)
        UstawSume(wynik);
}

// The change.

void TFkalk::PoliczReszte()
{
    // An amount, or a change, beyond the range gives no change rather than one of another amount.
    const QString doZaplaty = QE_KwDoZaplaty->text();
    // The fields' texts are used, as they still show what was typed when it is too large for an
    // amount.
    const QString wplacona = QE_KwWplacona->text();
    Currency reszta;
    bool zakres = PozaZakresem(doZaplaty) || PozaZakresem(wplacona);
    if (!zakres) {
        // Two amounts that are valid on their own can still differ by more than Currency holds.
        try {
            reszta = obReszta->DajReszte(Global::StrToCurrNoThousands(doZaplaty),
                                         Global::StrToCurrNoThousands(wplacona));
        } catch (const EOverflow&) {
            zakres = true;
        }
    }
    if (zakres)
        ZakresPrzekroczony();
    else
        ZakresWporzadku();
    if (ActiveSG == 2)
        UstawSume(zakres ? std::nullopt : std::optional<Currency>(reszta));
    for (int r = 1; r < SG_Reszta->RowCount(); ++r) {
        // The old breakdown is wiped before the new one is known, so nothing of it remains when
        // there is no change to give.
        for (int c = 0; c < 4; ++c)
            SG_Reszta->SetCells(c, r, QString());
    }
    const QString wartosci = zakres ? QString() : obReszta->JakieWartosci();
    if (wartosci.isEmpty())
        return;
    const QStringList pozycje = wartosci.split(u';');
    // One more than the number of items, because the count includes the header.
    SG_Reszta->SetRowCount(int(pozycje.size()) + 1);
    for (int i = 0; i < pozycje.size(); ++i) {
        // Each item reads as count, asterisk, value with its currency mark: "2*50zł" gives the
        // count 2, the value 50 and the currency zł.
        const int gwiazdka = int(pozycje[i].indexOf(u'*'));
        const QString ilosc = pozycje[i].left(gwiazdka);
        QString wartosc = pozycje[i].mid(gwiazdka + 1);
        // The main currency's mark decides the kind; without it the value is taken to carry the
        // mark for small coins.
        const bool banknot = wartosc.contains(obReszta->WalutaSkr());
        wartosc.remove(banknot ? obReszta->WalutaSkr() : obReszta->WalutaSkrBilon());
        SG_Reszta->SetCells(0, i + 1, QString::number(i + 1));
        SG_Reszta->SetCells(1, i + 1, wartosc);
        SG_Reszta->SetCells(2, i + 1, u' ' + (banknot ? obReszta->WalutaSkr() : obReszta->WalutaSkrBilon()));
        SG_Reszta->SetCells(3, i + 1, ilosc);
        for (int c : {1, 3})
            SG_Reszta->item(i, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// The interest note.

void TFkalk::OdswiezNote(bool AWybor)
{
    if (!FObNotaOdsetkowa)
        return;
    // Whatever the chooser answers, the name and the rows are refreshed below from the state the
    // note object is in.
    if (AWybor)
        FObNotaOdsetkowa->WyborTabeliOdsetek();
    E_RodzajOdsetek->setText(FObNotaOdsetkowa->NazwaSposobuOdsetek);
    for (int r = 1; r < SG_Nota->RowCount(); ++r) {
        // Rows with an amount are computed again, because the formulas may have changed under
        // them.
        if (!SG_Nota->Cells(3, r).isEmpty())
            PoliczWierszNoty(r);
    }
}

void TFkalk::PoliczWierszNoty(int ARow)
{
    if (!FObNotaOdsetkowa || ARow < 1)
        return;
    TDateTime daty[2];
    for (int c : {1, 2}) {
        const QString tekst = SG_Nota->Cells(c, ARow);
        // A row without both dates is simply not finished: leftover separators are cleared and no
        // error is shown.
        if (tekst.isEmpty() || PustaKomorkaDaty(tekst)) {
            SG_Nota->SetCells(c, ARow, QString());
            return;
        }
        // Columns 1 and 2 go to places 0 and 1 of the array, the due date and the payment date.
        if (!TryStrToDate(tekst, daty[c - 1])) {
            Komunikat(true, QStringLiteral("Błędny format daty w polu \"%1\"")
                                .arg(c == 1 ? QStringLiteral("Tremin dok.") : QStringLiteral("Data zapłaty")));
            return;
        }
    }
    if (SG_Nota->Cells(3, ARow).isEmpty())
        return;
    Currency kwota;
    if (!CzytajKwote(SG_Nota->Cells(3, ARow), kwota)) {
        Komunikat(true, QStringLiteral("Błędny format kwoty w polu \"Spłata\""));
        return;
    }
    // Interest beyond the range arrives as an exception; its text is shown, and the interest cell
    // and the total stay as they were.
    try {
        FObNotaOdsetkowa->WyliczOdsetki(kwota, daty[0], daty[1]);
    } catch (const Exception& e) {
        Komunikat(true, e.Message());
        QApplication::beep();
        return;
    }
    SG_Nota->SetCells(4, ARow, Global::CurrToStrRounded(FObNotaOdsetkowa->WartoscOdsetek(), uint8_t(PREC), QString()));
    for (int c : {3, 4})
        SG_Nota->item(ARow - 1, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (FObNotaOdsetkowa->DobrzeWyliczone())
        Komunikat(false, QStringLiteral("OK"));
    else
        Komunikat(true, QStringLiteral("Błędna wartość spowodowana błędem we wzorach"));
    // Every row's interest is added again from its cell, since the call computed only one row.
    TSumaKwot suma;
    for (int r = 1; r < SG_Nota->RowCount(); ++r) {
        Currency odsetki;
        if (CzytajKwote(SG_Nota->Cells(4, r), odsetki))
            suma.Dodaj(odsetki);
    }
    const std::optional<Currency> wynik = suma.Wynik();
    // Comes after the row's own message, so the range message replaces an "OK".
    if (!wynik)
        ZakresPrzekroczony();
    if (ActiveSG == 3)
        UstawSume(wynik);
}

void TFkalk::SG_Nota_KeyPress(char16_t& Key)
{
    const int kolumna = SG_Nota->Col();
    // Either key gives the locale's decimal separator; the grid types the changed key instead of
    // the pressed one.
    if (kolumna == 3 && (Key == u',' || Key == u'.'))
        Key = FormatSettings().DecimalSeparator.unicode();
    if (Key != 13)
        return;
    Key = 0;
    const int wiersz = SG_Nota->Row();
    // Enter walks from the due date to the payment date to the amount. The row is computed each
    // time, which does nothing until all three are filled.
    if (kolumna == 1 || kolumna == 2)
        SG_Nota->SetCell(kolumna + 1, wiersz);
    PoliczWierszNoty(wiersz);
}

bool TFkalk::SG_Nota_SelectCell(int ACol, int ARow)
{
    for (int c : {1, 2}) {
        // A date cell left with only its mask's separators is emptied, so it counts as blank
        // again; the cell being entered is spared.
        if (c != ACol && PustaKomorkaDaty(SG_Nota->Cells(c, ARow)))
            SG_Nota->SetCells(c, ARow, QString());
    }
    if (ACol < 1 || ACol > 3)
        return false;
    // Works for the amount column as well, because an empty text also counts as an empty date.
    if (ARow > 1 && PustaKomorkaDaty(SG_Nota->Cells(ACol, ARow - 1)))
        return false;
    SG_Nota->SetCells(0, ARow, QString::number(ARow));
    return true;
}

void TFkalk::PokazWzorNoty()
{
    // Also protects the next use: the list of periods is created by the first calculation and does
    // not exist before it.
    if (!FObNotaOdsetkowa || !FObNotaOdsetkowa->Wyliczone())
        return;
    TStringList linie;
    TListaObOdsetek& okresy = FObNotaOdsetkowa->ListaObliczen();
    if (okresy.Count() > 0)
        linie.Add(QStringLiteral("Od daty       Do daty        Wzór"));
    // The list describes the last calculation only, which means the row of the note computed most
    // recently.
    for (int i = 0; i < okresy.Count(); ++i) {
        const TobOdseteka& okres = *okresy.Pole(i);
        linie.Add(Global::DateToStrYMD(okres.DataOd()) + QStringLiteral(" | ") + Global::DateToStrYMD(okres.DataDo())
                  + QStringLiteral(" | ") + okres.Wzor());
    }
    if (linie.Count() > 0)
        PokazNotatnik(linie, QStringLiteral("Jak obliczono notę odsetkową"), true, false, true, QString());
}

void TFkalk::Wyczysc()
{
    const Global::TKlepsydraScope klepsydra;
    TcalcStringGrid* grids[] = {SG, SGA, SG_Reszta, SG_Nota};
    const int wiersze[] = {WierszeSumatora, WierszeArkusza, WierszeReszty, WierszeNoty};
    TcalcStringGrid* grid = grids[ActiveSG];
    // Closed before the cells are emptied, so the editor cannot put its text back afterwards.
    grid->CloseEditor();
    for (int r = 1; r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->SetCells(c, r, QString());
    }
    grid->SetRowCount(wiersze[ActiveSG]);
    // An emptied sheet blocks no move; row 1 is selected as a click would, which numbers it.
    if (grid == SGA)
        CanSelectA = true;
    // The handler is called for its effect of preparing row 1, as SetCell alone would not do that.
    if (grid != SG_Reszta && grid->OnSelectCell(1, 1))
        grid->SetCell(1, 1);
    // Recomputes the total and the state of the actions for the emptied page.
    ZmianaStrony(ActiveSG);
}

void TFkalk::PrzepiszDoSumatora()
{
    if (ActiveSG == 0)
        return;
    // Only the sheet can go on without a total, because it hands over the result of its current
    // row.
    if (ActiveSG >= 2 && !FSuma) {
        ZakresPrzekroczony();
        return;
    }
    const QString wartosc = ActiveSG == 1 ? SGA->Cells(2, SGA->Row()) : QE_suma->text();
    int wiersz = 0;
    // While the tape is short, the first row without an amount is reused; from 18 rows up, header
    // included, a new row is always appended.
    if (SG->RowCount() < 18) {
        for (int r = 1; r < SG->RowCount() && wiersz == 0; ++r) {
            if (SG->Cells(2, r).isEmpty())
                wiersz = r;
        }
    }
    if (wiersz == 0) {
        SG_DodajWiersz();
        wiersz = SG->RowCount() - 1;
    }
    SG->SetCells(0, wiersz, QString::number(wiersz));
    SG->SetCells(1, wiersz, QStringLiteral("+"));
    SG->SetCells(2, wiersz, wartosc);
    SG_Uklad();
    SG_Suma();
}

void TFkalk::ZamknijPrzepisz()
{
    // The action is disabled when the window was opened without a caller waiting for a result.
    if (!AI_ZamknijPrzepisz->isEnabled())
        return;
    // With the cursor in the amount paid, that amount is returned and not the change shown in the
    // total.
    if (QApplication::focusWidget() == QE_KwWplacona) {
        const QString wplacona = QE_KwWplacona->text();
        // Refused, and the change of the amount before it goes with it.
        if (PozaZakresem(wplacona)) {
            PoliczReszte();
            return;
        }
        Wynik = Global::StrToCurrNoThousands(wplacona);
    } else if (FSuma) {
        Wynik = *FSuma;
    } else {
        ZakresPrzekroczony();
        return;
    }
    accept();
}

void TFkalk::UstawPrecyzje(int APrecyzja)
{
    PREC = APrecyzja;
    MI_Precyzje[APrecyzja]->setChecked(true);
    // Shows the kept total again in the new precision without computing it anew.
    UstawSume(FSuma);
    SG_Suma();
}

void PokazKalkulator()
{
    if (!Fkalk)
        return;
    // Opens on the page used last, with the action that returns a result disabled.
    Fkalk->PrzygotujPokazanie(false, 0, 0, {}, rpJakPoprzednio);
    Fkalk->ShowModal();
}

bool PokazKalkulatorPrzepisz(int ALeft, int ATop, Currency& AWynik, const QList<Currency>& AWartosci,
                             TRodzjaPokazania ATyp)
{
    // Zeroed first, so the caller finds 0 and not an old value if the window is missing or
    // cancelled.
    AWynik = Currency();
    if (!Fkalk)
        return false;
    Fkalk->PrzygotujPokazanie(true, ALeft, ATop, AWartosci, ATyp);
    // The window opens centred wherever the caller stands.
    Fkalk->UstawPolozenie(0, 0);
    if (Fkalk->ShowModal() != QDialog::Accepted)
        return false;
    AWynik = Fkalk->Wynik;
    return true;
}

void ZainstalujKalkulatorWOknach()
{
    // Other windows reach the calculator through these hooks and need not know this form.
    OknaHooks.PokazKalkulator = [] { PokazKalkulator(); };
    OknaHooks.PokazKalkulatorPrzepisz = [](Currency& Result, uint8_t Page, const QList<Currency>& StartValues) {
        return PokazKalkulatorPrzepisz(0, 0, Result, StartValues,
                                       Page <= rpNota ? TRodzjaPokazania(Page) : rpJakPoprzednio);
    };
}
