/*
 * Checks the catalogue's table classes against the schema of a real Firebird database. ReadSchema
 * collects columns, views and foreign key columns once, and the test uses them to decide which
 * fields can be selected, which classes can insert and which fields stay unfilled. Each class is
 * first opened on an empty select built from its own field definitions; an editable class backed
 * fully by its table then posts a row, commits it and reads it back through a second query.
 * SqlType, ColumnOf and Fill turn a field definition into a cast, a column name and a test value.
 */
#include "tables/CatalogueIndex.h"
#include "tables/tests/TablesTestSupport.h"

#include "database/DefFields.h"
#include "database/vhDbError.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>
#include <memory>

namespace {

// The columns of every table and view, and the columns that take part in a foreign key.
struct TSchemaColumns {
    // Keyed by table name as the system tables hold it, which is upper case for unquoted names, so
    // lookups must be upper case too.
    QHash<QString, QSet<QString>> Columns;
    QSet<QString> ForeignKeyColumns;  // "TABLE.COLUMN"
    QSet<QString> Views;
};

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so compile only in void
// functions.
TSchemaColumns ReadSchema()
{
    TSchemaColumns schema;
    TvhQuery query;
    // The system tables pad names with blanks; without TRIM the table and column lookups would
    // miss.
    query.SqlSet(QStringLiteral("TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), R.RDB$VIEW_BLR"),
                 QStringLiteral("RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"),
                 QStringLiteral("COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    EXPECT_TRUE(query.vhOpen(QString()));
    for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString())) {
        const QString table = query.Fields()[0]->AsString();
        schema.Columns[table].insert(query.Fields()[1]->AsString());
        // The view definition is NULL for an ordinary table, so a value here marks a view.
        if (!query.Fields()[2]->IsNull())
            schema.Views.insert(table);
    }
    TvhQuery keys;
    // A constraint names its index and the index segments name the columns, so a two-column
    // foreign key yields two entries.
    keys.SqlSet(QStringLiteral("TRIM(RC.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME)"),
                QStringLiteral("RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME"),
                QStringLiteral("RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"));
    EXPECT_TRUE(keys.vhOpen(QString()));
    for (bool more = keys.vhFirst(QString()); more; more = keys.vhNext(QString()))
        schema.ForeignKeyColumns.insert(keys.Fields()[0]->AsString() + u'.' + keys.Fields()[1]->AsString());
    return schema;
}

// The type a field is cast to in the select, so that the result column suits the field even where
// the select supplies NULL.
QString SqlType(const TField& field)
{
    switch (field.DataType()) {
    case ftSmallint: return QStringLiteral("SMALLINT");
    case ftInteger: return QStringLiteral("INTEGER");
    case ftLargeint: return QStringLiteral("BIGINT");
    case ftBCD: return QStringLiteral("NUMERIC(18,4)");
    case ftFloat: return QStringLiteral("DOUBLE PRECISION");
    case ftDateTime: return QStringLiteral("TIMESTAMP");
    case ftMemo: return QStringLiteral("BLOB SUB_TYPE TEXT");
    case ftGraphic: return QStringLiteral("BLOB SUB_TYPE BINARY");
    case ftWideString: return QStringLiteral("VARCHAR(%1) CHARACTER SET UTF8").arg(field.Size());
    default: return QStringLiteral("VARCHAR(%1)").arg(field.Size());
    }
}

// The column a field reads: the part of its SQL name after the alias.
QString ColumnOf(const TField& field)
{
    const QString origin = field.Origin().isEmpty() ? field.FieldName() : field.Origin();
    // Without a dot lastIndexOf gives -1 and mid(0) keeps the whole name; "WZORZECNAGL.AKTYWNY"
    // gives "AKTYWNY".
    return origin.mid(origin.lastIndexOf(u'.') + 1).toUpper();
}

// A value of the field's type; integers are unique so that rows of one table never meet.
void Fill(TField& field, int32_t unique)
{
    switch (field.DataType()) {
    // Fixed at 1, since the counter grows with each filled field and a 16-bit column ends at
    // 32767.
    case ftSmallint: field.SetAsInteger(1); break;
    case ftInteger: field.SetAsInteger(unique); break;
    // Widened before multiplying: 1001 gives 1001000007007, which does not fit in 32 bits.
    case ftLargeint: field.SetAsLargeInt(int64_t(unique) * 1000000007LL); break;
    case ftBCD: field.SetAsFloat(12.5); break;
    case ftFloat: field.SetAsFloat(2.25); break;
    case ftDateTime: field.SetAsDateTime(TDateTime(46003.5)); break;
    case ftMemo: field.SetAsString(QStringLiteral("Notatka ąę")); break;
    case ftGraphic: field.SetAsBytes(QByteArray("\x01\x02\x03", 3)); break;
    // Numbered too: two classes of one table must not meet in its unique text index.
    default: field.SetAsString(QStringLiteral("Łk%1").arg(unique).left(field.Size())); break;
    }
}

class RoundTripTest : public tablestest::TCompanyDatabaseTest {};

// Every generated class opens on the schema; every editable class whose fields are all columns of its
// table inserts a row that reads back the same.
TEST_F(RoundTripTest, EveryClassOpensAndEditableClassesInsertAndReadBack)
{
    TDbErrorHandlingTypeScope mode(htBezOkna);
    const TSchemaColumns schema = ReadSchema();
    // Declared outside the loop because classes can share a table and committed rows stay there;
    // the first value used is 1001.
    int32_t unique = 1000;
    int opened = 0;
    int inserted = 0;
    for (const auto& info : tables::CatalogueClasses()) {
        SCOPED_TRACE(info.ClassName);
        // An exception fails only the current class and the loop goes on, while a failed ASSERT
        // ends the whole test.
        try {
            std::unique_ptr<TvhQuery> query(info.Create(nullptr));
            const QString table = QString::fromLatin1(info.Table).toUpper();
            const QSet<QString> columns = schema.Columns.value(table);
            QStringList select;
            bool allColumns = !table.isEmpty() && !schema.Views.contains(table);
            for (const auto& field : query->Fields()) {
                // Every field is the framework's field of its definition.
                ASSERT_NE(GetFieldDefPola(field.get()), nullptr) << field->FieldName().toStdString();
                const QString column = ColumnOf(*field);
                const bool real = columns.contains(column);
                // The field's own name must be a column too: a field that reads a real column
                // under another name can be selected but not inserted.
                allColumns = allColumns && real && columns.contains(field->FieldName().toUpper());
                // A field with no column in the table becomes CAST(NULL AS type) AS name, so its
                // class can still open.
                select << QStringLiteral("CAST(%1 AS %2) AS %3")
                              .arg(real ? column : QStringLiteral("NULL"), SqlType(*field), field->FieldName());
            }
            const QString from = table.isEmpty() ? QStringLiteral("RDB$DATABASE") : table;
            if (select.isEmpty())
                select << QStringLiteral("0 AS BEZ_POL");
            query->SqlSet(select.join(QStringLiteral(", ")), from, QStringLiteral("1 = 0"));
            ASSERT_TRUE(query->vhOpen(QString()));
            ++opened;
            if (!info.Editable || !allColumns)
                continue;

            query->vhClose(QString());
            query->CreateEditable(Tr.get(), true, false, false);
            ASSERT_TRUE(query->vhOpen(QString()));
            ASSERT_TRUE(query->vhAppend(QString()));
            QHash<QString, QString> written;
            for (const auto& field : query->Fields()) {
                // Foreign key columns stay unfilled because a made-up value has no parent row and
                // the constraint would refuse it.
                if (field->ReadOnly() || schema.ForeignKeyColumns.contains(table + u'.' + ColumnOf(*field)))
                    continue;
                Fill(*field, ++unique);
                written.insert(field->FieldName(), field->AsString());
            }
            // Integer key values are unique already; other key columns only narrow a key without them.
            QStringList where;
            QStringList textKeys;
            // A key "A;B" of two integer fields holding 1001 and 1002 becomes "A = 1001 and B =
            // 1002" in the later select.
            for (const QString& key : QString::fromLatin1(info.Key).split(u';')) {
                const TField* field = query->FieldByName(key);
                if (field->DataType() == ftInteger || field->DataType() == ftLargeint)
                    where << key + QStringLiteral(" = ") + field->AsString();
                else if (field->DataType() == ftString || field->DataType() == ftWideString)
                    textKeys << key + QStringLiteral(" = '") + field->AsString() + u'\'';
            }
            if (where.isEmpty())
                where = textKeys;
            ASSERT_TRUE(query->vhPost(QString()));
            // What the row holds is what the object shows after its post, for the columns its statements
            // write (a post may file some columns elsewhere and point the row at them).
            const QStringList posted = query->GetDataFieldsPub(true).split(u';');
            for (auto it = written.begin(); it != written.end();) {
                if (!posted.contains(it.key())) {
                    // erase already returns the next entry, so only the other branch advances the
                    // iterator.
                    it = written.erase(it);
                } else {
                    it.value() = query->FieldByName(it.key())->AsString();
                    ++it;
                }
            }
            ASSERT_TRUE(Tr->vhCommit(QString()));

            std::unique_ptr<TvhQuery> back(info.Create(nullptr));
            back->SqlSet(select.join(QStringLiteral(", ")), from, where.join(QStringLiteral(" and ")));
            ASSERT_TRUE(back->vhOpen(QString()));
            ASSERT_EQ(back->vhRecordCount(QString()), 1);
            for (auto it = written.cbegin(); it != written.cend(); ++it)
                EXPECT_EQ(back->FieldByName(it.key())->AsString(), it.value()) << it.key().toStdString();
            ++inserted;
        } catch (const Exception& e) {
            ADD_FAILURE() << e.Message().toStdString();
            // Ends a transaction left open by the exception, so the next class does not start with
            // a half-finished row.
            if (Tr->Active())
                Tr->vhRollback(QString());
        }
    }
    // An exact count, so a class that fails to open shows up here, and the number must change
    // whenever the catalogue grows or shrinks.
    EXPECT_EQ(opened, 1429);
    EXPECT_GT(inserted, 1000);
    RecordProperty("inserted", inserted);
}

} // namespace
