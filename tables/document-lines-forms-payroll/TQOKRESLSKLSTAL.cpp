#include "tables/generated/document-lines-forms-payroll.h"

#include "database/vhFields.h"
#include "database/vhTransaction.h"
#include "foundation/toolbox/GlobalNumbers.h"
#include "platform/firebird/FbSQLDA.h"

// Components of types 1 and 3 are rates kept to four decimals; every other value is an amount. The
// component's type is read for each text, so a changed component shows at once.
void TQOKRESLSKLSTAL::WartoscGetText(TField* Sender, QString& Text, bool)
{
    auto* transaction = qobject_cast<TvhTransaction*>(Transaction());
    const int32_t component = ID_SKLADSTAZASZ->AsInteger();
    const int32_t type = transaction->PodajzQuery(QStringLiteral("typ"), QStringLiteral("SKLADSTAZASZ"),
                                                  QStringLiteral("ID_SKLADSTAZASZ = ") + QString::number(component))
                             .AsInteger();
    const uint8_t decimals = type == 1 || type == 3 ? 4 : 2;
    Text = Global::CurrToStrRounded(Sender->AsCurrency(), decimals, QString());
}
