/*
 * Matches command-line flags against a list of registered options and hands each one's values to
 * its stored callback. The registering calls return the object, so they chain, and parse comes
 * last. Callbacks may hold references to the caller's variables, which must therefore outlive
 * parse. Parsing stops at the first failure, and values set before it stay set.
 */
#include "BenchmarkOptions.h"

#include <cstdlib>
#include <iostream>

namespace {

// 0 for anything but a number from 1 to 100000.
long optionNumber(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  // 0 can stand for failure because it is outside the accepted range; "12abc" still gives 12, as
  // strtol stops at the first non-digit.
  return value <= 0 || value > 100000 ? 0 : value;
}

}  // namespace

BenchmarkOptions& BenchmarkOptions::add(const std::string& flag, size_t values,
                                        std::function<bool(char* const*)> take) {
  m_Options.push_back(Option{flag, values, std::move(take)});
  return *this;
}

BenchmarkOptions& BenchmarkOptions::addNumber(const std::string& flag,
                                              std::function<void(long)> set) {
  return add(flag, 1, [set = std::move(set)](char* const* values) {
    const long value = optionNumber(values[0]);
    if (value == 0) {
      return false;
    }
    set(value);
    return true;
  });
}

BenchmarkOptions& BenchmarkOptions::toggle(const std::string& flag, bool& target) {
  return add(flag, 0, [&target](char* const*) {
    target = true;
    return true;
  });
}

BenchmarkOptions& BenchmarkOptions::texts(const std::string& flag, size_t count,
                                          std::function<void(char* const* values)> take) {
  return add(flag, count, [take = std::move(take)](char* const* values) {
    take(values);
    return true;
  });
}

bool BenchmarkOptions::parse(int argc, char* argv[], int first) const {
  for (int i = first; i < argc; ++i) {
    const std::string flag = argv[i];
    const Option* option = nullptr;
    for (const Option& candidate : m_Options) {
      // A flag with too few arguments after it does not match and is reported as unknown. If a
      // flag is registered twice, the later entry wins.
      if (candidate.flag == flag && size_t(argc - i - 1) >= candidate.values) {
        option = &candidate;
      }
    }
    if (option == nullptr) {
      std::cout << "Unknown option '" << flag << "'\n";
      return false;
    }
    if (!option->take(argv + i + 1)) {
      std::cout << "Bad value for " << flag << "\n";
      return false;
    }
    // Skips the values just taken; the loop's own step passes the flag.
    i += int(option->values);
  }
  return true;
}
