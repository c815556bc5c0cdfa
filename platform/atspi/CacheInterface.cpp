// org.a11y.atspi.Cache: clients ask it for every object at once when they meet the application;
// the tree is small and read on demand, so the cache is empty and clients ask as they go.
#include "atspi/Interfaces.h"

namespace atspi {
namespace {

int GetItems(sd_bus_message* call, void* sd, sd_bus_error*) {
    return static_cast<const SdBus*>(sd)->sd_bus_reply_method_return(call,
                                                                     "a((so)(so)(so)iiassusau)", 0);
}

} // namespace

const sd_bus_vtable CacheTable[] = {
    TableStart(),
    SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
