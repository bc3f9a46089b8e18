#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPixmap>

// "Wybór ikony": one button per icon of a list; a click chooses that icon and closes the window.
class TfCzytajIkone : public QDialog {
    Q_OBJECT
public:
    TfCzytajIkone(const QList<QPixmap>& aIcons, QWidget* parent = nullptr);

    QWidget* P_Icons = nullptr;
    // The index of the chosen icon, -1 while none was chosen.
    int ResultIndex() const { return fResultIndex; }

private:
    QList<QPixmap> fPngImageList;
    int fResultIndex = -1;
};

namespace TPngImageHelper {
// A new 32-bit image of the PNG's size with the PNG drawn on it at (0, 0).
QImage CreateBitmap(const QImage& aPng);
} // namespace TPngImageHelper
