#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "vexaerr/CErrorClone.h"
#include "vexaerr/CVexaErrorList.h"

// Runs what should be refused as a layout fault and answers the exception's text, after
// checking that the thread's list gained exactly one fatal entry with that text from the source
// file. The list is emptied first.
template <class Action>
std::string LayoutFaultOf(Action action, const wchar_t* sourceFile) {
  ERRMyList()->RemoveAll();
  std::string text = "no exception";
  try {
    action();
  } catch (const std::invalid_argument& fault) {
    text = fault.what();
  }
  if (text == "no exception") return text;
  EXPECT_EQ(ERRMyList()->GetCount(), 1u);
  uint64_t position = 0;
  ERRMyList()->GetHeadPosition(&position);
  if (const CErrorClone* entry = ERRMyList()->GetNextPosition(&position)) {
    EXPECT_STREQ(entry->GetErrorFile(), sourceFile);
    EXPECT_TRUE(entry->Fatal());
    wchar_t line[512];
    entry->GetDescriptionLine(0, 0, line, 512);
    EXPECT_EQ(std::wstring(line), std::wstring(text.begin(), text.end()));
  }
  ERRMyList()->RemoveAll();
  return text;
}
