#pragma once

class QWidget;

// A scaffold dialog is sized for its content when it opens. The login dialogs show rows later
// (after the code was accepted, once the trades arrived): this gives the dialog holding `content`
// the height its content asks for now, within the dialog's limit, about its old centre.
void refitDialog(const QWidget *content);
