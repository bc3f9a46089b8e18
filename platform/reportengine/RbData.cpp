/*
 * Copies the rows of a data set or of an SQL query into a table that the report can then read in
 * any order. Rows are added first and read afterwards: the first MemoryRows lie in one flat
 * vector, later ones go through a spool to a temporary file. The spool stores each value with a
 * type tag and remembers file offsets so that it can step back. For SQL, BuildSql places the
 * search conditions and lists their values, and RunSql binds them, fetches the rows and ends the
 * transaction if it started one.
 */
#include "platform/reportengine/RbData.h"

#include "platform/data/DataSet.h"
#include "platform/data/FieldText.h"
#include "platform/firebird/FbDatabase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "platform/reportengine/RbError.h"
#include "platform/reportengine/RbExpression.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/WholeFile.h"
#include "platform/data/Variants.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RbData {

namespace {

// How a value is kept in the temporary file: a tag, then the value in QDataStream form.
enum class TTag : qint8 { Null, Bool, Int, LongLong, Double, Text, Bytes, Money, Date, Other };

// A step back reads again from the nearest mark, so a larger number saves offsets but costs up to
// that many rows of reading per jump.
constexpr int RowsPerMark = 256;

[[noreturn]] void SpoolFailed(const QString& why)
{
    throw EReportError(QStringLiteral("Nie można zapisać danych raportu w pliku tymczasowym: %1").arg(why));
}

// The spool's file: without a name in the temporary folder, so that a killed server leaves none, for the
// server alone. Writes and reads go through buffers of its own (the file's own would take single bytes past
// them); a failed write's error code is kept for its cause in Polish.
class TSpoolFile : public QFile {
public:
    int FError = 0;

    bool Open()
    {
        const QByteArray folder = QFile::encodeName(TempFolder());
        // O_TMPFILE takes a folder, not a file name. Mode 0600 keeps other users out, and
        // O_CLOEXEC keeps started programs from inheriting the file.
        int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            // A file system without such files: the name goes at once.
            QByteArray name = folder + "/.vhRBcore-data-XXXXXX";
            fd = ::mkostemp(name.data(), O_CLOEXEC);
            if (fd >= 0)
                ::unlink(name.constData());
        }
        if (fd < 0) {
            FError = errno;
            return false;
        }
        // From here QFile closes the descriptor. When it refuses to open, FError stays 0 and Cause
        // takes QFile's own text.
        if (QFile::open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
            return true;
        ::close(fd);
        return false;
    }
    QString Cause() const { return FError != 0 ? TWholeFile::ErrorText(FError) : errorString(); }
    // Writes the pending bytes at the descriptor's current position, past QFile. The buffer is
    // emptied even on failure, because FError then rules out further writing.
    bool FlushBuffer()
    {
        const char* data = FWriting.constData();
        qsizetype left = FWriting.size();
        while (left > 0 && FError == 0) {
            const ssize_t written = ::write(handle(), data, size_t(left));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                FError = written < 0 ? errno : EIO;
                break;
            }
            data += written;
            left -= written;
        }
        FWriting.clear();
        return FError == 0;
    }
    bool seek(qint64 offset) override
    {
        // Bytes read ahead belong to the old position, and so do pending writes, which must reach
        // the file before it moves.
        FReading.clear();
        FRead = 0;
        return FlushBuffer() && QFile::seek(offset);
    }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        if (FError != 0)
            return -1;
        // Success here means buffered: with a 256 KiB buffer a full disk may show up many rows
        // later, at the next flush.
        FWriting.append(data, qsizetype(len));
        if (FWriting.size() >= BufferSize && !FlushBuffer())
            return -1;
        return len;
    }
    // Gives all that is asked for up to the end: a short read is taken for the file's end.
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 given = 0;
        while (given < maxSize) {
            if (FRead == FReading.size()) {
                if (!FlushBuffer())
                    return -1;
                FReading.resize(BufferSize);
                const qint64 got = QFile::readData(FReading.data(), BufferSize);
                FReading.resize(qsizetype(std::max<qint64>(got, 0)));
                FRead = 0;
                if (got < 0)
                    return -1;
                if (got == 0)
                    break;
            }
            const qint64 taken = std::min<qint64>(maxSize - given, FReading.size() - FRead);
            std::memcpy(data + given, FReading.constData() + FRead, size_t(taken));
            FRead += qsizetype(taken);
            given += taken;
        }
        return given;
    }

private:
    static constexpr qsizetype BufferSize = 256 * 1024;
    QByteArray FWriting;
    QByteArray FReading;
    qsizetype FRead = 0;
};

} // namespace

// The rows past the ones kept in memory, in a temporary file, read back in row order with the current row
// and the one before at hand.
class TTable::TSpool {
public:
    explicit TSpool(int columns) : FColumns(columns)
    {
        if (!FFile.Open())
            SpoolFailed(FFile.Cause());
        FStream.setDevice(&FFile);
        FStream.setVersion(QDataStream::Qt_6_0);
    }

    // All rows must be added before the first Value: from then on the file position follows the
    // reader.
    void Add(const QVariantList& row)
    {
        // pos() counts the bytes handed over, even those still in the buffer, so the mark is the
        // row's final offset.
        if (FRows % RowsPerMark == 0)
            FMarks.push_back(FFile.pos());
        for (const QVariant& value : row)
            Write(value);
        ++FRows;
        if (FStream.status() != QDataStream::Ok || FFile.error() != QFileDevice::NoError)
            SpoolFailed(FFile.Cause());
    }

    const QVariant& Value(int row, int column)
    {
        if (row != FCurrentRow) {
            // The second test matters after a seek, when the row before may never have been read.
            if (row == FCurrentRow - 1 && FPreviousRow == row)
                return FPrevious[size_t(column)];
            MoveTo(row);
        }
        return FCurrent[size_t(column)];
    }

private:
    void MoveTo(int row)
    {
        if (!FReading) {
            // The last rows may still be in the buffer, where a full disk has not shown yet.
            if (!FFile.FlushBuffer())
                SpoolFailed(FFile.Cause());
            FReading = true;
            // Past the last row, so that the test below seeks: the file still stands at its end.
            FCurrentRow = FRows;
        }
        // Going back needs a seek; going forward needs one when the distance exceeds RowsPerMark.
        // From row 700 to row 300, mark 1 leads to row 256, FCurrentRow becomes 255, and 45 rows
        // are read.
        if (row < FCurrentRow || row > FCurrentRow + RowsPerMark) {
            const int mark = row / RowsPerMark;
            if (!FFile.seek(FMarks[size_t(mark)]))
                SpoolFailed(FFile.Cause());
            FCurrentRow = mark * RowsPerMark - 1;
            // Tells the loop that no neighbouring row is known. After a seek straight to row 512,
            // asking for 511 therefore seeks again and reads rows 256 to 511.
            FCurrent.clear();
        }
        while (FCurrentRow < row) {
            std::swap(FPrevious, FCurrent);
            // Right after a seek there is no row at hand to keep as the one before.
            FPreviousRow = FPrevious.empty() ? -1 : FCurrentRow;
            FCurrent.resize(size_t(FColumns));
            for (int c = 0; c < FColumns; ++c)
                FCurrent[size_t(c)] = Read();
            ++FCurrentRow;
            if (FStream.status() != QDataStream::Ok)
                SpoolFailed(FFile.Cause());
        }
    }

    void Write(const QVariant& value)
    {
        const int type = value.metaType().id();
        // Null comes first, since a null Int would otherwise be stored as 0. The type is kept so
        // that reading gives a null of the same type; ids of registered types hold within one
        // process, which is also as long as the file lives.
        if (value.isNull()) {
            FStream << qint8(TTag::Null) << qint32(type);
        } else if (type == QMetaType::QString) {
            FStream << qint8(TTag::Text) << value.toString();
        } else if (type == QMetaType::Int) {
            FStream << qint8(TTag::Int) << qint32(value.toInt());
        } else if (type == QMetaType::LongLong) {
            FStream << qint8(TTag::LongLong) << value.toLongLong();
        } else if (type == QMetaType::Double) {
            FStream << qint8(TTag::Double) << value.toDouble();
        } else if (type == QMetaType::Bool) {
            FStream << qint8(TTag::Bool) << value.toBool();
        } else if (type == QMetaType::QByteArray) {
            FStream << qint8(TTag::Bytes) << value.toByteArray();
        } else if (value.metaType() == QMetaType::fromType<Currency>()) {
            FStream << qint8(TTag::Money) << qint64(value.value<Currency>().Raw());
        } else if (value.metaType() == QMetaType::fromType<TDateTime>()) {
            FStream << qint8(TTag::Date) << value.value<TDateTime>().Value();
        } else {
            FStream << qint8(TTag::Other) << value;
        }
    }

    // Each branch must read exactly what Write stored for its tag; a value too many or too few
    // would shift everything after it.
    QVariant Read()
    {
        qint8 tag = 0;
        // At an early end of file the tag reads as 0, which is Null; MoveTo then finds the bad
        // stream status and throws.
        FStream >> tag;
        switch (TTag(tag)) {
        case TTag::Null: {
            qint32 type = 0;
            FStream >> type;
            return type == QMetaType::UnknownType ? QVariant() : VarNullOf(QMetaType(type));
        }
        case TTag::Text: return ReadAs<QString>();
        case TTag::Int: return ReadAs<qint32>();
        case TTag::LongLong: return ReadAs<qint64>();
        case TTag::Double: return ReadAs<double>();
        case TTag::Bool: return ReadAs<bool>();
        case TTag::Bytes: return ReadAs<QByteArray>();
        case TTag::Money: return QVariant::fromValue(Currency::FromRaw(ReadAs<qint64>()));
        case TTag::Date: return QVariant::fromValue(TDateTime(ReadAs<double>()));
        case TTag::Other: return ReadAs<QVariant>();
        }
        SpoolFailed(QStringLiteral("nieznany znacznik %1").arg(tag));
    }

    template <class T>
    T ReadAs()
    {
        T value{};
        FStream >> value;
        return value;
    }

    int FColumns;
    TSpoolFile FFile;
    QDataStream FStream;
    int FRows = 0;
    // Where every RowsPerMark-th row starts.
    std::vector<qint64> FMarks;
    bool FReading = false;
    int FCurrentRow = -1;
    int FPreviousRow = -1;
    std::vector<QVariant> FCurrent;
    std::vector<QVariant> FPrevious;
};

// Defined here, where TSpool is complete, as unique_ptr needs for deleting it.
TTable::TTable() = default;
TTable::~TTable() = default;
TTable::TTable(TTable&&) noexcept = default;
TTable& TTable::operator=(TTable&&) noexcept = default;

TTable::TTable(QStringList columns) : FColumns(std::move(columns))
{
    // With repeated names the last column wins: for ID, NAME, id, looking up Id gives 2.
    for (int i = 0; i < FColumns.size(); ++i)
        FIndex.insert(FColumns[i].toUpper(), i);
}

int TTable::ColumnIndex(const QString& name) const { return FIndex.value(name.toUpper(), -1); }

// Neither index is checked. With three columns, row 10, column 2 lies at 10 * 3 + 2 = 32; row 4100
// is row 4 of the spool.
QVariant TTable::Value(int row, int column) const
{
    if (row < MemoryRows)
        return FValues[size_t(row) * size_t(FColumns.size()) + size_t(column)];
    // Despite const, this can move the spool's position, so one table must not be read by two
    // threads at once.
    return FSpool->Value(row - MemoryRows, column);
}

void TTable::AddRow(const QVariantList& row)
{
    if (FRowCount < MemoryRows) {
        FValues.insert(FValues.end(), row.begin(), row.end());
    } else {
        if (!FSpool)
            FSpool = std::make_unique<TSpool>(int(FColumns.size()));
        FSpool->Add(row);
    }
    ++FRowCount;
}

TTable ReadDataSet(TDataSet& dataSet)
{
    if (!dataSet.Active())
        dataSet.Open();
    QStringList columns;
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        columns << dataSet.Fields()[i]->FieldName();
    TTable table(columns);
    dataSet.DisableControls();
    dataSet.First();
    QVariantList row;
    while (!dataSet.Eof()) {
        row.clear();
        for (int i = 0; i < dataSet.FieldCount(); ++i)
            row << dataSet.Fields()[i]->AsVariant();
        table.AddRow(row);
        dataSet.Next();
    }
    // The data set stays open on its first record, wherever it stood before.
    dataSet.First();
    dataSet.EnableControls();
    return table;
}

namespace {

QVariant BoundValue(const QString& value, TvhAutoSearchDataKind kind)
{
    TDateTime date;
    if (kind == dkDate && FieldText::TryStrToDateTime(value.trimmed(), date))
        return date.ToQDateTime();
    return value;
}

} // namespace

QString BuildSql(const QString& sql, const std::vector<TSearchCondition>& conditions, QVariantList& values)
{
    static const QString mark = QStringLiteral("/*AUTOSEARCH*/");
    const bool marked = sql.contains(mark);
    QStringList parts;
    for (const auto& condition : conditions) {
        // Outside a derived table its inner table names are unknown, so the wrapped form uses the
        // bare field name.
        const QString column = marked && !condition.Table.isEmpty() ? condition.Table + u'.' + condition.Field
                                                                    : condition.Field;
        QStringList marks;
        for (qsizetype i = 0; i < condition.Values.size(); ++i)
            marks << QStringLiteral("?");
        QString part;
        // The number of values must fit the operator: one for comparisons, two for the BETWEEN
        // forms. Otherwise marks and values no longer pair up.
        switch (condition.Operator) {
        case soEqual: part = column + QStringLiteral(" = ?"); break;
        case soNotEqual: part = column + QStringLiteral(" <> ?"); break;
        case soLessThan: part = column + QStringLiteral(" < ?"); break;
        case soLessThanOrEqualTo: part = column + QStringLiteral(" <= ?"); break;
        case soGreaterThan: part = column + QStringLiteral(" > ?"); break;
        case soGreaterThanOrEqualTo: part = column + QStringLiteral(" >= ?"); break;
        case soLike: part = column + QStringLiteral(" LIKE ?"); break;
        case soNotLike: part = column + QStringLiteral(" NOT LIKE ?"); break;
        case soBetween: part = column + QStringLiteral(" BETWEEN ? AND ?"); break;
        case soNotBetween: part = column + QStringLiteral(" NOT BETWEEN ? AND ?"); break;
        case soInList: part = column + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')'; break;
        case soNotInList: part = column + QStringLiteral(" NOT IN (") + marks.join(QStringLiteral(", ")) + u')'; break;
        case soBlank: part = column + QStringLiteral(" IS NULL"); break;
        case soNotBlank: part = column + QStringLiteral(" IS NOT NULL"); break;
        }
        // The blank tests have no question mark, so a leftover value would be bound to the next
        // condition's.
        if (condition.Operator != soBlank && condition.Operator != soNotBlank)
            for (const auto& value : condition.Values)
                values << BoundValue(value, condition.Kind);
        parts << part;
    }
    if (marked) {
        QString text = sql;
        QString inserted;
        // Each part starts with AND, so the mark must follow a condition in the SQL's own WHERE.
        // With WHERE A = 1 before the mark and T.NO equal to 5, the text becomes WHERE A = 1 AND
        // T.NO = ? and values holds 5.
        for (const auto& part : parts)
            inserted += QStringLiteral(" AND ") + part;
        // replace() fills every occurrence while the values are listed once, so the SQL must hold
        // the mark once.
        return text.replace(mark, inserted);
    }
    if (parts.isEmpty())
        return sql;
    // arg() with both texts fills them in one pass, so a %2 inside the SQL is left alone.
    return QStringLiteral("SELECT * FROM (%1) AUTOSEARCH WHERE %2").arg(sql, parts.join(QStringLiteral(" AND ")));
}

TTable RunSql(const Rb::TDataSetDef& definition, const std::vector<TSearchCondition>& conditions,
              RbExpr::TContext& context, TFbDatabase* database, TFbTransaction* transaction)
{
    if (!database || !transaction)
        throw EReportError(QStringLiteral("Zbiór danych \"%1\": program nie przekazał bazy danych.").arg(definition.Name));
    QVariantList values;
    const QString sql = BuildSql(definition.Sql, conditions, values);

    // A transaction that was already active stays the caller's: it is neither committed nor rolled
    // back here.
    const bool started = !transaction->Active();
    if (started)
        transaction->StartTransaction();
    TFbStatement statement;
    statement.SetDatabase(database);
    statement.SetTransaction(transaction);
    TTable table;
    try {
        // The definition's own parameters come first in the text's order; the auto-search ones are "?".
        statement.SetSQL(sql);
        statement.Prepare();
        // Counts the unnamed parameters only: with :A, ?, ? the index i runs from 0 to 2, but the
        // two marks take values 0 and 1.
        int positional = 0;
        for (int i = 0; i < statement.ParamCount(); ++i) {
            auto& param = statement.Param(i);
            if (param.Name().isEmpty()) {
                param.SetValue(values.value(positional++));
                continue;
            }
            const Rb::TDataSetParam* own = nullptr;
            for (const auto& candidate : definition.Params)
                if (candidate.Name.compare(param.Name(), Qt::CaseInsensitive) == 0)
                    own = &candidate;
            if (!own)
                throw EReportError(QStringLiteral("Zbiór danych \"%1\": brak definicji parametru \"%2\".")
                                       .arg(definition.Name, param.Name()));
            param.SetValue(RbExpr::TExpression(own->Expression).Evaluate(context));
        }
        statement.ExecQuery();
        QStringList columns;
        for (int i = 0; i < statement.FieldCount(); ++i)
            columns << statement.Field(i).Name();
        table = TTable(columns);
        QVariantList row;
        while (!statement.Eof()) {
            row.clear();
            for (int i = 0; i < statement.FieldCount(); ++i)
                row << statement.Field(i).Value();
            table.AddRow(row);
            statement.Next();
        }
        statement.Close();
    } catch (...) {
        // A failure may have ended the transaction already, hence the second test.
        if (started && transaction->Active())
            transaction->Rollback();
        throw;
    }
    if (started)
        transaction->Commit();
    return table;
}

} // namespace RbData
