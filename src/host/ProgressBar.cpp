/*
 * Turns byte counts and the time since construction into one terminal line that is drawn over
 * itself. Update may skip a drawing, while Finish draws in any case and moves to the next line.
 */
#include "host/ProgressBar.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

std::string FormatBytes(double bytes) {
  constexpr std::array<const char*, 5> kUnits{"KiB", "MiB", "GiB", "TiB", "PiB"};
  if (bytes < 1024) return std::to_string(static_cast<uint64_t>(bytes)) + " B";
  size_t unit = 0;
  bytes /= 1024;
  // 5242880 bytes become 5120 KiB, then 5.0 MiB. The last unit is never left, so larger values
  // just grow in PiB.
  while (bytes >= 1024 && unit + 1 < kUnits.size()) {
    bytes /= 1024;
    ++unit;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  return text;
}

ProgressBar::ProgressBar(std::FILE* stream, uint64_t totalBytes)
    : m_stream(stream), m_totalBytes(totalBytes), m_start(std::chrono::steady_clock::now()) {}

std::string ProgressBar::Line(uint64_t doneBytes, uint64_t totalBytes, double seconds) {
  // A total of zero counts as complete, which avoids the division, and more bytes than the total
  // stay at 100%.
  const double fraction = totalBytes ? std::min(1.0, static_cast<double>(doneBytes) / static_cast<double>(totalBytes)) : 1.0;
  // Rounded down, so the bar is full only at the end: 99.9% fills 29 of 30 places.
  const int filled = static_cast<int>(fraction * kBarWidth);
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, ' ');
  // The rate is the average since the start, left out while no time has passed.
  const std::string rate = seconds > 0 ? FormatBytes(static_cast<double>(doneBytes) / seconds) + "/s" : "";
  char line[160];
  std::snprintf(line, sizeof line, "%3d%% [%s] %s of %s  %s", static_cast<int>(fraction * 100), bar.c_str(),
                FormatBytes(static_cast<double>(doneBytes)).c_str(),
                FormatBytes(static_cast<double>(totalBytes)).c_str(), rate.c_str());
  return line;
}

void ProgressBar::Update(uint64_t doneBytes) {
  const auto now = std::chrono::steady_clock::now();
  // The first call always draws, as there is no earlier drawing to measure from.
  if (m_drawn && now - m_lastDrawn < kRedrawInterval) return;
  m_lastDrawn = now;
  Draw(doneBytes);
}

void ProgressBar::Finish(uint64_t doneBytes) {
  Draw(doneBytes);
  std::fputc('\n', m_stream);
  std::fflush(m_stream);
}

void ProgressBar::Draw(uint64_t doneBytes) {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_start;
  // The trailing erase clears what a longer earlier line left.
  std::fprintf(m_stream, "\r%s\033[K", Line(doneBytes, m_totalBytes, elapsed.count()).c_str());
  // Without a newline the stream may hold the line back, so it is flushed.
  std::fflush(m_stream);
  m_drawn = true;
}
