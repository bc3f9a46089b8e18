#pragma once

#include "controls/tests/ControlsTestSupport.h"
#include "database/tests/vhDatabaseTestSupport.h"
#include "database/vhQuery.h"
#include "database/vhTransaction.h"
#include "platform/data/DataSource.h"

#include <gtest/gtest.h>

#include <memory>

// The user groups of an embedded database (one of them inactive) and an empty table, each read by a
// query behind a data source; the read-only query works in a read-only transaction.
class DataAwareBarsTest : public ::testing::Test {
protected:
    static QString Schema()
    {
        return QStringLiteral(R"(
CREATE TABLE GRUPAUZYT (ID_GRUPAUZYT INTEGER NOT NULL, NAZWAGRUPY VARCHAR(40), AKTYWNY SMALLINT,
  CONSTRAINT PK_GRUPAUZYT PRIMARY KEY (ID_GRUPAUZYT));
CREATE TABLE UZYTKOWNIK (ID_UZYTKOWNIK INTEGER NOT NULL, NAZWA VARCHAR(40) NOT NULL, ID_GRUPAUZYT INTEGER,
  CONSTRAINT PK_UZYTKOWNIK PRIMARY KEY (ID_UZYTKOWNIK));
CREATE TABLE PUSTA (ID INTEGER NOT NULL, CONSTRAINT PK_PUSTA PRIMARY KEY (ID));
INSERT INTO GRUPAUZYT VALUES (1, 'Księgowość', 1);
INSERT INTO GRUPAUZYT VALUES (2, 'Administratorzy', 1);
INSERT INTO GRUPAUZYT VALUES (3, 'Dawni', 0);
INSERT INTO UZYTKOWNIK VALUES (1, 'Anna', 2);
INSERT INTO UZYTKOWNIK VALUES (2, 'Jan', 3);
GRANT ALL ON GRUPAUZYT TO PUBLIC;
GRANT ALL ON UZYTKOWNIK TO PUBLIC;
GRANT ALL ON PUSTA TO PUBLIC;
)");
    }

    DataAwareBarsTest() : FFile(Schema())
    {
        vhdbtest::ConnectEmbedded(FDb, FFile);
        FTr.SetDefaultDatabase(&FDb);
        FTr.StartTransaction();
        FReadOnlyTr.SetDefaultDatabase(&FDb);
        FReadOnlyTr.SetAsReadOnly(true);
        FReadOnlyTr.StartTransaction();
    }

    // A query on the statement in the (read-only) transaction, open or closed, behind its own source.
    TvhQuery& Query(const QString& sql, bool readOnly = false, bool open = true)
    {
        auto query = std::make_unique<TvhQuery>();
        query->IgnoreCache();
        query->SetDatabase(&FDb);
        query->SetTransaction(readOnly ? &FReadOnlyTr : &FTr);
        query->SetSelectSQL(sql);
        if (open)
            query->Open();
        auto source = std::make_unique<TDataSource>();
        source->SetDataSet(query.get());
        FSources.push_back(std::move(source));
        FQueries.push_back(std::move(query));
        return *FQueries.back();
    }
    TDataSource* Source() const { return FSources.back().get(); }

    vhtest::TempFirebirdDatabase FFile;
    TvhDatabase FDb;
    TvhTransaction FTr;
    TvhTransaction FReadOnlyTr;
    std::vector<std::unique_ptr<TvhQuery>> FQueries;
    std::vector<std::unique_ptr<TDataSource>> FSources;
};
