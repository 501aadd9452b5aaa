// What a component line shows of the record it names - its description,
// department and usage unit - for every record of INGRED.DAT or RECIPE.DAT,
// kept beside the cost tables so that a pass over many lines holds a few
// bytes a record instead of the records.
//
// The texts go into one pool without their trailing blanks, a block of
// records at a time: a description is stored as what it shares with the one
// before it in its block and the rest (names in file order tend to share
// their start), a department or usage unit as its number in a small list of
// the texts seen (a kitchen has few of them). A look-up reads its block from
// the start. The pool grows by pieces that are never moved, so it never holds
// its bytes twice while it grows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One record's texts, trailing blanks dropped; dept and usedBy stay valid
// until the pool is added to or ends.
struct LineText {
    static constexpr size_t kMax = 32; // the widest text a pool keeps
    bool found = false;                // the record is in use
    uint8_t descrLen = 0;
    char descrBytes[kMax];
    std::string_view dept, usedBy;
    std::string_view descr() const { return {descrBytes, descrLen}; }
};

class LineTextPool {
  public:
    // Record num (the next after those added, or later: the slots between
    // are free) with its texts, or a free slot. Texts longer than
    // LineText::kMax are cut.
    void add(int32_t num, bool inUse, std::string_view descr, std::string_view dept, std::string_view usedBy);
    // Record num's texts; found is false for a free slot or a number beyond
    // the records added.
    LineText find(int32_t num) const;
    int32_t count() const { return count_; }
    // Bytes the texts take, the look-up of those seen while adding included
    // (the pool takes its room a megabyte at a time).
    size_t bytes() const;

  private:
    static constexpr int32_t kBlock = 16;
    // Texts a department or usage unit is numbered in; past this many
    // distinct ones the rest are stored in place.
    static constexpr size_t kMaxWords = 4096;
    static constexpr size_t kPieceBits = 20;

    uint8_t* room(size_t bytes);
    void putWord(std::string_view w);

    std::vector<std::unique_ptr<uint8_t[]>> pieces_;
    size_t used_ = 0;             // of the last piece
    std::vector<size_t> blockAt_; // where each block of kBlock records starts: piece, offset
    std::vector<std::string> words_;
    std::unordered_map<std::string, uint32_t> wordNumber_;
    std::string last_; // the description before, in this block
    int32_t count_ = 0;
};

// Record num of INGRED.DAT or RECIPE.DAT as a pass reads it.
void addIngredientTexts(LineTextPool& pool, int32_t num, const uint8_t* rec);
void addRecipeTexts(LineTextPool& pool, int32_t num, const uint8_t* rec);
