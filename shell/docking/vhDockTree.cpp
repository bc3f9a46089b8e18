/*
 * Keeps the windows docked in one site widget as a tree of nested zones, each leaf holding a
 * control and each inner zone splitting its rectangle along one axis. A zone stores only its
 * limit, the coordinate where it ends; its start is the limit of the visible sibling before it.
 * Changes to the tree edit limits first, then ResetBounds turns limits into rectangles and
 * UpdateAll moves the widgets, in that order. An event filter on the site drives resizing and
 * splitter dragging. The tree can also be written to bytes and rebuilt from them, finding the
 * windows again by name.
 */
#include "shell/docking/vhDockTree.h"

#include "platform/rtl/Exception.h"
#include "shell/docking/vhDockProtocol.h"

#include <QApplication>
#include <QDataStream>
#include <QDialog>
#include <QMouseEvent>
#include <QVariant>
#include <algorithm>

namespace DockSite {

namespace {
// A dynamic property carries the mark, so a plain QWidget can be a dock site without a class of
// its own.
constexpr char DockSiteProperty[] = "vhDockSite";
}

bool IsDockSite(const QWidget* aControl)
{
    // A widget on which the property was never set yields an invalid QVariant, which reads as
    // false.
    return aControl != nullptr && aControl->property(DockSiteProperty).toBool();
}

void SetDockSite(QWidget* aControl, bool aValue)
{
    aControl->setProperty(DockSiteProperty, aValue);
}

} // namespace DockSite

namespace {

// Written first and compared on load, so bytes that are not a layout are turned down before any
// zone is read.
constexpr quint32 StreamMagic = 0x56484454;
constexpr qint32 StreamVersion = 1;
// Bounds far above any real layout: a window set holds a few dozen windows with short names.
constexpr int MaxDepth = 64;
// Checked before parsing starts, so an oversized layout costs no work.
constexpr qsizetype MaxStreamBytes = 1024 * 1024;
// Counted over the whole tree, the top zone included, not per parent.
constexpr int MaxZones = 4096;
constexpr qsizetype MaxNameLength = 255;
// Orientation, limit, an empty name and the child count: the least a zone takes in the stream.
constexpr qsizetype MinZoneBytes = 1 + 4 + 4 + 4;

// A horizontal orientation means horizontal dividing lines: the zones lie one under another and
// their limits are y coordinates. With a vertical one they lie side by side and the limits are x
// coordinates.
TDockOrientation OrientationOf(TAlign aAlign)
{
    return aAlign == TAlign::alTop || aAlign == TAlign::alBottom ? TDockOrientation::doHorizontal
                                                                  : TDockOrientation::doVertical;
}

int RectBegin(const QRect& aRect, TDockOrientation aOrientation)
{
    return aOrientation == TDockOrientation::doHorizontal ? aRect.top() : aRect.left();
}

int RectSize(const QRect& aRect, TDockOrientation aOrientation)
{
    return aOrientation == TDockOrientation::doHorizontal ? aRect.height() : aRect.width();
}

// The end is exclusive: a begin of 100 and an end of 300 give a size of 200, and the next zone
// starts at 300.
QRect AlongAxis(const QRect& aRect, TDockOrientation aOrientation, int aBegin, int aEnd)
{
    if (aOrientation == TDockOrientation::doHorizontal)
        return QRect(aRect.left(), aBegin, aRect.width(), aEnd - aBegin);
    return QRect(aBegin, aRect.top(), aEnd - aBegin, aRect.height());
}

// Squeezes the visible children of a zone into [aBegin, aEnd) keeping their proportions.
void ScaleChildren(TvhDockZone* aZone, int aBegin, int aEnd)
{
    // The limits are read against the zone's present bounds, so this must run before a new layout.
    // With bounds 0 to 400 and limits 200 and 400, squeezing into [200, 400) gives 200 + 200 * 200
    // / 400 = 300, and 400.
    const TDockOrientation orientation = aZone->Orientation();
    const int oldBegin = aZone->LimitBegin(orientation);
    // At least 1, because the size is a divisor below and a collapsed zone has none.
    const int oldSize = std::max(1, aZone->LimitSize(orientation));
    for (const auto& child : aZone->ChildZones()) {
        if (child->Visible())
            child->SetZoneLimit(aBegin + (child->ZoneLimit() - oldBegin) * (aEnd - aBegin) / oldSize);
    }
}

// The start of a zone along its parent's orientation: the limit of its previous visible sibling.
int ZoneStart(const TvhDockZone* aZone)
{
    // Must not be called for the top zone, which has no parent to ask.
    const TvhDockZone* prev = aZone->PrevVisible();
    const TDockOrientation orientation = aZone->ParentOrientation();
    return prev != nullptr ? prev->ZoneLimit() : aZone->ParentZone()->LimitBegin(orientation);
}

// Gives a zone its rectangle and shares it out among the visible children, recursively. The
// children's limits are absolute coordinates within the old bounds, so they are moved and scaled
// when the zone's extent along its own axis changes.
void Layout(TvhDockZone* aZone, const QRect& aRect)
{
    // Taken before SetBounds overwrites it; the rescaling below needs the frame in which the
    // limits were set.
    const QRect old = aZone->Bounds();
    aZone->SetBounds(aRect);
    const TDockOrientation orientation = aZone->Orientation();
    const int oldBegin = RectBegin(old, orientation);
    const int oldSize = RectSize(old, orientation);
    const int begin = RectBegin(aRect, orientation);
    const int end = begin + RectSize(aRect, orientation);
    // A zone with empty old bounds has no frame to scale from, so its limits are used as they
    // stand.
    const bool rescale = !old.isEmpty() && (oldBegin != begin || oldSize != end - begin);
    const TvhDockZone* last = aZone->LastVisibleChild();
    int prev = begin;
    for (const auto& child : aZone->ChildZones()) {
        if (!child->Visible())
            continue;
        int limit = child->ZoneLimit();
        // When a zone grows from 0..400 to 0..600, a limit of 100 becomes 100 * 600 / 400 = 150.
        if (rescale && oldSize > 0)
            limit = begin + (limit - oldBegin) * (end - begin) / oldSize;
        // The last visible child always reaches the end, so rounding in the division leaves no gap
        // there.
        if (child.get() == last)
            limit = end;
        // Keeps the limits in ascending order inside the zone; a child whose limit falls before
        // its predecessor's ends up with no extent rather than a negative one.
        limit = std::clamp(limit, prev, end);
        child->SetZoneLimit(limit);
        Layout(child.get(), AlongAxis(aRect, orientation, prev, limit));
        prev = limit;
    }
}

// The name a docked control is found by again: its object name; an unnamed window, opened again by its action
// as a new object, by its class.
QString ControlName(const QWidget* aControl)
{
    return aControl->objectName().isEmpty() ? QString::fromLatin1(aControl->metaObject()->className())
                                            : aControl->objectName();
}

// Writes a zone before its children, with the child count ahead of them; readZone in
// LoadFromStream must read the same fields in the same order. Hidden zones are written too, and a
// zone without a control gets an empty name.
void WriteZone(QDataStream& aStream, const TvhDockZone* aZone)
{
    aStream << static_cast<qint8>(aZone->Orientation()) << static_cast<qint32>(aZone->ZoneLimit())
            << (aZone->ChildControl() != nullptr ? ControlName(aZone->ChildControl()) : QString())
            << static_cast<quint32>(aZone->ChildZones().size());
    for (const auto& child : aZone->ChildZones())
        WriteZone(aStream, child.get());
}

// Never returns, so the checks in the loading code can go on after it as if the condition had been
// ruled out.
[[noreturn]] void Damaged(const QString& aWhat)
{
    throw Exception(QStringLiteral("Uszkodzony układ zestawu okien: %1.").arg(aWhat));
}

bool IsDockForm(const QWidget* aControl)
{
    return qobject_cast<const QDialog*>(aControl) != nullptr;
}

// Whether aWindow holds aSite, or is it.
bool HoldsSite(const QWidget* aWindow, const QWidget* aSite)
{
    for (const QWidget* widget = aSite; widget != nullptr; widget = widget->parentWidget()) {
        if (widget == aWindow)
            return true;
    }
    return false;
}

} // namespace

// The site is the QObject parent, so Qt deletes the tree together with it; the filter lets the
// tree see the site's events without subclassing the widget.
TvhDockTree::TvhDockTree(QWidget* aDockSite)
    : QObject(aDockSite), fDockSite(aDockSite), fTopZone(std::make_unique<TvhDockZone>())
{
    fDockSite->installEventFilter(this);
}

TvhDockTree::~TvhDockTree() = default;

// Searches hidden zones as well, unlike WalkZones.
TvhDockZone* TvhDockTree::FindControlZone(const QWidget* aControl) const
{
    TvhDockZone* found = nullptr;
    const std::function<void(TvhDockZone*)> search = [&](TvhDockZone* aZone) {
        if (aZone->ChildControl() == aControl)
            found = aZone;
        for (const auto& child : aZone->ChildZones()) {
            if (found == nullptr)
                search(child.get());
        }
    };
    // A null control must not be searched for: inner zones hold a null control themselves and
    // would match.
    if (aControl != nullptr)
        search(fTopZone.get());
    return found;
}

// Docks a control at a side of the drop control's zone, or of the whole site when there is no
// visible zone for it. A control already in the tree is moved, since its old zone goes first; if
// it is also the drop control, that lookup then fails and the site's side is used.
void TvhDockTree::InsertControl(QWidget* aControl, TAlign aInsertAt, QWidget* aDropControl)
{
    RemoveControl(aControl);
    if (aControl->parentWidget() != fDockSite)
        aControl->setParent(fDockSite, Qt::Widget);
    // The halves below are computed from bounds, which must match the site's current size.
    ResetBounds();
    const TDockOrientation orientation = OrientationOf(aInsertAt);
    const bool before = aInsertAt == TAlign::alLeft || aInsertAt == TAlign::alTop;
    auto zone = std::make_unique<TvhDockZone>();
    zone->SetChildControl(aControl);
    TvhDockZone* target = FindControlZone(aDropControl);
    if (target == nullptr || !target->Visible())
        target = fTopZone.get();

    if (target == fTopZone.get()) {
        TvhDockZone* top = fTopZone.get();
        // Several children split along the other axis cannot share the top zone with the newcomer,
        // so they move together into a wrapper that becomes its single child. For example, two
        // windows side by side stay so, as one block, when a third is docked at the bottom.
        if (top->FirstVisibleChild() != top->LastVisibleChild() && top->Orientation() != orientation) {
            auto wrapper = std::make_unique<TvhDockZone>();
            wrapper->SetOrientation(top->Orientation());
            wrapper->SetBounds(top->Bounds());
            // Taking the front child each time and appending it keeps the order.
            while (!top->ChildZones().empty())
                wrapper->AddChild(top->TakeChild(top->ChildZones().front().get()), static_cast<int>(wrapper->ChildZones().size()));
            wrapper->SetZoneLimit(top->LimitBegin(orientation) + top->LimitSize(orientation));
            top->AddChild(std::move(wrapper), 0);
        }
        // Set only after the wrapping, since the old children's limits belong to the old axis.
        top->SetOrientation(orientation);
        const int begin = top->LimitBegin(orientation);
        const int end = begin + top->LimitSize(orientation);
        const int middle = begin + (end - begin) / 2;
        if (top->FirstVisibleChild() == nullptr) {
            zone->SetZoneLimit(end);
        } else if (before) {
            // The newcomer gets the first half and the others share the second: in a site 400 wide
            // with limits 200 and 400, docking at the left moves these to 300 and 400 and the new
            // zone ends at 200.
            ScaleChildren(top, middle, end);
            zone->SetZoneLimit(middle);
        } else {
            ScaleChildren(top, begin, middle);
            zone->SetZoneLimit(end);
        }
        top->AddChild(std::move(zone), before ? 0 : static_cast<int>(top->ChildZones().size()));
    } else {
        TvhDockZone* parent = target->ParentZone();
        // With a single visible child the parent has no split to preserve, so it can turn to the
        // wanted axis instead of nesting another zone.
        if (parent->FirstVisibleChild() == parent->LastVisibleChild())
            parent->SetOrientation(orientation);
        const int begin = ZoneStart(target);
        const int end = target->ZoneLimit();
        const int middle = begin + (end - begin) / 2;
        // Same axis: the target's own span is halved and its siblings stay put. A target from 100
        // to 300 is split at 200; placed before it, the newcomer only needs limit 200, because the
        // target's start follows from that.
        if (parent->Orientation() == orientation) {
            const int index = parent->IndexOf(target);
            if (before) {
                zone->SetZoneLimit(middle);
            } else {
                target->SetZoneLimit(middle);
                zone->SetZoneLimit(end);
            }
            parent->AddChild(std::move(zone), before ? index : index + 1);
        } else {
            // Other axis: a container takes over the target's slot and limit, and holds the target
            // and the newcomer, each with half of the target's cross extent. The index has to be
            // read before the target is taken out.
            const int index = parent->IndexOf(target);
            auto container = std::make_unique<TvhDockZone>();
            container->SetOrientation(orientation);
            container->SetZoneLimit(end);
            std::unique_ptr<TvhDockZone> held = parent->TakeChild(target);
            const int crossBegin = held->LimitBegin(orientation);
            const int crossEnd = crossBegin + held->LimitSize(orientation);
            const int crossMiddle = crossBegin + (crossEnd - crossBegin) / 2;
            held->SetZoneLimit(before ? crossEnd : crossMiddle);
            zone->SetZoneLimit(before ? crossMiddle : crossEnd);
            container->AddChild(std::move(held), 0);
            // The target is already at 0, so inserting at 0 pushes it behind the newcomer.
            container->AddChild(std::move(zone), before ? 0 : 1);
            parent->AddChild(std::move(container), index);
        }
    }
    // QWidget::setParent hides the widget it moves, so it has to be shown again.
    aControl->show();
    ResetBounds();
    UpdateAll();
}

// Takes the control's zone out of the tree and does nothing if it has none. The widget itself is
// neither hidden nor given another parent; that stays with the caller.
void TvhDockTree::RemoveControl(QWidget* aControl)
{
    TvhDockZone* zone = FindControlZone(aControl);
    if (zone == nullptr)
        return;
    TvhDockZone* parent = zone->ParentZone();
    // The top zone can hold a control itself when a loaded layout names one there; it is emptied,
    // not removed, because the tree needs its root.
    if (parent == nullptr) {
        zone->SetChildControl(nullptr);
        return;
    }
    // The previous sibling takes the space of a last zone; otherwise the next one grows by itself.
    if (zone->NextVisible() == nullptr) {
        // With limits 100, 200 and 300, removing the last zone moves 200 to 300; removing the
        // middle one leaves 100 and 300, so the last now starts at 100.
        if (TvhDockZone* prev = zone->PrevVisible())
            prev->SetZoneLimit(zone->ZoneLimit());
    }
    // The returned owner is discarded, which destroys the zone; the pointer must not be used after
    // this.
    parent->TakeChild(zone);
    DropEmptyZones(fTopZone.get());
    ResetBounds();
    UpdateAll();
}

// Tidies the tree from the leaves up: zones with neither control nor children go, and a container
// left with one child is replaced by that child. Children are handled first, so a container
// emptied by this pass is removed in the same pass.
void TvhDockTree::DropEmptyZones(TvhDockZone* aZone)
{
    for (size_t index = 0; index < aZone->ChildZones().size();) {
        TvhDockZone* child = aZone->ChildZones()[index].get();
        DropEmptyZones(child);
        if (child->ChildControl() == nullptr && child->ChildZones().empty()) {
            aZone->TakeChild(child);
            // The next sibling has moved into this index, so it must not be advanced.
            continue;
        }
        if (child->ChildControl() == nullptr && child->ChildZones().size() == 1) {
            const int limit = child->ZoneLimit();
            std::unique_ptr<TvhDockZone> only = child->TakeChild(child->ChildZones().front().get());
            // The survivor takes the container's limit, since its own may be measured along the
            // other axis.
            only->SetZoneLimit(limit);
            aZone->TakeChild(child);
            aZone->AddChild(std::move(only), static_cast<int>(index));
        }
        ++index;
    }
    // The root object stays in place, so instead of being replaced it takes over the orientation
    // and children of its single inner zone. A single child with a control stays below the root.
    if (aZone == fTopZone.get() && aZone->ChildZones().size() == 1
        && aZone->ChildZones().front()->ChildControl() == nullptr) {
        std::unique_ptr<TvhDockZone> only = aZone->TakeChild(aZone->ChildZones().front().get());
        aZone->SetOrientation(only->Orientation());
        while (!only->ChildZones().empty())
            aZone->AddChild(only->TakeChild(only->ChildZones().front().get()), static_cast<int>(aZone->ChildZones().size()));
    }
}

void TvhDockTree::ResetBounds()
{
    // Only zones change here; the widgets follow in UpdateAll.
    Layout(fTopZone.get(), fDockSite->rect());
}

void TvhDockTree::UpdateAll()
{
    WalkZones(fTopZone.get(), [this](TvhDockZone* aZone) {
        if (QWidget* control = aZone->ChildControl()) {
            const QRect bounds = aZone->Bounds();
            // The control sits below the grabber strip and leaves the border free at the right and
            // bottom. With a grabber of 20 and a border of 4, a 200 by 100 zone gives a control of
            // 196 by 76.
            control->setGeometry(bounds.left(), bounds.top() + fGrabberSize, bounds.width() - fBorderWidth,
                                 bounds.height() - fGrabberSize - fBorderWidth);
        }
        return false;
    });
    PlaceCaptions();
    fDockSite->update();
}

void TvhDockTree::PlaceCaptions() {}

// Visits a zone, then its later visible siblings with their subtrees, and its own children last; a
// true answer from the visitor ends the walk. The siblings of the start zone are included, so only
// a start at the top zone stays within one subtree. The visitor must not remove zones, as the walk
// reads the links after it returns.
void TvhDockTree::WalkZones(TvhDockZone* aStart, const std::function<bool(TvhDockZone*)>& aVisit) const
{
    const std::function<bool(TvhDockZone*)> walk = [&](TvhDockZone* aZone) {
        if (aVisit(aZone))
            return true;
        if (TvhDockZone* next = aZone->NextVisible(); next != nullptr && walk(next))
            return true;
        TvhDockZone* child = aZone->FirstVisibleChild();
        return child != nullptr && walk(child);
    };
    if (aStart != nullptr)
        walk(aStart);
}

// The strip UpdateAll leaves free at the end of a zone. QRect built from two points includes both,
// hence the -1: with a border of 4, a zone 200 wide at x = 0 has a vertical splitter from 196 to
// 199.
QRect TvhDockTree::SplitterRect(const TvhDockZone* aZone) const
{
    const int top = aZone->Top();
    const int left = aZone->Left();
    const int height = aZone->Height();
    const int width = aZone->Width();
    if (aZone->ParentOrientation() == TDockOrientation::doHorizontal)
        return QRect(QPoint(left, top + height - fBorderWidth),
                     QPoint(left + width - fBorderWidth - 1, top + height - 1));
    return QRect(QPoint(left + width - fBorderWidth, top), QPoint(left + width - 1, top + height - 1));
}

QRect TvhDockTree::CaptionRect(const TvhDockZone* aZone) const
{
    return QRect(aZone->Left(), aZone->Top(), aZone->Width() - fBorderWidth, fGrabberSize);
}

QByteArray TvhDockTree::SaveToStream() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Fixes how QDataStream encodes its types, so the bytes do not depend on the Qt release;
    // LoadFromStream sets the same value.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << StreamMagic << StreamVersion;
    WriteZone(stream, fTopZone.get());
    return bytes;
}

// Replaces the tree by a stored one and returns the windows that were docked before but are not in
// it; they are docked again at the right. The whole stream is parsed into a separate tree first,
// so an exception from a damaged one leaves the present tree as it was.
QList<QWidget*> TvhDockTree::LoadFromStream(const QByteArray& aStream)
{
    if (aStream.size() > MaxStreamBytes)
        Damaged(QStringLiteral("jest dłuższy niż %1 bajtów").arg(MaxStreamBytes));
    QDataStream stream(aStream);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 version = 0;
    stream >> magic >> version;
    if (stream.status() != QDataStream::Ok || magic != StreamMagic)
        Damaged(QStringLiteral("nie zaczyna się znacznikiem układu"));
    if (version != StreamVersion)
        Damaged(QStringLiteral("nieznana wersja %1").arg(version));

    // Controls already given to a zone, so that two zones with the same name get two different
    // windows.
    std::vector<QWidget*> used;
    int zones = 0;
    const std::function<std::unique_ptr<TvhDockZone>(int)> readZone = [&](int aDepth) {
        // Bounds the recursion; the top zone is depth 0.
        if (aDepth > MaxDepth)
            Damaged(QStringLiteral("strefy są zagnieżdżone głębiej niż na %1 poziomów").arg(MaxDepth));
        if (++zones > MaxZones)
            Damaged(QStringLiteral("ma więcej niż %1 stref").arg(MaxZones));
        qint8 orientation = 0;
        qint32 limit = 0;
        QString name;
        quint32 count = 0;
        stream >> orientation >> limit >> name >> count;
        if (stream.status() != QDataStream::Ok)
            Damaged(QStringLiteral("kończy się w środku strefy"));
        if (orientation < 0 || orientation > static_cast<qint8>(TDockOrientation::doVertical))
            Damaged(QStringLiteral("nieznany kierunek strefy %1").arg(orientation));
        if (name.size() > MaxNameLength)
            Damaged(QStringLiteral("nazwa okna jest dłuższa niż %1 znaków").arg(MaxNameLength));
        // Each child takes at least MinZoneBytes, 13 bytes, so with 130 bytes left a count above
        // 10 cannot be true and is rejected before the loop.
        const qsizetype left = aStream.size() - stream.device()->pos();
        if (static_cast<qsizetype>(count) > left / MinZoneBytes)
            Damaged(QStringLiteral("strefa podaje %1 stref podrzędnych, więcej niż mieści zapis").arg(count));
        auto zone = std::make_unique<TvhDockZone>();
        zone->SetOrientation(static_cast<TDockOrientation>(orientation));
        zone->SetZoneLimit(limit);
        // A name without a matching window leaves the zone empty, and DropEmptyZones removes it
        // later.
        if (QWidget* control = name.isEmpty() ? nullptr : ReloadDockedControl(name, used)) {
            zone->SetChildControl(control);
            used.push_back(control);
        }
        for (quint32 index = 0; index < count; ++index)
            zone->AddChild(readZone(aDepth + 1), static_cast<int>(index));
        return zone;
    };
    std::unique_ptr<TvhDockZone> top = readZone(0);
    if (!stream.atEnd())
        Damaged(QStringLiteral("po drzewie stref są jeszcze dane"));

    // Zones whose control was not found are dropped; the found controls join the site.
    std::vector<QWidget*> previous;
    // Collected before the old tree is destroyed by the assignment below.
    WalkZones(fTopZone.get(), [&previous](TvhDockZone* aZone) {
        if (aZone->ChildControl() != nullptr)
            previous.push_back(aZone->ChildControl());
        return false;
    });
    fTopZone = std::move(top);
    // It would otherwise point into the destroyed tree.
    fSizingZone = nullptr;
    const std::function<void(TvhDockZone*)> adopt = [&](TvhDockZone* aZone) {
        if (QWidget* control = aZone->ChildControl()) {
            if (control->parentWidget() != fDockSite)
                control->setParent(fDockSite, Qt::Widget);
            control->show();
        }
        for (const auto& child : aZone->ChildZones())
            adopt(child.get());
    };
    adopt(fTopZone.get());
    // Must precede the layout, or empty zones would take up space.
    DropEmptyZones(fTopZone.get());
    ResetBounds();
    QList<QWidget*> unnamed;
    for (QWidget* control : previous) {
        // Windows that have meanwhile left the site for another parent are not pulled back.
        if (FindControlZone(control) == nullptr && control->parentWidget() == fDockSite) {
            InsertControl(control, TAlign::alRight, nullptr);
            unnamed.append(control);
        }
    }
    UpdateAll();
    return unnamed;
}

// Finds the window for a stored name: first among the site's direct children, preferring docked,
// then shown ones, then among the application's top-level windows. Returns null when nothing fits,
// and raises an exception when the only matches are widgets that may not be docked.
QWidget* TvhDockTree::ReloadDockedControl(const QString& aName, const std::vector<QWidget*>& aTaken) const
{
    const auto free = [&aTaken](QWidget* aControl) {
        return std::find(aTaken.cbegin(), aTaken.cend(), aControl) == aTaken.cend();
    };
    // A name may stand only for a window that docks: one the site holds, or a dockable form of the
    // application. Taking anything else apart from its place (the caption panels, the main window that
    // holds the site) is what a damaged or forged layout asks for.
    bool refused = false;
    // A closed window of the same name may linger until it is deleted: docked and shown ones come first.
    QList<QWidget*> children;
    for (QWidget* child : fDockSite->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (ControlName(child) != aName || !free(child))
            continue;
        if (IsDockForm(child) || FindControlZone(child) != nullptr)
            children.append(child);
        else
            refused = true;
    }
    for (QWidget* child : children) {
        if (FindControlZone(child) != nullptr)
            return child;
    }
    for (QWidget* child : children) {
        if (!child->isHidden())
            return child;
    }
    if (!children.isEmpty())
        return children.first();
    // A window of the application rather than of the site's owner: the names of forms ignore case. A hidden
    // window that may not dock (one closed and not yet freed) is passed over.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (ControlName(window).compare(aName, Qt::CaseInsensitive) != 0 || !free(window))
            continue;
        const bool holdsSite = HoldsSite(window, fDockSite);
        // Docking a window that contains the site would make it a child of its own descendant. No
        // answer from CanDock counts as a refusal.
        if (!holdsSite && IsDockForm(window) && DockProtocol::CanDock(window).value_or(false))
            return window;
        // Only noted here, because a later window of the same name may still be acceptable.
        refused = refused || holdsSite || !window->isHidden();
    }
    if (refused)
        Damaged(QStringLiteral("wskazuje \"%1\", a to nie jest okno, które można dokować").arg(aName));
    return nullptr;
}

// Answers false for every event, so the site goes on handling its own events as usual.
bool TvhDockTree::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != fDockSite)
        return false;
    switch (aEvent->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton)
            MouseDown(static_cast<QMouseEvent*>(aEvent));
        break;
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent*>(aEvent));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton)
            MouseUp(static_cast<QMouseEvent*>(aEvent));
        break;
    // The site already has its new size when this event arrives, so the layout can read its rect.
    case QEvent::Resize:
        ResetBounds();
        UpdateAll();
        break;
    default:
        break;
    }
    return false;
}

void TvhDockTree::MouseDown(QMouseEvent*) {}

// During a drag only the splitter line moves; the zones keep their limits until the button is
// released.
void TvhDockTree::MouseMove(QMouseEvent* aEvent)
{
    if (fSizingZone == nullptr)
        return;
    const QPoint pos = aEvent->position().toPoint();
    SetSizePos(ClampSplitter(fSizingZone->ParentOrientation() == TDockOrientation::doHorizontal ? pos.y() : pos.x()));
}

void TvhDockTree::MouseUp(QMouseEvent*)
{
    if (fSizingZone == nullptr)
        return;
    // Must come before EndSizing, which clears the zone. The next sibling needs no change, as it
    // starts at this limit.
    fSizingZone->SetZoneLimit(fSizePos);
    EndSizing();
    ResetBounds();
    UpdateAll();
}

int TvhDockTree::ClampSplitter(int aPos)
{
    return aPos;
}

// Starts a drag of the splitter at the end of a zone, which must have a parent. The line widget is
// created on first use and then kept for later drags.
void TvhDockTree::BeginSizing(TvhDockZone* aZone, int aPos)
{
    // Set before SetSizePos, which reads the axis and the parent from it.
    fSizingZone = aZone;
    if (fSplitterLine == nullptr) {
        fSplitterLine = new QWidget(fDockSite);
        fSplitterLine->setObjectName(QStringLiteral("vhSplitterLine"));
        // Lets mouse events pass through to the site, whose filter follows the drag.
        fSplitterLine->setAttribute(Qt::WA_TransparentForMouseEvents);
        fSplitterLine->setAutoFillBackground(true);
        fSplitterLine->setBackgroundRole(QPalette::Dark);
    }
    SetSizePos(aPos);
    // Controls docked since the line was created would lie above it.
    fSplitterLine->raise();
    fSplitterLine->show();
}

// The position is the zone's future limit, and the line covers the border just before it, across
// the parent: for 200 and a border of 4, from 196 to 199.
void TvhDockTree::SetSizePos(int aPos)
{
    fSizePos = aPos;
    const TvhDockZone* parent = fSizingZone->ParentZone();
    if (fSizingZone->ParentOrientation() == TDockOrientation::doHorizontal)
        fSplitterLine->setGeometry(parent->Left(), aPos - fBorderWidth, parent->Width(), fBorderWidth);
    else
        fSplitterLine->setGeometry(aPos - fBorderWidth, parent->Top(), fBorderWidth, parent->Height());
}

void TvhDockTree::EndSizing()
{
    // A null zone is what makes MouseMove and MouseUp ignore further events.
    fSizingZone = nullptr;
    fSplitterLine->hide();
}
