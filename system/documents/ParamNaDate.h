#pragma once

#include "platform/rtl/DateTime.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// An owning list of T whose get-by-index gives nothing for an index out of range.
template <class T>
class TListaParamNaDateBase {
public:
    T* Add(std::unique_ptr<T> AItem)
    {
        FItems.push_back(std::move(AItem));
        return FItems.back().get();
    }
    T* Get(int32_t AIndex) const
    {
        return AIndex >= 0 && AIndex < Count() ? FItems[static_cast<size_t>(AIndex)].get() : nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Clear() { FItems.clear(); }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<std::unique_ptr<T>> FItems;
};

// A document definition a dated value applies to.
class TParamNaDateDefDok {
public:
    void Clear();

    int32_t ID_PARAMNADATEDEFDOK = -1;
    int32_t ID_PARAMNADATEWART = -1;
    int32_t ID_DEFDOK = -1;
    // The definition's short name, a blank and its description.
    QString OpisDefDok;
};

class TListaParamNaDateDefDok : public TListaParamNaDateBase<TParamNaDateDefDok> {
public:
    TParamNaDateDefDok* GetParamNaDateDefDok(int32_t AIndex) const { return Get(AIndex); }
    bool ZawieraDefDok(int32_t AID_DefDok) const;
};

// One value of a parameter and the first day it is in force.
class TParamNaDateWart {
public:
    void Clear();

    int32_t ID_PARAMNADATEWART = -1;
    int32_t ID_PARAMETRNADATE = -1;
    int32_t WARTOSC = -1;
    TDateTime DATAOBOWIAZYWANIA;
    QString OpisWart;
    TListaParamNaDateDefDok listaParamNaDateDefDok;
};

class TListaParamNaDateWart : public TListaParamNaDateBase<TParamNaDateWart> {
public:
    TParamNaDateWart* GetParamNaDateWart(int32_t AIndex) const { return Get(AIndex); }
    // The first with that value and exactly that date.
    TParamNaDateWart* GetParamNaDateWartByWart(int32_t AWartosc, TDateTime AData) const;
};

// A parameter with its values in date order.
class TParamNaDate {
public:
    void Clear();

    int32_t ID_PARAMETRNADATE = -1;
    int32_t NRPARAM = -1;
    int32_t RODZAJPOLA = -1;
    QString OpisParam;
    TListaParamNaDateWart ListaParamNaDateWart;
};

class TListaParamNaDate : public TListaParamNaDateBase<TParamNaDate> {
public:
    TParamNaDate* GetParamNaDate(int32_t AIndex) const { return Get(AIndex); }
    TParamNaDate* GetParamNaDateByNrIRodz(int32_t ANrParam, int32_t ARodzajPola) const;
    // The parameter holding the value, with the value itself; nothing when no loaded parameter has it.
    TParamNaDate* GetParamNaDateByIdWart(int32_t AID_PARAMNADATEWART, TParamNaDateWart** AWart = nullptr) const;
};

// One named value of a known parameter.
class TWartParam {
public:
    void Clear();

    int32_t WARTOSC = -1;
    QString OPIS;
};

class TListaWartParam : public TListaParamNaDateBase<TWartParam> {
public:
    TWartParam* AddWartParam(int32_t AWartosc, const QString& AOpis);
    TWartParam* GetWartParam(int32_t AIndex) const { return Get(AIndex); }
};

// The description of a parameter the program knows.
class TOpisParam {
public:
    void Clear();

    int32_t RODZAJPOLA = -1;
    int32_t NRPARAM = -1;
    QString OPIS;
    // Condition on the definitions (alias d) that may receive a value; empty for a global parameter.
    QString SqlWhereForDefDok;
    TListaWartParam ListaWartParam;
};

class TListaOpisParam : public TListaParamNaDateBase<TOpisParam> {
public:
    TOpisParam* AddOpisParam(int32_t ARodzajPola, int32_t ANrParam, const QString& AOpis);
    TOpisParam* GetOpisParam(int32_t AIndex) const { return Get(AIndex); }
    TOpisParam* GetOpisParam(int32_t ANrParam, int32_t ARodzajPola) const;
    // The description's text, else the number in decimal.
    QString GetOpisParamOpis(int32_t ANrParam, int32_t ARodzajPola) const;
    // The text of the value in the description, else the value in decimal.
    QString GetOpisWart(int32_t ANrParam, int32_t ARodzajPola, int32_t AWartosc) const;
};
