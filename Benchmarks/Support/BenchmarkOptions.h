#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The options that follow a benchmark's work folder: "--name N" numbers from 1 to 100000,
// "--name" switches and "--name V1 ... Vn" texts.
class BenchmarkOptions {
 public:
  template <typename Integer>
  BenchmarkOptions& number(const std::string& flag, Integer& target) {
    return addNumber(flag, [&target](long value) { target = Integer(value); });
  }
  BenchmarkOptions& toggle(const std::string& flag, bool& target);
  BenchmarkOptions& texts(const std::string& flag, size_t count,
                          std::function<void(char* const* values)> take);

  // Reads argv[first] to argv[argc - 1]. At a bad number or an unknown option (or one without
  // its values) it prints why and returns false.
  bool parse(int argc, char* argv[], int first) const;

 private:
  struct Option {
    std::string flag;
    size_t values;
    std::function<bool(char* const* values)> take;  // false for a bad value
  };
  BenchmarkOptions& add(const std::string& flag, size_t values,
                        std::function<bool(char* const*)> take);
  BenchmarkOptions& addNumber(const std::string& flag, std::function<void(long)> set);

  std::vector<Option> m_Options;
};
