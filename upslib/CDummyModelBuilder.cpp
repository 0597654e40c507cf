/*
 * Builds the simulated UPS and fills its cache with canned answers. Any non-empty name is
 * accepted, and the name does not affect which answers are loaded.
 */
#include "CDummyModelBuilder.h"

#include "CDummyUPSModel.h"

namespace kups {

// Each string holds "command;answer" entries joined by '|'. The header's extern declaration gives
// this const array external linkage; without it the array would be local to this source.
const char *const dummyCaches[] = {
    "CF5;11111111 11111111 11111111 11111110 *31|CF4;11111111 11111011 00111111 11111111 *27|"
    "CF3;11111110 01100111 11111111 00101111 *26|CF2;11111111 01000111 10111110 11011101 *24|"
    "CF;11100011 11111111 10111110 00000111 *22",
    "Rbd ?;009|OD ?;A:00 B::0 C::0|Mlt ?;00",
    "V4;00000100 00000000|V3;00000000 00000000|V2;00000000",
    "RMTS ?;10|LAO ?;1|Ss ?;1|Tss ?;1|But ?;0000|Dbs ?;0000|Bld ?;050",
    "Out ?;100|LS ?;0|Dbu ?;000|OF ?;A:00 B::0 C::0",
    "YBR;000062|Plg ?;15|BRR;00000000|V;00000010|Dcstart ?;DC START DISABLE",
    "UAS0;No Record|UOS0;No Record|DIC0;0:051310031700",
    "DIC1;1:081310031700|DIC2;2:051310031700|DIC3;3:101310031700|DIC4;No Record",
    "Rbv ?;000|LDC ?;0000|Fs ?;0|MemR;                    ",
    "UIR;00000000|RRTC;1351004135140|CFD;01000110 10101000 00000000 11111110 *13|"
    "RRTC;1351004135140",
    nullptr,
};

CUPSModel *CDummyModelBuilder::createUPSModel(const char *name)
{
    return buildModel(new CDummyUPSModel(), name);
}

void CDummyModelBuilder::addModelCache(const char *)
{
    // These entries go in ahead of the table, also as CACHE_FIXED.
    AddPreCache("V3SupportInfo;11110000 00000000 00000000 00000000 *04|"
                "FrequencySynchronousRangeInfo;10000000 00000000 00000000 00000000 *01|"
                "BatteryLifeCounterHidden;00000000 00000000 00000000 00000000 *00",
                CACHE_FIXED);
    // The loop stops at the null entry, so new strings belong before it.
    for (const char *const *text = dummyCaches; *text; ++text)
        AddPreCache(*text, CACHE_FIXED);
}

} // namespace kups
