/*
 * Shows a substitution report as a numbered grid below a drawing of its two graphs. The
 * constructor builds the picture view, its commands and a blank grid; FillReport then takes the
 * report over, moves its graphs into a SubstitutionPicture and sizes the grid to the rows. A
 * change of the grid's current row goes to sgSubstsSelectCell, which marks that line's
 * substitution in the picture and repaints. The grid fetches its cell texts through a callback
 * into report_, so the lines have to stay in the window.
 */
#include "windows/Report.h"

#include <QDir>
#include <QFontDatabase>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "draw/SubstitutionPicture.h"
#include "widgets/Grid.h"
#include "widgets/RowCopy.h"
#include "windows/PictureCommands.h"
#include "windows/PictureView.h"

namespace {

// A disabled grid shows empty rows only; beyond this many nobody can tell more.
constexpr int64_t kShownEmptyRows = 1000000;

// Allows 13 pixels a digit, with the fraction of the logarithm kept: 1 gives 13, 50 gives 35 and
// 100 gives 39.
int NumberColumnWidth(int64_t count) {
  // No logarithm of 0: the column is as wide as for one digit.
  if (count <= 0) return 13;
  return static_cast<int>(std::trunc(13 * (std::log10(static_cast<double>(count)) + 1)));
}

}  // namespace

int FormHeight(const QWidget& form) {
  // A form without a parent has no frame around it and is measured itself.
  const QWidget* frame = form.parentWidget() ? form.parentWidget() : &form;
  return frame->height();
}

TfmReport::TfmReport(QWidget* parent) : MdiChild(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The view may have to paint before FillReport, or for a report without graphs; the white fill
  // then covers the whole view.
  imVis = new PictureView([this](Canvas& canvas) {
    if (picture_) {
      picture_->Paint(canvas);
    } else {
      canvas.SetBrushColor(colors::kWhite);
      canvas.FillRect({0, 0, imVis->Width(), imVis->Height()});
    }
  });
  imVis->setObjectName("imVis");
  imVis->SetWidth(3000);
  imVis->SetHeight(3000);
  commands_ = new PictureCommands(
      this, imVis,
      [this] {
        PictureSource source{
            [this](Canvas& canvas) { picture_->Paint(canvas); }, imVis->Width(), imVis->Height(), {}};
        // The pattern has to stay first: the prefix and the role are chosen by comparing with
        // parts[0]. A part that was not drawn is left out of the export.
        const SubstitutionPicture::Part* parts[] = {&picture_->Pattern(), &picture_->Host()};
        for (const SubstitutionPicture::Part* part : parts) {
          if (!part->drawn) continue;
          ExportPart exported = PartOfDrawing(part->state);
          exported.origin = part->origin;
          exported.prefix = part == parts[0] ? "p" : "h";
          exported.role = part == parts[0] ? "pattern" : "host";
          source.parts.push_back(std::move(exported));
        }
        return source;
      },
      [this] {
        return QString::fromLocal8Bit(picture_->Pattern().graph.name + "-in-" + picture_->Host().graph.name);
      },
      [] { return QDir::currentPath(); });
  // The callbacks above dereference picture_, which is null until FillReport builds it, so the
  // commands stay disabled until then.
  commands_->SetEnabled(false);
  imVis->AddZoomCommands(this);

  sgSubsts = new StringGrid(250, 24);
  sgSubsts->setObjectName("sgSubsts");
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(8);
  sgSubsts->setFont(fixed);
  sgSubsts->setSelectionMode(QAbstractItemView::SingleSelection);
  sgSubsts->setSelectionBehavior(QAbstractItemView::SelectItems);
  sgSubsts->setFixedHeight(200);
  InstallRowCopy(sgSubsts);
  sgSubsts->Model().SetFixedColumns(1);
  sgSubsts->Model().Reset(1, {QString(), QString()}, {});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(imVis, 1);
  layout->addWidget(sgSubsts);
  // The model counts rows from 0 and the handler from 1. An invalid index has row -1 and arrives
  // as 0, which clears the marking.
  connect(sgSubsts->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { sgSubstsSelectCell(current.row() + 1); });
}

// The view paints from the picture; it goes first.
TfmReport::~TfmReport() { delete imVis; }

void TfmReport::sgSubstsSelectCell(int row) {
  if (!picture_) return;
  // A row can exist without a line behind it, such as the blank row of an empty report; choosing
  // it removes the marking.
  if (row >= 1 && row <= static_cast<int64_t>(report_.lines.size()) && row <= report_.count) {
    picture_->Select(report_.lines[static_cast<size_t>(row) - 1]);
  } else {
    picture_->ClearSelection();
  }
  imVis->Repaint();
}

void TfmReport::FillReport(ReportFile report) {
  report_ = std::move(report);
  if (report_.data.found) {
    picture_ =
        std::make_unique<SubstitutionPicture>(std::move(report_.data.pattern), std::move(report_.data.host));
    // The graphs were moved into the picture, so the emptied remains are replaced by a fresh
    // value.
    report_.data = ReportData{};
    const PictureExtent extent = picture_->Extent();
    imVis->SetWidth(extent.width);
    imVis->SetHeight(extent.height);
    imVis->Repaint();
    commands_->SetEnabled(true);
  }
  const int64_t n = report_.count;
  const bool listed = n <= kReportLineLimit;
  const int64_t shownRows = std::min(n, kShownEmptyRows);
  // Counts the header as a row: 5 substitutions give 6, and none still gives 2, the header and one
  // blank row.
  const int64_t rowCount = shownRows != 0 ? shownRows + 1 : 2;

  // For 3 substitutions this is four row heights plus 8 pixels. The minimum with half the frame's
  // height is taken in 64 bits, before the cast to int.
  const int64_t height = sgSubsts->DefaultRowHeight() * rowCount + 2 * shownRows + 2;
  const int half = FormHeight(*this) / 2;
  sgSubsts->setFixedHeight(static_cast<int>(std::min<int64_t>(height, half)));

  const QStringList header = {tr("No."),
                              tr(" %1 Substitutions:").arg(QString::fromStdString(report_.countText))};
  const int gridWidth = width();
  // Above the limit no cell callback is installed: the disabled grid shows blank rows under the
  // header's count, and no substitution is selected.
  if (!listed) {
    sgSubsts->Model().Reset(static_cast<int>(rowCount - 1), header, {});
    sgSubsts->setEnabled(false);
    sgSubsts->SetColWidth(0, 26);
    sgSubsts->SetColWidth(1, gridWidth - 26);
    return;
  }

  sgSubsts->Model().Reset(static_cast<int>(rowCount - 1), header, [this, n](int row, int column) -> QString {
    if (column == 0) return row <= n ? QString::number(row) : QString();
    if (row > static_cast<int>(report_.lines.size())) return {};
    const std::string& line = report_.lines[row - 1];
    // An empty substitution line is a blank cell, not the end of the list.
    return line.empty() ? QString(" ") : QString::fromLocal8Bit(line);
  });
  sgSubsts->setEnabled(true);
  const int numberWidth = NumberColumnWidth(n);
  sgSubsts->SetColWidth(0, numberWidth);
  // The first line stands for the rest when the column is sized, at 10 pixels a character: 30
  // characters ask for 300 pixels.
  const int firstLength = static_cast<int>(sgSubsts->Cell(1, 1).size());
  const int remaining = gridWidth - numberWidth;
  if (10 * firstLength < remaining) {
    // What fits takes the grid's inside: its frame, and the scroll bar of rows beyond its
    // height, would otherwise push the column under a sideways scroll bar.
    int inside = remaining - 2 * sgSubsts->frameWidth();
    const int64_t rowsHeight = sgSubsts->DefaultRowHeight() * rowCount;
    if (rowsHeight > sgSubsts->height() - 2 * sgSubsts->frameWidth())
      inside -= sgSubsts->verticalScrollBar()->sizeHint().width();
    sgSubsts->SetColWidth(1, inside);
  } else {
    sgSubsts->SetColWidth(1, 10 * firstLength);
    // The grid scrolls sideways: each row's whole text shows in its tool tip.
    sgSubsts->Model().SetToolTips(true);
  }
  // Making the first row current runs the handler connected in the constructor, so the first
  // substitution is marked as soon as the report is filled in.
  if (picture_ && n > 0) sgSubsts->setCurrentIndex(sgSubsts->Model().index(0, 1));
}
