#pragma once

#include <QList>
#include <QString>
#include <functional>

// A hook slot the framework declares: a lower layer's function or interface variable that a higher layer
// fills. Named "<header> <variable>" (a member of a hooks structure as "<structure variable>.<member>").
struct TSlotHaka {
    QString Nazwa;
    std::function<bool()> Wypelniony;
    // Why the slot may be empty in the started program (a slot an operation fills for its duration, or one
    // this program has no use for); empty for a slot the program must fill.
    QString Pusty;
};

// Every hook slot of the framework, in the order of their headers.
const QList<TSlotHaka>& SlotyHakow();

// Writes one line per slot into the file: "<name>\t1" when filled, "<name>\t0" when empty, "<name>\t-\t<reason>"
// when empty and allowed to be.
void ZapiszSlotyHakow(const QString& APlik);
