// The bus message grammar over the agent's own dispatch tables: every row's
// format is tried on the input, and a handler that matches reads each value.

#include "MessageGrammar.h"
#include "OSController.h"
#include "RetarderController.h"
#include "Sentrel.h"
#include "ShutdownController.h"
#include "TimerController.h"
#include "TrayIconController.h"
#include "UPSController.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

int readValues(message_header *, parameter *values, void *)
{
    volatile size_t total = 0;
    for (parameter *value = values; value->type != PARAM_END; ++value) {
        if (value->type == PARAM_STRING || value->type == PARAM_ID)
            total += std::strlen(value->value.text);
        else if (value->type == PARAM_FLOAT)
            total += value->value.real > 0;
        else
            total += size_t(value->value.number & 1);
    }
    return int(total & 1);
}

std::vector<const char *> allFormats()
{
    std::vector<const char *> formats;
    for (dispatch_table_elem *table :
         {Sentrel::getDispatchTable(), UPSController::getDispatchTable(),
          ShutdownController::getDispatchTable(), OSController::getDispatchTable(),
          RetarderController::getDispatchTable(), TimerController::getDispatchTable(),
          TrayIconController::getServerDispatchTable(),
          TrayIconController::getClientDispatchTable()})
        for (dispatch_table_elem *row = table; row->format; ++row)
            formats.push_back(row->format);
    return formats;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::vector<const char *> formats = allFormats();
    const std::string message(reinterpret_cast<const char *>(data), size);
    for (const char *format : formats) {
        dispatch_table_elem row[] = {{format, readValues}, {nullptr, nullptr}};
        Dispatch(row, nullptr, message, nullptr);
    }
    // The header and list readers take the same text.
    std::vector<char> text(message.begin(), message.end());
    text.push_back('\0');
    std::vector<char> area(text.size() + DISPATCH_MAX_VALUES + 1);
    message_header header{};
    char *cursor = text.data();
    char *out = area.data();
    ParseMessageHeader(&cursor, &header, &out);
    return 0;
}
