/*
 * Builds and runs the dialog in which the user puts together filter conditions and can save them
 * as a named filter. Flpp holds the condition rows and reports back through two callbacks: the row
 * count goes to NeedSizeWindow, which sets the height, and a change of width goes to
 * UstawWidthOkna. Both end in Relayout, which places the panels, rows and buttons by hand, as
 * there are no Qt layouts. FTylkoFiltr switches between a plain filter window and save mode, where
 * the panels with the filter's data are shown too. Saving hands the data to the FZapiszClick
 * handler and then accepts the dialog.
 */
#include "windows/filters/FilterWindow.h"

#include "controls/edits/QEdit.h"
#include "foundation/forms/WindowRights.h"
#include "foundation/messages/komunikaty.h"
#include "windows/edit/HelpHooks.h"
#include "windows/filters/FilterEditorColours.h"
#include "windows/filters/FilterRow.h"
#include "windows/filters/FilterRowList.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

using namespace UserFilter;

namespace {

// Relayout stacks the panels by these heights, and UstawTylkoFiltr adds the first two, 21 + 103 =
// 124, as the extra height of save mode.
constexpr int Panel5Height = 21;
constexpr int Panel3Height = 103;
constexpr int Panel1Height = 21;
constexpr int Panel2Height = 32;
constexpr int RightSaveFilter = 60080;
constexpr int RightForEveryone = 60090;

// Captions and lefts are read in pairs by index, so lefts needs at least as many entries as
// captions.
QWidget* HeaderPanel(QWidget* parent, const QStringList& captions, const QList<int>& lefts)
{
    auto* panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    // The number 13629174 is 0xCFF6F6 with blue in the high byte, hence red F6, green F6 and blue
    // CF here.
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(0xF6, 0xF6, 0xCF));  // the colour 13629174 of the headers
    panel->setPalette(palette);
    QFont font(QStringLiteral("Courier New"));
    font.setUnderline(true);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* label = new QLabel(captions[i], panel);
        label->setFont(font);
        label->move(lefts[i], 3);
    }
    return panel;
}

// Without a layout nothing sizes the label later, so it takes its size hint at once.
QLabel* Label(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->resize(label->sizeHint());
    return label;
}

} // namespace

TformaParPol::TformaParPol(QWidget* aowner, const QList<TFilterColumn>& aDataSet,
                           const QList<TFilterColumn>& aDataSetAllColumns, bool PokazWszystkieKol)
    : TcsEZForm(aowner)
{
    setWindowTitle(QStringLiteral("Pozostaw do przeglądania pozycje spełniające warunki"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    QFont formFont(QStringLiteral("Arial"));
    formFont.setPixelSize(12);
    setFont(formFont);
    FPanel5 = HeaderPanel(this, {QStringLiteral("Dane filtru")}, {8});
    FPanel3 = new QWidget(this);
    Label(FPanel3, QStringLiteral("Nazwa"), 8, 6);
    FQNazwa = new TQEdit(FPanel3);
    FQNazwa->setObjectName(QStringLiteral("QNazwa"));
    FQNazwa->setMaxLength(80);
    FQNazwa->setGeometry(60, 3, 300, 21);
    Label(FPanel3, QStringLiteral("Opis"), 8, 31);
    FMOpis = new QPlainTextEdit(FPanel3);
    FMOpis->setGeometry(60, 28, 300, 70);
    const QLabel* klawisz = Label(FPanel3, QStringLiteral("Klawisz skrótu"), 380, 6);
    FHotKey = new QKeySequenceEdit(FPanel3);
    // The edit starts at 470 or 6 pixels after the label's text, whichever is further right, so a
    // wide font does not push the label under it.
    FHotKey->setGeometry(std::max(470, klawisz->x() + klawisz->sizeHint().width() + 6), 3, 150, 21);
    // The control starts empty, without Qt's own prompt text.
    if (auto* prompt = FHotKey->findChild<QLineEdit*>())
        prompt->setPlaceholderText(QString());
    Label(FPanel3, QStringLiteral("Wywołaj ten filtr przy wejściu do okna:"), 380, 31);
    FZapytaj = new QCheckBox(QStringLiteral("wszystkim"), FPanel3);
    FZapytaj->setGeometry(380, 50, 290, 17);
    FCB_dlamnie = new QCheckBox(QStringLiteral("tylko dla aktualnego Użytkownika"), FPanel3);
    FCB_dlamnie->setGeometry(380, 67, 290, 17);
    FCB_Pozwol = new QCheckBox(QStringLiteral("Pozwól go wyłączyć"), FPanel3);
    FCB_Pozwol->setGeometry(380, 84, 290, 17);
    for (QCheckBox* box : {FZapytaj, FCB_dlamnie, FCB_Pozwol})
        box->resize(std::max(290, box->sizeHint().width()), 17);
    FPanel1 = HeaderPanel(this, {QStringLiteral("Pole"), QStringLiteral("Warunek"), QStringLiteral("Wartość(od,do)")},
                          {4, 266, 422});
    FSBpol = new QScrollArea(this);
    FSBpol->setFrameShape(QFrame::NoFrame);
    FRowsHost = new QWidget;
    FRowsHost->resize(672, TparPola::RowHeight);
    FSBpol->setWidget(FRowsHost);
    // The scroll area must not size the host itself: Relayout gives it the height of all the rows,
    // and the 672 above is only a starting width.
    FSBpol->setWidgetResizable(false);
    FSBpol->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPanel2 = new QWidget(this);
    FCB_Pola = new QCheckBox(QStringLiteral("Pokaż wszytkie dostępne pola"), FPanel2);
    FCB_Pola->setGeometry(8, 8, std::max(220, FCB_Pola->sizeHint().width()), 17);
    FBBZapisz = new QPushButton(QStringLiteral("Za&pisz filtr"), FPanel2);
    FBBok = new QPushButton(QStringLiteral("&Filtruj"), FPanel2);
    FBBcancel = new QPushButton(QStringLiteral("&Zamknij"), FPanel2);
    FBBpomoc = new QPushButton(QStringLiteral("Pomoc"), FPanel2);
    // Each button is at least 90 wide and grows with its caption. With autoDefault off, none of
    // them becomes the dialog's default button merely by taking part in the focus order.
    for (QPushButton* button : {FBBZapisz, FBBok, FBBcancel, FBBpomoc}) {
        button->resize(std::max(90, button->sizeHint().width()), 25);
        button->setAutoDefault(false);
    }
    connect(FBBok, &QPushButton::clicked, this, [this] { accept(); });
    connect(FBBcancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(FBBZapisz, &QPushButton::clicked, this, [this] { BBZapiszClick(); });
    connect(FBBpomoc, &QPushButton::clicked, this, [] {
        if (EditHelp::PokazPomoc)
            EditHelp::PokazPomoc(HelpContext, QString());
    });
    setProperty("HelpContext", HelpContext);
    UseEditorColours(FQNazwa);
    UseEditorColours(FMOpis);
    // The tick of the "only me" box is kept while the box is disabled, so BBZapiszClick has to
    // leave it out when "everyone" is ticked.
    connect(FZapytaj, &QCheckBox::toggled, this, [this](bool checked) { FCB_dlamnie->setEnabled(!checked); });
    connect(FCB_Pola, &QCheckBox::toggled, this, [this](bool checked) { Flpp->PrzelaczPola(!checked); });

    // The list is created after the rows host and before anything below that uses Flpp without a
    // null check, such as UstawWidthOkna and the FCB_Pola handler.
    Flpp = new TlistaParPol(this, FRowsHost, aDataSet, aDataSetAllColumns);
    Flpp->SetonNeedSizeWindow([this](QObject*, int count) { NeedSizeWindow(count); });
    Flpp->SetonNeedWidthWindow([this] { UstawWidthOkna(); });
    FCB_Pola->setVisible(!aDataSetAllColumns.isEmpty());
    UstawTylkoFiltr(true);
    // Ticking the box fires its toggled handler, which calls PrzelaczPola(false), so the
    // connection and Flpp must both exist by now.
    if (PokazWszystkieKol && !aDataSetAllColumns.isEmpty())
        FCB_Pola->setChecked(true);
    FBBZapisz->setEnabled(WindowRights::JestPrawo(RightSaveFilter, 0, true));
    FZapytaj->setEnabled(WindowRights::JestPrawo(RightForEveryone, 0, true));
    // Letting users switch a start-up filter off goes with the right to set one for everyone, so
    // this box copies the state just given to FZapytaj.
    FCB_Pozwol->setEnabled(FZapytaj->isEnabled());
    NeedSizeWindow(1);
    UstawWidthOkna();
}

// With jak true only the conditions are shown; with false the name, description and options appear
// as well, together with the save button.
void TformaParPol::UstawTylkoFiltr(bool jak)
{
    FTylkoFiltr = jak;
    FPanel3->setVisible(!jak);
    FPanel5->setVisible(!jak);
    FBBZapisz->setVisible(!jak);
    // Set before NeedSizeWindow, which adds it to the window height.
    FwysEdycji = jak ? 0 : Panel5Height + Panel3Height;
    NeedSizeWindow(FRows);
    if (Flpp != nullptr)
        UstawWidthOkna();
}

void TformaParPol::SchowajFiltruj()
{
    // Opens save mode for good without the filter button: UstawTylkoFiltr never shows FBBok again.
    UstawTylkoFiltr(false);
    FBBok->hide();
    // The layout made by UstawTylkoFiltr still counted the filter button, so the remaining buttons
    // are placed again to close the gap.
    Relayout();
}

void TformaParPol::PokazZapytaj(bool pokazac) { Flpp->pokazZapytaj = pokazac; }

// The height grows with the rows up to four; further rows scroll. The 55 covers the column headers
// (21) and the button row (32), with 2 pixels to spare.
void TformaParPol::NeedSizeWindow(int count)
{
    // The full count is kept, not the capped one. With 6 rows the window is sized for 4, while
    // Relayout makes the host 6 rows high.
    FRows = count;
    const int rows = std::min(count, 4);
    resize(width(), FwysEdycji + TparPola::RowHeight * rows + 55);
    Relayout();
    // Done after Relayout, because the scroll range follows from the new host height. It brings
    // the last row into view.
    if (count > 4)
        FSBpol->verticalScrollBar()->setValue(FSBpol->verticalScrollBar()->maximum());
}

// Works from the current window size, so callers resize first. The headers and buttons have fixed
// heights and the scroll area takes what is left between them.
void TformaParPol::Relayout()
{
    const int w = width();
    int top = 0;
    if (!FTylkoFiltr) {
        FPanel5->setGeometry(0, 0, w, Panel5Height);
        FPanel3->setGeometry(0, Panel5Height, w, Panel3Height);
        top = FwysEdycji;
    }
    FPanel1->setGeometry(0, top, w, Panel1Height);
    top += Panel1Height;
    FSBpol->setGeometry(0, top, w, height() - top - Panel2Height);
    // Rows stretch over the view; the scroll bar takes its room only once the rows overflow.
    const int hostWidth = w - (FRows > 4 ? FSBpol->verticalScrollBar()->sizeHint().width() : 0);
    FRowsHost->resize(hostWidth, FRows * TparPola::RowHeight);
    for (int i = 0; Flpp != nullptr && i < Flpp->Count(); ++i)
        Flpp->Row(i)->resize(hostWidth, TparPola::RowHeight);
    FPanel2->setGeometry(0, height() - Panel2Height, w, Panel2Height);
    // Buttons are set from the right edge leftwards, and hidden ones leave no gap. With w = 700
    // and 90-wide buttons the first starts at 605 and the next at 513.
    int right = w - 5;
    for (QPushButton* button : {FBBpomoc, FBBcancel, FBBok, FBBZapisz}) {
        // isVisibleTo also gives the right answer before the window is shown, when isVisible would
        // be false for every button.
        if (!button->isVisibleTo(FPanel2))
            continue;
        button->move(right - button->width(), 4);
        right = button->x() - 2;
    }
}

// Fits the width to the widest of rows, buttons and, in save mode, the filter's data. It can
// narrow the window as well as widen it.
void TformaParPol::UstawWidthOkna()
{
    int widest = 0;
    for (int i = 0; i < Flpp->Count(); ++i)
        widest = std::max(widest, Flpp->Row(i)->MaxWidth());
    // Also the filter's data and the button row keep their texts whole.
    int przyciski = FCB_Pola->isVisibleTo(this) ? FCB_Pola->geometry().right() + 10 : 0;
    for (const QPushButton* button : {FBBZapisz, FBBok, FBBcancel, FBBpomoc})
        if (button->isVisibleTo(FPanel2))
            przyciski += button->width() + 2;
    const int dane = std::max({FHotKey->geometry().right(), FZapytaj->geometry().right(),
                               FCB_dlamnie->geometry().right(), FCB_Pozwol->geometry().right()}) + 10;
    // With a widest row of 600, buttons of 500 and data of 680, the window is 620 wide as a plain
    // filter and 680 in save mode.
    const int szerokosc = std::max({widest + 20, przyciski + 5, FTylkoFiltr ? 0 : dane});
    if (szerokosc != width())
        resize(szerokosc, height());
    // Needed even at an unchanged width, since the visible buttons or the number of rows may
    // differ.
    Relayout();
}

QString TformaParPol::Sql() const { return Flpp->WhereSql(); }

std::unique_ptr<TListaPolCalc> TformaParPol::CalcList() const { return Flpp->WhereCalc(); }

QString TformaParPol::Ustawienia() const { return Flpp->Ustawienia(); }

QString TformaParPol::WybraneKolumny() const { return Flpp->WybraneKolumny(); }

void TformaParPol::SetUstawienia(const QString& value) { Flpp->SetUstawienia(value); }

// The first click in a plain filter window only opens the save panels; the next one saves. An
// empty name gives a message and keeps the dialog open.
void TformaParPol::BBZapiszClick()
{
    if (FTylkoFiltr) {
        UstawTylkoFiltr(false);
        if (FQNazwa->isEnabled())
            FQNazwa->setFocus();
        return;
    }
    if (FQNazwa->text().isEmpty()) {
        Inf(QStringLiteral("Musisz podać nazwe filtru!"), 100);
        if (FQNazwa->isEnabled())
            FQNazwa->setFocus();
        return;
    }
    // "Everyone" wins over "only me": with both ticked the handler gets wywolaj true and dlamnie
    // false. The handler may be unset, and the dialog is accepted either way.
    if (FZapiszClick)
        FZapiszClick(FQNazwa->text(), FMOpis->toPlainText(), Ustawienia(), FHotKey->keySequence(),
                     FZapytaj->isChecked(), FCB_Pozwol->isChecked(), FCB_dlamnie->isChecked() && !FZapytaj->isChecked());
    accept();
}

bool TformaParPol::CanIntercept(TNavigationKey KeyType, QWidget* Ctrl) const
{
    if (KeyType == nkUpDnArrows && FSBpol->isAncestorOf(Ctrl))
        return false;
    return TcsEZForm::CanIntercept(KeyType, Ctrl);
}

void TformaParPol::showEvent(QShowEvent* event)
{
    // Measured again before showing, since rows and modes may have changed after the constructor.
    UstawWidthOkna();
    TcsEZForm::showEvent(event);
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        // Centred across, but with a quarter of the spare height above instead of half: a 280-high
        // window on a 1080-high screen gets 400 - 200 = 200.
        move((area.width() - width()) / 2,
             (area.height() - height()) / 2 - (area.height() - height()) / 4);
    }
    // A plain filter window gets no focus from here; in save mode it goes to the name or, if that
    // is disabled, to the last used value of the rows.
    if (FTylkoFiltr)
        return;
    if (FQNazwa->isEnabled())
        FQNazwa->setFocus();
    else if (FSBpol->isEnabled())
        Flpp->SetLastFocusedWart();
}

void TformaParPol::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the dialog as rejected before the base form sees the key.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TcsEZForm::keyPressEvent(event);
}
