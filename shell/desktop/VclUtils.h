#pragma once

#include "shell/desktop/ControlAlign.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QFont;
class QObject;
class QTableWidget;
class QWidget;

// A list of components; the caller keeps it.
using TComponentList = QList<QObject*>;
// The array form answered by the operations whose names end in "A".
using TComponentsArray = std::vector<QObject*>;

// Class operations that find components under a form or panel, add up control sizes, measure text, fit
// string-grid columns and ask whether a control can take the focus. Never instantiated.
//
// The search walks, from aParent, each component's owned components and then its child controls. A Qt
// object owns exactly its children, the child widgets among them, so one walk over the children in their
// order covers both; each match is listed once.
class TVclUtils {
public:
    TVclUtils() = delete;

    // Answers True when aChild matches; setting aExitSearch ends the whole search.
    using TCheckFunction = std::function<bool(QObject* aParent, QObject* aChild, bool& aExitSearch)>;

    static TComponentList FindComponents(QObject* aParent, bool aInternal, const TCheckFunction& aCheckFunction);
    static TComponentsArray FindComponentsA(QObject* aParent, bool aInternal, const TCheckFunction& aCheckFunction);

    static TComponentList FindComponentsByClassName(QObject* aParent, bool aInternal, const QString& aClassName);
    static TComponentList FindComponentsByClassNames(QObject* aParent, bool aInternal,
                                                     const QStringList& aClassNames);
    static TComponentsArray FindComponentsByClassNameA(QObject* aParent, bool aInternal, const QString& aClassName);
    static TComponentsArray FindComponentsByClassNamesA(QObject* aParent, bool aInternal,
                                                        const QStringList& aClassNames);

    static TComponentList FindComponentsByAncestorClassName(QObject* aParent, bool aInternal,
                                                            const QString& aClassName);
    static TComponentList FindComponentsByAncestorClassNames(QObject* aParent, bool aInternal,
                                                             const QStringList& aClassNames);
    static TComponentsArray FindComponentsByAncestorClassNameA(QObject* aParent, bool aInternal,
                                                               const QString& aClassName);
    static TComponentsArray FindComponentsByAncestorClassNamesA(QObject* aParent, bool aInternal,
                                                                const QStringList& aClassNames);

    static TComponentList FindComponentsByAlign(QObject* aParent, bool aInternal, TAlign aAlign);
    static TComponentList FindComponentsByAligns(QObject* aParent, bool aInternal, const QList<TAlign>& aAligns);
    static TComponentsArray FindComponentsByAlignA(QObject* aParent, bool aInternal, TAlign aAlign);
    static TComponentsArray FindComponentsByAlignsA(QObject* aParent, bool aInternal, const QList<TAlign>& aAligns);

    // The first match of the walk, or null.
    static QObject* FindComponentByClassName(QObject* aParent, bool aInternal, const QString& aClassName);
    static QObject* FindComponentByClassNames(QObject* aParent, bool aInternal, const QStringList& aClassNames);
    static QObject* FindComponentByAncestorClassName(QObject* aParent, bool aInternal, const QString& aClassName);
    static QObject* FindComponentByAncestorClassNames(QObject* aParent, bool aInternal,
                                                      const QStringList& aClassNames);

    // The sum of the heights (widths) of the members that are controls; other members are skipped.
    static int Height(const TComponentList& aComponents);
    static int Height(const TComponentsArray& aComponents);
    static int Width(const TComponentList& aComponents);
    static int Width(const TComponentsArray& aComponents);

    static int TextHeight(const QString& aText, const QFont& aFont);
    static int TextWidth(const QString& aText, const QFont& aFont);

    // Widens each column to 1.25 times its widest text (header included); never narrows one.
    static void AutoSizeStringGrid(QTableWidget* aGrid);

    // True when the control's form is visible, enabled and not hidden behind another modal form, and the
    // control itself can take the focus now.
    static bool CanFocus(const QWidget* aControl);
};
