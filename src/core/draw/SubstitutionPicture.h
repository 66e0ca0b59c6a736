#pragma once
// The drawing of a report: its pattern and host side by side, each drawn as the
// library window draws it, with one substitution marked on both. Each pattern
// vertex and its image get one colour of their own; the host's image edges are
// drawn thick. Both graphs are laid out once; marking another substitution costs
// time linear in the host. A line above the pictures names the graphs, a line
// below says what could not be marked.

#include <string>
#include <string_view>
#include <vector>

#include "draw/Render.h"
#include "draw/SizedSurface.h"
#include "graph/Graph.h"

class SubstitutionPicture {
 public:
  // Height of the text lines above and below the two pictures, and the gap between them.
  static constexpr int32_t kBand = 20;
  static constexpr int32_t kGap = 30;

  SubstitutionPicture(TreeTag pattern, TreeTag host);
  SubstitutionPicture(const SubstitutionPicture&) = delete;
  SubstitutionPicture& operator=(const SubstitutionPicture&) = delete;

  PictureExtent Extent() const;
  // Marks the substitution written on line (the shipped plug-ins' form); a line of any
  // other form, or one that does not fit the two graphs, marks nothing and leaves a note.
  void Select(std::string_view line);
  // Marks nothing, without a note.
  void ClearSelection();
  const std::string& Note() const { return note_; }
  // The image of each pattern vertex (element v - 1), empty while nothing is marked.
  const std::vector<int32_t>& Images() const { return images_; }

  // The whole picture onto any canvas (white first), in picture coordinates.
  void Paint(Canvas& canvas);

  // One of the two graphs as laid out and where its picture stands.
  struct Part {
    TreeTag graph;
    bool drawn = false;  // symmetric, so laid out and drawn
    DrawStateTag state;
    Highlight highlight;
    PixelPoint origin;  // top-left corner of its picture
    int32_t width = 0, height = 0;
  };
  const Part& Pattern() const { return parts_[0]; }
  const Part& Host() const { return parts_[1]; }
  // The colour shared by pattern vertex v and its image.
  static Color MarkColor(int32_t v);

 private:
  class Surface : public SizedSurface {
   public:
    Surface() : SizedSurface(2500, 2500) {}
    Canvas& CanvasForDrawing() override;
  };

  void LayOut(Part& part, Surface& surface);

  Part parts_[2];
  Surface surfaces_[2];
  std::vector<int32_t> images_;
  std::string note_;
};
