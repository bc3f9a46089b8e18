#pragma once

#include "print/engine/PrintTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

class TPrintParamList;
class TPrintTable;
class TPrintColumn;
class TPrintObject;

// Writes a table's printed columns, one record per row, to a file in the output folder.
class TTableToFile {
public:
    TTableToFile(TPrintParamList* aParams, TPrintTable* aTable) : fParams(aParams), fTable(aTable) {}
    virtual ~TTableToFile() = default;
    TTableToFile(const TTableToFile&) = delete;
    TTableToFile& operator=(const TTableToFile&) = delete;

    // The writer of the printout's output kind for the action; nil for a kind that is no table file.
    static std::unique_ptr<TTableToFile> Create(TPrintParamList* aParams, TPrintTable* aTable,
                                                TPrAction aPrintAction);

    virtual QString Extension() const = 0;
    virtual void SaveToFile() = 0;

protected:
    // Takes the next file number and finds a free name in the output folder; the silent abort, after
    // telling the user, when there is none.
    QString MakeFileName();
    // The table's column order made its printed list.
    void PreparePrintedColumns(const QString& aColumnOrder);
    // The printed text of a cell, made in aMade when the cell does not hold it; nil for a missing or non-text
    // cell.
    static const QString* CellText(TPrintObject* aCell, QString& aMade);

    TPrintParamList* fParams;
    TPrintTable* fTable;
};

// A dBASE or FoxPro table through the platform's DBF writer.
class TTableToDBF : public TTableToFile {
public:
    using TTableToFile::TTableToFile;
    QString Extension() const override { return QStringLiteral(".dbf"); }
    void SaveToFile() override;

    // A constant name cut to ten characters, ending with the column's printed position when cut.
    static QString FieldName(const QString& aConstName, int32_t aPosition);
};

// A delimited text file (RFC 4180 quoting), optionally summarised by the sum-by columns.
class TTableToArk : public TTableToFile {
public:
    using TTableToFile::TTableToFile;
    QString Extension() const override;
    void SaveToFile() override;

    // Lines of fields grouped by their first aKeyCount fields, each group followed by its summary line.
    static QList<QStringList> Summarise(const QList<QStringList>& aLines, const QStringList& aColumns,
                                        const QStringList& aSumBy);
};

// An XML file "Table/Header/Columns/Column" and "Table/Data/Rows/Row/Value".
class TTableToXML : public TTableToFile {
public:
    using TTableToFile::TTableToFile;
    QString Extension() const override { return QStringLiteral(".xml"); }
    void SaveToFile() override;
};
