#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/FolderContents.h"
#include "host/ImageOutput.h"
#include "host/HostOptions.h"
#include "host/SourceRoot.h"
#include "host/TrackRecordFile.h"

class CFolderCompilation;
class CGenerator;
class BootCatalogueRecord;
class HostBootImage;
class CSimulatedRecorder;

// One run of the command: walk the source folder, prepare the generator over it, pull the image
// into a temporary file and rename that to the image's name. Everything that goes wrong is said
// on standard error as a line that names what to fix; only a complete image gets the name.
class ImageMaker {
 public:
  // Exit statuses.
  static constexpr int kMade = 0;
  static constexpr int kNotMade = 1;

  explicit ImageMaker(const HostOptions& options);
  ImageMaker(const ImageMaker&) = delete;
  ImageMaker& operator=(const ImageMaker&) = delete;
  ~ImageMaker();

  // kMade, kNotMade, or 128 + the signal that interrupted the run. Once per maker: the generator
  // and everything it was given stay until the maker is destroyed.
  int Run();

 private:
  struct Session;
  struct Technology;

  bool ReadSource();
  // The boot catalogue's name in the ISO 9660 side, when the options give one.
  bool MakeCatalogueRecord();
  // With --kelvane: the files' protection, the keys and the passwords, before the prepare.
  bool SetUpTechnology();
  bool ReadPasswords(const TechnologyOptions& options);
  std::wstring VolumeId() const;
  // Says why a prepare that answered nonzero failed.
  bool Prepared(int prepared, const CFolderCompilation& compilation, const CSimulatedRecorder& recorder);
  // With --kelvane: the generator's security set-up after the prepare.
  bool SecurityReady(CGenerator& generator);
  bool WriteImage(CGenerator& generator);
  // For --add-session: reads the image's last session and merges what the folder keeps of it.
  bool TakeEarlierSession();
  // For --add-session on a medium of tracks: reads the record of the tracks and checks that it
  // belongs to the image as it is.
  bool TakeEarlierTracks();
  // Says how to continue an image laid out in tracks, given options that would append to it.
  void RefuseTrackImage() const;
  // For --add-session: writes the new session after the image's end.
  bool AppendSession(CGenerator& generator);
  // A medium of tracks: the first session into a new image, a further one where its tracks lie;
  // then the record of the tracks as the session left them.
  bool WriteFirstTrackSession(CGenerator& generator);
  bool WriteTrackSession(CGenerator& generator);
  std::string KeepTrackRecord(int descriptor);
  // Each write moves the next writable block of the open track it lands in.
  ImageOutput TrackingOutput(ImageOutput output);
  // A new image that is not laid out in tracks has no use for the record of an earlier one.
  void DropStaleTrackRecord() const;
  template <class Image>
  bool WriteChain(CGenerator& generator, Image& image, ImageOutput output,
                  const std::string& failure);
  // The failures on the thread's error list; true when there were none.
  bool ReportErrorList();
  void Summarise() const;
  int NotMade() const;

  void Error(const std::string& text) const;
  void Warning(const std::string& text) const;

  const HostOptions& m_options;
  std::unique_ptr<SourceRoot> m_root;
  std::string m_imagePath;
  FolderContents m_contents;
  uint64_t m_imageBytes = 0;
  // With --add-session: the image's end, where the new session begins, and the files it keeps.
  uint64_t m_earlierEndSector = 0;
  uint64_t m_keptFiles = 0;
  std::wstring m_earlierVolumeId;
  // With --add-session on a medium of tracks: the tracks as the last session left them.
  std::optional<TrackRecord> m_earlierTracks;
  // The keys and passwords that the compilation hands the generator; before the session, so that
  // it outlives the generator.
  std::unique_ptr<Technology> m_technology;
  // Last, so that it goes before the folder's items and root it refers to.
  // Made before the session, whose compilation reads it, and gone after it.
  std::unique_ptr<HostBootImage> m_bootImage;
  std::unique_ptr<BootCatalogueRecord> m_catalogueRecord;
  std::unique_ptr<Session> m_session;
};
