#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TDmEdycjaV2;
class TREDmEdycja;

// The edit data modules of a list window's non-modal edits, told apart by the row each one works on
// (its edited id: -2 idle, -1 an add not yet saved, else the row's id).
class TListaDM {
public:
    void SetIsDmV2(bool Value) { FIsDmV2 = Value; }
    void SetId64(bool Value) { FId64 = Value; }

    int Count() const { return static_cast<int>(FItems.size()); }
    QObject* Item(int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
    int IndexOf(const QObject* AModule) const;
    void Add(std::unique_ptr<QObject> AModule) { FItems.push_back(std::move(AModule)); }

    bool IdWewEqueel(int AIndex, int32_t AValueInteger, int64_t AValueInt64) const;
    bool IdWewGreater(int AIndex, int32_t AValueInteger, int64_t AValueInt64) const;
    // The highest index with that edited id, or whose edited id is greater; -1 when none.
    int GetIndexByIdWew(int32_t AValueInteger, int64_t AValueInt64) const;
    int GetLastGreaterIndexByIdWew(int32_t AValueInteger, int64_t AValueInt64) const;
    void CloseMdiWindow(int AIndex) const;
    QString GetNameShowEdWindowOpen(int AIndex) const;
    Global::Tklawisz GetKlEd(int AIndex) const;
    // The module's edited id in the list's width.
    int64_t IdWew(int AIndex) const;
    // Marks the module idle: both edited ids -2.
    void Zwolnij(int AIndex) const;
    void SetProperDataModule(int AIndex, TREDmEdycja*& ADMedycja, TDmEdycjaV2*& ADmEdycjaV2) const;

private:
    bool FIsDmV2 = false;
    bool FId64 = false;
    std::vector<std::unique_ptr<QObject>> FItems;
};
