/*
 * Lists companies in a checkable list with hand-drawn columns and archives the ticked ones one
 * after another. UstawFirmy fills both the list widget and ListaFirm, which must keep the same
 * order, since the delegate and the archiving step match them by row number. UlozKolumny measures
 * the texts and sets the column bounds in FGranice; the delegate's painting, the row width and the
 * titles all read those bounds. It therefore has to run again whenever the texts or the font
 * change. Closing the dialog empties both lists.
 */
#include "archive/ui/fArchiw.h"

#include "foundation/messages/komunikaty.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <array>

namespace {

// The columns' usual starts from the left edge of a row's text (the short name, the description, the last
// archiving, the lock, the computer, the user) and the row's end; a column wider than that pushes the next ones.
constexpr int ZwykleGranice[] = {5, 85, 215, 345, 395, 485, 585};
// Column i lies between bounds i and i + 1, so the six columns need the seven bounds above. A new
// column needs a new bound there and an entry in the title array of UlozKolumny.
constexpr int LiczbaKolumn = 6;
// The room between a column's text and the next column.
constexpr int Przerwa = 10;
const QString FormatDaty = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// A checkable row's layout as the list draws it, for a row of the given rectangle.
QStyleOptionViewItem OpcjeWiersza(const QListWidget& lista, const QRect& rect)
{
    QStyleOptionViewItem opt;
    opt.initFrom(lista.viewport());
    opt.rect = rect;
    opt.font = lista.font();
    opt.fontMetrics = lista.fontMetrics();
    // The check indicator makes the style reserve room for the box; without it the text would be
    // measured as starting too far left.
    opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opt.widget = &lista;
    return opt;
}

// Draws a company row in its columns behind the check box.
class TFirmaDelegate : public QStyledItemDelegate {
public:
    TFirmaDelegate(const TfArchiw* AOkno, QObject* AParent) : QStyledItemDelegate(AParent), FOkno(AOkno) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // The style then draws the background, the selection and the check box but no text, as the
        // columns are drawn separately below. It must follow initStyleOption, which fills the text
        // in from the item.
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        // The company list is gone after done(), and a row past its end has nothing to draw.
        if (!FOkno->ListaFirm || index.row() >= FOkno->ListaFirm->size())
            return;
        const int left = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).left();
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (const TKolumnaFirmy& kolumna : FOkno->KolumnyWiersza(FOkno->ListaFirm->at(index.row()))) {
            const QRect cell(left + kolumna.Od, opt.rect.top(), kolumna.Do - kolumna.Od, opt.rect.height());
            // Text wider than its column is cut off instead of running into the next one. The save
            // and restore around the loop keep this clip and the pen from affecting the next row.
            painter->setClipRect(cell);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, kolumna.Tekst);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // An empty company still yields the user column as the last one, so this finds the end of
        // the row without a real company. With the usual bounds that is 575 + 10 = 585 pixels plus
        // the start of the text.
        size.setWidth(std::max(size.width(), FOkno->PoczatekTekstu() + FOkno->KolumnyWiersza({}).last().Do + Przerwa));
        return size;
    }

private:
    const TfArchiw* FOkno;
};

// The titles are in no layout, so each gets its size here and its position from UlozKolumny.
QLabel* Naglowek(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->resize(label->sizeHint());
    return label;
}

} // namespace

TfArchiw::TfArchiw(QWidget* AOwner) : QDialog(AOwner), ListaFirm(std::make_unique<QList<TArchiwFirma>>())
{
    setWindowTitle(QStringLiteral("Archiwizacja"));
    auto* layout = new QVBoxLayout(this);
    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QVBoxLayout(Panel1);

    // The short name's column has no title: the check box and the name lead the row.
    Naglowki = new QWidget(Panel1);
    Label2 = Naglowek(QStringLiteral("Opis firmy"), Naglowki);
    Label3 = Naglowek(QStringLiteral("Data ost. archiwizacji"), Naglowki);
    Label4 = Naglowek(QStringLiteral("Blokada"), Naglowki);
    Label5 = Naglowek(QStringLiteral("Komputer"), Naglowki);
    Label6 = Naglowek(QStringLiteral("Użytkownik"), Naglowki);
    panel->addWidget(Naglowki);

    CheckListBox = new QListWidget(Panel1);
    CheckListBox->setItemDelegate(new TFirmaDelegate(this, CheckListBox));
    panel->addWidget(CheckListBox);

    Label7 = new QLabel(QStringLiteral("Katalog archiwizacji"), Panel1);
    panel->addWidget(Label7);
    edArch = new QLineEdit(Panel1);
    edArch->setObjectName(QStringLiteral("edArch"));
    panel->addWidget(edArch);
    CBSystem = new QCheckBox(QStringLiteral("Archiwizuj dane systemowe"), Panel1);
    CBSystem->setObjectName(QStringLiteral("CBSystem"));
    CBSystem->setChecked(true);
    panel->addWidget(CBSystem);
    CBWszys = new QCheckBox(QStringLiteral("Archiwizuj wszystko"), Panel1);
    CBWszys->setObjectName(QStringLiteral("CBWszys"));
    panel->addWidget(CBWszys);
    layout->addWidget(Panel1);

    auto* przyciski = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Wyjście"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Archiwizuj"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Pomoc"), this);
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3}) {
        // Otherwise Enter in the folder field could press one of these buttons.
        button->setAutoDefault(false);
        przyciski->addWidget(button);
    }
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    layout->addLayout(przyciski);
    connect(BitBtn1, &QPushButton::clicked, this, &TfArchiw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfArchiw::BitBtn2Click);
    // Works one way only: unticking the box also clears rows ticked by hand, while unticking a row
    // leaves the box as it is.
    connect(CBWszys, &QCheckBox::toggled, this, [this](bool AWszystko) {
        for (int i = 0; i < CheckListBox->count(); ++i)
            CheckListBox->item(i)->setCheckState(AWszystko ? Qt::Checked : Qt::Unchecked);
    });
    // KolumnyWiersza indexes FGranice without a check, so the bounds must exist before the first
    // row is measured or painted.
    UlozKolumny();
}

TfArchiw::~TfArchiw() = default;

void TfArchiw::UstawFirmy(const QList<TArchiwFirma>& AFirmy)
{
    ListaFirm = std::make_unique<QList<TArchiwFirma>>(AFirmy);
    CheckListBox->clear();
    for (const TArchiwFirma& firma : AFirmy) {
        // The item's text is more than a label: BitBtn2Click reads it back as the company to
        // archive.
        auto* item = new QListWidgetItem(firma.Skrot, CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    UlozKolumny();
}

QList<TKolumnaFirmy> TfArchiw::KolumnyWiersza(const TArchiwFirma& AFirma) const
{
    // The text ends 10 pixels before the next column starts: with the usual bounds column 0 runs
    // from 5 to 75 and column 1 from 85 to 205.
    const auto kolumna = [this](int i, const QString& tekst) {
        return TKolumnaFirmy{FGranice[i], FGranice[i + 1] - Przerwa, tekst};
    };
    QList<TKolumnaFirmy> kolumny = {kolumna(0, AFirma.Skrot), kolumna(1, AFirma.Opis)};
    // A missing date or lock is left out of the result, and the others keep their places because
    // each carries its own bounds. The position in the returned list is therefore not the column
    // number; only the last entry is always the user.
    if (AFirma.DataOstArchiwizacji.isValid())
        kolumny << kolumna(2, AFirma.DataOstArchiwizacji.toString(FormatDaty));
    if (AFirma.Blokada)
        kolumny << kolumna(3, QStringLiteral("Tak"));
    kolumny << kolumna(4, AFirma.Komputer) << kolumna(5, AFirma.Uzytkownik);
    return kolumny;
}

int TfArchiw::PoczatekTekstu() const
{
    // Only the left edge of the text is used, so the width merely has to leave room for the check
    // box.
    const QRect wiersz(0, 0, 1000, CheckListBox->fontMetrics().height());
    const QStyleOptionViewItem opt = OpcjeWiersza(*CheckListBox, wiersz);
    return CheckListBox->style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, CheckListBox).left();
}

void TfArchiw::UlozKolumny()
{
    const QFontMetrics litery = CheckListBox->fontMetrics();
    std::array<int, LiczbaKolumn> potrzeba{};
    const auto zmiesc = [&](int i, const QString& tekst) { potrzeba[i] = std::max(potrzeba[i], litery.horizontalAdvance(tekst)); };
    // The first column has no title, which is why the loops over the titles start at 1.
    QLabel* const tytuly[LiczbaKolumn] = {nullptr, Label2, Label3, Label4, Label5, Label6};
    for (int i = 1; i < LiczbaKolumn; ++i)
        potrzeba[i] = tytuly[i]->sizeHint().width();
    // Every date is as wide as this one: archiving from here leaves the columns as they are.
    zmiesc(2, QDateTime(QDate(2000, 12, 28), QTime(20, 58, 58)).toString(FormatDaty));
    zmiesc(3, QStringLiteral("Tak"));
    // The list may be gone: a font change after closing still gets here through changeEvent.
    if (ListaFirm)
        for (const TArchiwFirma& firma : std::as_const(*ListaFirm)) {
            zmiesc(0, firma.Skrot);
            zmiesc(1, firma.Opis);
            zmiesc(4, firma.Komputer);
            zmiesc(5, firma.Uzytkownik);
        }
    // Each start adds to the one before, so a wide column shifts all that follow. If the longest
    // description takes 180 pixels, its column needs 190 instead of the usual 130: the date then
    // starts at 275, not 215, and the lock at 405, not 345, if the date fits its usual width.
    FGranice = {ZwykleGranice[0]};
    for (int i = 0; i < LiczbaKolumn; ++i)
        FGranice << FGranice[i] + std::max(ZwykleGranice[i + 1] - ZwykleGranice[i], potrzeba[i] + Przerwa);

    // The titles stand over their columns' texts, as far from the list's left edge as the rows' texts are.
    const int poczatek = CheckListBox->frameWidth() + PoczatekTekstu();
    int wysokosc = 0;
    for (int i = 1; i < LiczbaKolumn; ++i) {
        QLabel& tytul = *tytuly[i];
        tytul.resize(tytul.sizeHint());
        tytul.move(poczatek + FGranice[i], 0);
        wysokosc = std::max(wysokosc, tytul.height());
    }
    // Without a layout the title strip has no size of its own, so it must be told how much room
    // the titles need.
    Naglowki->setMinimumSize(poczatek + FGranice.last(), wysokosc);
    // Wide enough for a whole row with both frame edges and a vertical scroll bar, so that the
    // columns need no sideways scrolling.
    CheckListBox->setMinimumWidth(2 * CheckListBox->frameWidth() + PoczatekTekstu() + FGranice.last() + Przerwa
                                  + CheckListBox->verticalScrollBar()->sizeHint().width());
    // The view keeps the row sizes it has worked out, so new bounds take effect only after a fresh
    // layout.
    CheckListBox->doItemsLayout();
    CheckListBox->viewport()->update();
}

void TfArchiw::BitBtn1Click()
{
    if (!ZArchiwizowano && !PytanieDomTak(QStringLiteral("Czy na pewno chcesz wyjść bez archiwizacji?"), 100))
        return;
    reject();
}

void TfArchiw::BitBtn2Click()
{
    // The ticked rows are gathered before the first copy starts, so ticks changed while copies run
    // do not alter this round.
    QList<int> zaznaczone;
    for (int i = 0; i < CheckListBox->count(); ++i)
        if (CheckListBox->item(i)->checkState() == Qt::Checked)
            zaznaczone << i;
    if (zaznaczone.isEmpty()) {
        Inf(QStringLiteral("Zaznacz firmy do archiwizacji."), 100);
        return;
    }
    const QString katalog = edArch->text().trimmed();
    if (katalog.isEmpty()) {
        Inf(QStringLiteral("Podaj katalog archiwizacji."), 100);
        return;
    }
    QStringList kopie;
    for (const int wiersz : std::as_const(zaznaczone)) {
        // Each company starts from a fresh copy of the opener's settings, so nothing set for one
        // carries over to the next or into Parametry.
        TArchiwParams params = Parametry;
        params.Firma = CheckListBox->item(wiersz)->text();
        params.Archiwizowac = true;
        params.ArchiwCzestotliwosc = 0;
        params.ArchiwKat[0] = katalog;
        params.ArchiwizujSystem = Parametry.ArchiwizujSystem && CBSystem->isChecked();
        TArchiw archiw(params);
        // A failed copy does not stop the others; its row keeps the old date and it is missing
        // from the closing message.
        if (!Archiwizuj(archiw))
            continue;
        kopie << QStringLiteral("%1: %2").arg(params.Firma, QDir::toNativeSeparators(archiw.SourceDir()));
        // Updates the window's own list only; UlozKolumny after the loop repaints the rows with
        // the new times.
        if (ListaFirm && wiersz < ListaFirm->size())
            (*ListaFirm)[wiersz].DataOstArchiwizacji = archiw.WlasArch().Czas;
    }
    UlozKolumny();
    if (kopie.isEmpty())
        return;
    // One successful copy is enough to let BitBtn1Click leave without asking. If all of them fail,
    // the flag stays as it was.
    ZArchiwizowano = true;
    Inf(QStringLiteral("Utworzono kopie danych:^") + kopie.join(u'^'), 100);
}

void TfArchiw::showEvent(QShowEvent* event)
{
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfArchiw::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // A font change can arrive while the constructor is still running. The titles are created
    // before the list, so once the list exists UlozKolumny finds them too.
    if (event->type() == QEvent::FontChange && CheckListBox != nullptr)
        UlozKolumny();
}

void TfArchiw::done(int r)
{
    // accept and reject both pass through here. Since the companies are dropped, UstawFirmy has to
    // be called again before the same dialog is reopened.
    ListaFirm.reset();
    CheckListBox->clear();
    QDialog::done(r);
}
