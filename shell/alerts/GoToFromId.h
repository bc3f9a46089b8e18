#pragma once

#include "foundation/toolbox/GlobalEnums.h"

#include <QString>
#include <cstdint>

class TfRE_formaBazyProsta;

// Opens the list window of a record's kind positioned on the record. Abstract: the client program installs
// its concrete object as GoToService.
class TGoToFromId {
public:
    TGoToFromId() = default;
    virtual ~TGoToFromId() = default;
    TGoToFromId(const TGoToFromId&) = delete;
    TGoToFromId& operator=(const TGoToFromId&) = delete;

    // The list window of that kind positioned on the record, ready for an MDI show; null when there is none.
    virtual TfRE_formaBazyProsta* GetGotoWindow(Global::TTypeGoTO typeGoTo, int32_t ID) = 0;
    // The same for a modal show; the caller frees it.
    virtual TfRE_formaBazyProsta* GetGotoModalWindow(Global::TTypeGoTO typeGoTo, int32_t ID) = 0;

    void GotoFromId(Global::TTypeGoTO typeGoTo, int32_t ID);
    // Shows the window modally, closable with Esc, and frees it, also when showing fails.
    void GotoModalFromId(Global::TTypeGoTO typeGoTo, int32_t ID);
    // The kind for an id-field name, case ignored; gtNone for a name not known.
    static Global::TTypeGoTO StringToTypeGoto(const QString& aIdName);
    // The id-field name of a kind, the other way round; empty for a kind that has none.
    static QString TypeGotoToString(Global::TTypeGoTO typeGoTo);
};

// The program's go-to service; null until the client program installs one. Not owned here.
extern TGoToFromId* GoToService;
