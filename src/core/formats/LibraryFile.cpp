#include "formats/LibraryFile.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <new>
#include <thread>

#include "formats/FileWriting.h"
#include "formats/LibraryReader.h"
#include "formats/NautyLibrary.h"
#include "graph/Messages.h"

namespace {

// The fewest bytes a library record can take ("*1 A\n0"); bounds what a stated count may reserve.
constexpr int64_t kSmallestRecord = 6;
// The fewest bytes a list can take ("0 ").
constexpr int64_t kSmallestList = 2;

template <typename T>
void Reserve(std::vector<T>& table, int64_t wanted, int64_t room) {
  try {
    table.reserve(static_cast<std::size_t>(std::max<int64_t>(0, std::min(wanted, room))));
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}

void AppendInt(std::string& out, int32_t value) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

// Keeps the first vertexCount lists, without the neighbours numbered above them.
void KeepCompleteLists(TreeTag& g) {
  const int32_t n = g.vertexCount;
  int32_t kept = 0;
  int32_t first = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t end = g.offsets[v];
    for (int32_t p = first; p < end; ++p) {
      if (g.neighbours[p] <= n) g.neighbours[kept++] = g.neighbours[p];
    }
    first = end;
    g.offsets[v] = kept;
  }
  g.offsets.resize(static_cast<std::size_t>(n) + 1);
  g.neighbours.resize(static_cast<std::size_t>(kept));
}

// Emptied rather than replaced, so that a reader of many graphs reuses the tables' room.
void EmptyKeepingRoom(TreeTag& g) {
  TreeTag fresh;
  fresh.offsets.swap(g.offsets);
  fresh.neighbours.swap(g.neighbours);
  fresh.vertices.swap(g.vertices);
  fresh.name.swap(g.name);
  fresh.offsets.clear();
  fresh.neighbours.clear();
  fresh.vertices.clear();
  fresh.name.clear();
  g = std::move(fresh);
}

// Reads a record's name, the rest of its line and its vertex count (0 when negative or
// unreadable) at in's position; false when there is no name.
bool ReadRecordHead(LibraryReader& in, std::string& name, int32_t& size) {
  if (!in.ReadWord(name, kMaxNameLength)) return false;
  in.SkipLine();
  int32_t n = 0;
  size = in.ReadInt(n) && n > 0 ? n : 0;
  return true;
}

// Counting is spread over threads from this size on, one for each such piece, at most so many.
constexpr int64_t kCountPieceBytes = int64_t{16} << 20;
constexpr int64_t kCountThreads = 4;

InputWrite WriteInput(const std::string& text, bool copied, const std::string& outputPath) {
  if (!WriteReplacing(outputPath, copied ? text : std::string())) return InputWrite::NotWritten;
  return copied ? InputWrite::Written : InputWrite::GraphUnreadable;
}

}  // namespace

RecordRead ReadGraphRecord(LibraryReader& in, TreeTag& g) {
  EmptyKeepingRoom(g);
  if (!in.ReadWord(g.name, kMaxNameLength)) return RecordRead::NoName;
  in.SkipLine();
  int32_t n = 0;
  if (!in.ReadInt(n)) return RecordRead::NoCount;
  if (n <= 0) return RecordRead::Whole;
  // Reserve no more than the rest of the file can hold, whatever the count says.
  const int64_t room = (in.Size() - in.Position()) / kSmallestList + 1;
  Reserve(g.vertices, n, room);
  Reserve(g.offsets, int64_t{n} + 1, room + 1);
  g.offsets.push_back(0);
  int32_t b = 0;
  while (static_cast<int32_t>(g.vertices.size()) < n && in.ReadInt(b)) {
    if (b == 0) {
      g.vertices.emplace_back();
      g.offsets.push_back(static_cast<int32_t>(g.neighbours.size()));
    } else if (b > 0 && b <= n) {
      g.neighbours.push_back(b);
    }
  }
  g.vertexCount = static_cast<int32_t>(g.vertices.size());
  if (g.vertexCount == 0) {
    g.offsets = {};
    g.neighbours = {};
  } else if (g.vertexCount < n) {
    KeepCompleteLists(g);
  }
  return g.vertexCount < n ? RecordRead::CutShort : RecordRead::Whole;
}

LibraryIndexReader::LibraryIndexReader() = default;
LibraryIndexReader::~LibraryIndexReader() = default;

const LibraryNotes& LibraryIndexReader::Notes() const {
  static const LibraryNotes none;
  return nauty_ ? nauty_->Notes() : none;
}

bool LibraryIndexReader::Open(const std::string& path) {
  in_.reset();
  nauty_.reset();
  return LibraryAt(path)->OpenIndex(*this);
}

int64_t LibraryIndexReader::FileSize() const {
  if (nauty_) return nauty_->FileSize();
  return in_ ? in_->Size() : 0;
}

int64_t LibraryIndexReader::MostRecords() const {
  if (nauty_) return nauty_->MostRecords();
  return std::min<int64_t>(stated_, in_ ? in_->Size() / kSmallestRecord + 1 : 0);
}

bool LibraryIndexReader::Next() {
  if (nauty_) {
    if (!nauty_->Next()) return false;
    name_ = NautyGraphName(nauty_->Number());
    offset_ = nauty_->Offset();
    size_ = nauty_->Size();
    return true;
  }
  if (!in_ || read_ >= stated_) return false;
  if (read_ > 0 && !SkipToNextGraph(*in_)) return false;
  offset_ = in_->Position();
  if (!ReadRecordHead(*in_, name_, size_)) {
    stated_ = read_;  // the end of the index: later calls stay false
    return false;
  }
  ++read_;
  return true;
}

namespace {

// What the records of one piece of a library come to, walked from a place in it.
struct PieceWalk {
  static constexpr std::size_t kRemembered = 64;
  int64_t count = 0;           // records whose offsets lie in the piece
  std::vector<int64_t> first;  // the first kRemembered of those offsets
  int64_t exit = -1;           // offset of the first record beyond the piece; -1: the records end
  std::ptrdiff_t joined = -1;  // where the walk met an offset of join, as its index there
};

// Walks the records from in's position, as Next goes from record to record: the first is at the
// position when atRecord, else after the next separator. Stops before the first record whose
// offset is end or beyond, at the end of the records, or before a record whose offset is in join
// (ascending). Appends the records to keep when it is given.
PieceWalk WalkPiece(LibraryReader& in, bool atRecord, int64_t end, LibraryEntries* keep,
                    const std::vector<int64_t>& join = {}) {
  PieceWalk walk;
  std::string name;
  int32_t size = 0;
  while (atRecord || SkipToNextGraph(in)) {
    atRecord = false;
    const int64_t offset = in.Position();
    if (offset >= end) {
      walk.exit = offset;
      break;
    }
    const auto met = std::lower_bound(join.begin(), join.end(), offset);
    if (met != join.end() && *met == offset) {
      walk.joined = met - join.begin();
      break;
    }
    if (!ReadRecordHead(in, name, size)) break;
    if (walk.first.size() < PieceWalk::kRemembered) walk.first.push_back(offset);
    if (keep) keep->Append(name, offset, size);
    ++walk.count;
  }
  return walk;
}

// Room for the records that bytes of a library may hold, stated caps them.
void ReserveRecords(LibraryEntries& entries, int64_t bytes, int32_t stated) {
  // Reserved room that no record fills is never touched, so it costs no memory.
  const int64_t records = std::min<int64_t>(stated, bytes / kSmallestRecord + 1);
  entries.reserve(static_cast<std::size_t>(records),
                  static_cast<std::size_t>(std::min<int64_t>(records * kMaxNameLength, bytes)));
}

// The records of a .drg library whose first record is at in's position, walked in up to pieces
// pieces, all but the first on threads of their own (0: one for each kCountPieceBytes, at most
// kCountThreads). A piece's walk starts at its first separator, which may lie inside a record of
// the piece before; the walks are joined where the records of the pieces before lead into them,
// or walked again from there. Returns how many records there are and appends them to keep, when
// given, in file order.
int64_t WalkLibrary(const std::string& path, LibraryReader& in, int32_t stated, int pieces,
                    LibraryEntries* keep) {
  const int64_t size = in.Size();
  if (pieces <= 0) pieces = static_cast<int>(std::clamp<int64_t>(size / kCountPieceBytes, 1, kCountThreads));
  std::vector<int64_t> starts;  // piece t starts at starts[t]
  for (int t = 0; t <= pieces; ++t) starts.push_back(size / pieces * t + (t == pieces ? size % pieces : 0));
  std::vector<PieceWalk> walks(static_cast<std::size_t>(pieces));
  std::vector<LibraryEntries> kept(static_cast<std::size_t>(keep ? pieces : 0));
  auto walkFrom = [&](int t) {
    try {
      if (keep) ReserveRecords(kept[t], starts[t + 1] - starts[t], stated);
      LibraryReader piece;
      if (piece.Open(path) && piece.Seek(starts[t])) {
        walks[t] = WalkPiece(piece, false, starts[t + 1], keep ? &kept[t] : nullptr);
      }
    } catch (const std::exception&) {
      walks[t] = PieceWalk{};  // walked again below, where running out of memory is reported
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(pieces));
  for (int t = 1; t < pieces; ++t) {
    try {
      threads.emplace_back(walkFrom, t);
    } catch (const std::exception&) {
      walkFrom(t);  // no thread to be had: the piece is walked here
    }
  }
  PieceWalk walk;
  std::exception_ptr failure;  // passed on once the threads are done
  try {
    walk = WalkPiece(in, true, starts[1], keep);
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  int64_t found = walk.count;
  // walk.exit is the first record of the rest.
  for (int t = 1; t < pieces && walk.exit >= 0; ++t) {
    const PieceWalk& own = walks[t];
    const auto met = std::find(own.first.begin(), own.first.end(), walk.exit);
    std::ptrdiff_t joined = met - own.first.begin();
    if (met == own.first.end()) {
      in.Seek(walk.exit);
      walk = WalkPiece(in, true, starts[t + 1], keep, own.first);
      found += walk.count;
      joined = walk.joined;
    }
    if (joined >= 0) {
      found += own.count - joined;
      if (keep) keep->Append(kept[t], static_cast<std::size_t>(joined));
      walk.exit = own.exit;
    }
    if (keep) kept[t] = LibraryEntries{};
  }
  return found;
}

}  // namespace

class DrgLibrary final : public Library {
 public:
  using Library::Library;

  bool CountGraphs(int32_t& count, LibraryNotes& notes, int pieces) const override {
    count = 0;
    notes = LibraryNotes{};
    LibraryReader in;
    if (!in.Open(Path())) return false;
    int32_t stated = 0;
    if (in.ReadInt(stated) && stated > 0) {
      count =
          static_cast<int32_t>(std::min<int64_t>(WalkLibrary(Path(), in, stated, pieces, nullptr), stated));
    }
    return true;
  }

  bool ReadIndex(LibraryIndex& index, LibraryNotes* notes, int pieces) const override {
    LibraryReader in;
    if (!in.Open(Path())) return false;
    int32_t stated = 0;
    if (in.ReadInt(stated) && stated > 0) {
      ReserveRecords(index.entries, in.Size(), stated);
      WalkLibrary(Path(), in, stated, pieces, &index.entries);
      index.entries.Truncate(static_cast<std::size_t>(stated));
    }
    if (notes) *notes = LibraryNotes{};
    return true;
  }

  void Load(int64_t offset, std::string_view, TreeTag& g) const override {
    g = TreeTag{};
    LibraryReader in;
    if (in.Open(Path())) LoadGraph(in, offset, g);
  }

  void Load(LibraryReader& in, int64_t offset, std::string_view, TreeTag& g) const override {
    LoadGraph(in, offset, g);
  }

  bool CopyText(int64_t offset, std::string& out) const override {
    LibraryReader in;
    return in.Open(Path()) && in.Seek(offset) && CopyGraphText(in, out);
  }

  bool OpenIndex(LibraryIndexReader& reader) const override {
    reader.in_ = std::make_unique<LibraryReader>();
    reader.read_ = 0;
    reader.stated_ = 0;
    if (!reader.in_->Open(Path())) return false;
    if (!reader.in_->ReadInt(reader.stated_) || reader.stated_ < 0) reader.stated_ = 0;
    return true;
  }
};

class NautyFileLibrary final : public Library {
 public:
  using Library::Library;

  bool CountGraphs(int32_t& count, LibraryNotes& notes, int) const override {
    count = 0;
    LibraryIndexReader in;
    if (!OpenIndex(in)) return false;
    while (in.Next()) ++count;
    notes = in.Notes();
    return true;
  }

  bool ReadIndex(LibraryIndex& index, LibraryNotes* notes, int) const override {
    LibraryIndexReader in;
    if (!OpenIndex(in)) return false;
    const int64_t records = in.MostRecords();
    index.entries.reserve(static_cast<std::size_t>(records), static_cast<std::size_t>(std::min<int64_t>(
                                                                 records * kMaxNameLength, in.FileSize())));
    while (in.Next()) index.entries.Append(in.Name(), in.Offset(), in.Size());
    if (notes) *notes = in.Notes();
    return true;
  }

  void Load(int64_t offset, std::string_view name, TreeTag& g) const override {
    LoadNautyGraph(Path(), offset, std::string(name), g);
  }

  void Load(LibraryReader& in, int64_t offset, std::string_view name, TreeTag& g) const override {
    LoadNautyGraph(in, Path(), offset, std::string(name), g);
  }

  bool CopyText(int64_t offset, std::string& out) const override {
    return CopyNautyGraphText(Path(), offset, out);
  }

  bool OpenIndex(LibraryIndexReader& reader) const override {
    reader.nauty_ = std::make_unique<NautyIndexReader>();
    return reader.nauty_->Open(Path());
  }
};

std::unique_ptr<Library> LibraryAt(const std::string& path) {
  if (IsNautyLibrary(path)) return std::make_unique<NautyFileLibrary>(path);
  return std::make_unique<DrgLibrary>(path);
}

bool CountLibraryGraphs(const std::string& path, int32_t& count, LibraryNotes& notes, int pieces) {
  return LibraryAt(path)->CountGraphs(count, notes, pieces);
}

bool ReadLibraryIndex(const std::string& path, LibraryIndex& index, LibraryNotes* notes, int pieces) {
  index = LibraryIndex{};
  index.fileName = path;
  try {
    if (!LibraryAt(path)->ReadIndex(index, notes, pieces)) return false;
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
  index.count = static_cast<int32_t>(index.entries.size());
  return true;
}

void LoadGraph(TreeTag& g, const LibraryEntries& entries, int /*count*/, int k, const std::string& path) {
  g = TreeTag{};
  if (k < 1 || static_cast<std::size_t>(k) > entries.size()) return;
  const std::size_t i = static_cast<std::size_t>(k) - 1;
  LibraryAt(path)->Load(entries.Offset(i), entries.Name(i), g);
}

void LoadGraph(LibraryReader& in, int64_t offset, TreeTag& g) {
  EmptyKeepingRoom(g);
  if (in.Seek(offset)) ReadGraphRecord(in, g);
}

bool SkipToNextGraph(LibraryReader& in) { return in.SkipPast('*') && in.SkipInt(); }

bool CopyGraphText(LibraryReader& in, std::string& out) {
  std::string name;
  if (!in.ReadWord(name, kMaxNameLength)) return false;
  in.SkipLine();
  int32_t n = 0;
  if (!in.ReadInt(n) || n < 0) n = 0;
  std::string lists;
  std::size_t completeLength = 0;
  int32_t complete = 0;
  int32_t x = 0;
  while (complete < n && in.ReadInt(x)) {
    AppendInt(lists, x);
    lists += ' ';
    if (x == 0) {
      lists += "\r\n";
      ++complete;
      completeLength = lists.size();
    }
  }
  lists.resize(completeLength);
  out += name;
  out += "\r\n";
  AppendInt(out, complete);
  out += "\r\n";
  out += lists;
  out += "*\r\n";
  return true;
}

bool CopyGraphText(const std::string& path, int64_t offset, std::string& out) {
  return LibraryAt(path)->CopyText(offset, out);
}

InputWrite WritePairInput(const std::string& path1, int64_t offset1, const std::string& path2,
                          int64_t offset2, const std::string& outputPath) {
  std::string text;
  const bool copied = CopyGraphText(path1, offset1, text) && CopyGraphText(path2, offset2, text);
  return WriteInput(text, copied, outputPath);
}

InputWrite WriteSingleInput(const std::string& path, int64_t offset, const std::string& outputPath) {
  std::string text;
  const bool copied = CopyGraphText(path, offset, text);
  return WriteInput(text, copied, outputPath);
}
