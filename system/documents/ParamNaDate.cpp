/*
 * Provides resets and linear searches for nested owning lists: a parameter holds dated values, and
 * a value holds the definitions it applies to. Separate lists hold the descriptions of known
 * parameters and turn numbers into text. Searches return pointers still owned by the list, or null
 * when nothing matches, and -1 marks a number that is not set.
 */
#include "system/documents/ParamNaDate.h"

void TParamNaDateDefDok::Clear()
{
    ID_PARAMNADATEDEFDOK = -1;
    ID_PARAMNADATEWART = -1;
    ID_DEFDOK = -1;
    OpisDefDok.clear();
}

bool TListaParamNaDateDefDok::ZawieraDefDok(int32_t AID_DefDok) const
{
    for (const auto& link : *this)
        if (link->ID_DEFDOK == AID_DefDok)
            return true;
    return false;
}

void TParamNaDateWart::Clear()
{
    ID_PARAMNADATEWART = -1;
    ID_PARAMETRNADATE = -1;
    WARTOSC = -1;
    OpisWart.clear();
    listaParamNaDateDefDok.Clear();
}

// Dates are compared as whole doubles, so a different time of day prevents a match.
TParamNaDateWart* TListaParamNaDateWart::GetParamNaDateWartByWart(int32_t AWartosc, TDateTime AData) const
{
    for (const auto& value : *this)
        if (value->WARTOSC == AWartosc && double(value->DATAOBOWIAZYWANIA) == double(AData))
            return value.get();
    return nullptr;
}

void TParamNaDate::Clear()
{
    ID_PARAMETRNADATE = -1;
    NRPARAM = -1;
    RODZAJPOLA = -1;
    OpisParam.clear();
    ListaParamNaDateWart.Clear();
}

TParamNaDate* TListaParamNaDate::GetParamNaDateByNrIRodz(int32_t ANrParam, int32_t ARodzajPola) const
{
    for (const auto& param : *this)
        if (param->NRPARAM == ANrParam && param->RODZAJPOLA == ARodzajPola)
            return param.get();
    return nullptr;
}

TParamNaDate* TListaParamNaDate::GetParamNaDateByIdWart(int32_t AID_PARAMNADATEWART, TParamNaDateWart** AWart) const
{
    for (const auto& param : *this)
        for (const auto& value : param->ListaParamNaDateWart)
            if (value->ID_PARAMNADATEWART == AID_PARAMNADATEWART) {
                // Written only on a hit; when nothing matches, the caller's pointer keeps its old
                // value.
                if (AWart)
                    *AWart = value.get();
                return param.get();
            }
    return nullptr;
}

void TWartParam::Clear()
{
    WARTOSC = -1;
    OPIS.clear();
}

TWartParam* TListaWartParam::AddWartParam(int32_t AWartosc, const QString& AOpis)
{
    auto value = std::make_unique<TWartParam>();
    value->WARTOSC = AWartosc;
    value->OPIS = AOpis;
    // The list takes ownership; the returned pointer lets the caller go on filling the item while
    // it stays in the list.
    return Add(std::move(value));
}

void TOpisParam::Clear()
{
    RODZAJPOLA = -1;
    NRPARAM = -1;
    OPIS.clear();
    SqlWhereForDefDok.clear();
    ListaWartParam.Clear();
}

// Takes the field kind before the number, whereas the lookups take the number first; both are
// int32_t, so mixing them up compiles.
TOpisParam* TListaOpisParam::AddOpisParam(int32_t ARodzajPola, int32_t ANrParam, const QString& AOpis)
{
    auto opis = std::make_unique<TOpisParam>();
    opis->RODZAJPOLA = ARodzajPola;
    opis->NRPARAM = ANrParam;
    opis->OPIS = AOpis;
    return Add(std::move(opis));
}

TOpisParam* TListaOpisParam::GetOpisParam(int32_t ANrParam, int32_t ARodzajPola) const
{
    for (const auto& opis : *this)
        if (opis->NRPARAM == ANrParam && opis->RODZAJPOLA == ARodzajPola)
            return opis.get();
    return nullptr;
}

QString TListaOpisParam::GetOpisParamOpis(int32_t ANrParam, int32_t ARodzajPola) const
{
    const TOpisParam* opis = GetOpisParam(ANrParam, ARodzajPola);
    return opis ? opis->OPIS : QString::number(ANrParam);
}

QString TListaOpisParam::GetOpisWart(int32_t ANrParam, int32_t ARodzajPola, int32_t AWartosc) const
{
    // An unknown parameter and an unknown value end the same way: value 3 without a description
    // gives "3".
    if (const TOpisParam* opis = GetOpisParam(ANrParam, ARodzajPola))
        for (const auto& value : opis->ListaWartParam)
            if (value->WARTOSC == AWartosc)
                return value->OPIS;
    return QString::number(AWartosc);
}
