#pragma once

namespace archive_ui {

// Fills the archiving hooks with their windows: the copy at closing, the progress and error windows, the
// archive-file choice, the distributor data's unpacking and the attached documents'
// store in the edit windows' commit and rollback. Once at start.
void Zainstaluj();

} // namespace archive_ui
