#include <charconv>
#include <cstring>

#include "Commands.h"
#include "GraphArgument.h"
#include "JsonStream.h"
#include "formats/LibraryFile.h"

namespace {

// One entry of the entries array. A plain name (nearly every one) takes one piece of text laid
// out as the members would be; the rest go member by member.
class EntryWriter {
 public:
  explicit EntryWriter(JsonStream& json) : json_(json) {
    const std::string members = std::string(json.LineStart()) + "  ";
    nameKey_ = "{" + members + "\"name\": \"";
    offsetKey_ = "\"," + members + "\"offset\": ";
    sizeKey_ = "," + members + "\"size\": ";
    close_ = std::string(json.LineStart()) + "}";
    text_.resize(nameKey_.size() + kMaxNameLength + offsetKey_.size() + sizeKey_.size() + close_.size() + 40);
  }

  void Write(std::string_view name, int64_t offset, int32_t size) {
    if (name.size() > kMaxNameLength || !JsonStream::IsPlain(name)) return WriteMembers(name, offset, size);
    char* p = Append(text_.data(), nameKey_);
    p = Append(p, name);
    p = Append(p, offsetKey_);
    p = std::to_chars(p, p + 20, offset).ptr;
    p = Append(p, sizeKey_);
    p = std::to_chars(p, p + 20, size).ptr;
    p = Append(p, close_);
    json_.LaidOut(std::string_view(text_.data(), static_cast<std::size_t>(p - text_.data())));
  }

 private:
  static char* Append(char* to, std::string_view text) {
    std::memcpy(to, text.data(), text.size());
    return to + text.size();
  }
  void WriteMembers(std::string_view name, int64_t offset, int32_t size) {
    json_.BeginObject();
    json_.Key("name");
    json_.String(name);
    json_.Key("offset");
    json_.Int(offset);
    json_.Key("size");
    json_.Int(size);
    json_.EndObject();
  }

  JsonStream& json_;
  std::string nameKey_, offsetKey_, sizeKey_, close_;
  std::string text_;  // room for the longest plain entry
};

}  // namespace

// The count comes before the entries and is known only at the end of the index: one pass
// counts (in pieces on several threads) and the next prints, so that no library is held in
// memory, however many graphs.
int RunIndex(const Args& args) {
  if (args.size() != 1) return Fail("usage: index LIB");
  const std::string& path = args[0];
  int32_t count = 0;
  LibraryNotes notes;
  if (!CountLibraryGraphs(path, count, notes)) return Fail("cannot open the library " + path);
  LibraryIndexReader in;
  if (!in.Open(path)) return Fail("cannot open the library " + path);
  JsonStream json(stdout);
  json.BeginObject();
  json.Key("fileName");
  json.String(path);
  json.Key("count");
  json.Int(count);
  json.Key("entries");
  json.BeginArray();
  EntryWriter entry(json);
  for (int32_t k = 0; k < count && !json.Failed() && in.Next(); ++k)
    entry.Write(in.Name(), in.Offset(), in.Size());
  json.EndArray();
  json.EndObject();
  PrintNotes(path, notes);
  return json.Finish() ? 0 : Fail("cannot write the index to standard output");
}
