#pragma once
// The plug-in side of the main window: the two submenus built from the INI files, the start
// of a search or generator plug-in, and the completion when the plug-in has ended.

#include <vector>

#include "plugins/PluginRegistry.h"

class QAction;
class QMenu;
class TfmMain;

using PluginClickHandler = void (*)(TfmMain& main, QAction* item);

// Reads AppDir + iniName and appends one entry per plug-in to submenu, the records to list (in
// the same order); enables the submenu's item exactly when there is an entry.
void LoadPluginMenu(TfmMain& main, const char* iniName, QMenu* submenu, std::vector<MenuItemDescrTag>& list,
                    PluginClickHandler handler);

// The click handlers of the "&Run Search" and "&Generate" entries.
void RunSearchPlugin(TfmMain& main, QAction* item);
void RunGeneratorPlugin(TfmMain& main, QAction* item);

// The completion of a run, called once the plug-in's process has ended in any way.
void PluginIdle(TfmMain& main);
