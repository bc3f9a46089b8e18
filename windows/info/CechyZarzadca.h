#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <cstdint>

class TJoinTable;
class TvhQuery;

// Adds user-defined attributes to a list window's join tree, one left-outer-joined value node per
// attribute, and hands the allowed values of list attributes to the query's fields before it opens.
class TCechyZarzadca {
public:
    // Attribute kinds of DodajCechy.
    static constexpr int RodzajCechyDokk = 0;
    static constexpr int RodzajCechy = 1;
    // Decimals of a typed numeric CRM attribute column: CRM attributes carry no width of their own.
    static constexpr int PoprzecCechyCrm = 2;

    TCechyZarzadca();

    // The CRM attributes' value table and its typed view.
    int32_t IdDefWartCechCrm;
    int32_t IdDefWartCechCrmView;

    // One node per attribute of the kind concerning ADotyczy, added to AMaster's joined tables.
    void DodajCechy(TJoinTable* AMaster, int32_t ADotyczy, const QString& ATableCaption, const QString& ATablePrefix,
                    const QString& AJoinColumn, const QString& AOwnerJoinColumn, int32_t ATableDefId,
                    int32_t AViewDefId, int ARodzaj, const QString& APrefiksOpisu, const QString& ASufiksOpisu,
                    const QString& ADodatkowyWarunek);
    // One node per attribute of the CRM event types given; all CRM attributes when none is given.
    void DodajCechyCrm(TJoinTable* AMaster, const QList<int32_t>& ATypyZdarzen, const QString& ATableCaption,
                       const QString& ATablePrefix, const QString& AJoinColumn, const QString& AOwnerJoinColumn,
                       const QString& APrefiksOpisu, const QString& ASufiksOpisu);

    void WartosciDlaCechaDokk(TvhQuery& AQuery) const;
    void WartosciDlaCecha(TvhQuery& AQuery) const;
    void WartosciDlaCechaCrm(TvhQuery& AQuery) const;

    bool RzutujCechy() const { return fRzutujCechy; }
    // Column alias -> attribute id of the list attributes of each kind.
    const QHash<QString, int32_t>& CechyDokkZbWartCol() const { return fCechyDokkZbWartCol; }
    const QHash<QString, int32_t>& CechyZbWartCol() const { return fCechyZbWartCol; }
    const QHash<QString, int32_t>& CechyCrmZbWartCol() const { return fCechyCrmZbWartCol; }

private:
    QHash<QString, int32_t> fCechyDokkZbWartCol;
    QHash<QString, int32_t> fCechyZbWartCol;
    QHash<QString, int32_t> fCechyCrmZbWartCol;
    bool fRzutujCechy;
};
