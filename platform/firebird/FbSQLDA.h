#pragma once

#include "platform/firebird/FbText.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMessageMetadata;
}

// Where the values of a message reach the database: blobs are read and written through the
// attachment and transaction of the statement that owns the message.
class TFbBlobContext {
public:
    virtual ~TFbBlobContext() = default;
    virtual Firebird::IAttachment* BlobAttachment() = 0;
    virtual Firebird::ITransaction* BlobTransaction() = 0;
    virtual TFbCharSet ConnectionCharSet() const = 0;
};

class TFbSQLDA;

// One value of a message: a parameter or a column of the output row. It reads and writes the message
// buffer in place. Types: SMALLINT, INTEGER, BIGINT and NUMERIC/DECIMAL (scaled integers; as Currency
// when the scale allows four decimals or fewer, else as double), FLOAT, DOUBLE PRECISION, DATE, TIME,
// TIMESTAMP (TDateTime), CHAR and VARCHAR (text in the column's character set), BLOB (text blobs
// decoded with the blob's character set; binary blobs as bytes) and BOOLEAN.
// A parameter whose name occurs several times in the statement is set at every occurrence.
class TFbSQLVar {
public:
    const QString& Name() const { return FName; }
    const QString& RelationName() const { return FRelation; }
    int Index() const { return FIndex; }
    // The SQL type code without the nullable flag (SQL_LONG, SQL_VARYING ...), subtype, scale and
    // byte length as the server describes them.
    unsigned SQLType() const { return FType; }
    int SQLSubtype() const { return FSubType; }
    int SQLScale() const { return FScale; }
    unsigned SQLLen() const { return FLength; }
    unsigned CharSetId() const { return FCharSetId; }
    bool IsNullable() const { return FNullable; }

    bool IsNull() const;
    int32_t AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    QString AsString() const;
    TDateTime AsDateTime() const;
    bool AsBoolean() const;
    // The raw bytes of a blob or of a CHAR/VARCHAR value.
    QByteArray AsBytes() const;
    // The natural value: int, qlonglong, Currency, double, TDateTime, QString, QByteArray or bool;
    // an invalid QVariant for NULL.
    QVariant Value() const;

    void SetNull();
    void SetAsInteger(int32_t value) { SetValue(QVariant(value)); }
    void SetAsInt64(int64_t value) { SetValue(QVariant(qlonglong(value))); }
    void SetAsDouble(double value) { SetValue(QVariant(value)); }
    void SetAsCurrency(Currency value) { SetValue(QVariant::fromValue(value)); }
    void SetAsString(const QString& value) { SetValue(QVariant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(QVariant::fromValue(value)); }
    void SetAsBoolean(bool value) { SetValue(QVariant(value)); }
    void SetAsBytes(const QByteArray& value) { SetValue(QVariant(value)); }
    // An exact decimal given as an integer scaled by 10^scale (rounded half away from zero to the
    // column's decimals); columns that are not scaled integers take it as a double.
    void SetAsScaled(int64_t value, int scale);
    // Accepts the types Value() gives, plus QDate, QTime and QDateTime; an invalid QVariant is NULL.
    void SetValue(const QVariant& value);

private:
    friend class TFbSQLDA;

    const unsigned char* Data() const;
    unsigned char* Data();
    int64_t ScaledInt() const;
    QByteArray ReadBlob() const;
    QString BadType(const char* what) const;
    void Store(const QVariant& value);
    void StoreInteger(int64_t unscaled);
    void StoreScaled(int64_t value, int scale);
    void StoreText(const QByteArray& bytes);

    TFbSQLDA* FOwner = nullptr;
    int FIndex = 0;
    QString FName;
    QString FRelation;
    unsigned FType = 0;
    int FSubType = 0;
    int FScale = 0;
    unsigned FLength = 0;
    unsigned FOffset = 0;
    unsigned FNullOffset = 0;
    unsigned FCharSetId = 0;
    bool FNullable = true;
    // Other positions of the same parameter name.
    QList<int> FSiblings;
    // Blob parameters keep their value until the statement runs, when the blob is written.
    QByteArray FBlobData;
};

// The values of one message (the parameters or the output row of a statement) with its buffer.
class TFbSQLDA {
public:
    explicit TFbSQLDA(TFbBlobContext& context) : FContext(context) {}
    ~TFbSQLDA();
    TFbSQLDA(const TFbSQLDA&) = delete;
    TFbSQLDA& operator=(const TFbSQLDA&) = delete;

    // Lays the values out after the metadata; names come from the column aliases, or from the list
    // given (one per position; equal names are one parameter).
    void Describe(Firebird::IMessageMetadata* metadata, const QStringList& names = {});
    void Clear();

    int Count() const { return int(FVars.size()); }
    TFbSQLVar& operator[](int index) { return FVars.at(size_t(index)); }
    const TFbSQLVar& operator[](int index) const { return FVars.at(size_t(index)); }
    // Finds by name, ignoring letter case; null when missing.
    TFbSQLVar* Find(const QString& name);
    // As Find, but raises EFbError naming what is missing.
    TFbSQLVar& ByName(const QString& name, const char* kind);

    Firebird::IMessageMetadata* Metadata() const { return FMetadata; }
    unsigned char* Buffer() { return FBuffer.empty() ? nullptr : FBuffer.data(); }
    // Writes the blob values of parameters before the statement runs.
    void WriteBlobs();

private:
    friend class TFbSQLVar;

    TFbBlobContext& FContext;
    Firebird::IMessageMetadata* FMetadata = nullptr;
    std::vector<unsigned char> FBuffer;
    std::vector<TFbSQLVar> FVars;
    QHash<QString, int> FByName;
};
