#pragma once

#include "print/engine/objects/PrintObject.h"

#include <QList>

#include <memory>
#include <vector>

class TPrintColumn;

// The printed columns that share one page width, with copies of the title-line cells over them.
class TPageColumn {
public:
    explicit TPageColumn(int32_t aColumnNo) : fColumnNo(aColumnNo) {}

    int32_t ColumnNo() const { return fColumnNo; }
    const QList<TPrintColumn*>& ColumnList() const { return fColumnList; }
    void AddColumn(TPrintColumn* aColumn) { fColumnList.append(aColumn); }
    // Copies of the cells of the given lines that span this page column's columns, one list per line.
    void ShareTitleForColumn(const std::vector<std::unique_ptr<TPrintObjectList>>& aTitleLineList, bool aUnderLine);
    void SetCanvasTitleLine(IPrintCanvas* aPrintCanvas, IBuforCanvas* aBuforCanvas);
    void SetParams(TPrintParamList* aParamList);
    // Gives every copied cell its width from its columns.
    void SetGroupWidths(TPrintLength aWidthZnakuTabeli);
    const std::vector<std::unique_ptr<TPrintObjectList>>& TitleLineList() const { return fTitleLineList; }
    const std::vector<std::unique_ptr<TPrintObjectList>>& TitleLineUnderColumnList() const
    {
        return fTitleLineUnderColumnList;
    }
    TPrintLength Width() const { return fWidth; }
    void SetWidth(TPrintLength value) { fWidth = value; }

private:
    int32_t fColumnNo;
    QList<TPrintColumn*> fColumnList;
    std::vector<std::unique_ptr<TPrintObjectList>> fTitleLineList;
    std::vector<std::unique_ptr<TPrintObjectList>> fTitleLineUnderColumnList;
    TPrintLength fWidth;
};
