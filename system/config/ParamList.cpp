/*
 * Linear searches over the items that answer the first match, so of duplicate ids, texts or
 * presets the earliest one wins.
 */
#include "system/config/ParamList.h"

int TParamList::IndexOfId(int32_t id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Id == id)
            return i;
    return -1;
}

int TParamList::IndexOfText(const QString& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Text == text)
            return i;
    return -1;
}

// An item without a preset does not match even an empty value, since an empty optional differs
// from every string.
int TParamList::IndexOfPreset(const QString& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].Preset == value)
            return i;
    return -1;
}

QStringList TParamList::Texts() const
{
    QStringList texts;
    for (const TItem& item : FItems)
        texts << item.Text;
    return texts;
}
