/*
 * Exercises the link that joins a control to one field of a data set. The small control below logs
 * what its link reports and hands over a pending text when asked. Each test fills an in-memory
 * table, connects it through a data source to the link, and only then names the field, so moves,
 * edits and posts on the table come back as entries in the log.
 */
#include "TestDataSets.h"

#include "platform/data/FieldDataLink.h"

#include <gtest/gtest.h>

// A control's view of the link: what it was told and the value it writes back.
struct TLinkedControl {
    TFieldDataLink Link;
    QStringList Events;
    QString Pending;

    // The callbacks capture this, so a control has to stay at one address while its link is in
    // use.
    TLinkedControl()
    {
        Link.OnDataChange = [this] { Events << (Link.Field() ? Link.Field()->AsString() : QStringLiteral("-")); };
        Link.OnEditingChange = [this] { Events << (Link.Editing() ? QStringLiteral("editing") : QStringLiteral("browsing")); };
        Link.OnUpdateData = [this] { Link.Field()->SetAsString(Pending); };
    }
};

TEST(FieldDataLink, FollowsTheFieldAndWritesThePendingValueOnPost)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}, {2, "b"}});
    TDataSource source;
    source.SetDataSet(&table);
    TLinkedControl control;
    control.Link.SetDataSource(&source);
    control.Link.SetFieldName(QStringLiteral("NAME"));
    ASSERT_NE(control.Link.Field(), nullptr);
    EXPECT_TRUE(control.Link.CanModify());
    table.First();
    EXPECT_EQ(control.Events.last(), QStringLiteral("a"));

    EXPECT_TRUE(control.Link.Edit());
    EXPECT_EQ(table.State(), dsEdit);
    EXPECT_TRUE(control.Events.contains(QStringLiteral("editing")));
    control.Pending = QStringLiteral("x");
    control.Link.Modified();
    // Nothing here writes the field directly: Modified marks the link, and Post then pulls "x"
    // through OnUpdateData.
    table.Post();
    EXPECT_EQ(table.FieldByName(QStringLiteral("NAME"))->AsString(), QStringLiteral("x"));
    EXPECT_FALSE(control.Link.IsModified());

    control.Link.Edit();
    control.Link.Modified();
    control.Link.Reset();
    EXPECT_FALSE(control.Link.IsModified());
    // Pending is still "x" but Reset dropped the mark; the log ends with the posted "x".
    table.Cancel();
    EXPECT_EQ(control.Events.last(), QStringLiteral("x"));
}

TEST(FieldDataLink, AReadOnlyLinkNeverEdits)
{
    TMemDataSet table;
    FillNames(table, {{1, "a"}});
    TDataSource source;
    source.SetDataSet(&table);
    TLinkedControl control;
    control.Link.SetDataSource(&source);
    control.Link.SetFieldName(QStringLiteral("NAME"));
    control.Link.SetReadOnly(true);
    EXPECT_FALSE(control.Link.CanModify());
    EXPECT_FALSE(control.Link.Edit());
    EXPECT_EQ(table.State(), dsBrowse);
    control.Link.SetFieldName(QStringLiteral("MISSING"));
    EXPECT_EQ(control.Link.Field(), nullptr);
}
