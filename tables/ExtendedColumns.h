#pragma once

// Whether the company database carries the extended columns (reservations, links of order lines to
// production); a few table classes add those columns, or keep a column writable, only when it answers True.
bool SaKolumnyRozszerzone();
