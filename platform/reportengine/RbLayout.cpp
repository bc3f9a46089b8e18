/*
 * Turns a report definition and its tables into pages of positioned items, handed to a sink one
 * page at a time. The evaluation context answers what expressions ask for: fields, variables, page
 * and record numbers, and aggregates, which it passes on to the layout. The layout walks the
 * detail rows, closing and opening groups, adding each record to the running totals and breaking
 * pages as the vertical position nears the footers. When an expression needs the page count, or a
 * group header shows a total, the same walk first runs without a sink to gather them. Both passes
 * must take the same path through the rows, because stored group totals are matched by the order
 * in which groups occur.
 */
#include "platform/reportengine/RbLayout.h"

#include "platform/data/Variants.h"
#include "platform/reportengine/RbError.h"
#include "platform/rtl/Finally.h"

#include <algorithm>

namespace RbLayout {

using namespace Rb;

TEvalContext::TEvalContext(const TInput& input) : FInput(input) {}
TEvalContext::~TEvalContext() = default;

// Returns false when the table or column is unknown, which callers turn into their own error. A
// known column in a table with too few rows still returns true, with a null value.
bool TEvalContext::FieldValue(const QString& dataSet, const QString& field, QVariant& value)
{
    // Every record asks for the same few fields: their tables and columns are found once.
    auto place = std::find_if(FFieldPlaces.begin(), FFieldPlaces.end(), [&](const TFieldPlace& p) {
        // The detail set is part of the match because an empty data-set name resolves to it, so
        // the same request can mean another table after SetDetailSet.
        return p.Field == field && p.DataSet == dataSet && p.DetailSet == FDetailSet;
    });
    if (place == FFieldPlaces.end()) {
        const QString name = dataSet.isEmpty() ? FDetailSet : dataSet.toUpper();
        const auto found = FInput.Tables->find(name);
        const RbData::TTable* table = found == FInput.Tables->end() ? nullptr : &found->second;
        const int column = table ? table->ColumnIndex(field) : -1;
        // A failed lookup is stored too, with column -1, so it is not searched for again. The kept
        // table pointer relies on the input's tables staying unchanged while the context lives.
        place = FFieldPlaces.insert(FFieldPlaces.end(), {dataSet, field, FDetailSet, table, column, name == FDetailSet});
    }
    if (place->Column < 0)
        return false;
    // The detail set follows the current row; another data set is read at its first record.
    const int row = place->Detail ? FRow : 0;
    value = row < place->Table->RowCount() ? place->Table->Value(row, place->Column) : VarNull();
    return true;
}

bool TEvalContext::VariableValue(const QString& name, QVariant& value)
{
    const QString key = name.toUpper();
    // A text set from outside wins over the definition, even over a variable with an expression,
    // and works for a name the definition does not have.
    if (FInput.VariableTexts) {
        const auto set = FInput.VariableTexts->constFind(key);
        if (set != FInput.VariableTexts->constEnd()) {
            value = *set;
            return true;
        }
    }
    const TVariable* variable = FInput.Definition->FindVariable(name);
    if (!variable)
        return false;
    if (variable->Expression.isEmpty()) {
        value = variable->Value;
        return true;
    }
    // If A uses B and B uses A, the chain is [A, B] when A is met again: first is 0, not the last
    // place, so the message reads A → B → A. With the chain [A], A itself is the last entry and
    // the shorter message applies.
    if (const qsizetype first = FVariableChain.indexOf(key); first >= 0) {
        if (first == FVariableChain.size() - 1)
            throw EReportError(QStringLiteral("Zmienna \"%1\" odwołuje się sama do siebie.").arg(name));
        throw EReportError(QStringLiteral("Zmienne odwołują się do siebie w koło: %1 → %2.")
                               .arg(FVariableChain.mid(first).join(QStringLiteral(" → ")), key));
    }
    // Each variable's expression nests on the stack of the one that uses it.
    constexpr int deepest = 17;
    // The chain holds the variables still being evaluated, so 17 nested levels pass and the
    // eighteenth is refused before it is added.
    if (FVariableChain.size() >= deepest)
        throw EReportError(QStringLiteral("Zmienna \"%1\" odwołuje się do innych zmiennych zbyt głęboko (więcej niż %2 "
                                          "poziomów).")
                               .arg(name)
                               .arg(deepest));
    constexpr int most = 100000;
    // The depth limit alone does not bound the work: 17 variables that each use the next one twice
    // need 1 + 2 + 4 + ... + 65536 = 131071 evaluations without nesting too deep. SetRow starts
    // the count again.
    if (++FVariableEvaluations > most)
        throw EReportError(QStringLiteral("Zmienna \"%1\": zmienne odwołują się do siebie zbyt wiele razy (ponad %2 "
                                          "obliczeń w jednym wierszu).")
                               .arg(name)
                               .arg(most));
    // Parsed once per name. Evaluating may add entries for nested variables while this iterator is
    // in use, which std::map allows because inserting leaves its iterators valid.
    auto expression = FVariableExpressions.find(key);
    if (expression == FVariableExpressions.end())
        expression = FVariableExpressions.emplace(key, RbExpr::TExpression(variable->Expression)).first;
    // The name stays in the chain just while its own expression runs, so a variable used twice
    // side by side is not mistaken for a cycle.
    FVariableChain.append(key);
    const TFinally leave([this] { FVariableChain.removeLast(); });
    value = expression->second.Evaluate(*this);
    return true;
}

int TEvalContext::RecordCount()
{
    const auto found = FInput.Tables->find(FDetailSet);
    return found == FInput.Tables->end() ? 0 : found->second.RowCount();
}

QVariant TEvalContext::AggregateValue(const RbExpr::TNode* node)
{
    // Without a reader the answer is a null value; TLayout installs one in its constructor.
    return FAggregates ? FAggregates(node) : QVariant();
}

namespace {

// Running values of one Sum or Count.
struct TAccumulator {
    RbExpr::TSum Sum;
    qlonglong Count = 0;
};

// When an aggregate starts again: never, at every page, or at every group of this level and outer.
struct TAggregateScope {
    // Identifies the running total within one layout. Each pass parses its own expressions, so
    // this pointer cannot link the two passes; Key does that.
    const RbExpr::TNode* Node = nullptr;
    // Index into the group list, 0 being the outermost; -1 means that no group start clears the
    // total.
    int ResetGroup = -1;
    bool ResetPage = false;
    // In a group header: the group it heads, whose total it shows.
    int HeaderOf = -1;
    // The aggregate by its place in the definition, the same in both passes: component (or band) and
    // the aggregate's position in its expression.
    std::pair<const void*, int> Key;
    // The expression the aggregate stands in, which its errors name.
    const RbExpr::TExpression* Expression = nullptr;
};

// The totals each group header shows, one per group in the order the groups print, by aggregate. The
// first pass keeps them, the second shows them.
using THeaderTotals = std::map<std::pair<const void*, int>, std::vector<TAccumulator>>;

// One walk over the report. FY is the top of the next band and grows as bands are placed. The
// presence of the sink and of the totals selects the mode: totals without a sink record the group
// totals, both together show them, and neither leaves plain running sums.
class TLayout {
public:
    // Without a sink the layout only counts the pages.
    TLayout(const TInput& input, int pageCount, TSink* sink, THeaderTotals* totals = nullptr)
        : FInput(input), FDefinition(*input.Definition), FContext(input), FSink(sink), FTotals(totals)
    {
        FPageCount = pageCount;
        // Must come before the group counters are sized, since it fills FGroups.
        Compile();
        FGroupNo.assign(size_t(FGroups.size()), 0);
        // The reader captures this object, so a layout must stay where it was built and not be
        // copied or moved.
        FContext.SetAggregateReader([this](const RbExpr::TNode* node) { return ReadAggregate(node); });
    }

    // Whether the output needs a first pass: for the page count or for group totals in group headers.
    bool NeedsFirstPass() const
    {
        // A header prints before its group's records are summed, so its total has to come from an
        // earlier walk.
        return FUsesPageCount
            || std::any_of(FScopes.begin(), FScopes.end(), [](const TAggregateScope& s) { return s.HeaderOf >= 0; });
    }

    // Answers the number of pages.
    int Run()
    {
        // The first detail band drives the report; further ones are not placed.
        const TBand* detail = nullptr;
        for (const auto& band : FDefinition.Bands)
            if (band.Kind == TBandKind::Detail && !detail)
                detail = &band;
        int rows = 0;
        if (detail) {
            FContext.SetDetailSet(detail->DataSet);
            const auto table = FInput.Tables->find(detail->DataSet.toUpper());
            if (table == FInput.Tables->end())
                throw EReportError(QStringLiteral("Brak zbioru danych \"%1\".").arg(detail->DataSet));
            FDetailTable = &table->second;
            rows = FDetailTable->RowCount();
            // An empty detail table gives no pages at all, and the sink is not called. A report
            // without a detail band goes on with zero rows and still gets its title, summary and
            // page bands.
            if (rows == 0)
                return 0;
            CollectDataColumns(*detail);
        }

        StartPage();
        PlaceAll(TBandKind::Title, -1);
        for (int row = 0; row < rows; ++row) {
            // Row 0 opens all groups. With groups Region (0) and City (1), a new city gives 1 and
            // restarts City alone; a new region gives 0, which closes City then Region and opens
            // Region then City.
            const int changed = row == 0 ? 0 : ChangedGroup(row);
            if (row > 0 && changed < int(FGroups.size())) {
                // Footers belong to the group that ended, so its last record must be current. They
                // also print before the new record is accumulated and before the totals are
                // cleared.
                FContext.SetRow(row - 1);
                for (int g = int(FGroups.size()) - 1; g >= changed; --g)
                    EndGroup(g);
            }
            FContext.SetRow(row);
            for (int g = changed; g < int(FGroups.size()); ++g) {
                ResetGroupAggregates(g);
                // Raised before the header prints, because ReadAggregate uses this number to pick
                // the header's stored total.
                ++FGroupNo[size_t(g)];
                // A header's own page break is not allowed at the first row, so the first group
                // stays on the page with the title.
                PlaceGroupBands(TBandKind::GroupHeader, g, row > 0);
            }
            if (row > 0 && FDefinition.PrintOneRecord)
                NewPage();
            PlaceDetail(*detail);
        }
        if (rows > 0) {
            // No later row closes the last groups, so they are closed here, and the summary then
            // also sees the last record.
            FContext.SetRow(rows - 1);
            for (int g = int(FGroups.size()) - 1; g >= 0; --g)
                EndGroup(g);
        }
        // Aggregates in the summary have no group or page reset, so by now they cover all the
        // detail records.
        PlaceAll(TBandKind::Summary, -1);
        FinishPage();
        return FPageNo;
    }

    // Sums every record into the aggregates of one expression.
    void AccumulateAll(const RbExpr::TExpression& expression)
    {
        // The scopes keep the address of the expression, which must therefore outlive the
        // accumulation.
        for (const auto* node : expression.Aggregates())
            FScopes.push_back({node, -1, false, -1, {}, &expression});
        const int rows = FDetailTable ? FDetailTable->RowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            FContext.SetRow(row);
            Accumulate();
        }
        // With no rows the current row stays 0 instead of becoming -1.
        FContext.SetRow(std::max(rows - 1, 0));
    }

    // Unlike Run, a missing detail table is no error here: it counts as having no records. Without
    // a detail band the context keeps its default data set and nothing is accumulated.
    void UseDetailOf(const TDefinition& definition)
    {
        for (const auto& band : definition.Bands) {
            if (band.Kind != TBandKind::Detail)
                continue;
            FContext.SetDetailSet(band.DataSet);
            const auto table = FInput.Tables->find(band.DataSet.toUpper());
            FDetailTable = table == FInput.Tables->end() ? nullptr : &table->second;
            return;
        }
    }

    TEvalContext& Context() { return FContext; }

private:
    void Compile()
    {
        // The order of the group headers in the definition sets the nesting, the first being
        // outermost. Field names that differ in case are the same group.
        for (const auto& band : FDefinition.Bands) {
            if (band.Kind == TBandKind::GroupHeader || band.Kind == TBandKind::GroupFooter) {
                const bool known = std::any_of(FGroups.begin(), FGroups.end(), [&band](const QString& field) {
                    return field.compare(band.GroupField, Qt::CaseInsensitive) == 0;
                });
                if (!known && band.Kind == TBandKind::GroupHeader)
                    FGroups << band.GroupField;
            }
        }
        // Groups that have just a footer are added after all those with headers, so they nest
        // innermost. A footer for City placed before a header for Region still gives Region, City.
        for (const auto& band : FDefinition.Bands)
            if (band.Kind == TBandKind::GroupFooter && GroupIndex(band.GroupField) < 0)
                FGroups << band.GroupField;

        for (const auto& band : FDefinition.Bands) {
            // Expressions are keyed by the address of their band or component, so the definition
            // must not change while the layout lives. References into the map stay valid as it
            // grows, and the scopes rely on that.
            if (!band.Visible.isEmpty())
                Remember(FExpressions.emplace(&band, RbExpr::TExpression(band.Visible)).first->second, band, &band);
            for (const auto& component : band.Components)
                if (component.Kind == TComponentKind::Expression)
                    Remember(FExpressions.emplace(&component, RbExpr::TExpression(component.Text)).first->second, band,
                             &component);
        }
        // Parsed here just to learn whether the page count is needed; the context parses its own
        // copy to evaluate.
        for (const auto& variable : FDefinition.Variables)
            if (!variable.Expression.isEmpty() && RbExpr::TExpression(variable.Expression).UsesPageCount())
                FUsesPageCount = true;
    }

    void Remember(const RbExpr::TExpression& expression, const TBand& band, const void* owner)
    {
        FUsesPageCount = FUsesPageCount || expression.UsesPageCount();
        int position = 0;
        for (const auto* node : expression.Aggregates()) {
            // The owner's address and the position are the same in both passes. The second
            // aggregate of a component is (component, 1) in each, although its node differs.
            TAggregateScope scope{node, -1, false, -1, {owner, position++}, &expression};
            if (band.Kind == TBandKind::GroupHeader || band.Kind == TBandKind::GroupFooter)
                scope.ResetGroup = GroupIndex(band.GroupField);
            if (band.Kind == TBandKind::GroupHeader)
                scope.HeaderOf = scope.ResetGroup;
            scope.ResetPage = band.Kind == TBandKind::PageHeader || band.Kind == TBandKind::PageFooter;
            FScopes.push_back(scope);
        }
    }

    // The group's footers; the first pass keeps the totals its headers show.
    void EndGroup(int group)
    {
        // Saved while the accumulators still hold the ended group's sums. A given group ends in
        // the same order as it starts, so the n-th total saved belongs to its n-th header.
        if (FTotals && !FSink)
            for (const auto& scope : FScopes)
                if (scope.HeaderOf == group)
                    (*FTotals)[scope.Key].push_back(FAccumulators[scope.Node]);
        PlaceGroupBands(TBandKind::GroupFooter, group);
    }

    int GroupIndex(const QString& field) const
    {
        for (int i = 0; i < FGroups.size(); ++i)
            if (FGroups[i].compare(field, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // Moves the context to the row asked for and leaves it there, so Run sets the row again after
    // comparing groups.
    QVariant GroupValue(int group, int row)
    {
        FContext.SetRow(row);
        QVariant value;
        if (!FContext.FieldValue(QString(), FGroups[group], value))
            throw EReportError(QStringLiteral("Nieznane pole grupy \"%1\".").arg(FGroups[group]));
        return value;
    }

    // The outermost group whose value changes at this row; the group count when none does.
    int ChangedGroup(int row)
    {
        // The outermost change wins. Going from North/Main to South/Main gives 0, so the inner
        // group restarts although its own value is the same.
        for (int g = 0; g < FGroups.size(); ++g)
            if (GroupValue(g, row) != GroupValue(g, row - 1))
                return g;
        return int(FGroups.size());
    }

    // Runs once for each detail record. Count rises for each record, and just the other aggregates
    // evaluate their argument through AggregateStep.
    void Accumulate()
    {
        for (const auto& scope : FScopes) {
            auto& accumulator = FAccumulators[scope.Node];
            ++accumulator.Count;
            if (!RbExpr::TExpression::IsCount(scope.Node))
                scope.Expression->AggregateStep(scope.Node, FContext, accumulator.Sum);
        }
    }

    QVariant ReadAggregate(const RbExpr::TNode* node)
    {
        const TAccumulator* total = &FAccumulators[node];
        // In the output pass a group header takes its total from the first pass. The third start
        // of a group has number 3 and reads index 2. Aggregates elsewhere keep their running
        // value.
        if (FTotals && FSink) {
            for (const auto& scope : FScopes) {
                if (scope.Node != node || scope.HeaderOf < 0)
                    continue;
                const auto found = FTotals->find(scope.Key);
                const int index = FGroupNo[size_t(scope.HeaderOf)] - 1;
                if (found != FTotals->end() && index >= 0 && index < int(found->second.size()))
                    total = &found->second[size_t(index)];
            }
        }
        const auto& accumulator = *total;
        if (RbExpr::TExpression::IsCount(node))
            return accumulator.Count;
        return accumulator.Sum.Value();
    }

    void ResetGroupAggregates(int group)
    {
        // Starting an outer group clears the inner ones as well: group 0 clears levels 0, 1 and so
        // on, while group 1 leaves level 0 alone. Scopes with -1 are not touched.
        for (const auto& scope : FScopes)
            if (scope.ResetGroup >= group)
                FAccumulators[scope.Node] = {};
    }

    // Page footers take their room whether or not they are visible, so the limit is the same on
    // each page. A height of 297 with a bottom margin of 10 and a 15 high footer gives 272.
    double ContentBottom() const
    {
        double footer = 0;
        for (const auto& band : FDefinition.Bands)
            if (band.Kind == TBandKind::PageFooter)
                footer += band.Height;
        return FDefinition.Page.Height - FDefinition.Page.Bottom - footer;
    }

    void StartPage()
    {
        FPage.Items.clear();
        // The page number is set before the page header is evaluated, since its expressions may
        // show it.
        FContext.SetPage(++FPageNo, FPageCount);
        for (const auto& scope : FScopes)
            if (scope.ResetPage)
                FAccumulators[scope.Node] = {};
        FY = FDefinition.Page.Top;
        for (const auto& band : FDefinition.Bands)
            if (band.Kind == TBandKind::PageHeader && Visible(band))
                Emit(band);
        // Marks where the header ended. A position no lower than this means that the page has no
        // content yet, which the page-break tests rely on.
        FPageTop = FY;
    }

    void FinishPage()
    {
        // Footers start at a fixed height, however far the content reached.
        FY = ContentBottom();
        for (const auto& band : FDefinition.Bands)
            if (band.Kind == TBandKind::PageFooter && Visible(band))
                Emit(band);
        if (FSink)
            FSink->Page(FPage);
    }

    void NewPage()
    {
        FinishPage();
        StartPage();
    }

    // A band without a visibility expression is shown; otherwise the expression runs against the
    // current record and totals.
    bool Visible(const TBand& band)
    {
        const auto found = FExpressions.find(&band);
        return found == FExpressions.end() || RbExpr::IsTrue(found->second.Evaluate(FContext));
    }

    // A band that does not fit goes to the next page, unless the page holds nothing but its header.
    void EnsureRoom(const TBand& band)
    {
        // The small tolerance absorbs rounding from adding heights. With a limit of 272 and FY at
        // 260, a height of 12 fits and 13 breaks. A band taller than the page is placed on an
        // empty one and runs past the limit, since another page would not help.
        if (FY + band.Height > ContentBottom() + 1e-6 && FY > FPageTop + 1e-6)
            NewPage();
    }

    void PlaceAll(TBandKind kind, int group)
    {
        for (const auto& band : FDefinition.Bands) {
            if (band.Kind != kind || (group >= 0 && GroupIndex(band.GroupField) != group))
                continue;
            if (!Visible(band))
                continue;
            EnsureRoom(band);
            Emit(band);
        }
    }

    void PlaceGroupBands(TBandKind kind, int group, bool allowNewPage = false)
    {
        for (const auto& band : FDefinition.Bands) {
            if (band.Kind != kind || GroupIndex(band.GroupField) != group)
                continue;
            // Tested before visibility, so a hidden header can still start a page. A page without
            // content is used as it is, which avoids a blank one.
            if (allowNewPage && band.NewPage && FY > FPageTop + 1e-6)
                NewPage();
            if (!Visible(band))
                continue;
            EnsureRoom(band);
            Emit(band);
        }
    }

    void PlaceDetail(const TBand& detail)
    {
        // The order matters. Visibility is decided before the record is summed. Making room comes
        // next, so a break prints the old page's footer without this record and clears the page
        // totals. Then the record is added, hidden or not, and the band prints with totals that
        // include it.
        const bool visible = Visible(detail);
        if (visible)
            EnsureRoom(detail);
        Accumulate();
        if (!visible)
            return;
        Emit(detail);
        if (FSink && !FDataFields.empty()) {
            FDataRow.clear();
            for (const auto* component : FDataFields) {
                QVariant value;
                // The result needs no test: Emit has just looked up the same fields and throws on
                // an unknown one.
                FContext.FieldValue(component->DataSet, component->Field, value);
                FDataRow << value;
            }
            FSink->DataRow(FDataRow);
        }
    }

    void CollectDataColumns(const TBand& detail)
    {
        for (const auto& component : detail.Components)
            if (component.Kind == TComponentKind::Field)
                FDataFields.push_back(&component);
        // Columns follow the horizontal position, and fields with the same left edge keep their
        // order in the definition.
        std::stable_sort(FDataFields.begin(), FDataFields.end(),
                         [](const TComponent* a, const TComponent* b) { return a->Left < b->Left; });
        QStringList columns;
        for (const auto* component : FDataFields)
            columns << component->Field;
        if (FSink)
            FSink->Columns(columns);
    }

    // The flag tells an override with an empty text, which is used, from no override at all. An
    // empty key matches nothing.
    QString Override(const QHash<QString, QString>* map, const QString& key, bool& found) const
    {
        found = false;
        if (!map || key.isEmpty())
            return {};
        const auto it = map->constFind(key.toUpper());
        found = it != map->constEnd();
        return found ? *it : QString();
    }

    QImage LoadImage(const TComponent& component)
    {
        // Pictures from a field can differ from record to record and are decoded each time; a null
        // value gives an empty image.
        if (!component.Field.isEmpty()) {
            QVariant value;
            if (!FContext.FieldValue(component.DataSet, component.Field, value))
                throw EReportError(QStringLiteral("Nieznane pole obrazu \"%1\".").arg(component.Field));
            return value.isNull() ? QImage() : QImage::fromData(value.toByteArray());
        }
        // A file is read once per layout. A failed load gives a null image, which is kept too, so
        // the file is not tried again.
        auto cached = FImages.find(component.File);
        if (cached == FImages.end())
            cached = FImages.emplace(component.File, QImage(component.File)).first;
        return cached->second;
    }

    void Emit(const TBand& band)
    {
        // Counting needs just the height. Bands have a fixed height, so the position moves exactly
        // as it does in the output pass.
        if (!FSink) {
            FY += band.Height;
            return;
        }
        auto& items = FPage.Items;
        const double left = FDefinition.Page.Left;
        for (const auto& component : band.Components) {
            TItem item;
            // Component positions are relative to the band and the left margin: a margin of 10 and
            // a component at 25 give 35 on the page.
            item.Rect = QRectF(left + component.Left, FY + component.Top, component.Width, component.Height);
            item.Font = component.Font;
            item.Align = component.Align;
            item.Border = component.Border;
            item.PenWidth = component.PenWidth;
            bool tagged = false;
            const QString tagText = Override(FInput.TagValues, component.Tag, tagged);
            switch (component.Kind) {
            case TComponentKind::Label:
                item.Text = tagged ? tagText : component.Text;
                break;
            case TComponentKind::Field: {
                QVariant value;
                // The field is looked up even when a tag replaces its text, so an unknown field is
                // an error in both cases.
                if (!FContext.FieldValue(component.DataSet, component.Field, value))
                    throw EReportError(QStringLiteral("Nieznane pole \"%1\" zbioru \"%2\".")
                                           .arg(component.Field, component.DataSet.isEmpty() ? band.DataSet
                                                                                             : component.DataSet));
                item.Text = tagged ? tagText : RbExpr::DisplayText(value, component.Format);
                break;
            }
            case TComponentKind::Expression:
                // Compile stored an entry for each expression component, so at() finds it. A
                // tagged component skips the evaluation.
                item.Text = tagged ? tagText
                                   : RbExpr::DisplayText(FExpressions.at(&component).Evaluate(FContext), component.Format);
                break;
            case TComponentKind::Memo: {
                bool edited = false;
                // A text set by tag comes first, then the edited text of an editable memo, then
                // the text in the definition.
                const QString memo = component.Editable ? Override(FInput.MemoTexts, component.Name, edited) : QString();
                item.Text = tagged ? tagText : (edited ? memo : component.Text);
                item.WordWrap = true;
                break;
            }
            case TComponentKind::Line:
                item.Kind = TItemKind::Line;
                break;
            case TComponentKind::Rectangle:
                item.Kind = TItemKind::Rect;
                break;
            case TComponentKind::Image:
                item.Kind = TItemKind::Image;
                item.Image = LoadImage(component);
                break;
            }
            items.push_back(std::move(item));
        }
        // Moved after the loop, because all components of the band are placed from the same top.
        FY += band.Height;
    }

    const TInput& FInput;
    const TDefinition& FDefinition;
    TEvalContext FContext;
    TSink* FSink = nullptr;
    THeaderTotals* FTotals = nullptr;
    // How many times each group has started so far.
    std::vector<int> FGroupNo;
    TPage FPage;
    // Counts on from 0 and is the result of Run, so a layout object is meant for a single run.
    int FPageNo = 0;
    QVariantList FDataRow;
    QStringList FGroups;
    std::map<const void*, RbExpr::TExpression> FExpressions;
    std::vector<TAggregateScope> FScopes;
    std::map<const RbExpr::TNode*, TAccumulator> FAccumulators;
    std::vector<const TComponent*> FDataFields;
    std::map<QString, QImage> FImages;
    const RbData::TTable* FDetailTable = nullptr;
    bool FUsesPageCount = false;
    int FPageCount = 0;
    double FY = 0;
    double FPageTop = 0;
};

} // namespace

int Run(const TInput& input, TSink& sink)
{
    THeaderTotals totals;
    int pageCount = 0;
    // The counting layout is gone before the second one is built; the page count and the totals
    // are what survive it. If no first pass is needed, both stay empty and are not read.
    if (TLayout counting(input, 0, nullptr, &totals); counting.NeedsFirstPass())
        pageCount = counting.Run();
    TLayout layout(input, pageCount, &sink, &totals);
    return layout.Run();
}

namespace {

class TCollector : public TSink {
public:
    explicit TCollector(TDocument& document) : FDocument(document) {}
    // Each call copies its argument into the document, as the layout reuses its row and page
    // objects.
    void Columns(const QStringList& columns) override { FDocument.DataColumns = columns; }
    void DataRow(const QVariantList& row) override { FDocument.DataRows.push_back(row); }
    void Page(const TPage& page) override { FDocument.Pages.push_back(page); }

private:
    TDocument& FDocument;
};

} // namespace

TDocument Run(const TInput& input)
{
    TDocument document;
    document.Page = input.Definition->Page;
    TCollector collector(document);
    Run(input, collector);
    return document;
}

QVariant EvaluateOverData(const TInput& input, const QString& expression)
{
    // Declared before the layout, whose scopes point to it and its nodes.
    const RbExpr::TExpression parsed(expression);
    TLayout layout(input, 0, nullptr);
    // Must come before accumulating, which takes its row count from the detail table set here.
    layout.UseDetailOf(*input.Definition);
    layout.AccumulateAll(parsed);
    // The totals are complete at this point: records with 10, 20 and 30 give a sum of 60, while
    // plain fields read the third record.
    return parsed.Evaluate(layout.Context());
}

} // namespace RbLayout
