#pragma once
// A small image with reliability data, built and "transferred" at the unit level: content
// structures of random bytes at chosen blocks, the reliability map, data and map mirror behind
// them, all written through the technology's receiver into a byte vector that stands for the
// disc. The checks read the map and the packets back from those bytes alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "kelvane/CKVLDataReceiver.h"
#include "kelvane/services/CContentAccessKey.h"
#include "kelvane/services/CContentEncryption.h"
#include "kelvane/redundancy/CKVLRedundancyFileCache.h"
#include "kelvane/redundancy/CKVLRedundancyGenerator.h"
#include "kelvane/redundancy/CKVLRedundancyMemoryCache.h"
#include "kelvane/redundancy/CKVLRedundancyNoCache.h"
#include "kelvane/redundancy/CKVLRedundancySet.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyData.h"
#include "kelvane/redundancy/CFSStructureKVLRedundancyMap.h"
#include "support/NullSerialisationProgress.h"
#include "udf/model/CDataReceptionBuffer.h"
#include "udf/model/CFSStructureComposite.h"
#include "udf/model/CFSStructureUDF.h"
#include "udf/model/CStructureTree.h"

namespace redundancy_test {

using Bytes = std::vector<uint8_t>;

constexpr int64_t kBlock = 2048;

inline Bytes Random(size_t length, uint32_t seed) {
  std::mt19937 generator(seed);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<uint8_t>(generator());
  return bytes;
}

// Random bytes of a given size, the same at every write.
class RandomRun : public udf::CFSStructureUDF {
 public:
  RandomRun(int64_t size, uint32_t seed)
      : CFSStructureUDF(L"Random run"), m_bytes(Random(static_cast<size_t>(size), seed)) {}
  int64_t GetSize(const udf::IPositionManager&, int64_t) const override {
    return static_cast<int64_t>(m_bytes.size());
  }
  bool Write(const udf::IPositionManager&, udf::IDataReceiver& receiver, int64_t) override {
    // Odd chunks, so that packets are assembled from pieces.
    size_t done = 0;
    size_t chunk = 777;
    while (done < m_bytes.size()) {
      const size_t now = std::min(chunk, m_bytes.size() - done);
      if (!receiver.Receive(m_bytes.data() + done, static_cast<int64_t>(now))) return false;
      done += now;
      chunk = chunk * 3 % 70001 + 1;
    }
    return true;
  }

 private:
  Bytes m_bytes;
};

// A protected file of whole blocks: written through the technology's receiver, its blocks are
// encrypted by their disc position.
class ProtectedRun : public RandomRun {
 public:
  using RandomRun::RandomRun;
  bool Write(const udf::IPositionManager& pm, udf::IDataReceiver& receiver,
             int64_t blockSize) override {
    return WritePart(0, GetSize(pm, blockSize), pm, receiver, blockSize);
  }
  bool WritePart(int64_t offset, int64_t length, const udf::IPositionManager& pm,
                 udf::IDataReceiver& receiver, int64_t blockSize) override {
    auto* technology = dynamic_cast<udf::CKVLDataReceiver*>(&receiver);
    if (!technology) return false;
    if (!technology->BeginFile(1, 0, nullptr, static_cast<uint64_t>(pm.GetPosition(this) + offset))) {
      return false;
    }
    udf::CDataReceptionBuffer plain;
    if (!RandomRun::Write(pm, plain, blockSize)) return false;
    if (!receiver.Receive(plain.GetBuffer().data() + offset, length)) return false;
    return technology->EndFile();
  }
};

// The password key of the protected files.
struct PasswordKey {
  KVLDRMServices::CContentAccessKey access;
  std::unique_ptr<KVLDRMServices::CContentEncryption> encryption;
  PasswordKey() {
    const Bytes secret = Random(16, 3);
    access.AddSecret(secret.data());
    encryption.reset(KVLDRMServices::CreateContentEncryption());
    EXPECT_TRUE(encryption->SetAccessKey(&access));
  }
};

// Writes what it receives into the disc bytes from a position on.
class DiscWriter : public udf::IDataReceiver {
 public:
  DiscWriter(Bytes& disc, int64_t position) : m_disc(disc), m_position(position) {}
  bool Receive(const void* data, int64_t length) override {
    const auto end = static_cast<size_t>(m_position + length);
    if (m_disc.size() < end) m_disc.resize(end, 0);
    std::memcpy(m_disc.data() + m_position, data, static_cast<size_t>(length));
    m_position += length;
    return true;
  }

 private:
  Bytes& m_disc;
  int64_t m_position;
};

enum class Cache { Memory, File, None };

inline const char* CacheName(Cache cache) {
  switch (cache) {
    case Cache::Memory: return "memory";
    case Cache::File: return "file";
    case Cache::None: return "none";
  }
  return "?";
}

struct Piece {
  int64_t block;
  int64_t size;
  // Encrypted by the password key; a whole number of blocks.
  bool protectedFile = false;
};

// What one image is made of.
struct ImagePlan {
  int64_t packetBlocks = 16;
  int64_t sessionStartBlock = 0;
  // Content pieces at blocks; the blocks between them are never written (zeros on the disc).
  std::vector<Piece> pieces;
  // Pieces written after everything else, below the session start (fixed sectors of a
  // continued disc): outside the protected range.
  std::vector<Piece> lateFixedPieces;
  int64_t availablePackets = 0;
  Cache cache = Cache::Memory;
  udf::KVLFileCacheLimits fileLimits;
};

class RedundancyImage {
 public:
  explicit RedundancyImage(const ImagePlan& plan) : m_plan(plan), m_tree(kBlock) {
    m_packet = plan.packetBlocks * kBlock;
    uint32_t seed = 7;
    int64_t contentEnd = 0;
    m_encryptions.password = m_key.encryption.get();
    for (const Piece& piece : plan.pieces) {
      RandomRun* run = piece.protectedFile ? new ProtectedRun(piece.size, seed++)
                                           : new RandomRun(piece.size, seed++);
      m_tree.add(nullptr, run, piece.block * kBlock);
      m_content.push_back(run);
      contentEnd = std::max(contentEnd, piece.block * kBlock + piece.size);
    }
    for (const Piece& piece : plan.lateFixedPieces) {
      auto* run = new RandomRun(piece.size, seed++);
      m_tree.add(nullptr, run, piece.block * kBlock);
      m_late.push_back(run);
    }
    m_map = new udf::CFSStructureComposite(&m_tree, L"Kelvane data reliability map", &m_progress);
    m_backup = new udf::CFSStructureComposite(&m_tree, L"Kelvane data reliability map (backup)",
                                              &m_progress);
    m_feature = new udf::CFSStructureComposite(&m_tree, L"Kelvane data reliability feature",
                                               &m_progress);
    m_set = std::make_unique<udf::CKVLRedundancySet>(m_map, m_backup, m_feature, m_packet);

    const int64_t start = plan.sessionStartBlock * kBlock;
    auto generator = std::make_unique<udf::CKVLRedundancyGenerator>();
    m_computed = generator->Compute(start, contentEnd - start, plan.availablePackets * m_packet,
                                    m_packet);
    if (!m_computed) return;
    m_generator = generator.get();
    std::unique_ptr<udf::CKVLRedundancyWriteMode> mode;
    switch (plan.cache) {
      case Cache::Memory:
        mode = std::make_unique<udf::CKVLRedundancyMemoryCache>(generator.get(), m_packet);
        break;
      case Cache::File:
        mode = std::make_unique<udf::CKVLRedundancyFileCache>(generator.get(), m_packet, nullptr,
                                                              plan.fileLimits);
        break;
      case Cache::None:
        mode = std::make_unique<udf::CKVLRedundancyNoCache>(generator.get(), m_packet, kBlock,
                                                            &m_tree);
        break;
    }
    m_writeMode = mode.get();
    EXPECT_TRUE(m_set->AddEntry(std::move(generator), std::move(mode), &m_progress, kBlock));

    // Map, reliability data and mirror behind the content, each on a packet boundary.
    int64_t next = RoundUp(contentEnd, m_packet);
    for (udf::CFSStructureComposite* composite : {m_map, m_feature, m_backup}) {
      m_tree.reparent(nullptr, composite, next);
      next = RoundUp(next + m_tree.GetSize(composite), m_packet);
    }
  }

  bool Computed() const { return m_computed; }
  const udf::CKVLRedundancyGenerator& Generator() const { return *m_generator; }
  udf::CKVLRedundancyWriteMode& WriteMode() { return *m_writeMode; }
  udf::CKVLRedundancySet& Set() { return *m_set; }
  int64_t Packet() const { return m_packet; }
  const udf::CStructureTree& Tree() const { return m_tree; }
  const udf::KVLContentEncryptions& Encryptions() const { return m_encryptions; }
  const Bytes& Disc() const { return m_disc; }

  // The structures in the order a transfer writes them.
  std::vector<udf::IFSStructureUDF*> WriteOrder() const {
    std::vector<udf::IFSStructureUDF*> order(m_content.begin(), m_content.end());
    order.push_back(m_map);
    order.push_back(m_feature);
    order.push_back(m_backup);
    order.insert(order.end(), m_late.begin(), m_late.end());
    return order;
  }

  // One pass over the first count structures (all by default); false when one failed.
  bool Transfer(size_t count = SIZE_MAX) {
    std::vector<udf::IFSStructureUDF*> order = WriteOrder();
    count = std::min(count, order.size());
    bool written = true;
    for (size_t i = 0; i < count; ++i) {
      udf::IFSStructureUDF* structure = order[i];
      const int64_t position = m_tree.GetPosition(structure);
      m_set->BeginWrite(m_tree, position);
      DiscWriter writer(m_disc, position);
      udf::CKVLDataReceiver receiver(&writer, kBlock, m_encryptions, false, m_set.get());
      written = structure->WritePart(0, structure->GetSize(m_tree, kBlock), m_tree, receiver,
                                     kBlock) && receiver.Close() && written;
    }
    return written;
  }

  // The content bytes as written, before any encryption.
  Bytes PlainContent(size_t piece) const {
    udf::CDataReceptionBuffer plain;
    static_cast<RandomRun*>(m_content.at(piece))->RandomRun::Write(m_tree, plain, kBlock);
    return plain.GetBuffer();
  }
  int64_t ContentPosition(size_t piece) const { return m_tree.GetPosition(m_content.at(piece)); }

  // Rows as the disc's map tells them.
  std::vector<udf::KVLRedundancyRow> ReadMap() const {
    std::vector<udf::KVLRedundancyRow> rows;
    const auto* map = dynamic_cast<const udf::IFSStructureUDF*>(m_map);
    int64_t at = m_tree.GetPosition(map);
    const uint64_t length = m_generator->GetRowLength();
    for (uint64_t r = 0; r < m_generator->GetRowCount(); ++r) {
      udf::KVLRedundancyRow row;
      row.head = Word(at);
      at += 4;
      for (uint64_t j = 0; j < length; ++j, at += 4) row.members.push_back(Word(at));
      rows.push_back(row);
    }
    return rows;
  }

  Bytes PacketAt(const Bytes& disc, uint64_t number) const {
    Bytes bytes(static_cast<size_t>(m_packet), 0);
    const size_t begin = number * m_packet;
    if (begin < disc.size()) {
      const size_t now = std::min<size_t>(m_packet, disc.size() - begin);
      std::memcpy(bytes.data(), disc.data() + begin, now);
    }
    return bytes;
  }

  void Store(Bytes& disc, uint64_t number, const Bytes& bytes) const {
    const size_t begin = number * m_packet;
    if (disc.size() < begin + m_packet) disc.resize(begin + m_packet, 0);
    std::memcpy(disc.data() + begin, bytes.data(), bytes.size());
  }

 private:
  static int64_t RoundUp(int64_t x, int64_t m) { return (x + m - 1) / m * m; }
  uint64_t Word(int64_t at) const {
    const auto* b = m_disc.data() + at;
    return (uint64_t{b[0]} << 24) | (uint64_t{b[1]} << 16) | (uint64_t{b[2]} << 8) | b[3];
  }

  ImagePlan m_plan;
  PasswordKey m_key;
  udf::KVLContentEncryptions m_encryptions;
  NullSerialisationProgress m_progress;
  udf::CStructureTree m_tree;
  int64_t m_packet = 0;
  std::vector<udf::IFSStructureUDF*> m_content;
  std::vector<udf::IFSStructureUDF*> m_late;
  udf::CFSStructureComposite* m_map = nullptr;
  udf::CFSStructureComposite* m_backup = nullptr;
  udf::CFSStructureComposite* m_feature = nullptr;
  std::unique_ptr<udf::CKVLRedundancySet> m_set;
  udf::CKVLRedundancyGenerator* m_generator = nullptr;
  udf::CKVLRedundancyWriteMode* m_writeMode = nullptr;
  bool m_computed = false;
  Bytes m_disc;
};

inline Bytes XorOf(const RedundancyImage& image, const Bytes& disc,
                   const std::vector<uint64_t>& packets, uint64_t except) {
  Bytes sum(static_cast<size_t>(image.Packet()), 0);
  for (uint64_t number : packets) {
    if (number == except) continue;
    const Bytes bytes = image.PacketAt(disc, number);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] ^= bytes[i];
  }
  return sum;
}

enum class Damage { Zeros, RandomBytes };

// In parity mode: damages one data packet in every group at once (a packet that two groups
// share counts for both), then rebuilds each from the parity and the rest of a group that holds
// no other damage. Answers the number of packets rebuilt; every check failure is reported.
inline size_t DamageAndRebuildParity(const RedundancyImage& image, Damage damage) {
  const std::vector<udf::KVLRedundancyRow> rows = image.ReadMap();
  const Bytes& original = image.Disc();
  Bytes disc = original;
  std::set<uint64_t> damagedRows;
  std::vector<std::pair<uint64_t, uint64_t>> damaged;  // packet, row to rebuild it from
  uint32_t seed = 99;
  for (uint64_t r = 0; r < rows.size(); ++r) {
    if (damagedRows.count(r)) continue;
    for (uint64_t member : rows[r].members) {
      const std::vector<uint64_t> groups = image.Generator().GetParityRowsOf(member);
      if (std::any_of(groups.begin(), groups.end(),
                      [&](uint64_t g) { return damagedRows.count(g) != 0; })) {
        continue;
      }
      damagedRows.insert(groups.begin(), groups.end());
      damaged.emplace_back(member, r);
      image.Store(disc, member,
                  damage == Damage::Zeros ? Bytes(image.Packet(), 0)
                                          : Random(static_cast<size_t>(image.Packet()), seed++));
      break;
    }
  }
  size_t rebuilt = 0;
  for (const auto& [packet, row] : damaged) {
    Bytes sum = XorOf(image, disc, rows[row].members, packet);
    const Bytes parity = image.PacketAt(disc, rows[row].head);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] ^= parity[i];
    const Bytes expected = image.PacketAt(original, packet);
    EXPECT_EQ(sum, expected) << "packet " << packet << " from row " << row;
    if (sum == expected) ++rebuilt;
  }
  return rebuilt;
}

}  // namespace redundancy_test
