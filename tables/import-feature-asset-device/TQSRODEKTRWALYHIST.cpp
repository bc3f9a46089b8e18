#include "tables/generated/import-feature-asset-device.h"

#include "database/vhFields.h"

#include <QStringList>

void TQSRODEKTRWALYHIST::PrzepiszRek(const TQSRODEKTRWALYHIST& QHist)
{
    // The history row keeps its own id and period; everything else follows the source row, NULL included.
    static const QStringList kept = {QStringLiteral("ID_SRODEKTRWALYHIST"), QStringLiteral("DOKIEDY"),
                                     QStringLiteral("ODKIEDY")};
    for (const auto& field : Fields()) {
        if (kept.contains(field->FieldName(), Qt::CaseInsensitive))
            continue;
        field->SetValue(QHist.FieldByName(field->FieldName())->Value());
    }
}
