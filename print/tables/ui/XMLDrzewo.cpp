/*
 * Rebuilds a tree view from an XML document by walking its elements recursively, one item for each
 * element; text and attributes are left out.
 */
#include "print/tables/ui/XMLDrzewo.h"

#include "controls/buttons/vhTreeView.h"
#include "print/tables/XMLSter.h"

#include <QTreeWidgetItem>

namespace {

void AddTreeItems(QTreeWidgetItem* parent, const QDomElement& el)
{
    for (QDomElement child = el.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        auto* item = new QTreeWidgetItem(parent, {child.tagName()});
        AddTreeItems(item, child);
    }
}

} // namespace

bool ZapelnijDrzewo(const TXMLSter& AXml, TvhTreeView& ATreeView)
{
    ATreeView.clear();
    ATreeView.setUpdatesEnabled(false);
    const QDomElement root = AXml.GetRoot();
    // A document with no root leaves the tree empty, and the function still answers true.
    if (!root.isNull()) {
        auto* item = new QTreeWidgetItem(&ATreeView, {root.tagName()});
        AddTreeItems(item, root);
    }
    ATreeView.setUpdatesEnabled(true);
    return true;
}
