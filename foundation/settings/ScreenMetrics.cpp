/*
 * Reads the primary screen from Qt afresh at each call, so a changed resolution or panel shows at
 * the next one.
 */
#include "foundation/settings/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace ScreenMetrics {

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize();
}

QRect WorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

} // namespace ScreenMetrics
