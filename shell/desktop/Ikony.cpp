#include "shell/desktop/Ikony.h"

#include "shell/desktop/UstawienieIkon.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace {
constexpr int IndexRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;

QString Kategoria(const QAction* action) { return action->property("category").toString(); }

// The category with the shown names of its levels.
QString Wyswietlana(const QString& kategoria)
{
    QStringList levels = kategoria.split(u'_');
    for (QString& level : levels) {
        if (level == QStringLiteral("Gospodarka magazynowa"))
            level = QStringLiteral("Handlowo-Magazynowy");
        else if (level == QStringLiteral("Zarządzanie kontaktami"))
            level = QStringLiteral("CRM");
    }
    return levels.join(u'_');
}
} // namespace

TfIkony::TfIkony(QWidget* AOwner, const QList<QAction*>& AListaIkon, const QString& AUstawienieIkon, int64_t ABit,
                 const QString& ADefaulSelectItem)
    : TXPForm(AOwner), FListaIkon(AListaIkon), FUstawienieIkon(AUstawienieIkon), FBit(ABit)
{
    setWindowTitle(QStringLiteral("Ikony"));
    setSizeGripEnabled(true);
    const QScreen* screen = QApplication::primaryScreen();
    MaxIkon = UstawienieIkon::MaxIkon(screen ? screen->geometry().width() : 1024);

    auto* layout = new QGridLayout(this);
    TV_Grupy = new QTreeWidget(this);
    TV_Grupy->setHeaderLabel(QStringLiteral("Kategorie"));
    layout->addWidget(TV_Grupy, 0, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Dostępne ikony"), this), 0, 1);
    ListBox1 = new QListWidget(this);
    layout->addWidget(ListBox1, 1, 1);
    auto* srodek = new QVBoxLayout;
    B_Przerzuc = new QPushButton(QStringLiteral("Przerzuć na pasek ikon"), this);
    B_Zdejmij = new QPushButton(QStringLiteral("Zdejmij z paska ikon"), this);
    B_DoGory = new QPushButton(QStringLiteral("Przesuń do góry"), this);
    B_WDol = new QPushButton(QStringLiteral("Przesuń w dół"), this);
    for (QPushButton* b : {B_Przerzuc, B_Zdejmij, B_DoGory, B_WDol})
        srodek->addWidget(b);
    srodek->addStretch(1);
    layout->addLayout(srodek, 1, 2);
    auto* prawa = new QHBoxLayout;
    prawa->addWidget(new QLabel(QStringLiteral("Na pasku ikon"), this));
    Label4 = new QLabel(this);
    prawa->addWidget(Label4);
    layout->addLayout(prawa, 0, 3);
    ListBox2 = new QListWidget(this);
    layout->addWidget(ListBox2, 1, 3);
    for (QListWidget* list : {ListBox1, ListBox2}) {
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setUniformItemSizes(true);
        list->setIconSize(QSize(24, 24));
    }
    auto* opcje = new QVBoxLayout;
    CheckBox1 = new QCheckBox(QStringLiteral("Ikona ' Wyjście ' z prawej strony"), this);
    CheckBox2 = new QCheckBox(QStringLiteral("Małe ikony"), this);
    CHB_IkonaSzukaj = new QCheckBox(QStringLiteral("Ikona ' Szukaj '"), this);
    CB_DisableFrames = new QCheckBox(QStringLiteral("Ikony bez ramek"), this);
    CB_DisableThema = new QCheckBox(QStringLiteral("Wył. tematy dla ramek"), this);
    CB_DisableHot = new QCheckBox(QStringLiteral("Wył. podświetlanie ikon"), this);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CHB_IkonaSzukaj, CB_DisableFrames, CB_DisableThema, CB_DisableHot})
        opcje->addWidget(box);
    CB_DisableThema->hide();
    CB_DisableHot->hide();
    layout->addLayout(opcje, 2, 0, 1, 2);
    B_Zapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    auto* przyciski = new QHBoxLayout;
    przyciski->addStretch(1);
    przyciski->addWidget(B_Zapisz);
    przyciski->addWidget(anuluj);
    layout->addLayout(przyciski, 2, 3);

    connect(B_Przerzuc, &QPushButton::clicked, this, &TfIkony::Przerzuc);
    connect(B_Zdejmij, &QPushButton::clicked, this, &TfIkony::Zdejmij);
    connect(B_DoGory, &QPushButton::clicked, this, &TfIkony::PrzesunDoGory);
    connect(B_WDol, &QPushButton::clicked, this, &TfIkony::PrzesunWDol);
    connect(B_Zapisz, &QPushButton::clicked, this, &TfIkony::Zapisz);
    connect(anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TfIkony::Przerzuc);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TfIkony::Zdejmij);
    connect(ListBox1, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        B_Przerzuc->setEnabled(!Wybrana(item->data(IndexRole).toInt()) && ListBox2->count() < MaxIkon);
        ListBox2->clearSelection();
    });
    connect(ListBox2, &QListWidget::itemPressed, this, [this] { ListBox1->clearSelection(); });
    connect(CB_DisableFrames, &QCheckBox::toggled, this, [this](bool on) {
        CB_DisableThema->setEnabled(!on);
        CB_DisableHot->setChecked(false);
        CB_DisableThema->setChecked(true);
    });
    connect(TV_Grupy, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { WypelnijDostepne(node); });

    WczytajWybrane(UstawienieIkon::UstawienieModulu(FUstawienieIkon, FBit));
    WypelnijKategorie(ADefaulSelectItem);
    ListBox1->setFocus();
}

int TfIkony::Indeks(const QListWidget* AList, int ARow) const { return AList->item(ARow)->data(IndexRole).toInt(); }

bool TfIkony::Wybrana(int AIndex) const
{
    for (int row = 0; row < ListBox2->count(); ++row)
        if (Indeks(ListBox2, row) == AIndex)
            return true;
    return false;
}

void TfIkony::WypelnijKategorie(const QString& ADefaulSelectItem)
{
    QStringList kategorie;
    for (const QAction* action : std::as_const(FListaIkon)) {
        const QString kategoria = Kategoria(action);
        if (!kategoria.isEmpty() && !kategorie.contains(kategoria))
            kategorie << kategoria;
    }
    auto* root = new QTreeWidgetItem(TV_Grupy, {QStringLiteral("Wszystkie ikony")});
    for (const QString& kategoria : std::as_const(kategorie)) {
        QTreeWidgetItem* parent = root;
        QStringList path;
        for (const QString& level : Wyswietlana(kategoria).split(u'_')) {
            path << level;
            QTreeWidgetItem* node = nullptr;
            for (int i = 0; i < parent->childCount() && !node; ++i)
                if (parent->child(i)->text(0) == level)
                    node = parent->child(i);
            if (!node) {
                node = new QTreeWidgetItem(parent, {level});
                node->setData(0, PathRole, path.join(u'_'));
            }
            parent = node;
        }
    }
    TV_Grupy->sortItems(0, Qt::AscendingOrder);
    root->setExpanded(true);
    TV_Grupy->setCurrentItem(root);
    if (!ADefaulSelectItem.isEmpty()) {
        const QList<QTreeWidgetItem*> found =
            TV_Grupy->findItems(ADefaulSelectItem, Qt::MatchExactly | Qt::MatchRecursive);
        if (!found.isEmpty()) {
            TV_Grupy->setCurrentItem(found.first());
            found.first()->setExpanded(true);
        }
    }
}

void TfIkony::WypelnijDostepne(QTreeWidgetItem* ANode)
{
    ListBox1->clear();
    if (!ANode)
        return;
    const QString path = ANode->data(0, PathRole).toString();
    for (int i = 0; i < FListaIkon.size(); ++i) {
        const QAction* action = FListaIkon.at(i);
        const QString kategoria = Wyswietlana(Kategoria(action));
        const bool pasuje = ANode->parent() == nullptr
                            || (ANode->childCount() > 0 ? kategoria.contains(path + u'_')
                                                        : kategoria == path && action->isEnabled());
        if (!pasuje)
            continue;
        auto* item = new QListWidgetItem(action->icon(), action->text(), ListBox1);
        item->setData(IndexRole, i);
        item->setSizeHint(QSize(0, 28));
        if (Wybrana(i))
            item->setForeground(QColor(0x80, 0x80, 0x80));
    }
}

void TfIkony::WczytajWybrane(const QString& AUstawienieModulu)
{
    CheckBox2->setChecked(AUstawienieModulu.startsWith(u'2'));
    CheckBox1->setChecked(AUstawienieModulu.mid(1, 1) == u"2");
    ListBox2->clear();
    MaxSzer = 0;
    const QFontMetrics metrics(font());
    for (const QString& nazwa : UstawienieIkon::NazwyAkcji(AUstawienieModulu)) {
        for (int i = 0; i < FListaIkon.size(); ++i) {
            const QAction* action = FListaIkon.at(i);
            if (action->objectName() != nazwa || !action->isEnabled())
                continue;
            auto* item = new QListWidgetItem(action->icon(), action->text(), ListBox2);
            item->setData(IndexRole, i);
            item->setSizeHint(QSize(0, 28));
            MaxSzer += UstawienieIkon::SzerokoscIkony(action->text(), metrics);
            break;
        }
    }
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    CB_DisableThema->setEnabled(!CB_DisableFrames->isChecked());
    PokazLiczbe();
}

void TfIkony::PokazLiczbe()
{
    Label4->setText(QStringLiteral("(Wybranych ikon: ") + QString::number(ListBox2->count()) + u')');
}

void TfIkony::Przerzuc()
{
    const QFontMetrics metrics(font());
    ListBox2->clearSelection();
    for (int row = 0; row < ListBox1->count(); ++row) {
        const QListWidgetItem* source = ListBox1->item(row);
        const int index = source->data(IndexRole).toInt();
        if (!source->isSelected() || Wybrana(index))
            continue;
        if (ListBox2->count() >= MaxIkon)
            break;
        auto* item = new QListWidgetItem(source->icon(), source->text(), ListBox2);
        item->setData(IndexRole, index);
        item->setSizeHint(QSize(0, 28));
        item->setSelected(true);
        MaxSzer += UstawienieIkon::SzerokoscIkony(FListaIkon.at(index)->text(), metrics);
    }
    ListBox1->clearSelection();
    WypelnijDostepne(TV_Grupy->currentItem());
    PokazLiczbe();
}

void TfIkony::Zdejmij()
{
    const QFontMetrics metrics(font());
    for (int row = ListBox2->count() - 1; row >= 0; --row) {
        if (!ListBox2->item(row)->isSelected())
            continue;
        MaxSzer -= UstawienieIkon::SzerokoscIkony(FListaIkon.at(Indeks(ListBox2, row))->text(), metrics);
        delete ListBox2->takeItem(row);
    }
    WypelnijDostepne(TV_Grupy->currentItem());
    PokazLiczbe();
}

void TfIkony::Przesun(int AKierunek)
{
    const int current = ListBox2->currentRow();
    const int target = current + AKierunek;
    if (current < 0 || target < 0 || target >= ListBox2->count())
        return;
    QList<QListWidgetItem*> selected;
    for (int row = ListBox2->count() - 1; row >= 0; --row)
        if (ListBox2->item(row)->isSelected())
            selected.prepend(ListBox2->takeItem(row));
    const int at = qBound(0, target, ListBox2->count());
    for (int i = 0; i < selected.size(); ++i) {
        ListBox2->insertItem(at + i, selected.at(i));
        selected.at(i)->setSelected(true);
    }
    ListBox2->setCurrentRow(at, QItemSelectionModel::NoUpdate);
}

void TfIkony::PrzesunDoGory() { Przesun(-1); }

void TfIkony::PrzesunWDol() { Przesun(1); }

void TfIkony::Zapisz()
{
    QStringList nazwy;
    for (int row = 0; row < ListBox2->count(); ++row)
        nazwy << FListaIkon.at(Indeks(ListBox2, row))->objectName();
    Ustawienie = UstawienieIkon::ZapiszModul(FUstawienieIkon, FBit, CheckBox2->isChecked(), CheckBox1->isChecked(),
                                             MaxSzer, nazwy);
    accept();
}
