#pragma once

#include <QMetaType>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TTablesRight;

// The picker of dictionary rows: (TableName, wartosc, ID, SetWartosc, AWyborZaznacz, AZaznaczoneId, AId_Pom),
// returns the chosen id; wartosc gets the display text, AZaznaczoneId the marked ids separated by ",".
using TprocGetIDPola =
    std::function<int32_t(const QString& TableName, QString& wartosc, int32_t ID, bool SetWartosc, bool AWyborZaznacz,
                          QString& AZaznaczoneId, int32_t AId_Pom)>;

// Empty unless a window framework installs a picker; while empty, picking is skipped.
extern TprocGetIDPola procGetIDPola;

// Turns the id of a dictionary row into the text a person reads, and checks rights to dictionary rows.
class TGetIDNumer {
public:
    TGetIDNumer();
    ~TGetIDNumer();
    TGetIDNumer(const TGetIDNumer&) = delete;
    TGetIDNumer& operator=(const TGetIDNumer&) = delete;

    // The caption of the table; the table's display columns become FPola.
    QString GetName(const QString& TableName);
    // "ID_KONTRAH2" -> "KONTRAH".
    static QString GetTableName(const QString& aParamName);
    QString CreateSelect(const QString& TableName, QString Pola, int32_t ID);
    int32_t GetIDPola(const QString& TableName, QString& wartosc, int32_t ID, int32_t AId_Pom, bool SetWartosc);
    QString GetIDPolaZaznacz(const QString& TableName, QString& wartosc, int32_t AId_Pom);
    bool JestPrawoAll(const QString& ATableName, const QString& AParam);

    const QString& Pola() const { return FPola; }

private:
    bool PrawoDoWiersza(const QString& ATableName, const QString& AParam, int32_t AId) const;

    QString FPola;
    int32_t FID = 0;
    std::unique_ptr<TTablesRight> FTablesRight;
};

// A report script holds its objects in variants; the last copy frees the object.
Q_DECLARE_METATYPE(std::shared_ptr<TGetIDNumer>)

namespace BiblRF {

// The name without its first three characters: a column "ID_X" gives its table X.
QString TabelaZPolaID(const QString& name);

} // namespace BiblRF
