// Damage a reader finds in a file, and the reporter the caller gives the
// reader to hear of it: the converter stops at the first piece and refuses
// the file, the viewer collects every piece for its table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zendrel {

struct Damage {
  std::optional<std::size_t> image;  // the image it concerns; none for the file as a whole
  std::string what;  // for an image, words that follow "image k ": "needs bytes 4 to 9, ..."
};

// "image 3 needs bytes ...", or the file's damage as it stands.
std::string describe(const Damage& damage);

// "bytes A to B, but the file is S bytes long", for the `count` (at least 1)
// bytes from `first` in a file of `fileSize` bytes.
std::string bytesPastTheEnd(std::uint64_t first, std::uint64_t count, std::uint64_t fileSize);

class DamageReporter {
 public:
  virtual ~DamageReporter() = default;
  // Hears of one piece of damage; false to stop the reading there.
  virtual bool onDamage(const Damage& damage) = 0;
};

// Keeps the first piece of damage and stops the reading.
class FirstDamage : public DamageReporter {
 public:
  bool onDamage(const Damage& damage) override {
    first_ = damage;
    return false;
  }
  const std::optional<Damage>& first() const { return first_; }

 private:
  std::optional<Damage> first_;
};

}  // namespace zendrel
