#include "view/DrawCommand.h"

#include <QMdiSubWindow>

#include "app/Main.h"
#include "plugins/ChooseGraph.h"
#include "view/View.h"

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
