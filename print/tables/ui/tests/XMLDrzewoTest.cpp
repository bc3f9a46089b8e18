/*
 * Reads a small XML document from memory, fills a tree widget from it and checks the nodes, then
 * fills the same tree from a reader that has read nothing, which must leave it empty.
 */
#include "print/tables/ui/XMLDrzewo.h"

#include "controls/buttons/vhTreeView.h"
#include "print/tables/XMLSter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

TEST(XMLDrzewo, TheTreeShowsTheElements)
{
    TXMLSter xml(QStringLiteral("UTF-8"));
    QBuffer buffer;
    buffer.setData("<?xml version=\"1.0\"?>\n<A>\n <B><C>pierwszy</C></B>\n <B><C>drugi</C><C>trzeci</C></B>\n"
                   " <D id=\"7\" kind=\"x\">po atrybutach</D>\n <D kind=\"y\">igrek</D>\n <E>bez</E>\n</A>\n");
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(xml.CzytajZeStrumienia(&buffer));
    TvhTreeView tree;
    EXPECT_TRUE(ZapelnijDrzewo(xml, tree));
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), u"A");
    // Two B, two D and one E; the attributes of D add no node here.
    EXPECT_EQ(tree.topLevelItem(0)->childCount(), 5);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->childCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->child(1)->child(1)->text(0), u"C");
    const TXMLSter none(QStringLiteral("UTF-8"));
    ZapelnijDrzewo(none, tree);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

} // namespace
