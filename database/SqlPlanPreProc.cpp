/*
 * Swaps constraint names for index names by looking each one up in a buffered query over
 * RDB$RELATION_CONSTRAINTS. A plan goes through two passes, one for each prefix: the text is
 * tightened, names after a bracket or comma are replaced one by one, and masked results are
 * unmasked at the end. Open has to come before the lookups, which share and move the query's one
 * cursor.
 */
#include "database/SqlPlanPreProc.h"

#include "database/vhQuery.h"
#include "database/vhTransaction.h"

namespace {

const QString KPK = QStringLiteral("PK_");
const QString KFK = QStringLiteral("FK_");
// The masked forms no longer contain "PK_" or "FK_", so PrefixStart passes over a name already
// handled.
const QString KMaskedPK = QStringLiteral("P$$$K_");
const QString KMaskedFK = QStringLiteral("F$$$K_");
// An index name that begins with the prefix but differs from its constraint would be looked up again
// and again; no plan names this many indexes.
constexpr int KMaxReplacements = 1000;

// One replace pass is not enough for a run of spaces: "(   A" becomes "(  A", then "( A", then
// "(A". The loop ends only if the new text does not contain the old one.
void ReplaceAll(QString& text, const QString& from, const QString& to)
{
    while (text.contains(from))
        text.replace(from, to);
}

// The position of the prefix after the first "(" or "," that precedes it; -1 when there is none.
qsizetype PrefixStart(const QString& text, const QString& prefix)
{
    const qsizetype bracket = text.indexOf(QLatin1Char('(') + prefix);
    const qsizetype comma = text.indexOf(QLatin1Char(',') + prefix);
    qsizetype first = -1;
    if (bracket >= 0 && (comma < 0 || bracket < comma))
        first = bracket;
    else if (comma >= 0)
        first = comma;
    return first < 0 ? -1 : first + 1;
}

QString Unmask(QString text)
{
    text.replace(KMaskedFK, KFK);
    text.replace(KMaskedPK, KPK);
    return text;
}

} // namespace

TSqlPlanPreProc::TSqlPlanPreProc(TvhTransaction& ATransaction) : FQuery(std::make_unique<TvhQuery>())
{
    FQuery->IgnoreCache();
    FQuery->SetDatabase(ATransaction.DefaultDatabase());
    FQuery->SetTransaction(&ATransaction);
    // IndexNameFor reads these columns by position, 0 for the constraint and 1 for the index.
    FQuery->SetSQL({QStringLiteral("SELECT RDB$CONSTRAINT_NAME, RDB$INDEX_NAME"),
                    QStringLiteral("FROM RDB$RELATION_CONSTRAINTS"), QStringLiteral("ORDER BY RDB$CONSTRAINT_NAME")});
}

TSqlPlanPreProc::~TSqlPlanPreProc() = default;

void TSqlPlanPreProc::Open()
{
    FQuery->vhOpen(QString());
    FQuery->vhLast(QString());
    FQuery->vhFirst(QString());
}

void TSqlPlanPreProc::Close()
{
    FQuery->vhClose(QString());
}

bool TSqlPlanPreProc::Active() const
{
    return FQuery->Active();
}

QString TSqlPlanPreProc::ProcessPlan(const QString& Plan)
{
    return ReplacePrefixedNames(ReplacePrefixedNames(Plan, KPK), KFK);
}

QString TSqlPlanPreProc::ConstraintToKey(const QString& ConstraintName)
{
    if (!ConstraintName.startsWith(KPK) && !ConstraintName.startsWith(KFK))
        return ConstraintName;
    return Unmask(IndexNameFor(ConstraintName));
}

QString TSqlPlanPreProc::ReplacePrefixedNames(const QString& Text, const QString& Prefix)
{
    QString text = Text;
    // With the spaces gone a prefix stands right after its bracket or comma, where PrefixStart
    // looks; the returned plan keeps this tight form.
    ReplaceAll(text, QStringLiteral("( "), QStringLiteral("("));
    ReplaceAll(text, QStringLiteral(" )"), QStringLiteral(")"));
    ReplaceAll(text, QStringLiteral(", "), QStringLiteral(","));
    ReplaceAll(text, QStringLiteral(" ,"), QStringLiteral(","));
    qsizetype start = PrefixStart(text, Prefix);
    for (int replaced = 0; start >= 0 && replaced < KMaxReplacements; ++replaced) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char(')') && text[end] != QLatin1Char(','))
            ++end;
        const QString name = text.mid(start, end - start);
        text.replace(start, end - start, IndexNameFor(name));
        start = PrefixStart(text, Prefix);
    }
    return Unmask(text);
}

QString TSqlPlanPreProc::IndexNameFor(const QString& Name)
{
    QString result;
    const auto locate = [this](const QString& key) {
        FQuery->vhFirst(QString());
        return FQuery->vhLocate(QStringLiteral("RDB$CONSTRAINT_NAME"), key, TLocateOptions(loPartialKey),
                                QStringLiteral("-a-e"));
    };
    if (locate(Name))
        result = FQuery->Fields()[1]->AsString().trimmed();
    else if (Name.size() < 35 && locate(Name + QLatin1Char(' ')))
        result = FQuery->Fields()[1]->AsString().trimmed();
    // Both columns are compared on the row the cursor was left on. With PK_A in both, the result
    // PK_A becomes P$$$K_A, mid(3) dropping the old prefix; an empty result matches neither prefix
    // and stays empty.
    if (!FQuery->IsEmpty() && FQuery->Fields()[0]->AsString().trimmed() == FQuery->Fields()[1]->AsString().trimmed()) {
        if (result.startsWith(KPK))
            result = KMaskedPK + result.mid(3);
        else if (result.startsWith(KFK))
            result = KMaskedFK + result.mid(3);
    }
    return result;
}
