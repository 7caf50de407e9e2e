#pragma once
// How the program's sentences write a count (Plural.h) and a point, the same in the report, the
// checks' words, the pictures' captions and the searches' summaries.
#include <cstdio>
#include <string>

#include "common/Plural.h"
#include "quorvel/ValueTypes.h"

namespace sim {

// "(x, y, z)" in whole units.
inline std::string DescribePoint(const Vector& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", static_cast<double>(v.X), static_cast<double>(v.Y),
                  static_cast<double>(v.Z));
    return text;
}

}  // namespace sim
