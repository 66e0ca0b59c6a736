#pragma once
// Where a message box or a file dialog belongs: to the modal window that opened it, and in
// front of it, also when that window stays on top of the others.

class QWidget;

// The modal window that shows now, else fallback. While a modal window shows only it can open
// a box or dialog, so it is their parent, whoever asked.
QWidget* DialogParent(QWidget* fallback);

// Gives window (a box or dialog about to open over parent) parent's stay-on-top flag, so that
// a window manager does not put it behind a dialog that stays on top.
void KeepInFrontOf(QWidget* window, const QWidget* parent);

// From now on every dialog draws the focus mark of its focused control from the start: the
// style draws it only in a window where the keyboard has moved the focus, and a dialog whose
// Enter key moves it (or one just opened) would otherwise show none. Called once at start-up.
void InstallFocusMarks();
