#pragma once

#include "shell/desktop/ControlAlign.h"
#include "shell/docking/vhDockZone.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QMouseEvent;

// Marks a widget as a dock site: a place windows dock into.
namespace DockSite {
bool IsDockSite(const QWidget* aControl);
void SetDockSite(QWidget* aControl, bool aValue);
} // namespace DockSite

// Our own dock tree for a dock site: the zones with their splitters, the placing of the docked controls
// and the layout stream. The site's mouse and resize events come through an event filter.
class TvhDockTree : public QObject {
    Q_OBJECT

public:
    explicit TvhDockTree(QWidget* aDockSite);
    ~TvhDockTree() override;

    QWidget* DockSite() const { return fDockSite; }
    TvhDockZone* TopZone() const { return fTopZone.get(); }
    int BorderWidth() const { return fBorderWidth; }
    void SetBorderWidth(int aWidth) { fBorderWidth = aWidth; }
    // The height of the caption strip above each docked control.
    int GrabberSize() const { return fGrabberSize; }
    void SetGrabberSize(int aSize) { fGrabberSize = aSize; }
    // The zone whose splitter is being dragged and the splitter's present coordinate.
    TvhDockZone* SizingZone() const { return fSizingZone; }
    int SizePos() const { return fSizePos; }

    // Docks the control on a side of the drop control's zone, or of the whole site without one; the new
    // zone takes half of that space. The control becomes a child of the site.
    void InsertControl(QWidget* aControl, TAlign aInsertAt, QWidget* aDropControl);
    // Takes the control's zone out of the tree; the neighbours take its space.
    void RemoveControl(QWidget* aControl);
    // The zone that holds the control, visible or not; null when none does.
    TvhDockZone* FindControlZone(const QWidget* aControl) const;
    // Lays the zones out over the site's client area; limits scale with the site's size.
    void ResetBounds();
    // Places every docked control in its zone and repaints the site.
    void UpdateAll();

    // The zones in the tree's walk order from aStart: a zone, then its next visible siblings each with
    // its own walk, then its first visible child. aVisit answers True to stop.
    void WalkZones(TvhDockZone* aStart, const std::function<bool(TvhDockZone*)>& aVisit) const;

    // The zone tree with orientations, limits and the component names of the docked controls.
    QByteArray SaveToStream() const;
    // Rebuilds the tree from a stream, finding the controls by name. Raises Exception for a damaged stream
    // (also one beyond the bounds of a real layout, or naming a widget that does not dock) and leaves the
    // tree as it was. Answers the controls docked before that the stream does not name: they
    // keep a place at the right.
    QList<QWidget*> LoadFromStream(const QByteArray& aStream);

    // The splitter strip of a zone and its caption strip, in the site's client coordinates.
    QRect SplitterRect(const TvhDockZone* aZone) const;
    QRect CaptionRect(const TvhDockZone* aZone) const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    virtual void MouseDown(QMouseEvent* aEvent);
    virtual void MouseMove(QMouseEvent* aEvent);
    virtual void MouseUp(QMouseEvent* aEvent);
    // The control of a name in the stream that no zone has taken yet: a form of the site, else a dockable
    // top-level form of that name; null when there is none. Raises Exception when the name is that of another
    // widget (the main window holding the site, a caption panel).
    virtual QWidget* ReloadDockedControl(const QString& aName, const std::vector<QWidget*>& aTaken) const;
    // Places whatever shows the captions of the docked controls, after the controls were placed.
    virtual void PlaceCaptions();
    // Moves the splitter being dragged; descendants clamp the position.
    virtual int ClampSplitter(int aPos);
    void BeginSizing(TvhDockZone* aZone, int aPos);
    void SetSizePos(int aPos);

private:
    void EndSizing();
    void DropEmptyZones(TvhDockZone* aZone);

    QWidget* fDockSite;
    std::unique_ptr<TvhDockZone> fTopZone;
    int fBorderWidth = 0;
    int fGrabberSize = 0;
    TvhDockZone* fSizingZone = nullptr;
    int fSizePos = 0;
    QWidget* fSplitterLine = nullptr;
};
