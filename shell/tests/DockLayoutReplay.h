#pragma once

#include "platform/rtl/Exception.h"
#include "shell/docking/vhDockGroup.h"
#include "shell/docking/vhDockTree.h"

#include <QByteArray>
#include <QDialog>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

// The dock layout reader's whole path over outside bytes, shared by the fuzzer and the corpus test: a layout
// stream, or a file of window sets (a JSON array) whose sets carry layouts. A main
// window named as the program's holds the dock site with three docked windows ("Kontrahenci", "Towary",
// "Dokumenty") and a caption panel ("VHCaptionPanel"); a hidden dockable window ("BankiFirmy") and a shown
// dialog ("Pytanie") float beside it. The bytes are read into the site's tree; a layout the tree takes is written and
// read again. Needs a Qt widgets application.
namespace DockLayoutReplay {

// A floating list window that may dock: the docking finds its published CanDock.
class TDockableWindow : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;
    Q_INVOKABLE bool CanDock() const { return true; }
};

enum class TOutcome {
    Applied,
    // The reader refused the layout with its error and left the tree as it was.
    Refused,
    // Anything else: a refused layout changed the tree, a widget went where it may not, or what the tree
    // wrote of a taken layout does not read back to the same layout.
    Broken,
};

struct TResult {
    TOutcome Outcome = TOutcome::Applied;
    QString Error;
};

// Whether aWidget lies inside aWindow, walking at most aSteps parents (a widget made a child of its own
// descendant has an endless chain).
inline bool Inside(const QWidget* aWidget, const QWidget* aWindow, int aSteps = 64)
{
    for (const QWidget* widget = aWidget; widget != nullptr && aSteps-- > 0; widget = widget->parentWidget()) {
        if (widget == aWindow)
            return true;
    }
    return false;
}

inline TResult LoadAndCheck(const QByteArray& aBytes)
{
    auto main = std::make_unique<QDialog>();
    main->setObjectName(QStringLiteral("fRE_MNU"));
    main->resize(800, 600);
    auto* site = new QFrame(main.get());
    site->setObjectName(QStringLiteral("P_DockPanel"));
    site->setGeometry(0, 0, 800, 600);
    DockSite::SetDockSite(site, true);
    auto* tree = new TvhDockTree(site);
    tree->SetBorderWidth(3);
    tree->SetGrabberSize(20);
    for (const char* name : {"Kontrahenci", "Towary", "Dokumenty"}) {
        auto* window = new QDialog;
        window->setObjectName(QLatin1String(name));
        tree->InsertControl(window, TAlign::alRight, nullptr);
    }
    auto* caption = new QFrame(site);
    caption->setObjectName(QStringLiteral("VHCaptionPanel"));
    const QPointer<QDialog> dockable = new TDockableWindow;
    dockable->setObjectName(QStringLiteral("BankiFirmy"));
    const QPointer<QDialog> dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("Pytanie"));
    dialog->show();
    const auto cleanUp = [&main, &dockable, &dialog] {
        main.reset();
        delete dockable.data();
        delete dialog.data();
    };

    // Nothing the site does not hold, the main window least of all, may have moved.
    const auto sound = [&] {
        if (main->parentWidget() != nullptr || site->parentWidget() != main.get() || dialog->parentWidget() != nullptr)
            return false;
        if (dockable->parentWidget() != nullptr && dockable->parentWidget() != site)
            return false;
        bool placed = true;
        tree->WalkZones(tree->TopZone(), [&](TvhDockZone* aZone) {
            const QWidget* control = aZone->ChildControl();
            placed = control == nullptr || (control->parentWidget() == site && !Inside(site, control));
            return !placed;
        });
        return placed;
    };

    const QByteArray before = tree->SaveToStream();
    TResult result;
    try {
        tree->LoadFromStream(aBytes);
    } catch (const Exception& e) {
        result = {TOutcome::Refused, e.Message()};
        if (tree->SaveToStream() != before || !sound())
            result = {TOutcome::Broken, QStringLiteral("a refused layout changed the tree: ") + e.Message()};
        cleanUp();
        return result;
    }
    if (!sound()) {
        cleanUp();
        return {TOutcome::Broken, QStringLiteral("a widget went where it may not")};
    }
    const QByteArray saved = tree->SaveToStream();
    try {
        tree->LoadFromStream(saved);
        if (tree->SaveToStream() != saved)
            result = {TOutcome::Broken, QStringLiteral("the written layout reads back otherwise")};
    } catch (const Exception& e) {
        result = {TOutcome::Broken, QStringLiteral("the written layout does not read back: ") + e.Message()};
    }
    cleanUp();
    return result;
}

// A file of window sets: refused with the reader's error, or read into sets that write and read back to
// themselves, each set's layout going through LoadAndCheck.
inline TResult LoadSetsAndCheck(const QByteArray& aBytes)
{
    TvhDockGroups groups;
    try {
        groups = vhDockGroups::FromJson(aBytes);
    } catch (const Exception& e) {
        return {TOutcome::Refused, e.Message()};
    }
    const QByteArray written = vhDockGroups::ToJson(groups);
    try {
        if (vhDockGroups::ToJson(vhDockGroups::FromJson(written)) != written)
            return {TOutcome::Broken, QStringLiteral("the written window sets read back otherwise")};
    } catch (const Exception& e) {
        return {TOutcome::Broken, QStringLiteral("the written window sets do not read back: ") + e.Message()};
    }
    for (const auto& group : groups) {
        const TResult layout = LoadAndCheck(vhDockGroups::DecodeLayout(group->HexStream));
        if (layout.Outcome == TOutcome::Broken)
            return layout;
    }
    return {};
}

// The bytes as a file of window sets when they open a JSON array, else as a layout stream.
inline TResult ReplayAndCheck(const QByteArray& aBytes)
{
    return aBytes.trimmed().startsWith('[') ? LoadSetsAndCheck(aBytes) : LoadAndCheck(aBytes);
}

} // namespace DockLayoutReplay
