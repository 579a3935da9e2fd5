#pragma once

class QWidget;

// Points the dialog functions, the toast and the UI seam of the lower layers at the real dialogs
// over `root` (the program's root window). The seam's navigation member is left as it is.
void installDialogSeam(QWidget *root);
