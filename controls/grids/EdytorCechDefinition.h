#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class TField;
class TvhDatabase;
class TvhTransaction;

// The definition of the feature under the cursor.
struct TCechyType {
    bool AKTYWNY = false;
    int32_t TYP = 0;
    bool WARTCECHZESPISWART = false;
    bool WIELEWARTOSCI = false;
    QVariant WARTDOMYSLNA;
    bool CECHAWYMAGANA = false;
    QString POLASPISUWART;
    int32_t ID_SWARTCECHDOKK = -1;
    int32_t SPOSLICZ = -1;
    int32_t POPRZEC = -1;

    void Zeruj() { *this = TCechyType(); }
};

// What the owner's write event gets: the cell's table and column, the values and the row's ids.
struct TWriteCellRecord {
    QString Table;
    QString Field;
    QVariant NewValue;
    QVariant OldValue;
    QString IDColumns;
    QVariant IDValues;
    bool* directWrite = nullptr;
};

// The names of a field: table before "." of its origin (else its definition's table), column after it.
struct TFieldNames {
    QString Table;
    QString Column;
    QString FullName() const { return Table.isEmpty() ? Column : Table + u'.' + Column; }
};
TFieldNames FieldNamesOf(const TField* field);

// An UPDATE of one cell with every value bound: the column's new value as :C and the row's ids as :K1,
// :K2 ... Empty Sql when no id column of the query exists in the table.
struct TCellUpdate {
    QString Sql;
    QStringList KeyColumns;
    QVariantList KeyValues;
};

// The feature tables of the user-defined features and their value lists, read from the database.
namespace EdytorCech {

// The columns of a table, from the catalogue.
QStringList TableColumns(TvhTransaction& ATransaction, const QString& ATable);
// The feature table whose id column the value table holds: the first "ID_X" column whose X has every
// required column. False when the cell holds no feature.
bool FindCechaTable(TvhTransaction& ATransaction, const QString& AValueTable, QString& AFeatureTable);
// Reads the feature's definition (the row of X with that id) and its allowed values.
TCechyType LoadCechaDefinition(TvhTransaction& ATransaction, const QString& AFeatureTable, const QString& AIdColumn,
                               int32_t AId);
// The statement writing the column of the table on the row with those ids; the id columns that the table
// lacks are left out.
TCellUpdate BuildCellUpdate(TvhDatabase& ADatabase, const QString& ATable, const QString& AColumn,
                            const QString& AIdColumns, const QVariant& AIdValues);
// True for a transaction that may not write.
bool IsReadOnly(const TvhTransaction& ATransaction);

} // namespace EdytorCech
