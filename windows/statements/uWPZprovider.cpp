/*
 * Saves the values of a statement window's controls as text and writes them back when the user
 * picks a condition from a menu. PodajWPZprovider registers a window as the last entry of
 * FObjects, and AddButton then works on that entry. Picking a condition loads its text into
 * FPropertyMap and walks the window with Ustaw; saving walks it with Zbierz and serializes the
 * same map. A value finds its control again only by key, so both walks have to meet the controls
 * in the same order and build the keys alike.
 */
#include "windows/statements/uWPZprovider.h"

#include "database/vhDatabase.h"
#include "database/vhGlobals.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/Field.h"
#include "platform/data/Params.h"
#include "platform/rtl/Exception.h"
#include "foundation/system/uRTTI.h"
#include "windows/statements/RE_FORMAZESTAWIENIE.h"
#include "windows/statements/oWarunkiPreselekcjiZestawienia.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

std::unique_ptr<TWPZprovider> SharedProvider;

// Stops at one level because the walks descend by themselves and skip the inside of a control
// handled as a whole.
QList<QWidget*> DirectChildren(QWidget* AParent)
{
    return AParent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// Frames, panels, scroll boxes, page controls and their pages: controls whose children hold values.
bool IsContainer(const QWidget* AControl)
{
    // QScrollArea has to be accepted here, since the frame test below turns down whatever derives
    // from QAbstractScrollArea.
    if (qobject_cast<const QScrollArea*>(AControl) || qobject_cast<const QTabWidget*>(AControl)
        || qobject_cast<const QStackedWidget*>(AControl) || qobject_cast<const QGroupBox*>(AControl))
        return true;
    if (qobject_cast<const QFrame*>(AControl))
        return !qobject_cast<const QLabel*>(AControl) && !qobject_cast<const QAbstractScrollArea*>(AControl)
               && !qobject_cast<const QLCDNumber*>(AControl);
    // An exact match with plain QWidget, such as a scroll area's viewport; a subclass with its own
    // Q_OBJECT does not pass.
    return AControl->metaObject() == &QWidget::staticMetaObject;
}

// Visible and enabled by the control's own settings, whether or not its window is shown.
bool IsActive(const QWidget* AControl)
{
    const QWidget* parent = AControl->parentWidget();
    // Asked relative to the parent, so a control on a tab page that is not in front still counts,
    // while one hidden or disabled itself does not.
    return parent == nullptr ? !AControl->isHidden() && AControl->isEnabled()
                             : AControl->isVisibleTo(parent) && AControl->isEnabledTo(parent);
}

QString StoreString(QWidget* AControl)
{
    return uRTTI::GetPropertyValueByName(AControl, QStringLiteral("asStoreString")).toString();
}

// Later controls with a key already used get "#2", "#3" …, in the same order when capturing and restoring.
QString UniqueKey(const QWidget* AControl, QHash<QString, int>& ASeen)
{
    // Each call uses up a number for its key, so a pass must call this exactly once per control.
    const QString key = TWPZprovider::KluczKontrolki(AControl);
    const int count = ++ASeen[key];
    return count == 1 ? key : key + u'#' + QString::number(count);
}

int IndexFromText(const QString& AText)
{
    // "2" gives 2; an empty or non-numeric text throws, because toInt would otherwise return 0 and
    // the first item would be chosen.
    bool ok = false;
    const int index = AText.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(AText));
    return index;
}

} // namespace

TWPZprovider* PodajWPZprovider(QWidget* AWindow)
{
    if (!SharedProvider) {
        SharedProvider = std::make_unique<TWPZprovider>();
        // Its menu must go while the application still exists.
        qAddPostRoutine(ZwolnijWPZprovider);
    }
    // Registering comes before the refresh, so that the title is read from the new window.
    if (AWindow != nullptr)
        SharedProvider->Register(AWindow);
    SharedProvider->OdswiezZestawienie();
    return SharedProvider.get();
}

void ZwolnijWPZprovider()
{
    SharedProvider.reset();
}

TWPZprovider::TWPZprovider() : FPM(std::make_unique<QMenu>()), FQWarunki(std::make_unique<TvhQuery>())
{
    FQWarunki->SqlSet(QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST, NAZWA, WARUNKI"),
                      QStringLiteral("WARUNKI_PRESELEKCJI_ZEST"),
                      QStringLiteral("((AKTYWNY = 1) AND (ZEZTAWIENIE LIKE :ZESTAWIENIE))"), QString(), QString(),
                      QStringLiteral("NAZWA"));
    FQWarunki->SetIdColumns(QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST"));
    FQWarunki->IgnoreCache();
}

TWPZprovider::~TWPZprovider()
{
    // Cut here while FObjects still exists; QObject's own destructor would drop the connections
    // only after the members are gone.
    for (QObject* window : std::as_const(FObjects))
        disconnect(window, nullptr, this, nullptr);
}

QWidget* TWPZprovider::CurrentWindow() const
{
    return FObjects.isEmpty() ? nullptr : static_cast<QWidget*>(FObjects.last());
}

void TWPZprovider::Register(QWidget* AWindow)
{
    connect(AWindow, &QObject::destroyed, this, &TWPZprovider::WindowDestroyed, Qt::UniqueConnection);
    // A window keeps a single entry: registering A again turns A, B into B, A.
    FObjects.removeAll(AWindow);
    FObjects << AWindow;
}

bool TWPZprovider::JestObslugiwane() const
{
    QWidget* window = CurrentWindow();
    if (window == nullptr)
        return false;
    if (qobject_cast<TfRE_formaZestawienie*>(window))
        return true;
    // Compares the exact class name, so a subclass with its own Q_OBJECT is not served under its
    // parent's name.
    const QLatin1String name(window->metaObject()->className());
    return name == QLatin1String("TfRejestrVatEd") || name == QLatin1String("TfRejestrVatGMEd")
           || name == QLatin1String("TfZestProgLojPyt") || name == QLatin1String("TfZestZlecReklPyt");
}

void TWPZprovider::OdswiezZestawienie()
{
    if (JestObslugiwane())
        FZestawienie = CurrentWindow()->windowTitle();
}

void TWPZprovider::AddButton()
{
    auto* window = qobject_cast<TformaEDYCJAWsp*>(CurrentWindow());
    if (window == nullptr || !JestObslugiwane())
        return;
    // A former button must go first, since WindowDestroyed looks the button up by name and expects
    // one; deleting null does nothing.
    delete window->findChild<QWidget*>(QLatin1String(ButtonName), Qt::FindDirectChildrenOnly);
    FButton = new QPushButton(QStringLiteral("Warunki"), window);
    FButton->setObjectName(QLatin1String(ButtonName));
    FButton->resize(75, window->BBzapisz->height());
    connect(FButton, &QPushButton::clicked, this, &TWPZprovider::PokazMenu);
    // The sender is compared with the current window because FButton belongs to that one; a layout
    // pass of a window lower in the stack must not move it.
    window->OnSetButtons = [this, window](QObject* Sender) {
        if (Sender == CurrentWindow() && JestObslugiwane()) {
            SetButtonPosition(window->BBzapisz->x(), window->BBzapisz->y());
            OdswiezZestawienie();
        }
    };
    PrzebudujMenu();
}

void TWPZprovider::SetButtonPosition(int ALeft, int ATop)
{
    // With the OK button at 300 and a width of 75 the button lands at 220, leaving a gap of 5.
    if (FButton)
        FButton->move(ALeft - FButton->width() - 5, ATop);
}

void TWPZprovider::SetStrictlyButtonPosition(int ALeft, int ATop)
{
    if (FButton)
        FButton->move(ALeft, ATop);
}

void TWPZprovider::PokazMenu()
{
    if (FButton)
        FPM->popup(FButton->mapToGlobal(QPoint(0, FButton->height())));
}

void TWPZprovider::OpenWarunki()
{
    FQWarunki->vhClose(QString());
    // The company database of the moment: the company may have been switched since the last opening.
    FQWarunki->SetDatabase(GlobalFirmaDatabase);
    FQWarunki->SetTransaction(GlobalFirmaTransaction);
    FQWarunki->Params().ParamByName(QStringLiteral("ZESTAWIENIE")).SetAsString(FZestawienie);
    FQWarunki->vhOpen(QString());
}

void TWPZprovider::PrzebudujMenu()
{
    FPM->clear();
    OpenWarunki();
    for (bool more = FQWarunki->vhFirst(QString()); more; more = FQWarunki->vhNext(QString())) {
        QAction* item = FPM->addAction(FQWarunki->FieldByName(QStringLiteral("NAZWA"))->AsString());
        // WybierzWarunek reads this id back from the item to find the row.
        item->setData(FQWarunki->FieldByName(QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST"))->AsInteger());
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { WybierzWarunek(item); });
    }
    // The separator carries 0 and the two commands below it carry no data, so only the conditions
    // above have an id from the table.
    FPM->addSeparator()->setData(0);
    connect(FPM->addAction(QStringLiteral("Zapisz jako...")), &QAction::triggered, this,
            [this] { ZapiszJako(FPM.get(), Wartosc()); });
    // The menu is rebuilt after the list window returns, because names and activity may have
    // changed there.
    connect(FPM->addAction(QStringLiteral("Definiuj")), &QAction::triggered, this, [this] {
        PokazWarunkiPreselekcji(FZestawienie);
        PrzebudujMenu();
    });
}

void TWPZprovider::WybierzWarunek(QAction* AItem)
{
    // Clicking toggles a checkable item before triggered arrives, so the chosen one is set again
    // after the clearing; otherwise picking the checked item twice would leave it unchecked.
    for (QAction* item : FPM->actions())
        item->setChecked(false);
    AItem->setChecked(true);
    WczytajWarunek(AItem->data().toInt());
}

void TWPZprovider::WczytajWarunek(int32_t AId)
{
    // Cleared first, so a failed lookup leaves no values of the previous condition. The lookup
    // throws when the row was deleted or made inactive after the menu was built.
    FPropertyMap.clear();
    OpenWarunki();
    if (!FQWarunki->vhLocate(QStringLiteral("ID_WARUNKI_PRESELEKCJI_ZEST"), AId, {}, QString()))
        throw Exception(QStringLiteral("Nie znaleziono warunku preselekcji o identyfikatorze %1").arg(AId));
    FPropertyMap = TPropertyMapSaver::FillOut(
        TPropertyMapSaver::UnSerialize(FQWarunki->FieldByName(QStringLiteral("WARUNKI"))->AsString()));
    UstawWartosci();
}

QString TWPZprovider::Wartosc()
{
    ZbierzWartosci();
    return TPropertyMapSaver::Serialize(TPropertyMapSaver::FillIn(FPropertyMap));
}

QString TWPZprovider::KluczKontrolki(const QWidget* AControl)
{
    const QWidget* parent = AControl->parentWidget();
    // E_Od inside P1 gives "E_OdP1". With both names empty, a control at top 10, left 5 under a
    // parent with key "Main" gives "Main105". Stored conditions rely on this form: renaming a
    // control, or moving an unnamed one, loses its saved value.
    const QString key = AControl->objectName() + (parent != nullptr ? parent->objectName() : QString());
    if (!key.isEmpty() || parent == nullptr)
        return key;
    return KluczKontrolki(parent) + QString::number(AControl->y()) + QString::number(AControl->x());
}

void TWPZprovider::ZbierzWartosci()
{
    FPropertyMap.clear();
    if (!JestObslugiwane())
        return;
    QHash<QString, int> seen;
    Zbierz(CurrentWindow(), seen);
}

void TWPZprovider::Zbierz(QWidget* AParent, QHash<QString, int>& ASeen)
{
    for (QWidget* control : DirectChildren(AParent)) {
        // Taken even for controls that store nothing, so that the numbering of duplicates does not
        // depend on what is visible or enabled.
        const QString key = UniqueKey(control, ASeen);
        if (const QString stored = StoreString(control); !stored.isEmpty()) {
            // A control with its own store string is kept as one value and its children are not
            // visited.
            FPropertyMap.emplace_back(key, stored);
        } else if (IsContainer(control)) {
            Zbierz(control, ASeen);
        } else if (IsActive(control)) {
            // Check boxes and radio buttons become "1" or "0". A combo box is kept by position,
            // not text, so reordering its items changes what a stored condition selects.
            if (auto* check = qobject_cast<QCheckBox*>(control))
                FPropertyMap.emplace_back(key, check->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (auto* radio = qobject_cast<QRadioButton*>(control))
                FPropertyMap.emplace_back(key, radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            else if (auto* edit = qobject_cast<QLineEdit*>(control))
                FPropertyMap.emplace_back(key, edit->text());
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                FPropertyMap.emplace_back(key, QString::number(combo->currentIndex()));
        }
    }
}

void TWPZprovider::UstawWartosci()
{
    if (!JestObslugiwane())
        return;
    QHash<QString, int> seen;
    Ustaw(CurrentWindow(), seen);
}

const QString* TWPZprovider::Zapamietana(const QString& AKey) const
{
    // The result points into FPropertyMap and holds only until the map changes.
    for (const auto& [key, value] : FPropertyMap)
        if (key == AKey)
            return &value;
    return nullptr;
}

void TWPZprovider::Odznacz(QWidget* AControl)
{
    // Inactive boxes keep their state. Containers are entered whether active or not.
    if (auto* check = qobject_cast<QCheckBox*>(AControl); check != nullptr && IsActive(check))
        check->setChecked(false);
    else if (IsContainer(AControl))
        for (QWidget* child : DirectChildren(AControl))
            Odznacz(child);
}

void TWPZprovider::Ustaw(QWidget* AParent, QHash<QString, int>& ASeen)
{
    for (QWidget* control : DirectChildren(AParent)) {
        // Boxes are cleared before the lookup, so an active box without a stored value ends up
        // unchecked instead of keeping its former state.
        Odznacz(control);
        const QString* value = Zapamietana(UniqueKey(control, ASeen));
        // Activity is tested when the control is reached, after earlier ones were set. A container
        // that took no value itself is searched for controls that do.
        const bool restored = value != nullptr && IsActive(control) && Przywroc(control, *value);
        if (!restored && IsContainer(control))
            Ustaw(control, ASeen);
    }
}

bool TWPZprovider::Przywroc(QWidget* AControl, const QString& AValue)
{
    if (uRTTI::SetPropertyValueByName(AControl, QStringLiteral("asStoreString"), AValue)) {
        bool found = false;
        // Tried without arguments first; if no such method is found, a control with a non-empty
        // FGrupaDok gets the call with that number.
        uRTTI::InvokeMethodByName(AControl, QStringLiteral("UstawStanPoczatkowy"), {}, &found);
        if (!found) {
            bool hasField = false;
            const QString grupa = uRTTI::GetFieldValueByName(AControl, QStringLiteral("FGrupaDok"), &hasField).toString();
            if (hasField && !grupa.isEmpty())
                uRTTI::InvokeMethodByName(AControl, QStringLiteral("UstawStanPoczatkowy"), {grupa.toInt()});
        }
        return true;
    }
    // Any text other than "1" unchecks. A combo saved with no selection holds -1, which clears the
    // selection again.
    if (auto* check = qobject_cast<QCheckBox*>(AControl))
        check->setChecked(AValue == QStringLiteral("1"));
    else if (auto* radio = qobject_cast<QRadioButton*>(AControl))
        radio->setChecked(AValue == QStringLiteral("1"));
    else if (auto* edit = qobject_cast<QLineEdit*>(AControl))
        edit->setText(AValue);
    else if (auto* combo = qobject_cast<QComboBox*>(AControl))
        combo->setCurrentIndex(IndexFromText(AValue));
    else
        return false;
    return true;
}

void TWPZprovider::WindowDestroyed(QObject* AWindow)
{
    // Only the address is compared, because the widget part is already destroyed. The entry is
    // removed before CurrentWindow runs, which would otherwise return the dead window.
    const bool wasCurrent = !FObjects.isEmpty() && FObjects.last() == AWindow;
    FObjects.removeAll(AWindow);
    if (!wasCurrent)
        return;
    QWidget* window = CurrentWindow();
    auto* button = window != nullptr
                       ? window->findChild<QPushButton*>(QLatin1String(ButtonName), Qt::FindDirectChildrenOnly)
                       : nullptr;
    // The window below takes over with the button it already has, and the shared menu is refilled
    // for its title.
    if (button != nullptr) {
        FButton = button;
        OdswiezZestawienie();
        PrzebudujMenu();
    } else {
        FButton = nullptr;
        FZestawienie.clear();
    }
}
