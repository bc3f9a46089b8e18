#pragma once

#include "print/engine/PrintContracts.h"

#include <QList>

class QWidget;

// The on-page editors of one previewed printout, in the order they were handed over; not owned.
class TPrintEditList {
public:
    // False when the list already holds the editor.
    bool AddIfNotExists(IPrintEdit* aEdit);
    void SetParent(QWidget* aParent);
    // The editors of the page and column go onto aParent and are laid out; the others leave it.
    void SetParentPage(QWidget* aParent, int32_t aPageNo, int32_t aColNo);
    void SetScale(int32_t aScale);
    int Count() const { return int(fItems.size()); }
    IPrintEdit* Items(int aIndex) const { return fItems.at(aIndex); }

private:
    QList<IPrintEdit*> fItems;
};
