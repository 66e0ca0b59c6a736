#pragma once
// The windows' side of the message seam of graph/Messages.h.

// Makes ShowMessage show a modal box (text, caption, OK) and AskQuestion one with Yes and No
// (No the default) over the modal or active window, and makes OutOfMemory quit the
// application. Called once at start-up.
void InstallMessageBoxes();
