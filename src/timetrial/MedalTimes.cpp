/*
 * Picks the best medal whose limit a ride time meets, trying the strictest first; limits are
 * inclusive.
 */
#include "timetrial/MedalTimes.h"

void MedalTimes::Describe(fl::ClassBuilder<MedalTimes>& c) {
  c.Field("gold", &MedalTimes::gold)
      .Field("silver", &MedalTimes::silver)
      .Field("bronze", &MedalTimes::bronze);
}

Medal MedalTimes::For(long long ms) const {
  if (ms <= 0) return Medal::None;
  // A limit of 0 counts as unset: gold 0, silver 30000 and a 25000 ms ride give silver.
  if (gold > 0 && ms <= gold) return Medal::Gold;
  if (silver > 0 && ms <= silver) return Medal::Silver;
  if (bronze > 0 && ms <= bronze) return Medal::Bronze;
  return Medal::None;
}
