#include "graph/Graph.h"

#include <stdexcept>

void FreeGraph(TreeTag& g) {
  g.levels = {};
  g.vertices = {};
  g.neighbours = {};
  g.offsets = {};
}

LibraryEntries::LibraryEntries(std::initializer_list<LibraryEntry> entries) {
  for (const LibraryEntry& entry : entries) push_back(entry);
}

LibraryEntry LibraryEntries::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("LibraryEntries::at");
  return (*this)[i];
}

void LibraryEntries::Append(std::string_view name, int64_t offset, int32_t size) {
  names_.append(name);
  nameEnds_.push_back(names_.size());
  offsets_.push_back(offset);
  sizes_.push_back(size);
}

void LibraryEntries::reserve(std::size_t count, std::size_t nameBytes) {
  names_.reserve(nameBytes);
  nameEnds_.reserve(count);
  offsets_.reserve(count);
  sizes_.reserve(count);
}
