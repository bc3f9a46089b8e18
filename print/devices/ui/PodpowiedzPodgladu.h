#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

// How the preview's pages show their hints. Unfilled, the toolkit's tool tip shows them; the declaration forms
// fill it with their own hint window.
namespace PodpowiedzPodgladu {

// Shows aHint of the page aStrona at the screen point aPos.
using TPokaz = std::function<void(QWidget* aStrona, const QPoint& aPos, const QString& aHint)>;

void Ustaw(TPokaz aPokaz);
// False when the hook is not filled: the caller shows the hint itself.
bool Pokaz(QWidget* aStrona, const QPoint& aPos, const QString& aHint);

} // namespace PodpowiedzPodgladu
