/*
 * Holds the process-wide registry of table definitions and the field lists behind them. A list is
 * filled field by field, with a value list attached to the field added last; RegisterDefTabeli
 * then wraps it in a table definition, stamps that owner into its fields and returns its position
 * as the id. Searches by name answer nullptr on a miss, while access by number raises. The
 * registry has no removal, so ids and table pointers stay valid as it grows.
 */
#include "database/DefFields.h"

#include "platform/data/Variants.h"
#include "platform/rtl/Exception.h"

namespace {

// Variant equality of a stored value and a text, as the value list compares them: the text is
// converted to the stored value's kind; a text that does not convert raises.
bool StoredValueEquals(const QVariant& stored, const QString& text)
{
    // An empty stored value matches nothing, not even an empty text.
    if (VarIsNullOrEmpty(stored))
        return false;
    const QVariant value(text);
    if (stored.typeId() == QMetaType::QString)
        return stored.toString() == text;
    if (stored.typeId() == QMetaType::Bool)
        return VarToBoolean(value) == stored.toBool();
    if (VarIsDateTime(stored))
        return VarToDateTime(value).Value() == VarToDateTime(stored).Value();
    // A stored 5 and the text "5" are compared as 5.0 and 5.0.
    if (VarIsNumeric(stored))
        return VarToDouble(value) == VarToDouble(stored);
    return VarToStr(stored) == text;
}

bool IsVariantArray(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList;
}

} // namespace

QString TdefPola::NazwaTabeli() const
{
    return FdefTabeli ? FdefTabeli->NazwaTabeli : QString();
}

QString TdefPola::PobierzOpis(const QString& aWartosc) const
{
    QString result = aWartosc;
    if (rodzajPola != rpDataSet || !IsVariantArray(wartosci) || !IsVariantArray(opisy))
        return result;
    const QVariantList values = wartosci.toList();
    const QVariantList descriptions = opisy.toList();
    // The handler encloses the whole loop, so the first value that fails to convert ends the
    // search and later values are not tried.
    try {
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (!StoredValueEquals(values.at(i), aWartosc))
                continue;
            // For values 1, 2 and the text "2" this takes the description at index 1; if that list
            // is shorter, the value stands for itself. The first match ends the search either way.
            if (i < descriptions.size())
                result = VarToStr(descriptions.at(i));
            break;
        }
    } catch (const Exception&) {
        // A value that does not compare with the stored kind leaves the value as its own description.
    }
    return result;
}

bool TdefPola::rwSumowac() const
{
    // Kinds not listed, such as rwCena, rwProcent and rwData, are not summed; a new kind stays out
    // until it is added here.
    switch (rodzajWysw) {
    case rwIlosc:
    case rwIloscZero:
    case rwWartosc:
    case rwWartoscZero:
    case rwWaga:
    case rwCztery:
    case rwWartoscBezWal:
    case rwIloscGM:
    case rwIloscZeroGM:
    case rwBezPrecinka:
    case rwIloscCzas:
    case rwIloscCzasZero:
    case rwCzasInt:
    case rwIloscKPCzynnosci:
    case rwIloscZZerem:
    case rwIloscCzasSec:
    case rwWartoscTrzy:
        return true;
    default:
        return false;
    }
}

void TdefPol::DodajPoleDef(const QString& FieldName, TFieldType FieldType, int32_t size, bool required, bool visible,
    const QString& DisplayLabel, const QString& DefaultExpression, const QString& OpisPola, TrodzajPola rodzajPola,
    TrodzajWysw rodzajWysw, bool UpperCase, bool PseudoMemoField)
{
    auto definition = std::make_unique<TdefPola>();
    definition->FieldName = FieldName;
    definition->FieldType = FieldType;
    definition->size = size;
    definition->required = required;
    definition->visible = visible;
    definition->DisplayLabel = DisplayLabel;
    definition->DefaultExpression = DefaultExpression;
    definition->OpisPola = OpisPola.isEmpty() ? DisplayLabel : OpisPola;
    definition->rodzajPola = rodzajPola;
    definition->rodzajWysw = rodzajWysw;
    definition->UpperCase = UpperCase;
    definition->PseudoMemoField = PseudoMemoField;
    // Goes through DodajPole so that the size check applies here too.
    DodajPole(std::move(definition));
}

void TdefPol::DodajPole(std::unique_ptr<TdefPola> definition)
{
    // Raised before the list is touched, so a refused definition is freed and the list stays as it
    // was.
    if ((definition->FieldType == ftString || definition->FieldType == ftBlob) && definition->size == 0)
        throw Exception(QStringLiteral("Podaj długość pole o nazwie : ") + definition->FieldName);
    FItems.push_back(std::move(definition));
}

void TdefPol::SetLastPoleDataSet(const QVariant& wartosci, const QVariant& opisy)
{
    // Must follow the adding of its field directly, since a later field would become the target;
    // on an empty list the call does nothing.
    TdefPola* last = LastPoleDef();
    if (!last)
        return;
    if (last->rodzajPola != rpDataSet)
        throw Exception(QStringLiteral("Błąd definicji typów w polu \"") + last->OpisPola
            + QStringLiteral("\" :Wartości i opisy są tylko dla pól rodzaju : rpDataSet"));
    last->wartosci = wartosci;
    last->opisy = opisy;
}

TdefPola* TdefPol::LastPoleDef() const
{
    return FItems.empty() ? nullptr : FItems.back().get();
}

TdefPola* TdefPol::PodajPole(int index) const
{
    // Tested while still signed, since a negative index cast to size_t would become a huge
    // position.
    if (index < 0 || index >= Count())
        throw Exception(QStringLiteral("Nie ma definicji pola o takim numerze."));
    return FItems[size_t(index)].get();
}

TdefPola* TdefPol::PodajPole(const QString& name) const
{
    // With duplicate names the earlier definition hides the later one.
    for (const auto& item : FItems)
        if (item->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

void TdefPol::AssignDefPol(const TdefPol* source)
{
    if (!source)
        return;
    // The copy of the pointers lets a list be assigned to itself: inserting a vector's own range
    // could invalidate the iterators while it grows. The definitions stay shared, so a change made
    // through one list shows in the other.
    const std::vector<std::shared_ptr<TdefPola>> items = source->FItems;
    FItems.insert(FItems.end(), items.begin(), items.end());
}

void TdefPol::SetDefTabeli(TdefTabeli* defTabeli)
{
    // A definition holds a single owner, so one shared by several lists reports the table stamped
    // last.
    for (const auto& item : FItems)
        item->FdefTabeli = defTabeli;
}

int TdefTabel::Add(std::unique_ptr<TdefTabeli> defTabeli)
{
    FItems.push_back(std::move(defTabeli));
    return Count() - 1;
}

TdefTabeli* TdefTabel::Find(const QString& NazwaTabeli) const
{
    for (const auto& item : FItems)
        if (item->NazwaTabeli.compare(NazwaTabeli, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

TdefTabeli* TdefTabel::Get(int32_t TableDefId) const
{
    if (TableDefId < 0 || TableDefId >= Count())
        throw Exception(QStringLiteral("Nie ma definicji pliku o takim numerze."));
    return FItems[size_t(TableDefId)].get();
}

TdefTabel& GlobalDefTabel()
{
    // Built on the first call, so registrations made during static initialisation already find it
    // ready.
    static TdefTabel registry;
    return registry;
}

int32_t RegisterDefTabeli(const QString& NazwaTabeli, const QString& /*unused*/, std::shared_ptr<TdefPol> list)
{
    auto defTabeli = std::make_unique<TdefTabeli>();
    defTabeli->NazwaTabeli = NazwaTabeli;
    defTabeli->defPol = std::move(list);
    // The raw pointer stays good after the move below, because moving a unique_ptr leaves the
    // object in place. Fields added to the list after this have no owner until it is stamped
    // again.
    if (defTabeli->defPol)
        defTabeli->defPol->SetDefTabeli(defTabeli.get());
    // Names are not checked for duplicates: a second registration gets its own id, but Find
    // returns the first.
    return GlobalDefTabel().Add(std::move(defTabeli));
}

TdefTabeli* FindDefTabeli(const QString& NazwaTabeli)
{
    return GlobalDefTabel().Find(NazwaTabeli);
}

TdefTabeli* GetDefTabeli(int32_t TableDefId)
{
    return GlobalDefTabel().Get(TableDefId);
}

QString JoinTableFieldName(const QString& table, const QString& field)
{
    // "TOWAR" and "ID" give "TOWAR_ID".
    return table + QLatin1Char('_') + field;
}
