// Tools > Draw from the main window: the chooser, the run count and the new view.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "support/Named.h"
#include "support/PluginWindows.h"
#include "support/RunStaging.h"
#include "windows/ChooseGraph.h"
#include "windows/Main.h"
#include "windows/View.h"

namespace {

class DrawCommand : public testing::Test {
 protected:
  void SetUp() override {
    main = std::make_unique<TfmMain>();
    ASSERT_TRUE(main->OpenLibraryWindow(app.Library()));
    main->UpdateTools(ToolsEvent::LibraryChosen);
    ASSERT_TRUE(NamedAction(*main, "miDraw")->isEnabled());
  }

  QList<TfmView*> Views() const {
    QList<TfmView*> views;
    for (MdiChild* child : main->ChildWindows()) {
      if (auto* view = qobject_cast<TfmView*>(child)) views.push_back(view);
    }
    return views;
  }

  // Draw, choosing graph tree of the first library, or cancelling when tree is -1.
  void Draw(int tree) {
    OnModal<TfmChoose>([tree](TfmChoose* d) {
      if (tree < 0) {
        Named<QPushButton>(*d, "bCancel")->click();
        return;
      }
      Choose(Named<QComboBox>(*d, "cbLib1"), 0);
      Choose(Named<QComboBox>(*d, "cbTree1"), tree);
      Named<QPushButton>(*d, "bOK")->click();
    });
    NamedAction(*main, "miDraw")->trigger();
  }

  AppDirFixture app;
  MessageRecorder messages;
  std::unique_ptr<TfmMain> main;
};

TEST_F(DrawCommand, EveryDrawCountsAsARunConfirmedOrNot) {
  for (int i = 0; i < 3; ++i) Draw(-1);
  EXPECT_EQ(main->Run().processCount(), 3);
  EXPECT_TRUE(Views().isEmpty());
  EXPECT_TRUE(main->Run().firstGraph().fileName.empty());
  Draw(1);
  EXPECT_EQ(main->Run().processCount(), 4);
}

TEST_F(DrawCommand, OpensAMaximisedViewThatTheChooserDoesNotOffer) {
  Draw(1);
  ASSERT_EQ(Views().size(), 1);
  TfmView* view = Views().front();
  EXPECT_NE(view->Tag(), kLibraryWindowTag);
  EXPECT_TRUE(main->findChild<QMdiArea*>()->subWindowList().back()->isMaximized());
  EXPECT_EQ(view->State(), ViewState::Animating);
  EXPECT_EQ(view->Graph().name, "S4");
  EXPECT_EQ(main->Run().firstGraph().fileName, app.Library());
  EXPECT_EQ(main->Run().firstGraph().offset, 52);

  int offered = -1;
  OnModal<TfmChoose>([&offered](TfmChoose* d) {
    offered = Named<QComboBox>(*d, "cbLib1")->count();
    Named<QPushButton>(*d, "bCancel")->click();
  });
  NamedAction(*main, "miDraw")->trigger();
  EXPECT_EQ(offered, 1);
}

TEST_F(DrawCommand, DuringARunTheRunKeepsItsGraph) {
  PluginRunStaging::firstGraph(main->Run()) = {"run.drg", 7};
  PluginRunStaging::processHandle(main->Run()) = PluginRunStaging::pluginProcess(main->Run());
  Draw(0);
  PluginRunStaging::processHandle(main->Run()) = nullptr;
  EXPECT_EQ(main->Run().firstGraph().fileName, "run.drg");
  EXPECT_EQ(main->Run().firstGraph().offset, 7);
  ASSERT_EQ(Views().size(), 1);
  EXPECT_EQ(Views().front()->Graph().name, "P3");
}

// Cascade sizes a window by its size hint and Tile by the frame: neither may take the
// view below a size whose picture still shows a graph.
TEST_F(DrawCommand, CascadeAndTileLeaveTheViewAPicture) {
  main->resize(900, 700);
  main->show();
  Draw(1);
  for (int k = 0; k < 4; ++k) main->OpenLibraryWindow(app.Library());
  TfmView* view = Views().front();
  for (const char* arrange : {"miCascade", "miTileH"}) {
    NamedAction(*main, arrange)->trigger();
    EXPECT_GE(view->width(), 320) << arrange;
    EXPECT_GE(view->height(), 200) << arrange;
    EXPECT_EQ(view->imView->size(), view->size()) << arrange;
  }
  // Cascade gives the view its designed size, as it gives each window its own.
  NamedAction(*main, "miCascade")->trigger();
  EXPECT_EQ(view->size(), QSize(688, 449));
}

}  // namespace
