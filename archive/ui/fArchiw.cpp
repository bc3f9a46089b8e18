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
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Where the columns start, from the left edge of a row's text.
constexpr int KolumnaSkrot = 5;
constexpr int KolumnaOpis = 85;
constexpr int KolumnaData = 215;
constexpr int KolumnaBlokada = 345;
constexpr int KolumnaKomputer = 395;
constexpr int KolumnaUzytkownik = 485;
constexpr int KoniecWiersza = 585;

// Draws a company row in its columns behind the check box.
class TFirmaDelegate : public QStyledItemDelegate {
public:
    TFirmaDelegate(const TfArchiw* AOkno, QObject* AParent) : QStyledItemDelegate(AParent), FOkno(AOkno) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (!FOkno->ListaFirm || index.row() >= FOkno->ListaFirm->size())
            return;
        const int left = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget).left();
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        for (const TKolumnaFirmy& kolumna : TfArchiw::KolumnyWiersza(FOkno->ListaFirm->at(index.row()))) {
            const QRect cell(left + kolumna.Od, opt.rect.top(), kolumna.Do - kolumna.Od, opt.rect.height());
            painter->setClipRect(cell);
            painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, kolumna.Tekst);
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::max(size.width(), KoniecWiersza + 30));
        return size;
    }

private:
    const TfArchiw* FOkno;
};

QLabel* Naglowek(const QString& text, int x, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->move(x, 0);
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

    auto* naglowki = new QWidget(Panel1);
    const int wciecie = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
    Label2 = Naglowek(QStringLiteral("Opis firmy"), wciecie + KolumnaOpis, naglowki);
    Label3 = Naglowek(QStringLiteral("Data ost. archiwizacji"), wciecie + KolumnaData, naglowki);
    Label4 = Naglowek(QStringLiteral("Blokada"), wciecie + KolumnaBlokada, naglowki);
    Label5 = Naglowek(QStringLiteral("Komputer"), wciecie + KolumnaKomputer, naglowki);
    Label6 = Naglowek(QStringLiteral("Użytkownik"), wciecie + KolumnaUzytkownik, naglowki);
    naglowki->setMinimumSize(wciecie + KoniecWiersza, Label2->sizeHint().height());
    panel->addWidget(naglowki);

    CheckListBox = new QListWidget(Panel1);
    CheckListBox->setItemDelegate(new TFirmaDelegate(this, CheckListBox));
    CheckListBox->setMinimumWidth(wciecie + KoniecWiersza + 30);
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
        button->setAutoDefault(false);
        przyciski->addWidget(button);
    }
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    layout->addLayout(przyciski);
    connect(BitBtn1, &QPushButton::clicked, this, &TfArchiw::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfArchiw::BitBtn2Click);
    connect(CBWszys, &QCheckBox::toggled, this, [this](bool AWszystko) {
        for (int i = 0; i < CheckListBox->count(); ++i)
            CheckListBox->item(i)->setCheckState(AWszystko ? Qt::Checked : Qt::Unchecked);
    });
}

TfArchiw::~TfArchiw() = default;

void TfArchiw::UstawFirmy(const QList<TArchiwFirma>& AFirmy)
{
    ListaFirm = std::make_unique<QList<TArchiwFirma>>(AFirmy);
    CheckListBox->clear();
    for (const TArchiwFirma& firma : AFirmy) {
        auto* item = new QListWidgetItem(firma.Skrot, CheckListBox);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QList<TKolumnaFirmy> TfArchiw::KolumnyWiersza(const TArchiwFirma& AFirma)
{
    QList<TKolumnaFirmy> kolumny = {{KolumnaSkrot, KolumnaOpis, AFirma.Skrot}, {KolumnaOpis, KolumnaData - 10, AFirma.Opis}};
    if (AFirma.DataOstArchiwizacji.isValid())
        kolumny << TKolumnaFirmy{KolumnaData, KolumnaBlokada,
                                 AFirma.DataOstArchiwizacji.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))};
    if (AFirma.Blokada)
        kolumny << TKolumnaFirmy{KolumnaBlokada, KolumnaKomputer, QStringLiteral("Tak")};
    kolumny << TKolumnaFirmy{KolumnaKomputer, KolumnaUzytkownik, AFirma.Komputer}
            << TKolumnaFirmy{KolumnaUzytkownik, KoniecWiersza, AFirma.Uzytkownik};
    return kolumny;
}

void TfArchiw::BitBtn1Click()
{
    if (!ZArchiwizowano && !PytanieDomTak(QStringLiteral("Czy na pewno chcesz wyjść bez archiwizacji?"), 100))
        return;
    reject();
}

void TfArchiw::BitBtn2Click()
{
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
        TArchiwParams params = Parametry;
        params.Firma = CheckListBox->item(wiersz)->text();
        params.Archiwizowac = true;
        params.ArchiwCzestotliwosc = 0;
        params.ArchiwKat[0] = katalog;
        TArchiw archiw(params);
        if (!Archiwizuj(archiw))
            continue;
        kopie << QStringLiteral("%1: %2").arg(params.Firma, QDir::toNativeSeparators(archiw.SourceDir()));
        if (ListaFirm && wiersz < ListaFirm->size())
            (*ListaFirm)[wiersz].DataOstArchiwizacji = archiw.WlasArch().Czas;
    }
    CheckListBox->viewport()->update();
    if (kopie.isEmpty())
        return;
    ZArchiwizowano = true;
    Inf(QStringLiteral("Utworzono kopie danych:^") + kopie.join(u'^'), 100);
}

void TfArchiw::showEvent(QShowEvent* event)
{
    if (const QScreen* ekran = screen())
        move(ekran->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TfArchiw::done(int r)
{
    ListaFirm.reset();
    CheckListBox->clear();
    QDialog::done(r);
}
