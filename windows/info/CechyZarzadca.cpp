/*
 * Extends a join tree with one left-joined value table per attribute, and later gives the fields
 * of dictionary attributes their lists of values. The adding methods name each node by prefix and
 * attribute id and note that alias in a map when the values come from a dictionary. The
 * WartosciDla methods then compare a query's field names with those aliases, so they must run on
 * the same object after the adding ones. There is a separate map for each of the three kinds of
 * attribute. Whether typed views or plain value tables are joined is settled at construction.
 */
#include "windows/info/CechyZarzadca.h"

#include "database/DefFields.h"
#include "database/joinMaker.h"
#include "database/vhFields.h"
#include "database/vhQuery.h"
#include "foundation/toolbox/GlobalContainers.h"
#include "platform/data/Field.h"
#include "tables/FeatureJoins.h"
#include "tables/KonfigHooks.h"
#include "tables/cache/SharedDictionaries.h"
#include "tables/generated/Registry.h"
#include "tables/generated/import-feature-asset-device.h"
#include "tables/generated/shared.h"

#include <functional>
#include <memory>
#include <optional>

namespace {

// The typed view of CRM attribute values: the value as text, number, date and date with time.
int32_t RegisterWartCechCrmView()
{
    auto pol = std::make_shared<TdefPol>();
    const auto pole = [&pol](const QString& name, TFieldType type, int32_t size) {
        pol->DodajPoleDef(name, type, size, false, true, QString(), QString(), QString(), rpData, rwInne, false,
                          false);
    };
    pole(QStringLiteral("ID_ZDARZENIECRM"), ftInteger, 0);
    pole(QStringLiteral("ID_CECHAZDARZCRM"), ftInteger, 0);
    pole(QStringLiteral("WARTOSC_S"), ftString, 120);
    pole(QStringLiteral("WARTOSC_N"), ftBCD, 4);
    pole(QStringLiteral("WARTOSC_D"), ftDateTime, 0);
    pole(QStringLiteral("WARTOSC_DC"), ftDateTime, 0);
    return RegisterDefTabeli(QStringLiteral("WARTCECHAZDARZCRM_VIEW"), QString(), pol);
}

// The static local makes the registration happen once, at the first use; later calls return the
// same id.
int32_t DefIdWartCechCrmView()
{
    static const int32_t id = RegisterWartCechCrmView();
    return id;
}

// The first column of every row of a one-parameter select, as a value list.
QVariantList Teksty(const QString& select, const QString& param, int32_t value)
{
    TvhQuery query;
    query.SetSQL(QStringList{select});
    query.Params().ParamByName(param).SetAsInteger(value);
    query.vhOpen(QString());
    QVariantList texts;
    // A select without rows gives an empty list, which UstawWartosci still sets on the field; only
    // a missing list leaves the field as it was.
    for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString()))
        texts << query.Fields()[0]->AsString();
    query.vhClose(QString());
    return texts;
}

// Hands the value list of each dictionary attribute among the query's fields to that field.
void UstawWartosci(TvhQuery& AQuery, const QHash<QString, int32_t>& slownik,
                   const std::function<std::optional<QVariantList>(int32_t)>& wartosci)
{
    if (slownik.isEmpty())
        return;
    for (int i = 0; i < AQuery.FieldCount(); ++i) {
        TField* field = AQuery.Fields()[i];
        // Relies on the field being named exactly like the alias noted when the join was added;
        // the comparison is case-sensitive.
        const auto cecha = slownik.constFind(field->FieldName());
        if (cecha == slownik.constEnd())
            continue;
        auto* ext = dynamic_cast<TmyFieldExt*>(field);
        if (ext == nullptr)
            continue;
        // Asked only for fields that matched, so the database is read once for each dictionary
        // field present, not for every attribute noted.
        const std::optional<QVariantList> lista = wartosci(cecha.value());
        if (!lista)
            continue;
        ext->PoleExtInfo.PoleTypuCecha = true;
        // The same list serves as values and as descriptions, so what the user picks is the very
        // text that is stored.
        ext->PoleExtInfo.wartosci = *lista;
        ext->PoleExtInfo.opisy = *lista;
    }
}

} // namespace

// The setting for typed views is read once here; a change of it takes effect only in objects made
// later.
TCechyZarzadca::TCechyZarzadca()
    : IdDefWartCechCrm(tables::DefId_T_WARTCECHAZDARZCRM), IdDefWartCechCrmView(DefIdWartCechCrmView()),
      fRzutujCechy(tables::GetRzutujCechy())
{
}

// Adds a node to AMaster for every attribute that the shared dictionary lists for ADotyczy. The
// two kinds differ only in dictionary, id column and alias map, which the branches put into common
// variables for the loop.
void TCechyZarzadca::DodajCechy(TJoinTable* AMaster, int32_t ADotyczy, const QString& ATableCaption,
                                const QString& ATablePrefix, const QString& AJoinColumn,
                                const QString& AOwnerJoinColumn, int32_t ATableDefId, int32_t AViewDefId, int ARodzaj,
                                const QString& APrefiksOpisu, const QString& ASufiksOpisu,
                                const QString& ADodatkowyWarunek)
{
    // The value -1 means that no view is used, and the nodes are then built on ATableDefId. A
    // caller passing -1 as the view gets the same result.
    const int32_t viewDefId = fRzutujCechy ? AViewDefId : -1;
    TvhQuery* cechy = nullptr;
    std::unique_ptr<Global::TIntList> ids;
    QString kolumnaId;
    QHash<QString, int32_t>* slownik = nullptr;
    TField* nazwa = nullptr;
    TField* zeSpisu = nullptr;
    TField* typ = nullptr;
    TField* poprzec = nullptr;
    if (ARodzaj == RodzajCechyDokk) {
        TQCECHADOKK* dokk = GetQCECHADOKK(0);
        ids = dokk->GetFiltrInteger(dokk->DOTYCZY, ADotyczy);
        cechy = dokk;
        kolumnaId = QStringLiteral("ID_CECHADOKK");
        slownik = &fCechyDokkZbWartCol;
        nazwa = dokk->NAZWA;
        zeSpisu = dokk->WARTCECHZESPISWART;
        typ = dokk->TYP;
        poprzec = dokk->POPRZEC;
    } else if (ARodzaj == RodzajCechy) {
        TQCecha* cecha = GetQCecha(0);
        ids = cecha->GetFiltrDotyczy(ADotyczy);
        cechy = cecha;
        kolumnaId = QStringLiteral("ID_CECHA");
        slownik = &fCechyZbWartCol;
        nazwa = cecha->NAZWA;
        zeSpisu = cecha->WARTCECHZESPISWART;
        typ = cecha->TYP;
        poprzec = cecha->POPRZEC;
    }
    // Any other ARodzaj leaves the pointer null, and nothing is added.
    if (cechy == nullptr || !ids)
        return;
    for (int i = 0; i < ids->Count(); ++i) {
        // The lookup below is made for its effect, not its result: it brings the shared dictionary
        // to this attribute, so that the field pointers taken before the loop read its name, type
        // and separator. The ids were collected beforehand, so the loop does not depend on the
        // dictionary's position.
        const int32_t id = ids->GetValue(i);
        if (ARodzaj == RodzajCechyDokk)
            GetQCECHADOKK(id);
        else
            GetQCecha(id);
        const QString opis = APrefiksOpisu + nazwa->AsString() + ASufiksOpisu;
        const QString idText = QString::number(id);
        const bool zSpisu = zeSpisu->AsInteger() != 0;
        // A prefix "CD" and id 15 give "CD15". Different groups of attributes in one tree need
        // different prefixes, or their aliases would collide.
        const QString alias = ATablePrefix + idText;
        std::unique_ptr<TJoinTable> wezel;
        if (viewDefId == -1)
            wezel = std::make_unique<TJoinTable>(ATableDefId, ATableCaption, alias,
                                                 tables::KolumnaZlacza(QStringLiteral("WARTOSC"), alias, opis),
                                                 AJoinColumn, AOwnerJoinColumn, jtLeftOuter);
        else
            wezel = tables::UtworzJoinTableCechy(viewDefId, ATableCaption, alias, QStringLiteral("WARTOSC"), alias,
                                                 opis, AJoinColumn, AOwnerJoinColumn, jtLeftOuter, typ->AsInteger(),
                                                 poprzec->AsInteger());
        // The join columns tie the values only to their owner; this condition picks the single
        // attribute, as in (CD15.ID_CECHADOKK=15). Without it the node would match the owner's
        // values of other attributes too.
        wezel->TableWhere = u'(' + alias + u'.' + kolumnaId + u'=' + idText + u')';
        // The alias is put only in front of the whole text, so the extra condition has to begin
        // with a bare column name: "ROK=1" becomes " AND CD15.ROK=1".
        if (!ADodatkowyWarunek.isEmpty())
            wezel->TableWhere += QStringLiteral(" AND ") + alias + u'.' + ADodatkowyWarunek;
        // The tree takes ownership and the local pointer is empty afterwards, so nothing below may
        // use the node.
        AMaster->JoinedTables().AddTable(std::move(wezel));
        if (zSpisu && !slownik->contains(alias))
            slownik->insert(alias, id);
    }
}

// The counterpart of DodajCechy for CRM events: it reads the attributes with its own query instead
// of the shared dictionaries, and notes the dictionary ones in a map of their own.
void TCechyZarzadca::DodajCechyCrm(TJoinTable* AMaster, const QList<int32_t>& ATypyZdarzen,
                                   const QString& ATableCaption, const QString& ATablePrefix,
                                   const QString& AJoinColumn, const QString& AOwnerJoinColumn,
                                   const QString& APrefiksOpisu, const QString& ASufiksOpisu)
{
    // The types 3 and 7 give "WHERE ID_RODZZDARZCRM IN (3, 7)". With an empty list the condition
    // is dropped, and the attributes of all event types are added. The ids are integers, so they
    // can be written straight into the text.
    QStringList typy;
    for (const int32_t typ : ATypyZdarzen)
        typy << QString::number(typ);
    TvhQuery query;
    query.SetSQL({QStringLiteral("SELECT ID_CECHAZDARZCRM, NAZWACECHY, TYPCECHY, WARTCECHZESPISWART"),
                  QStringLiteral("FROM CECHAZDARZCRM"),
                  typy.isEmpty() ? QString()
                                 : QStringLiteral("WHERE ID_RODZZDARZCRM IN (") + typy.join(QStringLiteral(", "))
                                       + u')'});
    query.vhOpen(QString());
    for (bool more = query.vhFirst(QString()); more; more = query.vhNext(QString())) {
        const QString idText = query.FieldByName(QStringLiteral("ID_CECHAZDARZCRM"))->AsString();
        const QString alias = ATablePrefix + idText;
        const QString opis = APrefiksOpisu + query.FieldByName(QStringLiteral("NAZWACECHY"))->AsString() + ASufiksOpisu;
        std::unique_ptr<TJoinTable> wezel;
        // The typed view is read through its WARTOSC columns, chosen by the attribute's type, and
        // the plain table through WARTCECHY. The query brings no separator of the attribute's own,
        // so a constant takes the place that POPRZEC has in DodajCechy.
        if (fRzutujCechy)
            wezel = tables::UtworzJoinTableCechy(IdDefWartCechCrmView, ATableCaption, alias,
                                                 QStringLiteral("WARTOSC"), alias, opis, AJoinColumn,
                                                 AOwnerJoinColumn, jtLeftOuter,
                                                 query.FieldByName(QStringLiteral("TYPCECHY"))->AsInteger(),
                                                 PoprzecCechyCrm);
        else
            wezel = std::make_unique<TJoinTable>(IdDefWartCechCrm, ATableCaption, alias,
                                                 tables::KolumnaZlacza(QStringLiteral("WARTCECHY"), alias, opis),
                                                 AJoinColumn, AOwnerJoinColumn, jtLeftOuter);
        wezel->TableWhere = u'(' + alias + QStringLiteral(".ID_CECHAZDARZCRM = ") + idText + u')';
        AMaster->JoinedTables().AddTable(std::move(wezel));
        if (query.FieldByName(QStringLiteral("WARTCECHZESPISWART"))->AsInteger() != 0)
            fCechyCrmZbWartCol.insert(alias, query.FieldByName(QStringLiteral("ID_CECHAZDARZCRM"))->AsInteger());
    }
    query.vhClose(QString());
}

// Takes two steps, because the values hang on a list and not on the attribute: the first select
// finds the attribute's list id, the second reads that list's texts. Attributes with the same list
// id therefore get the same values.
void TCechyZarzadca::WartosciDlaCechaDokk(TvhQuery& AQuery) const
{
    UstawWartosci(AQuery, fCechyDokkZbWartCol, [](int32_t id) -> std::optional<QVariantList> {
        TvhQuery spis;
        spis.SetSQL({QStringLiteral("SELECT ID_SWARTCECHDOKK FROM CECHADOKK"),
                     QStringLiteral("WHERE ID_CECHADOKK = :ID_CECHADOKK AND (WARTCECHZESPISWART = 1)")});
        spis.Params().ParamByName(QStringLiteral("ID_CECHADOKK")).SetAsInteger(id);
        spis.vhOpen(QString());
        // No row means that the attribute is gone or its flag is not 1; the field then keeps its
        // settings, unlike with a list that is merely empty.
        if (spis.Eof())
            return std::nullopt;
        const int32_t idSpisu = spis.Fields()[0]->AsInteger();
        spis.vhClose(QString());
        return Teksty(QStringLiteral("SELECT OPISWART FROM WARTCECHDOKK WHERE ID_SWARTCECHDOKK = :ID"),
                      QStringLiteral("ID"), idSpisu);
    });
}

// Here the values are stored under the attribute's own id, so one select is enough and a list is
// always returned, even an empty one.
void TCechyZarzadca::WartosciDlaCecha(TvhQuery& AQuery) const
{
    UstawWartosci(AQuery, fCechyZbWartCol, [](int32_t id) -> std::optional<QVariantList> {
        return Teksty(QStringLiteral("SELECT OPISWART FROM WARTOSCCECHY WHERE ID_CECHA = :ID"), QStringLiteral("ID"),
                      id);
    });
}

// Works like WartosciDlaCecha, with the CRM map and value table; the ids are those noted by
// DodajCechyCrm.
void TCechyZarzadca::WartosciDlaCechaCrm(TvhQuery& AQuery) const
{
    UstawWartosci(AQuery, fCechyCrmZbWartCol, [](int32_t id) -> std::optional<QVariantList> {
        return Teksty(QStringLiteral("SELECT WARTOSC FROM ZBWARTCECHAZDARZCRM WHERE ID_CECHAZDARZCRM = :ID"),
                      QStringLiteral("ID"), id);
    });
}
