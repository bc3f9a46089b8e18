#pragma once

// Drops the temporary tables ("ST$...") and procedures ("SP$...") of the current company database;
// never raises.
void DropTempObjects();
