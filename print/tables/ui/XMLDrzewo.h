#pragma once

class TXMLSter;
class TvhTreeView;

// Shows an XML document's elements in the tree view as a tree of element names.
bool ZapelnijDrzewo(const TXMLSter& AXml, TvhTreeView& ATreeView);
