/*
 * Answers whether the user has the right to every row of a dictionary table. TableRightDef gives
 * the rights object and the column marking active rows, TTableRight checks the rows once while it
 * is constructed, and TTablesRight keeps these results, so later changes to rows or rights do not
 * alter an answer already given.
 */
#include "report-server/lookup/uTableRights.h"

#include "database/vhQuery.h"
#include "report-server/lookup/uPrawa.h"

#include <algorithm>

namespace TableRights {

TTableRightDef TableRightDef(const QString& ATableName, const QString& AParam)
{
    struct TRow {
        const char* Table;
        int32_t GroupRightId;
        const char* ActiveField;
    };
    static const TRow rows[] = {
        {"MiejsceZakupu", 10040, ""},    {"Magazyn", 10010, "Aktywny"},      {"MiejsceSprzedazy", 10030, ""},
        {"GrupaKart", 10100, ""},        {"DefCeny", 10110, "Aktywny"},      {"JedKadr", 10080, ""},
        {"Algorytmy", 10260, ""},        {"GrupaKontrah", 10180, ""},        {"DefPlanMies", 36919, "Aktywna"},
    };
    for (const TRow& row : rows)
        if (ATableName.compare(QLatin1String(row.Table), Qt::CaseInsensitive) == 0)
            return {row.GroupRightId, QString::fromLatin1(row.ActiveField)};
    if (ATableName.compare(QLatin1String("DefKBI"), Qt::CaseInsensitive) == 0)
        return {Prawa::ObiektPrawWiersza(ATableName, AParam), QStringLiteral("Aktywny")};
    return {};
}

} // namespace TableRights

TTableRight::TTableRight(const QString& ATableName, const QString& AActiveField, int32_t AGroupRightId)
    : FQr(std::make_unique<TvhQuery>()), FGroupRightId(AGroupRightId), FTableName(ATableName),
      FIdFieldName(QStringLiteral("ID_") + ATableName), FActiveField(AActiveField)
{
    // With an active field only rows where it equals 1 are read, so inactive rows cannot spoil the
    // answer. The statement has to be set before SetRightForAll opens it.
    FQr->SqlSet(FIdFieldName, FTableName, FActiveField.isEmpty() ? QString() : QStringLiteral("(%1 = 1)").arg(FActiveField),
                QString(), QString(), FIdFieldName);
    FRightForAll = SetRightForAll();
}

TTableRight::~TTableRight() = default;

bool TTableRight::SetRightForAll()
{
    // A query that does not open counts as no right, whereas a table without rows gives true.
    if (!FQr->vhOpen(QString()))
        return false;
    // The first refused row settles the answer. The false asks the check not to show the refusal,
    // since this is only a question.
    for (; !FQr->Eof(); FQr->Next())
        if (!Prawa::SprawdzPrawoDoWiersza(FGroupRightId, FQr->Fields()[0]->AsInteger(), false))
            return false;
    return true;
}

TTablesRight::TTablesRight() = default;

TTablesRight::~TTablesRight() = default;

bool TTablesRight::RightForAll(const QString& ATableName, const QString& AParam)
{
    const TableRights::TTableRightDef def = TableRights::TableRightDef(ATableName, AParam);
    // Object 0 marks a table without row rights: it is allowed at once, without a query or a
    // stored entry.
    if (def.GroupRightId == 0)
        return true;
    // DefKBI keeps one table per kind: the rights object tells them apart.
    const auto found = std::find_if(FListTableRight.begin(), FListTableRight.end(), [&](const auto& right) {
        return right->TableName().compare(ATableName, Qt::CaseInsensitive) == 0 && right->GroupRightId() == def.GroupRightId;
    });
    if (found != FListTableRight.end())
        return (*found)->RightForAll();
    FListTableRight.push_back(std::make_unique<TTableRight>(ATableName, def.ActiveField, def.GroupRightId));
    return FListTableRight.back()->RightForAll();
}
