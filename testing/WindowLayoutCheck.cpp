/*
 * Walks the widget tree of a window and collects a line of text for each layout fault it finds.
 * LayoutFaults brings the layout up to date, then CheckChildren descends from the window: it
 * measures texts, compares children with their parent's area and siblings with each other, and
 * does not enter compound controls. The small predicates above it decide which widgets are exempt
 * from which check. TScaledAppFont changes the application's font around such a check.
 */
#include "testing/WindowLayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

namespace vhtest {
namespace {

// Builds a name by which a person can find the widget: a push button named okButton with the text
// OK gives: QPushButton okButton "OK".
std::string Name(const QWidget* widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        text = group->title();
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += u' ' + widget->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text + u'"';
    return name.toStdString();
}

// Other buttons, such as a QToolButton, are not measured for their text.
bool HasText(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QCheckBox*>(widget) != nullptr
           || qobject_cast<const QRadioButton*>(widget) != nullptr
           || qobject_cast<const QPushButton*>(widget) != nullptr || qobject_cast<const QGroupBox*>(widget) != nullptr;
}

// Controls drawn as one piece: their inner widgets are Qt's own and overlap by design.
bool IsWhole(const QWidget* widget)
{
    // A text edit or another scrolling view counts as one piece, but a QScrollArea does not: it
    // holds ordinary widgets that need checking too.
    return qobject_cast<const QComboBox*>(widget) != nullptr || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr
           || qobject_cast<const QAbstractItemView*>(widget) != nullptr
           || qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTabBar*>(widget) != nullptr
           || qobject_cast<const QScrollBar*>(widget) != nullptr
           || (qobject_cast<const QAbstractScrollArea*>(widget) != nullptr
               && qobject_cast<const QScrollArea*>(widget) == nullptr);
}

// A widget laid wholly over a compound control is that control's part (a drop-down button over an edit).
bool IsPartOf(const QWidget* part, const QWidget* control)
{
    // Both rectangles are relative to a parent, so this holds only for siblings.
    return IsWhole(control) && control->geometry().contains(part->geometry());
}

// A scroll area's own widget may be larger than the part shown: that is what the area scrolls.
bool IsScrolled(const QWidget* widget)
{
    // Qt puts the scrolled widget into a viewport and the viewport into the area, hence the two
    // steps up.
    const QWidget* viewport = widget->parentWidget();
    const auto* area = viewport != nullptr ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
    return area != nullptr && area->widget() == widget;
}

void CheckText(const QWidget* widget, std::vector<std::string>& faults)
{
    const auto* label = qobject_cast<const QLabel*>(widget);
    // Such a label stretches its picture to the size it has, so its size hint is no measure.
    if (label != nullptr && label->hasScaledContents())
        return;
    // Wrapped text fits any width by growing taller, so the height is what counts: a label 32 high
    // whose text needs 48 at its present width is a fault.
    if (label != nullptr && label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed)
            faults.push_back(Name(widget) + ": height " + std::to_string(label->height()) + " < "
                             + std::to_string(needed) + " its wrapped text needs");
        return;
    }
    const int needed = widget->sizeHint().width();
    if (widget->width() < needed)
        faults.push_back(Name(widget) + ": width " + std::to_string(widget->width()) + " < size hint "
                         + std::to_string(needed));
}

void CheckChildren(QWidget* parent, QWidget& window, std::vector<std::string>& faults)
{
    QList<QWidget*> shown;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Visibility is asked relative to the window, so a window not shown yet can be checked
        // too. Children that are windows themselves lie outside this layout.
        if (child == nullptr || child->isWindow() || !child->isVisibleTo(&window))
            continue;
        shown << child;
        if (HasText(child))
            CheckText(child, faults);
        // The geometry is in the parent's coordinates: a child at x = 90 that is 20 wide reaches
        // past a parent 100 wide.
        if (!IsScrolled(child) && !parent->rect().contains(child->geometry()))
            faults.push_back(Name(child) + " reaches past the edge of " + Name(parent));
        if (!IsWhole(child))
            CheckChildren(child, window, faults);
    }
    // Starting j after i compares each pair once. IsPartOf is asked both ways because the order of
    // children does not tell which one is the compound control.
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()) && !IsPartOf(shown[i], shown[j])
                && !IsPartOf(shown[j], shown[i]))
                faults.push_back(Name(shown[i]) + " and " + Name(shown[j]) + " overlap");
}

} // namespace

std::vector<std::string> LayoutFaults(QWidget& window)
{
    window.ensurePolished();
    // Layout changes are posted as events; without delivering them the check would measure old
    // positions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::vector<std::string> faults;
    CheckChildren(&window, window, faults);
    return faults;
}

// The old font is kept for the destructor, so nested objects must end in reverse order. With a
// factor of 1.5, a 10 point font becomes 15 points.
TScaledAppFont::TScaledAppFont(double factor) : FOld(QApplication::font())
{
    QFont scaled = FOld;
    scaled.setPointSizeF(FOld.pointSizeF() * factor);
    QApplication::setFont(scaled);
}

TScaledAppFont::~TScaledAppFont() { QApplication::setFont(FOld); }

} // namespace vhtest
