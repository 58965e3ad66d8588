// A damage reporter for tests: hears of every piece of damage and keeps it in
// words, as the programs' messages give it.
#pragma once

#include <string>
#include <vector>

#include "formats/damage.h"

namespace zendrel::testing {

class AllDamage : public DamageReporter {
 public:
  bool onDamage(const Damage& damage) override {
    lines.push_back(describe(damage));
    return true;
  }
  std::vector<std::string> lines;
};

}  // namespace zendrel::testing
