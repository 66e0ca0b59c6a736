#pragma once
// The windows' side of the message seam of graph/Messages.h.

#include <QString>

// Makes ShowMessage show a modal box (text, caption, OK) and AskQuestion one with Yes and No
// (No the default) over the modal or active window, each at least CaptionWidth of its caption
// wide, and makes OutOfMemory quit the application. Called once at start-up.
void InstallMessageBoxes();

// The width of a box whose title bar shows caption whole beside the window manager's buttons.
int CaptionWidth(const QString& caption);
