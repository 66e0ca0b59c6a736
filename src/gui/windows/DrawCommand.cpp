#include "windows/DrawCommand.h"

#include <QMdiSubWindow>

#include "windows/ChooseGraph.h"
#include "windows/Main.h"
#include "windows/View.h"

void miDrawClick(TfmMain& main) {
  const std::optional<ChosenTrees> chosen = ChooseTrees(main, 1, false, false);
  ++main.processCount;
  if (!chosen) return;
  // A running search keeps its graph; the view needs the reference only to load.
  if (!main.processHandle) main.firstGraph = chosen->first;
  auto* view = new TfmView;
  main.AddChildWindow(view, {696, 480})->showMaximized();
  view->OpenGraph(chosen->first);
}
