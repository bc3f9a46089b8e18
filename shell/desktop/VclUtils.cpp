/*
 * Searches a Qt object tree for children that pass a test, and offers measuring and focus helpers
 * for widgets. The searches end in FindComponents, which hands the root to Walk; the named
 * variants differ in the test they build, in whether the first match ends the search, and in the
 * container returned. With aInternal false just the direct children are examined, with true the
 * whole tree below the parent.
 */
#include "shell/desktop/VclUtils.h"

#include "foundation/forms/ParentForm.h"
#include "foundation/system/SystemFunctions.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>

namespace {

// Drops the namespaces, so a class reported as "A::B::TPanel" is compared as "TPanel".
QString ShortClassName(const QObject* object)
{
    const QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons < 0 ? name : name.mid(colons + 2);
}

// Returns True when the search was ended by the test.
bool Walk(QObject* aParent, QObject* aCurrent, bool aInternal, const TVclUtils::TCheckFunction& aCheck,
          TComponentList& aResult)
{
    // The copy keeps the loop steady if the check adds or removes children, but the check must not
    // delete an object that is still to be visited.
    const QObjectList children = aCurrent->children();
    for (QObject* child : children) {
        bool exitSearch = false;
        // The check gets the root of the search as its first argument at all depths, not the
        // direct parent of the child.
        if (aCheck(aParent, child, exitSearch) && !aResult.contains(child))
            aResult.append(child);
        // Tested after the append, so the object that ends the search is still in the result. A
        // check may also end the search without accepting the object.
        if (exitSearch)
            return true;
        // Goes down before moving to the next sibling, so results come in depth-first order; a
        // true from below stops the outer levels as well.
        if (aInternal && Walk(aParent, child, aInternal, aCheck, aResult))
            return true;
    }
    return false;
}

TComponentsArray ToArray(const TComponentList& aList)
{
    return TComponentsArray(aList.cbegin(), aList.cend());
}

// Compares the object's own class, ignoring letter case; base classes do not count here. The names
// are captured by copy, so the returned function does not depend on the caller's list.
TVclUtils::TCheckFunction ByClassNames(const QStringList& aNames, bool aFirstOnly)
{
    return [aNames, aFirstOnly](QObject*, QObject* aChild, bool& aExitSearch) {
        const QString name = ShortClassName(aChild);
        const bool match = std::any_of(aNames.cbegin(), aNames.cend(), [&name](const QString& aName) {
            return name.compare(aName, Qt::CaseInsensitive) == 0;
        });
        aExitSearch = match && aFirstOnly;
        return match;
    };
}

// Like ByClassNames, but SystemFunctions::InheritsFromClassName decides the match, one name after
// another until one fits.
TVclUtils::TCheckFunction ByAncestorClassNames(const QStringList& aNames, bool aFirstOnly)
{
    return [aNames, aFirstOnly](QObject*, QObject* aChild, bool& aExitSearch) {
        const bool match = std::any_of(aNames.cbegin(), aNames.cend(), [aChild](const QString& aName) {
            return SystemFunctions::InheritsFromClassName(aChild, aName);
        });
        aExitSearch = match && aFirstOnly;
        return match;
    };
}

// Objects that are not widgets have no alignment and never match. The exit flag is left alone, so
// the search runs to its end.
TVclUtils::TCheckFunction ByAligns(const QList<TAlign>& aAligns)
{
    return [aAligns](QObject*, QObject* aChild, bool&) {
        const auto* control = qobject_cast<const QWidget*>(aChild);
        return control != nullptr && aAligns.contains(ControlAlign::GetAlign(control));
    };
}

QObject* First(const TComponentList& aList)
{
    return aList.isEmpty() ? nullptr : aList.first();
}

// A template, so that one loop serves both container types. Objects that are not widgets add
// nothing; hidden widgets do count.
template <typename TComponents, typename TSize>
int SumOf(const TComponents& aComponents, TSize aSize)
{
    int sum = 0;
    for (QObject* component : aComponents) {
        if (const auto* control = qobject_cast<const QWidget*>(component))
            sum += aSize(control);
    }
    return sum;
}

} // namespace

// The parent itself is not tested, and a null parent gives an empty list.
TComponentList TVclUtils::FindComponents(QObject* aParent, bool aInternal, const TCheckFunction& aCheckFunction)
{
    TComponentList result;
    if (aParent != nullptr)
        Walk(aParent, aParent, aInternal, aCheckFunction, result);
    return result;
}

// The variants ending in A run the same search and copy the result into the array type, in the
// same order.
TComponentsArray TVclUtils::FindComponentsA(QObject* aParent, bool aInternal, const TCheckFunction& aCheckFunction)
{
    return ToArray(FindComponents(aParent, aInternal, aCheckFunction));
}

// The single-name and single-alignment variants wrap their argument in a one-element list, so the
// matching rules stay in one place.
TComponentList TVclUtils::FindComponentsByClassName(QObject* aParent, bool aInternal, const QString& aClassName)
{
    return FindComponentsByClassNames(aParent, aInternal, {aClassName});
}

TComponentList TVclUtils::FindComponentsByClassNames(QObject* aParent, bool aInternal,
                                                     const QStringList& aClassNames)
{
    return FindComponents(aParent, aInternal, ByClassNames(aClassNames, false));
}

TComponentsArray TVclUtils::FindComponentsByClassNameA(QObject* aParent, bool aInternal, const QString& aClassName)
{
    return ToArray(FindComponentsByClassName(aParent, aInternal, aClassName));
}

TComponentsArray TVclUtils::FindComponentsByClassNamesA(QObject* aParent, bool aInternal,
                                                        const QStringList& aClassNames)
{
    return ToArray(FindComponentsByClassNames(aParent, aInternal, aClassNames));
}

TComponentList TVclUtils::FindComponentsByAncestorClassName(QObject* aParent, bool aInternal,
                                                            const QString& aClassName)
{
    return FindComponentsByAncestorClassNames(aParent, aInternal, {aClassName});
}

TComponentList TVclUtils::FindComponentsByAncestorClassNames(QObject* aParent, bool aInternal,
                                                             const QStringList& aClassNames)
{
    return FindComponents(aParent, aInternal, ByAncestorClassNames(aClassNames, false));
}

TComponentsArray TVclUtils::FindComponentsByAncestorClassNameA(QObject* aParent, bool aInternal,
                                                               const QString& aClassName)
{
    return ToArray(FindComponentsByAncestorClassName(aParent, aInternal, aClassName));
}

TComponentsArray TVclUtils::FindComponentsByAncestorClassNamesA(QObject* aParent, bool aInternal,
                                                                const QStringList& aClassNames)
{
    return ToArray(FindComponentsByAncestorClassNames(aParent, aInternal, aClassNames));
}

TComponentList TVclUtils::FindComponentsByAlign(QObject* aParent, bool aInternal, TAlign aAlign)
{
    return FindComponentsByAligns(aParent, aInternal, {aAlign});
}

TComponentList TVclUtils::FindComponentsByAligns(QObject* aParent, bool aInternal, const QList<TAlign>& aAligns)
{
    return FindComponents(aParent, aInternal, ByAligns(aAligns));
}

TComponentsArray TVclUtils::FindComponentsByAlignA(QObject* aParent, bool aInternal, TAlign aAlign)
{
    return ToArray(FindComponentsByAlign(aParent, aInternal, aAlign));
}

TComponentsArray TVclUtils::FindComponentsByAlignsA(QObject* aParent, bool aInternal, const QList<TAlign>& aAligns)
{
    return ToArray(FindComponentsByAligns(aParent, aInternal, aAligns));
}

QObject* TVclUtils::FindComponentByClassName(QObject* aParent, bool aInternal, const QString& aClassName)
{
    return FindComponentByClassNames(aParent, aInternal, {aClassName});
}

// The true passed here stops the walk at the first match, so the list holds at most one object.
// Depth-first order decides which is first: a match deep inside the first child comes before the
// second child itself. No match gives null.
QObject* TVclUtils::FindComponentByClassNames(QObject* aParent, bool aInternal, const QStringList& aClassNames)
{
    return First(FindComponents(aParent, aInternal, ByClassNames(aClassNames, true)));
}

QObject* TVclUtils::FindComponentByAncestorClassName(QObject* aParent, bool aInternal, const QString& aClassName)
{
    return FindComponentByAncestorClassNames(aParent, aInternal, {aClassName});
}

QObject* TVclUtils::FindComponentByAncestorClassNames(QObject* aParent, bool aInternal,
                                                      const QStringList& aClassNames)
{
    return First(FindComponents(aParent, aInternal, ByAncestorClassNames(aClassNames, true)));
}

// A plain sum, as for widgets stacked without gaps: heights 20 and 30 give 50, whatever their
// positions or the spacing between them.
int TVclUtils::Height(const TComponentList& aComponents)
{
    return SumOf(aComponents, [](const QWidget* aControl) { return aControl->height(); });
}

int TVclUtils::Height(const TComponentsArray& aComponents)
{
    return SumOf(aComponents, [](const QWidget* aControl) { return aControl->height(); });
}

int TVclUtils::Width(const TComponentList& aComponents)
{
    return SumOf(aComponents, [](const QWidget* aControl) { return aControl->width(); });
}

int TVclUtils::Width(const TComponentsArray& aComponents)
{
    return SumOf(aComponents, [](const QWidget* aControl) { return aControl->width(); });
}

// The one-pixel image serves as the paint device, so no widget is needed and the metrics follow
// the image's resolution, not a screen's. Line breaks in the text do not start new lines.
int TVclUtils::TextHeight(const QString& aText, const QFont& aFont)
{
    QImage bitmap(1, 1, QImage::Format_ARGB32);
    return QFontMetrics(aFont, &bitmap).boundingRect(aText).height();
}

int TVclUtils::TextWidth(const QString& aText, const QFont& aFont)
{
    QImage bitmap(1, 1, QImage::Format_ARGB32);
    // This is the advance to where the next character would start, which can differ from the width
    // of the drawn pixels.
    return QFontMetrics(aFont, &bitmap).horizontalAdvance(aText);
}

// Columns are only widened, never narrowed. The grid must not be null.
void TVclUtils::AutoSizeStringGrid(QTableWidget* aGrid)
{
    const QFontMetrics metrics(aGrid->font(), aGrid->viewport());
    for (int column = 0; column < aGrid->columnCount(); ++column) {
        int widest = 0;
        // Headers and cells without an item give null and are skipped; an empty column without a
        // header item keeps its width, since the wanted width is then 0.
        if (const QTableWidgetItem* header = aGrid->horizontalHeaderItem(column))
            widest = metrics.horizontalAdvance(header->text());
        for (int row = 0; row < aGrid->rowCount(); ++row) {
            if (const QTableWidgetItem* cell = aGrid->item(row, column))
                widest = std::max(widest, metrics.horizontalAdvance(cell->text()));
        }
        // A quarter is added as margin and the fraction is cut off: a widest text of 81 pixels
        // wants 101, so a column of 90 grows to 101 and one of 120 stays.
        const int wanted = static_cast<int>(widest * 1.25);
        if (aGrid->columnWidth(column) < wanted)
            aGrid->setColumnWidth(column, wanted);
    }
}

bool TVclUtils::CanFocus(const QWidget* aControl)
{
    const QWidget* form = ParentForm::Of(aControl);
    if (form == nullptr)
        return false;
    const QWidget* active = QApplication::activeWindow();
    // A modal window that is active blocks controls on other forms but not its own. With no active
    // window in the application nothing blocks.
    const bool reachable = active == nullptr || active == form || !active->isModal();
    // Qt counts a widget as visible or enabled only when its ancestors up to the window are too,
    // so a hidden or disabled panel in between also gives false. The focus policy is not examined.
    return reachable && form->isVisible() && form->isEnabled() && aControl->isVisible() && aControl->isEnabled();
}
