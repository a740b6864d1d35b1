#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "replyparsers.h"

// One libFuzzer target per reply reader: FUZZ_PARSER names it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const ReplyParser *parser = [] {
        for (const ReplyParser &p : replyParsers())
            if (std::strcmp(p.name, FUZZ_PARSER) == 0)
                return &p;
        std::abort(); // a target without its row in the table
        return static_cast<const ReplyParser *>(nullptr);
    }();
    parser->parse(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
