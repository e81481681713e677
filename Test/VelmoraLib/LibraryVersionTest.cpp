#include <gtest/gtest.h>

#include <regex>

#include "VelmoraLib/Common/LibraryVersion.h"

TEST(LibraryVersion, HasTheVersionForm) {
  EXPECT_TRUE(std::regex_match(Velmora::libraryVersionText(), std::regex("v[0-9]+\\.[0-9]+\\.g[0-9a-f]{7}")))
      << Velmora::libraryVersionText();
}
