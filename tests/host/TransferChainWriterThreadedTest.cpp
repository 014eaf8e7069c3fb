/*
 * Drives TransferChainWriter with scripted generators and compares the committed image byte by
 * byte with what the items handed out. The writer takes the first item from the generator, follows
 * the chain, and starts, reads and ends the items, while the items count these calls or misbehave
 * on request. A second group of tests reads a real source file into the windows, so that its bytes
 * can reach the image either through the window or by a direct copy between files. There the
 * source root and the writer are connected for the duration of one write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/CHostDataFile.h"
#include "host/SourceRoot.h"
#include "host/TemporaryImageFile.h"
#include "host/TransferChainWriter.h"
#include "support/TemporaryFolder.h"
#include "udfgen/CGenerator.h"

namespace {

constexpr uint32_t kBlock = 2048;

// A transfer item that hands out its bytes window by window, as a write item does once its
// worker runs, and announces a track of `announcedBlocks`.
class ScriptedItem : public CTransferItem {
 public:
  // The announced length is independent of the data, so an item can promise more than it delivers.
  // A negative fixedStart means that the item has no fixed place and follows the one before it.
  ScriptedItem(std::string data, uint32_t announcedBlocks, int64_t fixedStart = -1)
      : m_data(std::move(data)), m_fixedStart(fixedStart) {
    TrackInfoRecord record;
    InitTrackInfoRecord(&record);
    FillSingleTrackInfo(&record, 150, announcedBlocks);
    SetTrackInfo(&record);
  }

  CTransferItem* next = nullptr;
  int startAnswer = 0;
  int starts = 0;
  int ends = 0;

  const wchar_t* GetName() override { return L"scripted"; }
  int Start() override {
    ++starts;
    m_offset = 0;
    m_ended = false;
    return startAnswer;
  }
  // A window that is not filled marks the end, and a read after that fails with -1. Data that ends
  // exactly with a window therefore needs one more read, which returns a count of 0 and sets the
  // end.
  int Read(void* buffer, uint32_t length, uint32_t* count) override {
    if (m_ended) return -1;
    const size_t taken = std::min<size_t>(length, m_data.size() - m_offset);
    std::copy_n(m_data.data() + m_offset, taken, static_cast<char*>(buffer));
    m_offset += taken;
    *count = static_cast<uint32_t>(taken);
    m_ended = taken < length;
    return 0;
  }
  int End() override {
    ++ends;
    return 0;
  }
  CTransferItem* GetNextItem() override { return next; }
  int SetPreGap(uint32_t) override { return 0; }
  int HasFixedStart() override { return m_fixedStart >= 0 ? 1 : 0; }
  uint32_t GetStartAddress() override { return static_cast<uint32_t>(m_fixedStart); }

 private:
  std::string m_data;
  int64_t m_fixedStart;
  size_t m_offset = 0;
  bool m_ended = false;
};

// Hands out a ready chain: index 0 gives the first item, and the others are reached through
// GetNextItem. The remaining methods return constants.
class ScriptedGenerator : public CGenerator {
 public:
  explicit ScriptedGenerator(CTransferItem* first) : m_first(first) {}
  int Prepare(CProgress*, IGeneratorHost*, uint32_t, RecorderList*) override { return 0; }
  int ForwardSecondary(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return 0; }
  int GetState() override { return 1; }
  IDataTrack* GetDataTrack() override { return nullptr; }
  CTransferItem* GetTransferItem(uint32_t index) override { return index == 0 ? m_first : nullptr; }
  int QuerySecondaryFlag() override { return 0; }
  void Abort() override {}

 private:
  // Not owned; the items belong to the test and must outlive the write.
  CTransferItem* m_first;
};

std::string Blocks(char fill, size_t count) { return std::string(count * kBlock, fill); }

class TransferChainWriterTest : public ::testing::Test {
 protected:
  // Commit runs just when the writer succeeded; otherwise the image goes out of scope uncommitted
  // and no file "image" appears. The announced size is taken before the write, and the problem
  // while the writer still exists.
  bool Write(CTransferItem* first) {
    ScriptedGenerator generator(first);
    TemporaryImageFile image(m_folder.File("image"));
    TransferChainWriter writer(image, kBlock);
    m_announced = TransferChainWriter::ChainBytes(generator, kBlock);
    const bool written = writer.Write(generator, nullptr) && image.Commit(writer.ImageSize());
    m_problem = writer.Problem();
    return written;
  }
  std::string Image() { return ReadFileBytes(m_folder.File("image")); }

  TemporaryFolder m_folder;
  uint64_t m_announced = 0;
  std::string m_problem;
};

TEST_F(TransferChainWriterTest, ItemsFollowEachOtherAcrossManyWindows) {
  ScriptedItem second(Blocks('b', 3), 3);
  // More than one window, and a last window that production leaves part-filled.
  ScriptedItem first(Blocks('a', 700), 700);
  first.next = &second;
  ASSERT_TRUE(Write(&first)) << m_problem;
  EXPECT_EQ(m_announced, 703u * kBlock);
  EXPECT_EQ(Image(), Blocks('a', 700) + Blocks('b', 3));
  EXPECT_EQ(first.starts, 1);
  EXPECT_EQ(second.ends, 1);
}

TEST_F(TransferChainWriterTest, AFixedStartItemLiesAtItsBlockWithAHoleBefore) {
  // The trailer is fixed at block 10 and the first item fills block 0, so blocks 1 to 9 are the
  // hole and read as zeros.
  ScriptedItem trailer(Blocks('t', 2), 2, 10);
  ScriptedItem first(Blocks('a', 1), 1);
  first.next = &trailer;
  ASSERT_TRUE(Write(&first)) << m_problem;
  EXPECT_EQ(Image(), Blocks('a', 1) + Blocks('\0', 9) + Blocks('t', 2));
}

TEST_F(TransferChainWriterTest, AnItemThatDeliversLessThanItAnnouncedFailsTheImage) {
  // Two blocks of 2048 bytes are the 4096 delivered, three the 6144 announced. The item must be
  // ended even though the image fails.
  ScriptedItem shortItem(Blocks('s', 2), 3);
  EXPECT_FALSE(Write(&shortItem));
  EXPECT_EQ(m_problem, "the generator delivered 4096 of the 6144 bytes of 'scripted'");
  EXPECT_EQ(shortItem.ends, 1);
  EXPECT_FALSE(FileExists(m_folder.File("image")));
}

TEST_F(TransferChainWriterTest, AnItemThatCannotStartFailsTheImage) {
  ScriptedItem item(Blocks('s', 1), 1);
  item.startAnswer = -1;
  EXPECT_FALSE(Write(&item));
  EXPECT_EQ(m_problem, "the generator could not start 'scripted'");
  // A null first item means an empty chain, which is an error and not an empty image.
  EXPECT_FALSE(Write(nullptr));
  EXPECT_EQ(m_problem, "the generator gave no transfer item to read");
}

// Bytes of the generator's own, then a source file's data read straight into the host's window
// in the pieces that the window's room leaves, as a producer that lends the window reads them,
// then bytes of its own again. The file is closed as soon as it is read to its end, which may be
// before the window that holds its last bytes is written.
class FileReadingItem : public ScriptedItem {
 public:
  // The base class is initialised before the members, so the sizes are taken before head and tail
  // are moved away. The division loses nothing when the tail fills the last block, as MakeItem
  // arranges.
  FileReadingItem(std::string head, std::unique_ptr<PFile> file, uint64_t fileSize, std::string tail)
      : ScriptedItem("", static_cast<uint32_t>((head.size() + fileSize + tail.size()) / kBlock)),
        m_head(std::move(head)),
        m_file(std::move(file)),
        m_fileLeft(fileSize),
        m_tail(std::move(tail)) {}

  // Run once the file's last read returned, while its window is still the generator's.
  std::function<void()> afterLastRead;

  // Fills the window in the order head, file, tail, and continues in the next window where the
  // room ran out. With the head of 4099 bytes, a window of 8192 would leave 4093 for the first
  // piece of the file. Once all is handed out it keeps returning 0 with a count of 0, unlike the
  // base class. Start does not rewind these members, so an item can be read through once.
  int Read(void* buffer, uint32_t length, uint32_t* count) override {
    auto* window = static_cast<char*>(buffer);
    uint32_t filled = Take(m_head, window, length);
    while (filled < length && m_fileLeft > 0) {
      const auto piece = static_cast<uint32_t>(std::min<uint64_t>(m_fileLeft, length - filled));
      uint32_t got = 0;
      // A short read counts as a failure too, since the pieces are sized from the length given at
      // construction.
      if (m_file->Read(window + filled, piece, &got) != 0 || got != piece) return -1;
      filled += piece;
      m_fileLeft -= piece;
      if (m_fileLeft == 0) {
        m_file->Close();
        if (afterLastRead) afterLastRead();
      }
    }
    // The tail may share a window with the file's last bytes, but must not start while file bytes
    // are left.
    if (m_fileLeft == 0) filled += Take(m_tail, window + filled, length - filled);
    *count = filled;
    return 0;
  }

 private:
  // Removes what it copies from the front of `bytes`, so the rest is ready for the next window,
  // and an empty string gives 0.
  static uint32_t Take(std::string& bytes, char* window, uint32_t room) {
    const auto taken = static_cast<uint32_t>(std::min<size_t>(room, bytes.size()));
    std::copy_n(bytes.data(), taken, window);
    bytes.erase(0, taken);
    return taken;
  }

  std::string m_head;
  std::unique_ptr<PFile> m_file;
  uint64_t m_fileLeft;
  std::string m_tail;
};

// The product alone repeats every 256 bytes; the quotient shifts the pattern by one every 4093
// bytes, so a piece copied from the wrong place shows. Index 4092 gives 204, and index 4093 gives
// 218 where the product alone would give 217.
std::string Pattern(size_t length) {
  std::string bytes(length, '\0');
  for (size_t index = 0; index < length; ++index) bytes[index] = static_cast<char>(index * 13 + index / 4093);
  return bytes;
}

struct DirectCopyCase {
  const char* name;
  size_t fileSize;
  // The output copies from source files; without, every byte goes through the windows.
  bool outputCopies;
  // Whether the output's copy function must be called at least once.
  bool expectCopies;
};

class DirectCopyTest : public ::testing::TestWithParam<DirectCopyCase> {
 protected:
  DirectCopyTest() {
    // The folder has to exist before the SourceRoot is opened on it.
    mkdir(m_folder.File("source").c_str(), 0700);
    m_root = std::make_unique<SourceRoot>(m_folder.File("source"));
  }

  // The item's head and tail fill the image to whole blocks; the head leaves the file's data at
  // an odd place of the first window.
  std::unique_ptr<FileReadingItem> MakeItem(const std::string& data) {
    WriteFileBytes(m_folder.File("source/data"), data);
    auto file = std::make_unique<CHostDataFile>(m_root->OpenFile("data"), m_folder.WideFile(L"source/data"),
                                                m_root.get());
    m_head = Blocks('h', 2) + "odd";
    // For a file of 10240 bytes, the head of 4099 makes 14339, which is 3 past a block boundary,
    // so the tail has 2045 bytes and the item 8 whole blocks. The tail is never empty: a sum
    // already on a boundary would get a full block.
    m_tail = std::string(kBlock - (m_head.size() + data.size()) % kBlock, 't');
    return std::make_unique<FileReadingItem>(m_head, std::move(file), data.size(), m_tail);
  }

  bool Write(CTransferItem& item, bool outputCopies) {
    ScriptedGenerator generator(&item);
    TemporaryImageFile image(m_folder.File("image"));
    const ImageOutput plain = image;
    // Wraps the image's own output so that copies can be counted. The second form is built without
    // a copy function, which makes it an output that can just write.
    const ImageOutput output =
        outputCopies ? ImageOutput([&](const void* data, size_t length, uint64_t offset) { return plain.WriteAt(data, length, offset); },
                                   [&] { return plain.LastError(); },
                                   [&](int source, uint64_t sourceOffset, size_t length, uint64_t offset) {
                                     ++m_copies;
                                     return plain.CopyAt(source, sourceOffset, length, offset);
                                   })
                     : ImageOutput([&](const void* data, size_t length, uint64_t offset) { return plain.WriteAt(data, length, offset); },
                                   [&] { return plain.LastError(); });
    TransferChainWriter writer(output, kBlock);
    // Connects the source root, through which the file was opened, with this writer, so it has to
    // happen before the first read.
    m_root->SetDirectCopies(writer.DirectCopies());
    const bool written = writer.Write(generator, nullptr) && image.Commit(writer.ImageSize());
    // The root lives as long as the fixture but the writer ends with this method, so the
    // connection is cut here, whether the write succeeded or not.
    m_root->SetDirectCopies(nullptr);
    m_problem = writer.Problem();
    return written;
  }

  TemporaryFolder m_folder;
  std::unique_ptr<SourceRoot> m_root;
  std::string m_head;
  std::string m_tail;
  int m_copies = 0;
  std::string m_problem;
};

TEST_P(DirectCopyTest, TheImageHoldsTheFilesBytesHoweverTheyReachIt) {
  const std::string data = Pattern(GetParam().fileSize);
  // Counted before MakeItem opens the source file, and compared after the item and its file are
  // destroyed.
  const int descriptorsBefore = OpenDescriptorCount();
  std::unique_ptr<FileReadingItem> item = MakeItem(data);
  ASSERT_TRUE(Write(*item, GetParam().outputCopies)) << m_problem;
  item.reset();
  // Compared inside EXPECT_TRUE, so a mismatch does not print two images of several hundred
  // kilobytes.
  EXPECT_TRUE(ReadFileBytes(m_folder.File("image")) == m_head + data + m_tail);
  EXPECT_EQ(m_copies > 0, GetParam().expectCopies) << m_copies;
  // The copies kept the file's descriptor open past its close, and no longer.
  EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DirectCopyTest,
    ::testing::Values(DirectCopyCase{"SmallFileGoesThroughTheWindow", 10 * 1024, true, false},
                      DirectCopyCase{"FileAcrossWindowsIsCopied", 700 * 1024 + 5, true, true},
                      DirectCopyCase{"FileEndingShortOfAWindowIsCopied", 200 * 1024, true, true},
                      DirectCopyCase{"OutputThatCannotCopyTakesEveryByte", 700 * 1024 + 5, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, so it must not call GetParam().
TEST_F(DirectCopyTest, AFileThatShrinksBeforeItsCopyFailsTheImageAndNamesIt) {
  // The whole file lies in the first window, which is not written before the read returns.
  std::unique_ptr<FileReadingItem> item = MakeItem(Pattern(200 * 1024));
  // Runs inside the item's Read, after the file was read in full and closed. The read itself
  // therefore succeeds, and the loss of all but 1000 bytes comes to light when the writer copies
  // from the file.
  item->afterLastRead = [&] { ASSERT_EQ(truncate(m_folder.File("source/data").c_str(), 1000), 0); };
  EXPECT_FALSE(Write(*item, true));
  EXPECT_EQ(m_problem, m_folder.File("source/data") + " became shorter while the image was written");
  EXPECT_FALSE(FileExists(m_folder.File("image")));
}

}  // namespace
