// The soundness of a kitchen's files: every fault of every file, as zarvo
// check lists them. It reads INGRED.DAT, RECIPE.DAT, MENU.DAT, SETUP.DAT,
// the mix files and PRICELOG.CSV at one moment and changes nothing. Each
// record is judged field by field from its layout table, its numbers by the
// usable-number rules every screen and command costs with.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Files;

struct KitchenFault {
    std::string file;
    int64_t record = 0;  // from 1 (a line of PRICELOG.CSV); 0: the file as a whole
    std::string item;    // the record's description (code page 437), when it has one
    std::string field;   // the field's name as the record layout has it ("PURCCOST", "LineNum 3")
    std::string what;    // what is wrong (code page 437: it may quote stored text)
};

struct KitchenCheck {
    std::vector<KitchenFault> faults;
    int files = 0;        // kitchen files read
    int64_t records = 0;  // records and entries read
};

KitchenCheck checkKitchen(Files& files);
