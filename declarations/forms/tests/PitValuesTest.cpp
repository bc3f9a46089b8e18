/*
 * Checks the values behind a form's numbered fields and the list that holds them: the order in
 * which a change reaches field, event and dependents, how totals follow other values, and which
 * changes are refused. A test builds its own values, sets some of them and compares results, a log
 * of handler calls or the message of a caught exception. Where a change or a link is refused, the
 * old state is read back too, because a refusal must leave values and links as they were. The last
 * two tests cover lookup by number and copying between lists.
 */
#include "declarations/forms/PitCurrFields.h"
#include "declarations/forms/tests/FormSupport.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using printtest::Mm;

TEST(PitValues, ARealChangeGoesToTheFieldThenTheEventThenTheDependentsAndAnEqualOneGoesNowhere)
{
    TPitList list;
    TPitValueCurr* value = list.AddCurr(1);
    TPitFieldCurr field(value, QStringLiteral("1."), QStringLiteral("Kwota"), Mm(30), Mm(10));
    QStringList log;
    // The text is built from the field, not from the value: "event 7" in the log shows that the
    // field already held 7 when the event ran.
    value->OnChangeValue = [&](TObject*) { log << QStringLiteral("event %1").arg(field.Curr().ToDecimalText()); };
    auto* sum = new TPCurrWithEvent(2, Currency());
    list.Add(sum);
    sum->SetOnChange([&](Currency) { log << QStringLiteral("dependent"); });
    // The link runs from value to sum: sum is the one that reacts when value changes.
    sum->AddDependent(value);
    value->SetValue(Currency(7));
    value->SetValue(Currency(7));
    EXPECT_EQ(log, (QStringList{"event 7", "dependent"}));
    EXPECT_EQ(field.PrintValue()->Value(), Currency(7));
}

TEST(PitValues, ATotalFollowsItsFieldsAndPassesItsOwnChangesOn)
{
    TPitList list;
    list.AddCurr(10)->SetValue(Currency(5));
    list.AddCurr(11);
    // Number 10 got its 5 before the total existed, so the 8 below shows that a total also counts
    // amounts set earlier: 5 + 3 = 8, then 1 + 3 = 4.
    auto* total = new TPVCurrTotal(20, &list);
    list.Add(total);
    total->DependOn(10);
    total->DependOn(11);
    auto* grand = new TPVCurrTotal(30, &list);
    list.Add(grand);
    grand->DependOn(20);
    list.GetCurr(11)->SetValue(Currency(3));
    EXPECT_EQ(total->Value(), Currency(8));
    list.GetCurr(10)->SetValue(Currency(1));
    EXPECT_EQ(total->Value(), Currency(4));
    // Nothing here sets number 20 directly; grand reaches 4 because total passes its recalculated
    // amount on.
    EXPECT_EQ(grand->Value(), Currency(4));
    EXPECT_THROW(total->DependOn(99), Exception);
}

TEST(PitValues, ASumThatWouldDependOnItselfIsRefusedNamingBothFields)
{
    TPitList list;
    list.AddCurr(10);
    auto* total = new TPVCurrTotal(20, &list);
    list.Add(total);
    total->DependOn(10);
    auto* grand = new TPVCurrTotal(30, &list);
    list.Add(grand);
    grand->DependOn(20);
    // Gives the message of the refusal, or an empty text when the step goes through, so a link
    // accepted by mistake fails the comparison.
    const auto refusal = [](const std::function<void()>& aStep) {
        try {
            aStep();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // 30 already follows 20, so letting 20 follow 30 would close a loop.
    ASSERT_EQ(refusal([&] { total->DependOn(30); }),
              QStringLiteral("Pole 20 nie może zależeć od pola 30: pole 30 zależy od pola 20."));
    ASSERT_EQ(refusal([&] { total->DependOn(total); }),
              QStringLiteral("Pole 20 nie może zależeć od pola 20: pole 20 zależy od pola 20."));
    // A value with an event of its own is its own dependent; a sum may still follow it.
    auto* withEvent = new TPCurrWithEvent(40, Currency());
    list.Add(withEvent);
    withEvent->SetOnChange([](Currency) {});
    grand->DependOn(40);
    list.GetCurr(10)->SetValue(Currency(7));
    withEvent->SetValue(Currency(1));
    // The refused links left nothing behind: total is field 10 alone, 7, and grand is 7 + 1 from
    // fields 20 and 40.
    EXPECT_EQ(total->Value(), Currency(7));
    EXPECT_EQ(grand->Value(), Currency(8));
}

// The amounts at the ends of the range: 900 000 000 000 000 twice and its negative.
TEST(PitValues, ASumIsJudgedByItsTotalAndATotalBeyondTheRangeLeavesEveryFieldAsItWas)
{
    PinLocale(printtest::PolishLocale);
    const Currency wide = Currency(int64_t(900000000000000));
    TPitList list;
    TPitValueCurr* a = list.AddCurr(10);
    TPitValueCurr* b = list.AddCurr(11);
    TPitValueCurr* c = list.AddCurr(12);
    TPitFieldCurr field(c, QStringLiteral("12."), QStringLiteral("Kwota"), Mm(40), Mm(10));
    auto* total = new TPVCurrTotal(20, &list);
    list.Add(total);
    for (int32_t numer : {10, 11, 12})
        total->DependOn(numer);
    auto* grand = new TPVCurrTotal(30, &list);
    list.Add(grand);
    grand->DependOn(20);
    a->SetValue(wide);
    c->SetValue(-wide);
    b->SetValue(wide);
    // Added in the order 10, 11, 12, the sum goes through 1 800 000 000 000 000, beyond the range,
    // before the negative in 12 brings it back to 900 000 000 000 000.
    EXPECT_EQ(total->Value(), wide) << "the steps pass the range, the total does not";
    EXPECT_EQ(grand->Value(), wide);
    QString message;
    try {
        // With 0 in place of the negative the total itself would be 1 800 000 000 000 000. The
        // refusal comes from field 20, yet c, where the change began, must keep its amount as
        // well.
        c->SetValue(Currency());
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_EQ(message, QStringLiteral("Suma w polu 20 przekracza zakres kwot."));
    EXPECT_EQ(c->Value(), -wide);
    EXPECT_EQ(field.Curr(), -wide);
    EXPECT_EQ(field.PrintValue()->Value(), -wide);
    EXPECT_EQ(total->Value(), wide);
    EXPECT_EQ(grand->Value(), wide);
    // A change that fits still goes through after the refusal: twice wide, plus 1, less wide is
    // wide + 1.
    c->SetValue(Currency(1) - wide);
    EXPECT_EQ(total->Value(), wide + Currency(1));
}

TEST(PitValues, ADateOutsideTheYearsOneToNineThousandIsRefusedNamingTheField)
{
    TPitList list;
    TPitValueDate* date = list.AddDate(23);
    date->SetDate(TDateTime(45000));
    // One day past either end; the 45000 set above has to survive both attempts.
    for (const double day : {TDateTime::MaxDate + 1, TDateTime::MinDate - 1}) {
        QString message;
        try {
            date->SetDate(TDateTime(day));
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, QStringLiteral("Data w polu 23 jest spoza zakresu dat od 0001-01-01 do 9999-12-31."));
        EXPECT_EQ(date->Date(), TDateTime(45000));
    }
    // The last day itself belongs to the range.
    date->SetDate(TDateTime(TDateTime::MaxDate));
    EXPECT_EQ(date->Date(), TDateTime(TDateTime::MaxDate));
}

TEST(PitValues, CancellingAForceWithoutARecalculationRestoresTheValueBeforeIt)
{
    TPitValueCurr value(1, Currency(100));
    value.SetValue(Currency(120));
    int after = 0;
    value.AfterWymuszenie = [&](TObject*) { ++after; };
    value.SetWymuszenie(true);
    value.SetValue(Currency(150));
    // The remembered amount is the one in force when the switch went on: 120, not the initial 100
    // or the 150 set afterwards.
    EXPECT_EQ(value.BeforeWymusValue, Currency(120));
    value.SetWymuszenie(false);
    EXPECT_EQ(value.Value(), Currency(120));
    // Two switches of the force, one on and one off, give two calls.
    EXPECT_EQ(after, 2);
    // With the hook the caller recalculates instead.
    value.OnRecalculateFormula = [](TPitValueCurr*) {};
    value.SetWymuszenie(true);
    value.SetValue(Currency(9));
    value.SetWymuszenie(false);
    // The 9 stays although the hook does nothing: having OnRecalculateFormula assigned is enough
    // to keep 120 from being put back.
    EXPECT_EQ(value.Value(), Currency(9));
}

TEST(PitValues, ACheckWithEventFiresOncePerRealChangeAfterItsFieldAndEvent)
{
    TPCheckWithEvent check(1, 0);
    QStringList log;
    check.OnChanveValue = [&](TObject*) { log << QStringLiteral("event"); };
    check.SetOnChange([&](int32_t aIndex) { log << QStringLiteral("change %1").arg(aIndex); });
    check.SetIndex(2);
    // Index 2 is already set, so neither handler runs again.
    check.SetIndex(2);
    EXPECT_EQ(log, (QStringList{"event", "change 2"}));
}

TEST(PitList, LookupsTakeTheLastOfANumberAndTheNextOneFollowsIt)
{
    TPitList list;
    TPitValueText* first = list.AddText(5);
    TPitValueText* second = list.AddText(5);
    EXPECT_EQ(list.GetPitValue(5), second);
    // The cursor goes in and out: the search continues after the given value and moves the cursor
    // to the match, so a caller can walk through duplicates.
    TPitValue* cursor = first;
    EXPECT_TRUE(list.GetPitValueNext(5, cursor));
    EXPECT_EQ(cursor, second);
    EXPECT_FALSE(list.GetPitValueNext(5, cursor));
    EXPECT_EQ(list.GetPitValue(6), nullptr);
    // Number 5 exists but holds a text, so asking for it as an amount throws instead of giving
    // nullptr.
    EXPECT_THROW(list.GetCurr(5), Exception);
}

TEST(PitList, CopyUpdatesInPlaceAndAppendsWhatIsMissing)
{
    TPitList source;
    source.AddText(1)->SetText(QStringLiteral("jeden"));
    source.AddText(2)->SetText(QStringLiteral("dwa"));
    TPitList target;
    target.AddText(2);
    // The target has only 2, the source has 1 and then 2. Both end up appended, so 2 occurs twice,
    // and a lookup, which takes the last, finds the copied text.
    target.Copy(&source);
    ASSERT_EQ(target.Count(), 3);
    EXPECT_EQ((QList<int32_t>{target.Value(0)->FieldNo(), target.Value(1)->FieldNo(), target.Value(2)->FieldNo()}),
              (QList<int32_t>{2, 1, 2}));
    EXPECT_EQ(target.GetText(2), target.Value(2));
    EXPECT_EQ(target.GetText(2)->Text(), QStringLiteral("dwa"));
    EXPECT_EQ(target.GetText(1)->Text(), QStringLiteral("jeden"));
    TPitList same;
    same.AddText(1);
    same.AddText(2);
    // With the same numbers in the same order nothing is appended; the texts go into the existing
    // values.
    same.Copy(&source);
    EXPECT_EQ(same.Count(), 2);
    EXPECT_EQ(same.GetText(2)->Text(), QStringLiteral("dwa"));
}

} // namespace
