// Every presented frame's characters, to find texts that showed for a while
// (timed notices, questions) after the run.
#pragma once
#include <string>

#include "support/harness.h"

struct Frames {
    std::string all;
    explicit Frames(Headless& h) {
        h.hb.onPresent = [this](const Grid& g) {
            for (int r = 1; r <= 25; ++r) {
                for (int c = 1; c <= 80; ++c) all += char(g.at(r, c).ch);
                all += '\n';
            }
        };
    }
    bool has(const std::string& t) const { return all.find(t) != std::string::npos; }
};
