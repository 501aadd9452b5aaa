// The sample kitchen's menu mixes (data/sample/mixes.txt):
//   mix   | file name (".MMX" added)
//   entry | menu item description as in menu.txt | quantity
#pragma once
#include <string>
#include <vector>

#include "kitchen/records.h"
#include "menumix/mixfile.h"

struct SampleMix {
    std::string fileName;
    MixList entries;
};

// False with a message naming the line on bad input.
bool readSampleMixes(const std::string& path, const std::vector<MenuBytes>& items, std::vector<SampleMix>& mixes,
                     std::string& error);
