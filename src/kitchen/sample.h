// The sample kitchen's texts (data/sample/*.txt) as records: readable lines
// of fields separated by "|"; blank lines and lines starting with "#" are
// skipped. Records are numbered from 1; recipes, menu items and mix entries
// name what they use by description. Each reader is false with a message
// naming the file and line ("path:line: what") on bad input.
//
//   ingredients.txt  description | vendor | department | purchase unit | pack unit | pack count |
//                    usage unit | count per pack | yield % | purchase cost | cost date mm-dd-yyyy |
//                    note 1 | note 2 | note 3
//   recipes.txt      recipe | description | department | usage unit | gross quantity | yield %
//                    note   | a note line (up to three per recipe)
//                    line   | ingredient description | quantity in its usage unit
//   menu.txt         item   | description | department | price | price date | desired GP $ | desired GP %
//                    note   | a note line (up to three per item)
//                    ingredient | ingredient description | quantity
//                    recipe | recipe description | quantity
//   mixes.txt        mix    | file name (".MMX" added)
//                    entry  | menu item description as in menu.txt | quantity
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "kitchen/records.h"

bool readSampleIngredients(const std::string& path, std::vector<IngredBytes>& records, std::string& error);
bool readSampleRecipes(const std::string& path, const std::vector<IngredBytes>& ingredients,
                       std::vector<RecipeBytes>& records, std::string& error);
bool readSampleMenu(const std::string& path, const std::vector<IngredBytes>& ingredients,
                    const std::vector<RecipeBytes>& recipes, std::vector<MenuBytes>& records, std::string& error);

struct SampleMix {
    std::string fileName;
    std::vector<MixEntry> entries;
};
bool readSampleMixes(const std::string& path, const std::vector<MenuBytes>& items, std::vector<SampleMix>& mixes,
                     std::string& error);

// The number of the first record whose description is the text (trailing
// blanks ignored); 0 when none.
template <class Rec> int32_t sampleNumberOf(const std::vector<RecordBytes<Rec>>& records, const std::string& descr) {
    for (size_t i = 0; i < records.size(); ++i)
        if (storedTrimmed<RecordLayout<Rec>::description>(records[i].data()) == descr) return int32_t(i + 1);
    return 0;
}
