/*
 * Fills a combo's items from a field definition's parallel lists of values and descriptions, then
 * leaves selecting to the base class. The filling has to come first, because the base finds the
 * field's value among the item keys.
 */
#include "controls/lists/ValCombo.h"

#include "database/DefFields.h"
#include "platform/data/DataSet.h"
#include "platform/data/Field.h"

void TDBValueComboBox::FillItems(const QVariant& values, const QVariant& descriptions, bool textKeys)
{
    Clear();
    const QVariantList keys = values.toList();
    const QVariantList texts = descriptions.toList();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A text list shorter than the key list gives empty captions, so three keys with two texts
        // still make three items.
        const QString caption = texts.value(i).toString();
        if (textKeys)
            AddStr(caption, keys.at(i).toString());
        else
            AddInt(caption, keys.at(i).toLongLong());
    }
}

void TDBValueComboBox::ReadFieldToIndex()
{
    TField* field = Field();
    if (DataField().isEmpty() || DataSource() == nullptr || DataSource()->DataSet() == nullptr
        || !DataLink().Active() || field == nullptr)
        return;
    if (GetFieldRodzajPola(field) == rpDataSet)
        FillItems(GetFieldWartosci(field), GetFieldOpisy(field), field->DataType() == ftString);
    TvhDBComboBox::ReadFieldToIndex();
}

void TDBValueComboBox::SetItemsFromField(const TdefPola* aDefField)
{
    if (aDefField == nullptr || aDefField->rodzajPola != rpDataSet)
        return;
    FillItems(aDefField->wartosci, aDefField->opisy, aDefField->FieldType == ftString);
}
