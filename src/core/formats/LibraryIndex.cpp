/*
 * Backs the index's tables with memory and keeps its four parallel tables in step. Names lie end
 * to end in one text and nameEnds_ marks where each stops, so an entry's name starts where the
 * previous one ends. Appending, joining and truncating must therefore change all four tables
 * together.
 */
#include "formats/LibraryIndex.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocateLargeTable(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  // Rounded up because aligned_alloc is given a whole multiple of its alignment: 3 MiB becomes 4
  // MiB. A sum that wraps round comes out below bytes and ends in bad_alloc.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = rounded >= bytes ? std::aligned_alloc(kHugePage, rounded) : nullptr;
  if (!p) throw std::bad_alloc();
  ::madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without it the pages are small ones
  return p;
}

void FreeLargeTable(void* p, std::size_t bytes) {
  // bytes must be the size asked for at allocation, since it alone tells which allocator p came
  // from.
  if (bytes < kHugePage) return ::operator delete(p);
  std::free(p);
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

void LibraryEntries::Append(const LibraryEntries& other, std::size_t first) {
  if (first >= other.size()) return;
  const std::size_t from = first == 0 ? 0 : other.nameEnds_[first - 1];
  const std::size_t shift = names_.size();
  names_.append(other.names_, from);
  // Rebases each end: with from 3 and shift 10, an end of 5 becomes 12.
  for (std::size_t i = first; i < other.size(); ++i) nameEnds_.push_back(other.nameEnds_[i] - from + shift);
  offsets_.insert(offsets_.end(), other.offsets_.begin() + static_cast<std::ptrdiff_t>(first),
                  other.offsets_.end());
  sizes_.insert(sizes_.end(), other.sizes_.begin() + static_cast<std::ptrdiff_t>(first), other.sizes_.end());
}

void LibraryEntries::Truncate(std::size_t count) {
  if (count >= size()) return;
  // Text left beyond the last kept end would become part of the next appended name.
  names_.resize(count == 0 ? 0 : nameEnds_[count - 1]);
  nameEnds_.resize(count);
  offsets_.resize(count);
  sizes_.resize(count);
}

void LibraryEntries::reserve(std::size_t count, std::size_t nameBytes) {
  names_.reserve(nameBytes);
  nameEnds_.reserve(count);
  offsets_.reserve(count);
  sizes_.reserve(count);
}

std::string LibraryNotes::Summary(const std::string& path) const {
  std::string text = path + ": " + std::to_string(skippedCount) +
                     (skippedCount == 1 ? " line holds" : " lines hold") + " no graph and " +
                     (skippedCount == 1 ? "was" : "were") + " skipped:";
  for (const std::string& note : skipped) text += "\n" + note;
  // With 13 skipped and 10 notes kept, this adds "and 3 more".
  if (skippedCount > static_cast<int64_t>(skipped.size())) {
    text += "\nand " + std::to_string(skippedCount - static_cast<int64_t>(skipped.size())) + " more";
  }
  return text;
}
