#pragma once

class QWidget;

// An editor of the filter windows takes the inactive editor colour of the interface settings, the
// active one while it has the focus.
void UseEditorColours(QWidget* editor);
