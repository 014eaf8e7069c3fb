#pragma once
// A few questions about the machine.
#include <cstdint>

uint64_t GetTotalPhysicalMemory();
uint64_t GetAvailablePhysicalMemory();
// The share of physical memory in use, 0 to 100.
double GetMemoryLoad();
void SleepMilliseconds(uint32_t milliseconds);
// The kernel's major and minor version; answers the minor.
uint32_t GetOsVersion(uint32_t* major, uint32_t* minor);
