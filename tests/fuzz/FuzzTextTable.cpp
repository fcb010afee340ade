// The text table ("My/lang") from any bytes.
#include "FuzzSupport.h"
#include "game/localization/LocalizationManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    game::LocalizationManager table;
    table.parseTable(fuzz::text(data, size));
    // The keys come from the parsed table itself, so input that yields no entries ends without a
    // lookup.
    for (const auto& [key, value] : table.dic1)
        (void)table.GetValue(key);
    return 0;
}
