#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

// A list of PNG images of one size drawn by index; it tells its users when its images change.
class TvhPngImageList : public QObject {
    Q_OBJECT

public:
    explicit TvhPngImageList(QObject* owner = nullptr) : QObject(owner) {}

    int Count() const { return int(FImages.size()); }
    // A null pixmap for an index outside the list.
    QPixmap Image(int index) const { return index >= 0 && index < Count() ? FImages.at(index) : QPixmap(); }
    int Add(const QPixmap& image);
    void Replace(int index, const QPixmap& image);
    void Clear();

signals:
    void Changed();

private:
    QList<QPixmap> FImages;
};
