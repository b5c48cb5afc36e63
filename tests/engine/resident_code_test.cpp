// Letting go of read-only file pages: only those made resident after the snapshot go, they read back
// unchanged, and a page the process wrote is never let go.
#include "engine/platform_sdl/resident_code.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kBytes = 2u << 20;

// A 2 MB file of known bytes mapped privately, as code (read and execute) or constants (read only) are.
class CodeFile {
 public:
  CodeFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sproutwall-code-XXXXXX").string();
    fd_ = mkstemp(pattern.data());
    path_ = pattern;
    std::vector<uint8_t> bytes(kBytes);
    for (size_t i = 0; i < kBytes; ++i) bytes[i] = Expected(i);
    if (fd_ >= 0 && write(fd_, bytes.data(), kBytes) != static_cast<ssize_t>(kBytes)) fd_ = -1;
  }
  ~CodeFile() {
    if (data_) munmap(const_cast<uint8_t*>(data_), kBytes);
    if (fd_ >= 0) close(fd_);
    std::filesystem::remove(path_);
  }
  CodeFile(const CodeFile&) = delete;
  CodeFile& operator=(const CodeFile&) = delete;

  // False where temporary files cannot be mapped so (an executable mapping on a noexec mount).
  bool Map(int protection) {
    if (fd_ < 0) return false;
    void* at = mmap(nullptr, kBytes, protection, MAP_PRIVATE, fd_, 0);
    if (at == MAP_FAILED) return false;
    data_ = static_cast<volatile uint8_t*>(at);
    return true;
  }
  void Touch(size_t from, size_t to) {
    for (size_t at = from; at < to; at += kPage) sum_ += data_[at];
  }
  static uint8_t Expected(size_t i) { return static_cast<uint8_t>(i * 7 + i / kPage); }
  bool ReadsBack() const {
    for (size_t i = 0; i < kBytes; i += 61)
      if (data_[i] != Expected(i)) return false;
    return true;
  }
  volatile uint8_t* data() { return data_; }
  // Which pages are in the page tables now, read straight from the kernel.
  std::vector<bool> Resident() const {
    std::vector<uint64_t> entries(kBytes / kPage);
    std::vector<bool> resident(entries.size());
    int pagemap = open("/proc/self/pagemap", O_RDONLY);
    const off_t at = static_cast<off_t>(reinterpret_cast<uintptr_t>(data_) / kPage * 8);
    if (pagemap >= 0 && pread(pagemap, entries.data(), entries.size() * 8, at) > 0)
      for (size_t i = 0; i < entries.size(); ++i) resident[i] = (entries[i] >> 63) & 1;
    if (pagemap >= 0) close(pagemap);
    return resident;
  }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  volatile uint8_t* data_ = nullptr;
  unsigned sum_ = 0;
};

bool PagesAre4K() {
  return sysconf(_SC_PAGESIZE) == static_cast<long>(kPage);
}

// Sandboxes may hide the process's page table from it; then nothing is ever let go.
bool PageTableReadable() {
  const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  uint64_t entry = 0;
  const bool read = pread(fd, &entry, sizeof entry, 0) == static_cast<ssize_t>(sizeof entry);
  close(fd);
  return read;
}

TEST(ResidentCodeTest, LetsGoOnlyOfPagesMadeResidentSinceTheSnapshot) {
  if (!PagesAre4K()) GTEST_SKIP() << "pages are not 4 KB here";
  if (!PageTableReadable()) GTEST_SKIP() << "this process cannot read its page table";
  for (int protection : {PROT_READ | PROT_EXEC, PROT_READ}) {
    SCOPED_TRACE(protection);
    CodeFile file;
    if (!file.Map(protection)) GTEST_SKIP() << "temporary files cannot be mapped executable here";
    file.Touch(0, kBytes / 4);  // the first quarter is used before the snapshot
    const std::vector<bool> kept = file.Resident();
    ASSERT_TRUE(kept[0]);

    const ResidentCode before = ResidentCode::Now();
    file.Touch(0, kBytes);
    ASSERT_EQ(file.Resident(), std::vector<bool>(kBytes / kPage, true));
    size_t fresh = 0;
    for (bool resident : kept) fresh += resident ? 0 : kPage;
    EXPECT_GE(before.ReleaseNewSince(), fresh);

    EXPECT_EQ(file.Resident(), kept);
    EXPECT_TRUE(file.ReadsBack());
  }
}

// As the loader does with relocated constants: written while writable, then made read-only.
TEST(ResidentCodeTest, KeepsAPageWrittenBeforeItWasMadeReadOnly) {
  if (!PagesAre4K()) GTEST_SKIP() << "pages are not 4 KB here";
  if (!PageTableReadable()) GTEST_SKIP() << "this process cannot read its page table";
  CodeFile file;
  ASSERT_TRUE(file.Map(PROT_READ | PROT_WRITE));
  const ResidentCode before = ResidentCode::Now();
  file.data()[5 * kPage] = 0xA5;
  file.Touch(0, kBytes);
  ASSERT_EQ(mprotect(const_cast<uint8_t*>(file.data()), kBytes, PROT_READ), 0);
  EXPECT_GE(before.ReleaseNewSince(), kBytes - 64 * 1024);
  EXPECT_EQ(file.data()[5 * kPage], 0xA5);
  EXPECT_TRUE(file.Resident()[5]);
  EXPECT_EQ(file.data()[6 * kPage], CodeFile::Expected(6 * kPage));
}

TEST(ResidentCodeTest, LetsGoOfAMappingMadeSinceTheSnapshot) {
  if (!PagesAre4K()) GTEST_SKIP() << "pages are not 4 KB here";
  if (!PageTableReadable()) GTEST_SKIP() << "this process cannot read its page table";
  const ResidentCode before = ResidentCode::Now();
  CodeFile file;
  if (!file.Map(PROT_READ | PROT_EXEC)) GTEST_SKIP() << "temporary files cannot be mapped executable here";
  file.Touch(0, kBytes);
  EXPECT_GE(before.ReleaseNewSince(), kBytes);
  EXPECT_EQ(file.Resident(), std::vector<bool>(kBytes / kPage, false));
  EXPECT_TRUE(file.ReadsBack());
}

}  // namespace
