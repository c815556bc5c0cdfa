#pragma once

#include "wsi/WindowSystem.h"

#include <string>

namespace wsi {

// One message box the program showed.
struct MessageBoxRecord {
    std::string Title;
    std::string Text;
    MessageBoxIcon Icon = MessageBoxIcon::Information;
    friend bool operator==(const MessageBoxRecord&, const MessageBoxRecord&) = default;
};

} // namespace wsi
