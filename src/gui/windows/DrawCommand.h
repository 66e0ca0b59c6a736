#pragma once
// Tools > "&Draw": one graph from the chooser, animated in a new view window.

class TfmMain;

// Counts as a process run whether or not the chooser is confirmed. A confirmed
// choice opens a maximised view; while a plug-in runs, the run keeps its graph.
void miDrawClick(TfmMain& main);
