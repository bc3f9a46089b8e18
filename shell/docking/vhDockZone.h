#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <vector>

// Horizontal: children stacked top to bottom; vertical: children side by side.
enum class TDockOrientation { doNoOrient, doHorizontal, doVertical };

// One zone of a dock site's layout: either it holds a docked control or it splits its space among child
// zones along its orientation. ZoneLimit is the coordinate (Y in a horizontal parent, X in a vertical
// one) where the zone ends.
class TvhDockZone {
public:
    explicit TvhDockZone(TvhDockZone* aParent = nullptr);

    TvhDockZone* ParentZone() const { return fParent; }
    TDockOrientation Orientation() const { return fOrientation; }
    void SetOrientation(TDockOrientation aOrientation) { fOrientation = aOrientation; }
    // The orientation of the parent; none for the top zone.
    TDockOrientation ParentOrientation() const;
    const std::vector<std::unique_ptr<TvhDockZone>>& ChildZones() const { return fChildren; }
    QWidget* ChildControl() const { return fControl; }
    void SetChildControl(QWidget* aControl) { fControl = aControl; }
    int ZoneLimit() const { return fZoneLimit; }
    void SetZoneLimit(int aLimit) { fZoneLimit = aLimit; }

    // A control zone is visible while its control is not hidden; a container while a child is.
    bool Visible() const;
    TvhDockZone* FirstVisibleChild() const;
    TvhDockZone* LastVisibleChild() const;
    TvhDockZone* NextVisible() const;
    TvhDockZone* PrevVisible() const;

    // The zone's rectangle in the site's client coordinates, as last laid out.
    const QRect& Bounds() const { return fBounds; }
    void SetBounds(const QRect& aBounds) { fBounds = aBounds; }
    int Top() const { return fBounds.top(); }
    int Left() const { return fBounds.left(); }
    int Height() const { return fBounds.height(); }
    int Width() const { return fBounds.width(); }
    // The zone's start and extent along an orientation (top and height for horizontal).
    int LimitBegin(TDockOrientation aOrientation) const;
    int LimitSize(TDockOrientation aOrientation) const;

    TvhDockZone* AddChild(std::unique_ptr<TvhDockZone> aChild, int aIndex);
    std::unique_ptr<TvhDockZone> TakeChild(TvhDockZone* aChild);
    int IndexOf(const TvhDockZone* aChild) const;

private:
    TvhDockZone* fParent;
    TDockOrientation fOrientation = TDockOrientation::doNoOrient;
    std::vector<std::unique_ptr<TvhDockZone>> fChildren;
    QPointer<QWidget> fControl;
    int fZoneLimit = 0;
    QRect fBounds;
};
