#include "tables/generated/trade-stock-bookkeeping.h"

#include "database/DefFields.h"
#include "database/vhFields.h"
#include "tables/FeatureJoins.h"
#include "tables/generated/Registry.h"

#include <memory>

namespace {

// The membership table's computed column JEST (1 for every contractor on the route) is no field of the
// table object, but the route joins show it: its definition offers it beside the object's columns.
void OfferJest()
{
    TdefTabeli* definition = GetDefTabeli(tables::DefId_T_WYSTKTRWTRASIE);
    if (!definition->defPol || definition->defPol->PodajPole(QStringLiteral("JEST")))
        return;
    definition->defPol->DodajPoleDef(QStringLiteral("JEST"), ftSmallint, 0, false, true, QStringLiteral("JEST"),
                                     QString(), QString(), rpData, rwInne, false, false);
    definition->defPol->SetDefTabeli(definition);
}

} // namespace

void TQTrasy::AddJoinTable(TJoinTable* aKontrah)
{
    OfferJest();
    if (!Active())
        vhOpen(QString());
    for (vhFirst(QString()); !Eof(); vhNext(QString())) {
        const QString r = ID_TRASY->AsString();
        const QString t = NAZWA->AsString().remove(u';');
        auto route = std::make_unique<TJoinTable>(tables::DefId_T_WYSTKTRWTRASIE, QStringLiteral("Trasy"),
                                                  QStringLiteral("TR") + r,
                                                  tables::KolumnaZlacza(QStringLiteral("JEST"), QStringLiteral("TR") + r, t),
                                                  QStringLiteral("Id_Kontrah"), QStringLiteral("Id_Kontrah"),
                                                  jtLeftOuter);
        route->TableWhere = QStringLiteral("(TR") + r + QStringLiteral(".id_Trasy=") + r + QStringLiteral(")");
        aKontrah->JoinedTables().AddTable(std::move(route));
    }
}
