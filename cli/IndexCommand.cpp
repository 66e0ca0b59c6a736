#include "Commands.h"
#include "GraphArgument.h"
#include "JsonStream.h"
#include "formats/LibraryFile.h"

// The count comes before the entries and is known only at the end of the index: one pass
// counts and the next prints, so that no library is held in memory, however many graphs.
int RunIndex(const Args& args) {
  if (args.size() != 1) return Fail("usage: index LIB");
  const std::string& path = args[0];
  LibraryIndexReader counting;
  if (!counting.Open(path)) return Fail("cannot open the library " + path);
  int32_t count = 0;
  while (counting.Next()) ++count;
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
  for (int32_t k = 0; k < count && !json.Failed() && in.Next(); ++k) {
    json.BeginObject();
    json.Key("name");
    json.String(in.Name());
    json.Key("offset");
    json.Int(in.Offset());
    json.Key("size");
    json.Int(in.Size());
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  PrintNotes(path, counting.Notes());
  return json.Finish() ? 0 : Fail("cannot write the index");
}
