/*
 * Checks query parameters: how they take a type from the first typed write, how they are found by
 * name, and how whole lists are copied and compared. One list is built up step by step, so later
 * checks rely on the parameters added before them.
 */
#include "platform/data/DbError.h"
#include "platform/data/Params.h"
#include "platform/data/StdFields.h"
#include "platform/data/Variants.h"

#include <gtest/gtest.h>

TEST(Params, TypedWritersTypeAnUntypedParameterOnly)
{
    TParams params;
    TParam& id = params.CreateParam(ftUnknown, "ID");
    EXPECT_FALSE(id.Bound());
    EXPECT_TRUE(VarIsEmpty(id.Value()));
    id.SetAsInteger(5);
    EXPECT_EQ(id.DataType(), ftInteger);
    // The text is converted to the integer type the parameter already has.
    id.SetAsString("7");
    EXPECT_EQ(id.DataType(), ftInteger);   // the type stays
    EXPECT_EQ(id.AsInteger(), 7);
    id.Clear();
    EXPECT_TRUE(id.IsNull());
    EXPECT_TRUE(VarIsNull(id.Value()));
    EXPECT_TRUE(id.Bound());

    TParam& when = params.AddParam("kiedy");
    // Half a day is noon; a date parameter drops it.
    when.SetAsDate(TDateTime::EncodeDate(2024, 1, 2) + 0.5);
    EXPECT_EQ(when.DataType(), ftDate);
    EXPECT_EQ(when.AsDateTime(), TDateTime::EncodeDate(2024, 1, 2));
    when.SetSqlType(510);
    EXPECT_EQ(params.ParamByName("KIEDY").SqlType(), 510);
    EXPECT_EQ(when.Index(), 1);

    try {
        params.ParamByName("NOPE");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'NOPE' not found");
    }
    // Names match without regard to case, so "id" collides with "ID".
    EXPECT_THROW(params.CreateParam(ftString, "id"), EDatabaseError);

    TParams copy;
    copy.Assign(params);
    EXPECT_TRUE(copy.IsEqual(params));
    copy[0].SetAsCurrency(Currency(3));
    EXPECT_FALSE(copy.IsEqual(params));
    // Only the copy was changed to 3, and this carries the value back.
    params.AssignValues(copy);
    EXPECT_EQ(params[0].AsCurrency(), Currency(3));

    // An int64_t id comes as a long variant.
    TParam& big = params.AddParam("BIG");
    // 2^53 + 1 would lose its last digit on the way through a double.
    big.SetValue(QVariant::fromValue(int64_t(9007199254740993)));
    EXPECT_EQ(big.DataType(), ftLargeint);
    EXPECT_EQ(big.AsLargeInt(), 9007199254740993);
}
