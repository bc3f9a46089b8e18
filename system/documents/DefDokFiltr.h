#pragma once

#include <QString>

#include <cstdint>

// The module whose active flag counts when only active definitions are shown.
enum class TRodzModul : uint8_t { rmGM = 0, rmFK = 1, rmGMFK = 2 };

// What limits the document definitions the picker lists.
struct TDefDokFiltr {
    // ";"-separated group ids; a first field that is empty, 0 or no number means every group.
    QString GrupyDok;
    // ";"-separated kind ids.
    QString RodzajeDok;
    // Comma-separated kind ids and definition ids to leave out.
    QString BezRodzajeDok;
    QString BezDefDok;
    bool TylkoAktywne = false;
    bool ShowActivAndNotActiv = false;
    bool ShowPodlegaIntrastat = false;
    TRodzModul RodzModul = TRodzModul::rmGM;

    // The picker's program condition. Every id is written back as the integer it was read as; a list
    // holding anything else raises Exception naming it.
    QString GetWhereSql() const;
};
