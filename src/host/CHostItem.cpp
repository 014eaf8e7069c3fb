#include "host/CHostItem.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <new>
#include <string_view>

#include "host/IsoName.h"
#include "host/SourceRoot.h"
#include "host/UtcCalendarTime.h"
#include "portable/TextConversion.h"
#include "udfgen/IStrollingString.h"

CHostItem::CHostItem(const SourceRoot* root, const wchar_t* relativePath, const struct stat& status)
    : m_root(root),
      m_relativePath(relativePath),
      m_modified(status.st_mtim.tv_sec),
      m_accessed(status.st_atim.tv_sec),
      m_changed(status.st_ctim.tv_sec),
      m_mode(status.st_mode),
      m_userId(status.st_uid),
      m_groupId(status.st_gid) {}

CHostItem::~CHostItem() = default;

std::wstring_view CHostItem::EntryName() const {
  const std::wstring_view path = m_relativePath;
  const size_t slash = path.rfind(L'/');
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring CHostItem::AbsolutePath() const {
  const std::wstring& root = m_root->WidePath();
  if (*m_relativePath == L'\0') return root;
  const std::wstring_view relative = m_relativePath;
  std::wstring path;
  // Made at its length at once: every file's data is opened under this name.
  path.reserve(root.size() + 1 + relative.size());
  path.append(root).append(1, L'/').append(relative);
  return path;
}

thread_local CHostItem::ParkedNames CHostItem::s_parked;

CFileSystemNameBuffer* CHostItem::GetNameBuffer(uint32_t selector) {
  if (selector > kSixteenBitName) return nullptr;
  if (!m_lent) m_lent = TakeParkedNames();
  std::optional<LentName>& lent = m_lent->names[selector];
  if (!lent) lent.emplace(LentName{CHostNameBuffer(NameBytes(selector), selector), 0});
  ++lent->borrowers;
  return &lent->buffer;
}

void CHostItem::ReleaseNameBuffer(uint32_t selector) {
  if (selector > kSixteenBitName || !m_lent) return;
  std::optional<LentName>& lent = m_lent->names[selector];
  if (!lent || lent->borrowers == 0 || --lent->borrowers != 0) return;
  const auto stillLent = [](const std::optional<LentName>& name) { return name && name->borrowers != 0; };
  if (std::none_of(std::begin(m_lent->names), std::end(m_lent->names), stillLent)) ParkNames();
}

std::unique_ptr<CHostItem::LentNames> CHostItem::TakeParkedNames() {
  std::unique_ptr<LentNames> names = std::move(s_parked.names);
  if (!names) return std::make_unique<LentNames>();
  if (s_parked.folder != IsFolder() || s_parked.entryName != EntryName()) {
    for (std::optional<LentName>& name : names->names) name.reset();
  }
  return names;
}

// Only the last names are kept, so a large folder keeps no names the generator put down. Giving a
// name back must not fail: names that cannot be labelled with their entry name are dropped.
void CHostItem::ParkNames() noexcept {
  try {
    s_parked.entryName.assign(EntryName());
  } catch (const std::bad_alloc&) {
    s_parked.names.reset();
    m_lent.reset();
    return;
  }
  s_parked.names = std::move(m_lent);
  s_parked.folder = IsFolder();
}

std::vector<unsigned char> CHostItem::NameBytes(uint32_t selector) {
  if (selector == kSixteenBitName) return WideToBigEndianUtf16(EntryName());
  const std::string name = MakeIsoName(EntryName(), IsFolder());
  return std::vector<unsigned char>(name.begin(), name.end());
}

// In UTC: the records carry the offset the compilation gives, which is 0 here, so local time
// would move every file by the maker's time zone.
void CHostItem::GetTimeStruct(std::tm* time) {
  const time_t modified = static_cast<time_t>(m_modified);
  if (!gmtime_r(&modified, time)) *time = std::tm{};
}

IVexaFileSystemExtension* CHostItem::GetExtension(uint32_t type) {
  return type == IRockRidgeAttributes::kExtensionType ? static_cast<IRockRidgeAttributes*>(this) : nullptr;
}

uint32_t CHostItem::GetMode() {
  return m_root && m_root->KeepsOwnership() ? m_mode : m_mode & ~static_cast<uint32_t>(S_ISUID | S_ISGID);
}

uint32_t CHostItem::GetUserId() { return m_root && m_root->KeepsOwnership() ? m_userId : 0; }

uint32_t CHostItem::GetGroupId() { return m_root && m_root->KeepsOwnership() ? m_groupId : 0; }

const uint8_t* CHostItem::GetNameComponentTypes() {
  static constexpr uint8_t kOneNameText[] = {4, 0};
  return kOneNameText;
}

// Modification, access and attribute change: the times a folder keeps.
uint8_t CHostItem::GetStampFlags() { return 0x0E; }

int CHostItem::GetStamp(int index, ISOCalendarTime* time) {
  const int64_t* seconds = index == 1 ? &m_modified : index == 2 ? &m_accessed : index == 3 ? &m_changed : nullptr;
  return seconds && UtcCalendarTime(*seconds, time) ? 1 : 0;
}

void CHostItem::GetPath(IStrollingString* path, uint32_t) {
  if (path) path->Append(AbsolutePath().c_str());
}
