/*
 * Builds the list of product families by joining two sources on a one-letter label: names and
 * patterns from a text file, and the preset answers and override rows compiled in here. The first
 * defFamilies call loads the file under s_lock and keeps the result for later calls.
 * setModelFamilyFile retires that list, so the next call loads again. Retired lists are never
 * freed, because their rows hand out raw pointers into texts they own.
 */
#include "ModelFamilies.h"
#include "InstalledDataFile.h"

#include "DataRoot.h"

#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace kups {

namespace {
// Shared by the OUTPUT_VOLTAGE rows of O1 to O5 and O7, so a change here reaches all of them; O6
// spells out its own write text and O8 has no such row.
#define OUT_WRITE "BOOLBIT;CF2,4,6|FORMAT;OUT%s"

// Each table from O1 to O8 ends with a null key because only a bare pointer is passed on, without
// a row count. An added voltage has to go into both the pattern, which admits it, and the values
// text, which labels it.
const _FS_DEF O1[] = {
    {"OUTPUT_VOLTAGE", 0, "", "100|200|208|220|230|240", 0, "NUMERIC",
     "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?", OUT_WRITE, 3,
     "100:100V,200:200V,208:208V,220:220V,230:230V,240:240V"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// The read text pairs the codes 00, 01, 10 and 11 with 100, 110, 115 and 120, the same four values
// the pattern accepts, so the two lists must change together.
const _FS_DEF O2[] = {
    {"OUTPUT_VOLTAGE", 0, "", "100|110|115|120", 0, "NUMERIC",
     "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,100;01,110;10,115;11,120", OUT_WRITE, 3,
     "100:100V,110:110V,115:115V,120:120V"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// Reads like O1, but only 100 and 115 are accepted.
const _FS_DEF O3[] = {
    {"OUTPUT_VOLTAGE", 0, "", "100|115", 0, "NUMERIC", "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?",
     OUT_WRITE, 3, "100:100V,115:115V"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
const _FS_DEF O4[] = {
    {"OUTPUT_VOLTAGE", 0, "", "100", 0, "NUMERIC", "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?",
     OUT_WRITE, 3, "100:100V"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// Same condition and codes as O2 with the higher voltages: here 10 stands for 230, not 115.
const _FS_DEF O5[] = {
    {"OUTPUT_VOLTAGE", 0, "", "200|220|230|240", 0, "NUMERIC",
     "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,200;01,220;10,230;11,240", OUT_WRITE, 3,
     "200:200V,220:220V,230:230V,240:240V"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// The voltage is written as a word, not a number: 100 becomes VL and 115 becomes VH. Both delay
// patterns, matched wholly, accept two digits from 00 to 30, so 5 must be given as 05.
const _FS_DEF O6[] = {
    {"OUTPUT_VOLTAGE", 0, "", "100|115", 0, "LIST;100,100V;115,115V",
     "BOOLBIT;CF,1,6|BITCONV;V,1,4;1,115;0,100", "BOOLBIT;CF,4,3;CF,4,4|CONV;100,VL;115,VH", 3,
     "100:100V,115:115V"},
    {"INPUT_SENSITIVITY", 0, "", "[1-2]", 0, "LIST;1,NormalVS;2,HighVS", "BOOLBIT;CF,1,6|BIT;V,1,3",
     "BOOLBIT;CF,4,5;CF,4,6|CONV;1,VA;2,VB", 1, "1:NormalVS,2:LowVS"},
    {"ON_B_DELAY", 0, "", "^[0-2][0-9]|[3][0]$", 0, "MINTIME|BOOLBIT;CFD,4,3",
     "BOOLBIT;CF3,4,6|MID;OD ?,7,2", "BOOLBIT;CF2,1,5|FORMAT;OBD%s", 2, "00,30"},
    {"ON_C_DELAY", 0, "", "^[0-2][0-9]|[3][0]$", 0, "MINTIME|BOOLBIT;CFD,4,3",
     "BOOLBIT;CF3,4,6|MID;OD ?,12,2", "BOOLBIT;CF2,1,4|FORMAT;OCD%s", 2, "00,30"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// The voltage's read text holds two TAB-joined entries, each with its own condition. The pattern
// accepts just the three characters 024; 24 without the zero does not match.
const _FS_DEF O7[] = {
    {"OUTPUT_VOLTAGE", 0, "", "024", 0, "NUMERIC",
     "BOOLBIT;CF3,4,0;CF4,4,0;CF5,1,4|CMD;Out ?\t"
     "BOOLBIT;CF2,2,2|MIDCONV;V3,14,2;00,100;01,110;10,115;11,120",
     OUT_WRITE, 3, "024:24V"},
    {"MAX_BACKUP_TIME", 0, "", ":0[1-9][0-9]|:[1-9][0-9][0-9]|[0-9]{4}", 0,
     "MINTIME|BOOLBIT;CFD,4,4", "BOOLBIT;CF2,4,2|CMD;But ?", "BOOLBIT;CF2,3,3|FORMAT;BUT%s", 4,
     "0000,9999"},
    {"POWER_SW_SHUTDOWN", 0, "", "[0-1]", 0, "LIST;0,UPS-Shutdown;1,UPS+PC-Shutdown",
     "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,1|BIT;V4,1,~7", "BOOLBIT;CF3,4,0;CF4,4,3|FORMAT;PSWSD%s", 1,
     "0:UPS-Shutdown,1:UPS+PC-Shutdown"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};
// Exactly two digits are accepted, so 7 must be given as 07.
const _FS_DEF O8[] = {
    {"BATTERY_UNIT", 0, "", "[0-9][0-9]", 0, "NUMERIC",
     "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,0;CF6,1,3|CMD;Sne ?",
     "BOOLBIT;CF3,4,0;CF4,4,0;CF5,4,0;CF6,1,4|FORMAT;SNE%s", 2, "00,99"},
    {nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0, nullptr},
};

// Entries are joined by "|", and ";" parts a command from its preset answer. Families A and J
// share this text and differ in their overrides, O4 against O8.
const char FIXED_A[] = "CF5;11110001 10011111 11000000 11101110 *19|"
                       "FrequencySynchronousRangeInfo;11001100 00000000 00000000 00000000 *01";
// Shared by families B and D, so an edit changes both.
const char FIXED_B[] = "CF5;11111111 11111111 11111111 11111110 *31|"
                       "FrequencySynchronousRangeInfo;11000000 00000000 00000000 00000000 *01";

// The compiled-in half of a family; load() adds the name and pattern from the file.
struct FamilyData
{
    char label;
    const char *fixedCache;
    const _FS_DEF *overrides;
};

// This order, not the order of lines in the file, decides the order of the rows defFamilies
// returns. A null override table, as for N, Q and R, means the family replaces no definition rows.
const FamilyData s_families[] = {
    {'A', FIXED_A, O4},
    {'B', FIXED_B, O4},
    {'C', "CFD;01000110 10101010 00000000 11111110 *14", O3},
    {'D', FIXED_B, O4},
    {'E',
     "V3SupportInfo;00000000 00000000 00000000 00000000 *01|"
     "CFD;00000000 00001010 00000000 00000100 *03",
     O6},
    {'F', "FrequencySynchronousRangeInfo;11001100 00000000 00000000 00000000 *01", O1},
    {'G', "FrequencySynchronousRangeInfo;11110000 00000000 00000000 00000000 *01", O1},
    {'H',
     "CFD;00100110 10010000 10111000 00011110 *12|CF3;00111111 00010111 01111110 00000000 *16|"
     "CF4;00000110 00000000 00000000 00000000 *01",
     O5},
    {'I',
     "CFD;00100110 10010000 00111000 00011110 *11|CF3;00111111 00010111 01111110 00000000 *16|"
     "CF4;00000110 00000000 00000000 00000000 *01",
     O5},
    {'J', FIXED_A, O8},
    {'K',
     "CF5;00000000 00000000 00000000 00000000 *00|"
     "BatteryLifeCounterHidden;10000000 00000000 00000000 00000000 *00",
     O2},
    {'L', "CFD;00100110 10101111 00000000 00011110 *12", O2},
    {'M', "CF4;00000000 00000000 00000000 00110000 *02|CF5;00000000 00000000 00000000 00000000 *00",
     O2},
    {'N', "CF3;00000011 00000000 00000000 00000000 *02|CFD;10010010 10101000 00000000 00000000 *06",
     nullptr},
    {'O', "CF3;00000011 00000000 00000000 00000000 *02|CFD;10010010 10101111 00000000 00000000 *09",
     O2},
    {'P', "CFD;10000110 10101111 00000000 00000000 *09", O2},
    {'Q', "CF4;11111111 11111111 00000000 00000000 *16", nullptr},
    {'R',
     "V3SupportInfo;00000000 00000000 00000000 00000000 *01|"
     "CF3;00000010 00000000 00000000 00000000 *01|CF4;00000000 00000000 00000000 00110000 *02",
     nullptr},
    {'S', "CF5;11110001 10011111 11000000 00010111 *17", O7},
};

// The result of one load. The rows point into texts, so both must be kept or retired together.
struct Loaded
{
    std::vector<std::unique_ptr<std::string>> texts; // storage behind the pointers
    std::vector<_UPS_MODEL_DEFINE> rows;
};

// Guards s_file, s_loaded and s_replaced.
std::mutex s_lock;
std::string s_file;
std::unique_ptr<Loaded> s_loaded;
// Tables replaced by another file stay alive: builders may still point into them.
std::vector<std::unique_ptr<Loaded>> s_replaced;

// Each string gets its own heap object, so its c_str() stays valid when the vector grows. Strings
// held directly in the vector would move, and short ones would take their characters with them.
const char *keep(Loaded &loaded, const std::string &text)
{
    loaded.texts.emplace_back(new std::string(text));
    return loaded.texts.back()->c_str();
}

// Collects the file's lines by label first, then walks s_families to build the rows. An unreadable
// file simply yields no rows, and a label unknown to s_families is ignored.
std::unique_ptr<Loaded> load(const std::string &path)
{
    std::map<char, std::pair<std::string, std::string>> named;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        // The first TAB must be at index 1, which forces a one-character label: "A", TAB, name,
        // TAB, pattern passes, while a line starting "AB" is skipped.
        if (first != 1 || second == std::string::npos)
            continue;
        const std::string name = line.substr(first + 1, second - first - 1);
        // A later line with the same label replaces the earlier one. Further TABs stay part of the
        // pattern.
        if (!name.empty())
            named[line[0]] = {name, line.substr(second + 1)};
    }
    auto loaded = std::make_unique<Loaded>();
    for (const FamilyData &f : s_families) {
        const auto it = named.find(f.label);
        if (it == named.end())
            continue;
        loaded->rows.push_back({keep(*loaded, it->second.first), keep(*loaded, it->second.second),
                                f.fixedCache, nullptr, f.overrides});
    }
    return loaded;
}
} // namespace

const std::vector<_UPS_MODEL_DEFINE> &defFamilies()
{
    std::lock_guard<std::mutex> lock(s_lock);
    // An empty result is kept too, so a file that appears later is not noticed until
    // setModelFamilyFile is called.
    if (!s_loaded)
        s_loaded = load(s_file.empty() ? installedDataFile("KavexUPSModels.conf") : s_file);
    return s_loaded->rows;
}

void setModelFamilyFile(const std::string &path)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_file = path;
    // Moving the pointer leaves the list at its address, so references already returned stay
    // valid, and empties s_loaded, which triggers the next load.
    if (s_loaded)
        s_replaced.push_back(std::move(s_loaded));
}

std::string modelFamilyFile()
{
    std::lock_guard<std::mutex> lock(s_lock);
    return s_file.empty() ? installedDataFile("KavexUPSModels.conf") : s_file;
}

} // namespace kups
