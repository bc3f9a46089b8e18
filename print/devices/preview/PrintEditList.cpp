/*
 * Passes parent, page and scale changes on to the registered editors.
 */
#include "print/devices/preview/PrintEditList.h"

bool TPrintEditList::AddIfNotExists(IPrintEdit* aEdit)
{
    // Null is refused too, so the loops below can call each entry unchecked.
    if (!aEdit || fItems.contains(aEdit))
        return false;
    fItems.append(aEdit);
    return true;
}

void TPrintEditList::SetParent(QWidget* aParent)
{
    for (IPrintEdit* edit : fItems)
        edit->SetParentEdit(aParent);
}

void TPrintEditList::SetParentPage(QWidget* aParent, int32_t aPageNo, int32_t aColNo)
{
    for (IPrintEdit* edit : fItems) {
        if (edit->GetPageNo() == aPageNo && edit->GetColumnNo() == aColNo) {
            edit->SetParentEdit(aParent);
            edit->SetSizes();
        } else if (edit->GetParentEdit() == aParent) {
            // Just editors sitting on aParent are detached; those on another page's widget stay
            // there.
            edit->SetParentEdit(nullptr);
        }
    }
}

void TPrintEditList::SetScale(int32_t aScale)
{
    for (IPrintEdit* edit : fItems)
        edit->SetScale(aScale);
}
