#pragma once
// Numbers as the game writes them in logs and dumps: the shortest text that reads back as the
// same double (10 for 10.0, 2.5 for 2.5, 0.1 for 0.1).

#include <string>

namespace fl {

std::string ShortestNumberText(double v);

}  // namespace fl
