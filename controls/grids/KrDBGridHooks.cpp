/*
 * Holds the shared KrDBGridHooks object and passes a grid's data, with the id and settings file of
 * the nearest enclosing owner window, to the ShowValuesOfFields hook.
 */
#include "controls/grids/KrDBGridHooks.h"

#include <QWidget>

TKrDBGridHooks KrDBGridHooks;

void ShowValuesOfFieldsOfGrid(const QWidget& grid, TDataSet* data)
{
    QString windowId = QStringLiteral("Brak");
    QString profile = QStringLiteral("Brak");
    for (const QWidget* w = grid.parentWidget(); w != nullptr; w = w->parentWidget())
        if (const auto* owner = dynamic_cast<const IKrDBGridOwnerWindow*>(w)) {
            windowId = QString::number(owner->WindowId());
            profile = owner->PropSaverProfileFile();
            break;
        }
    // The caller must make sure the hook is set: calling an empty std::function throws.
    KrDBGridHooks.ShowValuesOfFields(data, windowId, profile);
}
