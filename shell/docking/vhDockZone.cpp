/*
 * Keeps the tree of zones in which a dock site arranges its controls. A parent owns its children
 * through unique_ptr, while a child holds a plain back pointer that AddChild sets and TakeChild
 * clears. The sibling steps go through the parent's list and skip zones that Visible() rejects, so
 * a hidden control keeps its place in the tree without being walked.
 */
#include "shell/docking/vhDockZone.h"

#include <algorithm>

TvhDockZone::TvhDockZone(TvhDockZone* aParent) : fParent(aParent) {}

TDockOrientation TvhDockZone::ParentOrientation() const
{
    return fParent != nullptr ? fParent->fOrientation : TDockOrientation::doNoOrient;
}

// isHidden() reflects the control's own state, so hiding the whole site does not empty the layout.
// The QPointer turns null once the control is destroyed; the zone then counts as a container, and
// one without children is invisible.
bool TvhDockZone::Visible() const
{
    if (fControl)
        return !fControl->isHidden();
    return std::any_of(fChildren.cbegin(), fChildren.cend(), [](const auto& aChild) { return aChild->Visible(); });
}

TvhDockZone* TvhDockZone::FirstVisibleChild() const
{
    for (const auto& child : fChildren) {
        if (child->Visible())
            return child.get();
    }
    return nullptr;
}

TvhDockZone* TvhDockZone::LastVisibleChild() const
{
    for (auto it = fChildren.crbegin(); it != fChildren.crend(); ++it) {
        if ((*it)->Visible())
            return it->get();
    }
    return nullptr;
}

TvhDockZone* TvhDockZone::NextVisible() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    for (auto index = static_cast<size_t>(fParent->IndexOf(this)) + 1; index < siblings.size(); ++index) {
        if (siblings[index]->Visible())
            return siblings[index].get();
    }
    return nullptr;
}

TvhDockZone* TvhDockZone::PrevVisible() const
{
    if (fParent == nullptr)
        return nullptr;
    const auto& siblings = fParent->fChildren;
    for (int index = fParent->IndexOf(this) - 1; index >= 0; --index) {
        if (siblings[static_cast<size_t>(index)]->Visible())
            return siblings[static_cast<size_t>(index)].get();
    }
    return nullptr;
}

int TvhDockZone::LimitBegin(TDockOrientation aOrientation) const
{
    return aOrientation == TDockOrientation::doHorizontal ? fBounds.top() : fBounds.left();
}

int TvhDockZone::LimitSize(TDockOrientation aOrientation) const
{
    return aOrientation == TDockOrientation::doHorizontal ? fBounds.height() : fBounds.width();
}

TvhDockZone* TvhDockZone::AddChild(std::unique_ptr<TvhDockZone> aChild, int aIndex)
{
    aChild->fParent = this;
    // An index out of range is clamped: with 3 children, -1 inserts at 0 and 9 appends at 3.
    const auto position = fChildren.begin() + std::clamp<std::ptrdiff_t>(aIndex, 0, std::ssize(fChildren));
    return fChildren.insert(position, std::move(aChild))->get();
}

std::unique_ptr<TvhDockZone> TvhDockZone::TakeChild(TvhDockZone* aChild)
{
    // aChild must be a direct child, since IndexOf answers -1 otherwise. The pointer is moved out
    // before erase(), which would else destroy the zone.
    const auto it = fChildren.begin() + IndexOf(aChild);
    std::unique_ptr<TvhDockZone> child = std::move(*it);
    fChildren.erase(it);
    child->fParent = nullptr;
    return child;
}

int TvhDockZone::IndexOf(const TvhDockZone* aChild) const
{
    const auto it = std::find_if(fChildren.cbegin(), fChildren.cend(),
                                 [aChild](const auto& aZone) { return aZone.get() == aChild; });
    return it == fChildren.cend() ? -1 : static_cast<int>(it - fChildren.cbegin());
}
