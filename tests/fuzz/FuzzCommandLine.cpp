// A command line from any bytes: arguments separated by NUL bytes.
#include <string>
#include <vector>

#include "AppOptions.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUpOnce();
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    (void)app::parseCommandLine(args);
    return 0;
}
