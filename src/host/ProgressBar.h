#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// One line on a terminal that shows how far the image is: percentage, a bar, bytes written of
// the total and the rate. Redrawn at most ten times a second, so that drawing costs nothing next
// to writing.
class ProgressBar {
 public:
  ProgressBar(std::FILE* stream, uint64_t totalBytes);

  void Update(uint64_t doneBytes);
  // Draws the final state and ends the line.
  void Finish(uint64_t doneBytes);

  // The line for a state, without the carriage return; public for the tests.
  static std::string Line(uint64_t doneBytes, uint64_t totalBytes, double seconds);

 private:
  void Draw(uint64_t doneBytes);

  std::FILE* m_stream;
  uint64_t m_totalBytes;
  std::chrono::steady_clock::time_point m_start;
  std::chrono::steady_clock::time_point m_lastDrawn;
  bool m_drawn = false;
};

// 1536 -> "1.5 KiB"; below 1 KiB in bytes.
std::string FormatBytes(double bytes);
