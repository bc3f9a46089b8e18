/*
 * Runs the dialog where the user picks which actions stand on a module's icon bar and in what
 * order. The constructor builds the controls, loads the saved choice into ListBox2 and then fills
 * the category tree, whose current node decides what ListBox1 offers. Rows of both lists carry an
 * index into FListaIkon, so that list must keep its order while the dialog lives. Transfers and
 * reordering, by button or by drag, end in Przerzuc, Zdejmij or PrzesunDo, and BBzapiszClick turns
 * the rows back into action names for the setting.
 */
#include "shell/desktop/Ikony.h"

#include "controls/buttons/vhStyleQOR.h"
#include "foundation/messages/komunikaty.h"
#include "foundation/toolbox/GlobalStartup.h"
#include "shell/desktop/UstawienieIkon.h"
#include "system/config/Konfiguracja.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

namespace {
// IndexRole sits on list rows and gives the action's position in FListaIkon; PathRole sits on tree
// nodes and gives the category path made of shown names.
constexpr int IndexRole = Qt::UserRole;
constexpr int PathRole = Qt::UserRole + 1;

QString Kategoria(const QAction* action) { return action->property("category").toString(); }

// The category with the shown names of its levels.
QString Wyswietlana(const QString& kategoria)
{
    // Levels are joined by underscores and renamed one by one: "Zarządzanie kontaktami_X" becomes
    // "CRM_X". The tree's paths are built from this result, so a raw category must pass through
    // here before it is compared with them.
    QStringList levels = kategoria.split(u'_');
    for (QString& level : levels) {
        if (level == QStringLiteral("Gospodarka magazynowa"))
            level = QStringLiteral("Handlowo-Magazynowy");
        else if (level == QStringLiteral("Zarządzanie kontaktami"))
            level = QStringLiteral("CRM");
    }
    return levels.join(u'_');
}

// Actions of the production module (tag 4096) hide the categories of the production management not in use.
bool KategoriaPominieta(const QAction* action)
{
    if (action->property("tag").toLongLong() != 4096)
        return false;
    // Without a configuration the older production management is assumed. The underscore closing
    // the first prefix matters: without it the prefix would also match "Zarządzanie produkcją 3"
    // and hide both.
    const bool nowa = Konfig != nullptr && Konfig->AktywnaNowaProdukcja();
    return Kategoria(action).startsWith(nowa ? QStringLiteral("Zarządzanie produkcją_")
                                             : QStringLiteral("Zarządzanie produkcją 3"));
}

// A row: cleared, the icon from 2 pixels in up to x = 26, the caption 30 pixels right and 6 pixels down.
class TWierszIkony : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(r, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        icon.paint(painter, QRect(r.left() + 2, r.top() + 2, 24, 24));
        // A row's own colour wins over the highlight colour too, so a greyed action stays grey
        // while it is selected.
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(foreground.isValid() ? foreground.value<QBrush>().color()
                                             : option.palette.color(selected ? QPalette::HighlightedText
                                                                             : QPalette::Text));
        painter->setFont(option.font);
        const QRect text(r.left() + 30, r.top() + 6, r.width() - 30, r.height() - 6);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width() + 30, TfIkony::WysokoscWiersza};
    }
};
} // namespace

TPropSaverIkony::TPropSaverIkony(TfIkony* AWindow) : TpropSaver(AWindow), FWindow(AWindow)
{
    SavedClass = AWindow;
    SetWindowID(TfIkony::IdOkna);
    SetUserId(zg_UstawieniaUserId);
    SetDirectory(zg_UstawieniaKatalog);
}

int TPropSaverIkony::Height() const { return FWindow->height(); }

void TPropSaverIkony::SetHeight(int value) { FWindow->resize(FWindow->width(), value); }

int TPropSaverIkony::P_KategorieHeight() const { return FWindow->P_Kategorie->height(); }

void TPropSaverIkony::SetP_KategorieHeight(int value) { FWindow->UstawWysokoscKategorii(value); }

void TfIkony::UstawWysokoscKategorii(int AHeight)
{
    // Before the window is shown the splitter has no real size to share out, so the height waits
    // in FWysokoscKategorii for showEvent.
    if (!isVisible()) {
        FWysokoscKategorii = AHeight;
        return;
    }
    const QList<int> sizes = Splitter->sizes();
    // The lower part gets what is left of the old total: with 200 and 300, a height of 350 leaves
    // 150, and a height of 600 leaves 0 instead of a negative size.
    Splitter->setSizes({AHeight, std::max(0, sizes.value(0) + sizes.value(1) - AHeight)});
}

void TfIkony::showEvent(QShowEvent* event)
{
    TformaEDYCJA::showEvent(event);
    if (FWysokoscKategorii < 0)
        return;
    // The splitter has its size once the layout has run.
    Pedycja->layout()->activate();
    // The waiting height is cleared as it is taken, so showing the window again does not undo a
    // splitter the user has moved. The widget already counts as visible here, so the call reaches
    // the splitter.
    const int height = std::exchange(FWysokoscKategorii, -1);
    UstawWysokoscKategorii(height);
}

TfIkony::TfIkony(QWidget* AOwner, const QList<QAction*>& AListaIkon, const QString& AUstawienieIkon, int64_t ABit,
                 const QString& ADefaulSelectItem)
    : TformaEDYCJA(AOwner), FListaIkon(AListaIkon), FUstawienieIkon(AUstawienieIkon), FBit(ABit)
{
    setWindowTitle(QStringLiteral("Ikony"));
    setSizeGripEnabled(true);
    const QScreen* screen = QApplication::primaryScreen();
    MaxIkon = UstawienieIkon::MaxIkon(screen ? screen->geometry().width() : 1024);

    // Grown from the base's size before the buttons follow the edges.
    const QSize base = size();
    resize(760, 520);
    // The base sets the window's height from the panel's on activation.
    Pedycja->resize(Pedycja->width() + width() - base.width(), height() - OdstepPodPEdycja);
    // Each button moves by the window's growth: from a base width of 500 to 760 it goes 260 to the
    // right, which keeps its distance from the corner.
    for (QWidget* button : {BBzapisz, BBanuluj, BBpomoc})
        button->move(button->pos() + QPoint(width() - base.width(), height() - base.height()));
    AnchorToEdges();
    auto* layout = new QGridLayout(Pedycja);
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setChildrenCollapsible(false);
    P_Kategorie = new QWidget(Splitter);
    auto* kategorie = new QVBoxLayout(P_Kategorie);
    kategorie->setContentsMargins(0, 0, 0, 0);
    TV_Grupy = new QTreeWidget(P_Kategorie);
    TV_Grupy->setHeaderLabel(QStringLiteral("Kategorie"));
    kategorie->addWidget(TV_Grupy);
    auto* dostepne = new QWidget(Splitter);
    auto* dostepneLayout = new QVBoxLayout(dostepne);
    dostepneLayout->setContentsMargins(0, 0, 0, 0);
    dostepneLayout->addWidget(new QLabel(QStringLiteral("Dostępne ikony"), dostepne));
    ListBox1 = new QListWidget(dostepne);
    dostepneLayout->addWidget(ListBox1);
    layout->addWidget(Splitter, 0, 0, 2, 2);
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
        list->setItemDelegate(new TWierszIkony(list));
        list->setDragEnabled(true);
        list->setAcceptDrops(true);
        list->setDragDropMode(QAbstractItemView::DragDrop);
        list->setDefaultDropAction(Qt::CopyAction);
        list->viewport()->setAcceptDrops(true);
        // Mouse and drop events of an item view arrive at its viewport, so eventFilter has to
        // watch that and not the list itself.
        list->viewport()->installEventFilter(this);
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
    CB_DisableFrames->setHidden(IsWin10Look());
    // Hidden but still in use: WczytajWybrane fills both boxes from the configuration and
    // BBzapiszClick writes their state back.
    CB_DisableThema->hide();
    CB_DisableHot->hide();
    layout->addLayout(opcje, 2, 0, 1, 2);

    connect(B_Przerzuc, &QPushButton::clicked, this, &TfIkony::Przerzuc);
    connect(B_Zdejmij, &QPushButton::clicked, this, &TfIkony::Zdejmij);
    connect(B_DoGory, &QPushButton::clicked, this, &TfIkony::PrzesunDoGory);
    connect(B_WDol, &QPushButton::clicked, this, &TfIkony::PrzesunWDol);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TfIkony::Przerzuc);
    connect(ListBox2, &QListWidget::itemDoubleClicked, this, &TfIkony::Zdejmij);
    // The button follows the pressed row alone; with several rows selected, Przerzuc checks each
    // one again. Clearing the other list's selection leaves it plain which rows the next move
    // concerns.
    connect(ListBox1, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        B_Przerzuc->setEnabled(!Wybrana(item->data(IndexRole).toInt()) && ListBox2->count() < MaxIkon);
        ListBox2->clearSelection();
    });
    connect(ListBox2, &QListWidget::itemPressed, this, [this] {
        for (QPushButton* b : {B_Zdejmij, B_DoGory, B_WDol})
            b->setEnabled(true);
        ListBox1->clearSelection();
    });
    connect(CB_DisableFrames, &QCheckBox::toggled, this, [this](bool on) {
        CB_DisableThema->setEnabled(!on);
        CB_DisableHot->setChecked(false);
        CB_DisableThema->setChecked(true);
    });
    // Connected before WypelnijKategorie runs, since its setCurrentItem call is what fills
    // ListBox1 for the first time.
    connect(TV_Grupy, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { WypelnijDostepne(node); });

    // The chosen icons must be loaded before the categories: filling ListBox1 asks Wybrana, which
    // looks through ListBox2, to grey the rows already taken.
    WczytajWybrane(UstawienieIkon::UstawienieModulu(FUstawienieIkon, FBit));
    WypelnijKategorie(ADefaulSelectItem);
    ListBox1->setFocus();

    // Made last because its properties reach into P_Kategorie and Splitter. A category height
    // loaded here waits for showEvent, as the window is not visible yet.
    FPropSaver = new TPropSaverIkony(this);
    if (FPropSaver->HasKey())
        FPropSaver->LoadFromFile(QStringLiteral("ikon"));
}

void TfIkony::done(int r)
{
    // Runs on saving and on cancelling alike, so the window's sizes are kept even when the choice
    // of icons is dropped. A failed write is reported and the dialog still closes.
    if (FPropSaver->HasKey() && !FPropSaver->SaveToFile())
        BladOk(QStringLiteral("Błąd zapisu ustawień okna"), 100);
    TformaEDYCJA::done(r);
}

QListWidgetItem* TfIkony::NowyWiersz(int AIndex, QListWidget* AList) const
{
    const QAction* action = FListaIkon.at(AIndex);
    // Passing the list as parent appends the row at its end and makes the list its owner.
    auto* item = new QListWidgetItem(action->icon(), action->text(), AList);
    item->setData(IndexRole, AIndex);
    item->setSizeHint(QSize(0, WysokoscWiersza));
    return item;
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
        if (!kategoria.isEmpty() && !kategorie.contains(kategoria) && !KategoriaPominieta(action))
            kategorie << kategoria;
    }
    // The root gets no path of its own; WypelnijDostepne knows it by its missing parent.
    auto* root = new QTreeWidgetItem(TV_Grupy, {QStringLiteral("Wszystkie ikony")});
    for (const QString& kategoria : std::as_const(kategorie)) {
        QTreeWidgetItem* parent = root;
        QStringList path;
        for (const QString& level : Wyswietlana(kategoria).split(u'_')) {
            path << level;
            QTreeWidgetItem* node = nullptr;
            // An existing node of the same name under the same parent is reused: after "A_B", the
            // category "A_C" adds only C beneath A, with the path "A_C".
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
        // The search goes by the shown names at all depths, so the item must be given as "CRM",
        // not as its raw category. The first match wins; without one the root stays current.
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
        // The root offers all actions. A node with children takes the categories that hold its
        // path followed by an underscore, so "CRM" takes "CRM_X" but not a bare "CRM". A leaf
        // wants its exact path and an enabled action.
        const bool pasuje = ANode->parent() == nullptr
                            || (ANode->childCount() > 0 ? kategoria.contains(path + u'_')
                                                        : kategoria == path && action->isEnabled());
        if (!pasuje)
            continue;
        QListWidgetItem* item = NowyWiersz(i, ListBox1);
        // Actions already on the bar stay listed in grey; Przerzuc passes over them, so none gets
        // there twice.
        if (Wybrana(i))
            item->setForeground(QColor(0x80, 0x80, 0x80));
    }
}

void TfIkony::WczytajWybrane(const QString& AUstawienieModulu)
{
    // The first character holds the small icons and the second the exit icon on the right, "2"
    // meaning on: a setting starting with "21" checks only CheckBox2.
    CheckBox2->setChecked(AUstawienieModulu.startsWith(u'2'));
    CheckBox1->setChecked(AUstawienieModulu.mid(1, 1) == u"2");
    ListBox2->clear();
    // Running width of the chosen icons, saved with the setting. Przerzuc adds to it and Zdejmij
    // subtracts, so code that changes the set of rows in ListBox2 must keep it in step.
    MaxSzer = 0;
    const QFontMetrics metrics(font());
    for (const QString& nazwa : UstawienieIkon::NazwyAkcji(AUstawienieModulu)) {
        // The saved names set the order of the rows. A name whose action is gone or disabled gets
        // no row, and so drops out of the setting at the next save; of actions sharing a name, the
        // first enabled one is taken.
        for (int i = 0; i < FListaIkon.size(); ++i) {
            const QAction* action = FListaIkon.at(i);
            if (action->objectName() != nazwa || !action->isEnabled())
                continue;
            NowyWiersz(i, ListBox2);
            MaxSzer += UstawienieIkon::SzerokoscIkony(action->text(), metrics);
            break;
        }
    }
    if (ListBox2->count() > 0)
        ListBox2->setCurrentRow(0);
    if (Konfig != nullptr) {
        // Frames first: switching them resets the other two.
        CB_DisableFrames->setChecked(Konfig->ButtonsDisableFrame());
        CB_DisableThema->setChecked(Konfig->ButtonsDisableThema());
        CB_DisableHot->setChecked(Konfig->ButtonsDisableHot());
        CHB_IkonaSzukaj->setChecked(Konfig->PokazIkoneSearchTree());
    }
    // Set by hand because toggled does not fire when the frames box already had the loaded state.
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
    // Cleared first, so that afterwards just the newly added rows are selected and can be moved on
    // as a block.
    ListBox2->clearSelection();
    for (int row = 0; row < ListBox1->count(); ++row) {
        const QListWidgetItem* source = ListBox1->item(row);
        const int index = source->data(IndexRole).toInt();
        if (!source->isSelected() || Wybrana(index))
            continue;
        // Stops at the limit with part of the selection done: with MaxIkon at 20 and 18 rows
        // present, five selected actions bring in the first two.
        if (ListBox2->count() >= MaxIkon)
            break;
        NowyWiersz(index, ListBox2)->setSelected(true);
        MaxSzer += UstawienieIkon::SzerokoscIkony(FListaIkon.at(index)->text(), metrics);
    }
    ListBox1->clearSelection();
    // Refills the list to grey what was just taken. This deletes its rows, so no pointer to them
    // may be used afterwards.
    WypelnijDostepne(TV_Grupy->currentItem());
    PokazLiczbe();
}

void TfIkony::Zdejmij()
{
    const QFontMetrics metrics(font());
    // Goes from the bottom up, because taking a row out shifts those below it and would make a
    // rising index skip one.
    for (int row = ListBox2->count() - 1; row >= 0; --row) {
        if (!ListBox2->item(row)->isSelected())
            continue;
        // Subtracted while the row still exists, since its index leads to the caption that was
        // measured when it was added. takeItem hands over ownership, hence the delete.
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
    // An empty list has current row -1 and stops here, as does a step past either end.
    if (current < 0 || target < 0 || target >= ListBox2->count())
        return;
    PrzesunDo(target);
}

void TfIkony::PrzesunDo(int ATarget)
{
    // Moves the selected rows as one block, closing the gaps between them. Prepending while
    // walking upwards keeps their order. In A B C D with B and D selected, target 1 leaves A C and
    // then gives A B D C.
    QList<QListWidgetItem*> selected;
    for (int row = ListBox2->count() - 1; row >= 0; --row)
        if (ListBox2->item(row)->isSelected())
            selected.prepend(ListBox2->takeItem(row));
    // The target counts in the list without the taken rows, so it is bounded by the shorter count:
    // target 3 in that example becomes 2 and gives A C B D.
    const int at = qBound(0, ATarget, ListBox2->count());
    for (int i = 0; i < selected.size(); ++i) {
        ListBox2->insertItem(at + i, selected.at(i));
        selected.at(i)->setSelected(true);
    }
    // NoUpdate moves the current row without touching the selection, which would otherwise shrink
    // to that single row.
    ListBox2->setCurrentRow(at, QItemSelectionModel::NoUpdate);
}

void TfIkony::PrzesunDoGory() { Przesun(-1); }

void TfIkony::PrzesunWDol() { Przesun(1); }

bool TfIkony::Upusc(QListWidget* ASource, QListWidget* ATarget, int ADY)
{
    if (ASource == ListBox1 && ATarget == ListBox2) {
        // A full bar refuses the drop, and eventFilter then marks the event as ignored.
        if (ListBox2->count() >= MaxIkon)
            return false;
        Przerzuc();
        return true;
    }
    if (ASource == ListBox2 && ATarget == ListBox1) {
        Zdejmij();
        return true;
    }
    if (ASource == ListBox2 && ATarget == ListBox2) {
        const int current = ListBox2->currentRow();
        // The distance dragged counts in whole rows, cut towards zero: two and a half row heights
        // down moves by two, and less than one height by none. The result is held within the list.
        if (current >= 0)
            PrzesunDo(qBound(0, current + ADY / WysokoscWiersza, ListBox2->count() - 1));
        return true;
    }
    return false;
}

bool TfIkony::eventFilter(QObject* watched, QEvent* event)
{
    // The edit base filters the events of the controls, some of them made before the lists.
    QListWidget* list = nullptr;
    for (QListWidget* candidate : {ListBox1, ListBox2})
        if (candidate != nullptr && watched == candidate->viewport())
            list = candidate;
    if (list == nullptr)
        return TformaEDYCJA::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Remembers where a possible drag starts; the drop needs both the list and the height. The
        // event still goes on to the base, so pressing selects rows as usual.
        FZrodlo = list;
        FYNacisniecia = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Rows from the bar may be dropped on either list, to be removed or reordered; rows from
        // ListBox1 are taken only over ListBox2, and only while it has room.
        const bool przyjmie = FZrodlo == ListBox2 || (list == ListBox2 && ListBox2->count() < MaxIkon);
        if (przyjmie) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // A copy: the source list keeps its rows and this chooser moves them itself.
        if (Upusc(FZrodlo, list, drop->position().toPoint().y() - FYNacisniecia)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
        } else {
            drop->ignore();
        }
        // Returning true keeps the event from the list's own drop handling, which would insert
        // copies of the rows besides the move made here.
        return true;
    }
    default:
        break;
    }
    return TformaEDYCJA::eventFilter(watched, event);
}

void TfIkony::BBzapiszClick(QObject* Sender)
{
    TformaEDYCJA::BBzapiszClick(Sender);
    if (Konfig != nullptr) {
        Konfig->SetPokazIkoneSearchTree(CHB_IkonaSzukaj->isChecked());
        Konfig->SetButtonsDisableFrame(CB_DisableFrames->isChecked());
        Konfig->SetButtonsDisableThema(CB_DisableThema->isChecked());
        Konfig->SetButtonsDisableHot(CB_DisableHot->isChecked());
    }
    // The order of the rows becomes the order of the names, and so of the icons when
    // WczytajWybrane reads the setting back.
    QStringList nazwy;
    for (int row = 0; row < ListBox2->count(); ++row)
        nazwy << FListaIkon.at(Indeks(ListBox2, row))->objectName();
    // The composed setting is left in Ustawienie for the caller to pick up after the dialog
    // closes.
    Ustawienie = UstawienieIkon::ZapiszModul(FUstawienieIkon, FBit, CheckBox2->isChecked(), CheckBox1->isChecked(),
                                             MaxSzer, nazwy);
    accept();
}
