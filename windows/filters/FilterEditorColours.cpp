/*
 * Colours an editor's background by focus: UseEditorColours paints the inactive colour at once and
 * installs an event filter that repaints on focus in and out. The filter is a child of the editor,
 * so Qt deletes the two together.
 */
#include "windows/filters/FilterEditorColours.h"

#include "foundation/toolbox/GlobalInterfaceProperties.h"
#include "foundation/toolbox/GlobalSystem.h"

#include <QEvent>
#include <QWidget>

namespace {

void Paint(QWidget* editor, bool active)
{
    if (!zg_InterfaceProp)
        return;
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Global::ColorToQColor(active ? zg_InterfaceProp->KolorEditActiv
                                                                  : zg_InterfaceProp->KolorEditInActiv));
    editor->setPalette(palette);
}

class TEditorColours : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            Paint(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
        // Returning false lets the editor go on to handle the focus event itself.
        return false;
    }
};

} // namespace

void UseEditorColours(QWidget* editor)
{
    Paint(editor, false);
    editor->installEventFilter(new TEditorColours(editor));
}
