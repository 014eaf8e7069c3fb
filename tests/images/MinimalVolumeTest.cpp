/*
 * Builds a small volume for each of six UDF revisions, writes it to a file and has outside readers
 * compare it with the source folder. The MinimalVolume constructor puts the structures into one
 * tree at fixed sectors; WriteImage then takes them from that tree in order of position.
 * Structures are given pointers to one another, to the partition and to the shared revision
 * fields, so the order of construction matters. Positions come in two numberings, sectors of the
 * volume and blocks of the partition, joined by kPartitionStart.
 */
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "portable/CPortableFile.h"
#include "support/ErrorEntries.h"
#include "support/ImageReaders.h"
#include "support/NullSerialisationProgress.h"
#include "support/TemporaryFolder.h"
#include "udf/model/CFSStructureAVDP.h"
#include "udf/model/CFSStructureDirectory.h"
#include "udf/model/CFSStructureFE.h"
#include "udf/model/CFSStructureFSD.h"
#include "udf/model/CFSStructureFileExtent.h"
#include "udf/model/CFSStructureLVI.h"
#include "udf/model/CFSStructurePad.h"
#include "udf/model/CFSStructureVDS.h"
#include "udf/model/CFSStructureVSDS.h"
#include "udf/model/CPFileDataSource.h"
#include "udf/model/CStructExtent.h"
#include "udf/model/CStructureTree.h"
#include "udf/model/FEProxyNew.h"
#include "udf/model/FixedPadding.h"
#include "udf/model/IDataReceiver.h"
#include "udf/model/IStructureIterator.h"
#include "udf/settings/ParameterRules.h"
#include "udf/partitions/PhysicalPartition.h"
#include "udfgen/CConstFileSystemNameBuffer.h"
#include "vexaerr/CVexaErrorList.h"

// A volume put together from the layout structures alone, without the creator or the composer,
// and read back by readers written elsewhere: whatever they refuse is a fault of a descriptor or
// of the structure that places it, not of the layout decisions taken above them.
namespace {

// Size of a volume sector and of a partition block alike, which is why the two numberings differ
// only by an offset.
constexpr int64_t kBlock = 2048;
constexpr uint32_t kOsClass = 4;  // UNIX
constexpr uint32_t kAccessReadOnly = 1;

// File types (ECMA-167 4/14.6.6) and ICB flags (4/14.6.8) as the creator gives them.
constexpr uint32_t kFileType = 5;
constexpr uint32_t kStreamDirectoryFileType = 13;
constexpr uint32_t kShortDescriptors = 0;
constexpr uint32_t kLongDescriptors = 1;
constexpr uint32_t kArchive = 0x20;
constexpr uint32_t kSystem = 0x400;

// Unique ids below 16 are kept for the root and its streams.
constexpr uint64_t kFileUniqueId = 16;
constexpr uint64_t kFolderUniqueId = 17;
// Has to stay one above the highest id given to an entry, since the integrity structure records it
// as the next one to use.
constexpr uint64_t kNextUniqueId = 18;

// Sectors of the volume.
constexpr int64_t kRecognitionSequence = 16;
// Each descriptor sequence has 16 sectors until the next structure starts: 32 to 47 for the main
// one, 48 to 63 for the reserve. A longer one would fail the overlap check in WriteImage.
constexpr int64_t kMainSequence = 32;
constexpr int64_t kReserveSequence = 48;
constexpr int64_t kIntegrity = 64;
// A sector in which readers look for an anchor, so it cannot be moved freely like the sequences
// the anchor points to.
constexpr int64_t kFirstAnchor = 256;
constexpr int64_t kPartitionStart = 257;
// Blocks of the partition.
constexpr int64_t kFileSet = 0;
constexpr int64_t kRootEntry = 1;
constexpr int64_t kRootDirectory = 2;
constexpr int64_t kStreamEntry = 3;
constexpr int64_t kStreamDirectory = 4;
constexpr int64_t kFileEntry = 5;
constexpr int64_t kFolderEntry = 6;
constexpr int64_t kFolderDirectory = 7;
constexpr int64_t kFileData = 8;
// The file's text takes blocks 8 and 9, so 10 and 11 stay zeros. More than four blocks of text,
// 8192 bytes, would run into the last anchor at sector 269.
constexpr int64_t kPartitionBlocks = 12;
// The last anchor takes the volume's last block, right behind the partition.
constexpr int64_t kLastAnchor = kPartitionStart + kPartitionBlocks;

// 2014-09-28 12:34:56 UTC: when the volume was recorded, and every entry's time; the source
// file gets it too, so that the kernel's listing of both shows the same modification time.
constexpr int64_t kVolumeTime = 1411907696;

// Used both for the source folder on disk and for the entries in the image; the folder comparison
// depends on the two agreeing.
const char* const kFileName = "notes.txt";
const char* const kFolderName = "empty";

// 16-bit big-endian names, as the compilation hands them over.
class Name {
 public:
  explicit Name(const std::string& text) : m_units(BigEndianUnits(text)) {}
  const CConstFileSystemNameBuffer& Buffer() const { return m_buffer; }

 private:
  static std::vector<unsigned char> BigEndianUnits(const std::string& text) {
    std::vector<unsigned char> units;
    // Puts a zero byte before each character, so "n" becomes 00 6E. That is right for ASCII, so
    // names given here must keep to it.
    for (char c : text) units.insert(units.end(), {0, static_cast<unsigned char>(c)});
    return units;
  }

  // Must be declared before m_buffer, whose initialiser takes the address and size of these bytes:
  // members are initialised in order of declaration.
  std::vector<unsigned char> m_units;
  CConstFileSystemNameBuffer m_buffer{m_units.data(), static_cast<uint32_t>(m_units.size()), 1};
};

// Text over more than one block, so that the data extent ends inside its last block.
std::string FileText() {
  std::string text;
  // Stops at 3014 bytes: 10 lines of 20 bytes, 90 of 21 and 42 of 22. That fills one block and 966
  // bytes of the next.
  for (int line = 0; text.size() < 3000; ++line) text += "line " + std::to_string(line) + " of the notes\n";
  return text;
}

// Passes a structure's bytes on to the stream and counts them, so that WriteImage can compare the
// count with the size the tree gives. The count includes bytes the stream failed to take; the
// false result reports that failure.
class FileReceiver : public udf::IDataReceiver {
 public:
  explicit FileReceiver(std::ofstream& out) : m_out(out) {}
  bool Receive(const void* data, int64_t length) override {
    m_out.write(static_cast<const char*>(data), length);
    m_received += length;
    return static_cast<bool>(m_out);
  }
  int64_t Received() const { return m_received; }

 private:
  std::ofstream& m_out;
  int64_t m_received = 0;
};

// Every top-level structure at its position, the gaps between them zeros.
testing::AssertionResult WriteImage(udf::CStructureTree& tree, const std::filesystem::path& image) {
  std::vector<udf::IFSStructureUDF*> structures;
  // The null parent asks for the top level, where Place and NewDirectory put their structures. The
  // iterator belongs to the caller, hence the unique_ptr.
  std::unique_ptr<udf::IStructureIterator> child(tree.GetChildren(nullptr));
  for (; child->IsValid(); child->Next()) structures.push_back(child->Get());
  // Some positions are shared: the partition's empty start pad lies at sector 257 with the file
  // set, its end pad at 269 with the last anchor. A stable sort keeps the tree's order for these,
  // which matters because a pad behind its neighbour would count as an overlap.
  std::stable_sort(structures.begin(), structures.end(),
                   [&](auto* a, auto* b) { return tree.GetPosition(a) < tree.GetPosition(b); });
  std::ofstream out(image, std::ios::binary);
  int64_t written = 0;
  for (udf::IFSStructureUDF* structure : structures) {
    const int64_t position = tree.GetPosition(structure);
    if (position < written) {
      return testing::AssertionFailure() << "overlap at byte " << position << " before " << written;
    }
    // The recognition sequence comes first, at sector 16, so the file opens with 32768 zero bytes.
    // For structures that touch, the gap is empty and nothing is written.
    const std::vector<char> zeros(static_cast<size_t>(position - written), 0);
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    FileReceiver receiver(out);
    if (!structure->Write(tree, receiver, kBlock)) {
      return testing::AssertionFailure() << "write failed at byte " << position;
    }
    const int64_t size = tree.GetSize(structure);
    // The stream is only ever appended to, so a structure that delivers more or fewer bytes than
    // its size would shift everything behind it, even though its Write reported success.
    if (receiver.Received() != size) {
      return testing::AssertionFailure() << "wrote " << receiver.Received() << " of " << size << " bytes at byte "
                                         << position;
    }
    written = position + size;
  }
  // Closing flushes what is still buffered, so the stream is tested afterwards; a test before it
  // could miss a failure of the last bytes.
  out.close();
  if (!out) return testing::AssertionFailure() << "cannot write " << image;
  return testing::AssertionSuccess();
}

std::tm LocalTm(const CPortableTime& time) {
  std::tm local{};
  time.GetLocalTm(&local);
  return local;
}

// One revision to test. The name ends up in the test's name, so it must be unique and made of
// letters, digits or underscores.
struct Case {
  const char* name;
  udf::UdfRevision revision;
};

// The structures of one volume: the recognition sequence, both descriptor sequences, the
// integrity extent and two anchors outside the partition; the file set, the root, an empty
// folder and one file inside it, with the system stream directory from revision 2.00 on.
class MinimalVolume {
 public:
  MinimalVolume(udf::UdfRevision revision, const std::wstring& sourceFile)
      : m_sourceFile(sourceFile.c_str(), kPortableOpenRead) {
    // Comes before any entry is made, because NewEntry reads the revision to choose between the
    // plain and the extended file entry.
    m_fields.revision = revision;
    // Pads of no length mark where the partition begins and ends. The partition is given these two
    // structures, not sector numbers, so they must exist before it, and it before everything
    // placed inside it.
    auto* partitionStart = Place(new udf::CFSStructurePad(new udf::FixedPadding(0)), kPartitionStart);
    auto* partitionEnd = Place(new udf::CFSStructurePad(new udf::FixedPadding(0)), kLastAnchor);
    m_partition = boost::make_shared<udf::PhysicalPartition>(0, partitionStart, partitionEnd, &m_tree, kBlock);

    udf::CFSStructureFE* root = PlaceInPartition(
        NewEntry(udf::CFSStructureFE::kDirectoryFileType, kShortDescriptors | kArchive, 0, m_rootName), kRootEntry);
    // Stays null below revision 2.00, and the file set is then made without a stream directory.
    udf::CFSStructureFE* streamEntry = nullptr;
    if (revision >= udf::kUdf200) {
      streamEntry = PlaceInPartition(
          NewEntry(kStreamDirectoryFileType, kShortDescriptors | kArchive | kSystem, 0, m_streamName), kStreamEntry);
      // Entry and parent are the same: the stream directory, like the root, is its own parent.
      NewDirectory(streamEntry, streamEntry, L"System Stream Directory", kStreamDirectory);
    }
    // The file and folder entries are made before the root directory is filled, since its proxies
    // need pointers to them.
    udf::CFSStructureFE* file =
        PlaceInPartition(NewEntry(kFileType, kLongDescriptors, kFileUniqueId, m_fileName), kFileEntry);
    udf::CFSStructureFE* folder = PlaceInPartition(
        NewEntry(udf::CFSStructureFE::kDirectoryFileType, kShortDescriptors, kFolderUniqueId, m_folderName),
        kFolderEntry);
    udf::CFSStructureDirectory* rootDirectory = NewDirectory(root, root, L"Root Directory", kRootDirectory);
    rootDirectory->AddEntry(std::make_unique<udf::FEProxyNew>(file), &m_fileName.Buffer());
    rootDirectory->AddEntry(std::make_unique<udf::FEProxyNew>(folder), &m_folderName.Buffer());
    NewDirectory(folder, root, L"Empty Folder", kFolderDirectory);
    uint64_t size = 0;
    m_sourceFile.GetSize(&size);
    // The extent is given its file entry in the constructor, so there is no InsertExtentAfter call
    // here as there is for directories. Its data source covers the whole file from offset 0
    // through m_sourceFile.
    PlaceInPartition(new udf::CFSStructureFileExtent(m_partition.get(),
                                                     std::make_unique<udf::CPFileDataSource>(
                                                         &m_sourceFile, 0, static_cast<int64_t>(size), sourceFile),
                                                     file, 0, nullptr),
                     kFileData);

    auto* fileSet = PlaceInPartition(new udf::CFSStructureFSD(m_partition.get(), &m_fields, root, streamEntry,
                                                              LocalTm(m_recordingTime), &m_volumeName.Buffer(), false),
                                     kFileSet);
    auto* integrity = Place(new udf::CFSStructureLVI(&m_fields, kAccessReadOnly, false, m_recordingTime, kOsClass,
                                                     nullptr, m_partition.get(), nullptr, nullptr),
                            kIntegrity);
    // What the walk would count: its next unique id, the root and the folder, the file.
    integrity->SetCounts(kNextUniqueId, 2, 1);

    Place(new udf::CFSStructureVSDS(revision), kRecognitionSequence);
    // The sequences refer to the integrity extent and the file set, so both are placed by now,
    // although the file set lies behind the sequences in the image.
    udf::CFSStructureVDS::References references;
    references.integrityExtent = integrity;
    references.fileSet = fileSet;
    // Two separate structures with the same content, as each needs its own place in the tree. Both
    // anchors name the pair, so a reader can start from either end of the volume.
    auto* main = Place(NewSequence(references), kMainSequence);
    auto* reserve = Place(NewSequence(references), kReserveSequence);
    Place(new udf::CFSStructureAVDP(&m_fields, main, reserve), kFirstAnchor);
    Place(new udf::CFSStructureAVDP(&m_fields, main, reserve), kLastAnchor);
  }

  testing::AssertionResult Write(const std::filesystem::path& image) { return WriteImage(m_tree, image); }

 private:
  template <class Structure>
  Structure* Place(Structure* structure, int64_t sector) {
    // Callers count in sectors, the tree in bytes: sector 257 becomes byte 526336.
    m_tree.add(nullptr, structure, sector * kBlock);
    return structure;
  }
  template <class Structure>
  Structure* PlaceInPartition(Structure* structure, int64_t block) {
    // Block 5, the file's entry, becomes sector 262.
    return Place(structure, kPartitionStart + block);
  }
  udf::CFSStructureFE* NewEntry(uint32_t fileType, uint32_t icbFlags, uint64_t uniqueId, const Name& name) {
    return new udf::CFSStructureFE(m_partition.get(), &m_fields, udf::UsesExtendedFileEntry(m_fields.revision), false,
                                   kOsClass, fileType, icbFlags, udf::FileEntryTimes::AllAt(m_recordingTime), uniqueId,
                                   0, &name.Buffer(), false);
  }
  // The directory is the entry's only extent.
  udf::CFSStructureDirectory* NewDirectory(udf::CFSStructureFE* entry, udf::CFSStructureFE* parent,
                                           const std::wstring& name, int64_t block) {
    // The only structure here whose constructor gets the tree; it is put at the top level with
    // reparent, where Place uses add. Block 2 becomes byte 530432.
    auto* directory = new udf::CFSStructureDirectory(&m_tree, m_partition.get(), &m_fields, kOsClass, name,
                                                     std::make_unique<udf::FEProxyNew>(parent), &m_progress);
    m_tree.reparent(nullptr, directory, (kPartitionStart + block) * kBlock);
    entry->InsertExtentAfter(std::make_unique<udf::CStructExtent>(directory, 0), nullptr);
    return directory;
  }
  udf::CFSStructureVDS* NewSequence(const udf::CFSStructureVDS::References& references) {
    udf::CFSStructureVDS::Rules rules;
    rules.accessType = kAccessReadOnly;
    return new udf::CFSStructureVDS(&m_fields, rules, m_recordingTime, kOsClass, &m_volumeName.Buffer(), references,
                                    m_partition.get(), false);
  }

  udf::RevisionFields m_fields;
  udf::CStructureTree m_tree{kBlock};
  NullSerialisationProgress m_progress;
  boost::shared_ptr<udf::PhysicalPartition> m_partition;
  CPortableFile m_sourceFile;
  CPortableTime m_recordingTime{kVolumeTime};
  Name m_volumeName{"MINIMAL"};
  Name m_rootName{"Root Dir"};
  Name m_streamName{"System Stream Dir"};
  Name m_fileName{kFileName};
  Name m_folderName{kFolderName};
};

// Gives each entry of the error list a line, so that a failed count check also shows what was
// reported.
std::wstring ErrorTexts() {
  std::wstring texts;
  for (const ErrorEntry& error : ErrorEntries(*ERRMyList())) {
    texts += error.file + L" line " + std::to_wstring(error.line) + L": " + error.text + L"\n";
  }
  return texts;
}

class MinimalVolumeImage : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    // The list is shared by the whole process, so entries left by an earlier test would count
    // against this one.
    ERRMyList()->RemoveAll();
    std::filesystem::create_directories(source / kFolderName);
    WriteFileBytes(sourceFile.string(), FileText());
    // Has to follow the writing of the bytes, which would set the time to now.
    std::filesystem::last_write_time(
        sourceFile, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(kVolumeTime))));
  }
  void TearDown() override { ERRMyList()->RemoveAll(); }

  // Each path is built from the member above it, so the order of declaration must stay.
  TemporaryFolder folder;
  std::filesystem::path work{folder.Path()};
  std::filesystem::path source = work / "source";
  std::filesystem::path sourceFile = source / kFileName;
};

TEST_P(MinimalVolumeImage, ReadersNoOneHereWroteReadItBack) {
  const std::filesystem::path image = work / "minimal.udf";
  {
    // The inner scope destroys the volume and its source file object before any reader runs.
    MinimalVolume volume(GetParam().revision, sourceFile.wstring());
    ASSERT_TRUE(volume.Write(image));
  }
  EXPECT_EQ(ERRMyList()->GetCount(), 0u) << ErrorTexts();
  // The last anchor is sector 269, so the image is 270 sectors or 552960 bytes. Any bytes behind
  // it would leave the anchor short of the volume's end, where readers look for it.
  ASSERT_EQ(std::filesystem::file_size(image), static_cast<uintmax_t>((kLastAnchor + 1) * kBlock));

  const CommandResult info = RunUdfinfo(image);
  EXPECT_TRUE(UdfinfoAccepts(info)) << info.output;
  for (auto extract : {&Extract7z, &ExtractUdfread}) {
    const std::filesystem::path target = work / (extract == &Extract7z ? "by7z" : "byudfread");
    const CommandResult extracted = extract(image, target);
    EXPECT_EQ(extracted.exitCode, 0) << extracted.output;
    const CommandResult diff = DiffFolders(source, target);
    EXPECT_EQ(diff.exitCode, 0) << diff.output;
  }
  // Without a kernel listing this part is skipped, not failed. With one, the source must be
  // listable too, or there is nothing to compare.
  if (std::optional<CommandResult> listing = KernelRead(image, "udf")) {
    const std::optional<CommandResult> expected = KernelRead(source);
    ASSERT_TRUE(expected);
    EXPECT_EQ(listing->exitCode, 0) << listing->output;
    EXPECT_EQ(listing->output, expected->output);
  }
}

// 2.50 and 2.60 without the metadata partition that the creator adds for them: these structures
// place their entries in the physical partition alone.
const Case kCases[] = {
    {"udf102", udf::kUdf102}, {"udf150", udf::kUdf150}, {"udf200", udf::kUdf200},
    {"udf201", udf::kUdf201}, {"udf250", udf::kUdf250}, {"udf260", udf::kUdf260},
};

// Turns each entry of kCases into a test of its own, with names ending in /udf102 to /udf260.
INSTANTIATE_TEST_SUITE_P(Revisions, MinimalVolumeImage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
