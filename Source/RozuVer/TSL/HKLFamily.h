#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

namespace RozuVer {

// One "hklFamilies" line of an ang phase block: a reflector family, whether it is used in
// indexing and its intensity.
class HKLFamily {
 public:
  using Pointer = boost::shared_ptr<HKLFamily>;

  static Pointer make() { return Pointer(new HKLFamily()); }

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~HKLFamily();

  // Reads h, k, l, flag1, intensity, flag2 from the text after the key; the flags are at most 1.
  void parse(const char* text, const char* end);

  int32_t h = 0;
  int32_t k = 0;
  int32_t l = 0;
  int32_t flag1 = 0;
  float intensity = 0.0f;
  int32_t flag2 = 0;

 protected:
  HKLFamily() = default;
};

}  // namespace RozuVer
